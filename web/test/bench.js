// The browser build beside the desktop build, in one run on this machine, both drawn in software:
// the frame time of the autopilot playing level 1 at 1280 x 720 and 640 x 360 (headless Chromium
// with SwiftShader; the desktop executable under Xvfb with llvmpipe), the page's download size as a
// web server sends it (gzip) and the time from opening the page to the menu's first frame.
// Usage: node bench.js DESKTOP-EXECUTABLE   (SKIPPER_SITE names the built page's folder)
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const {site, serve, launch, open} = require('./browser.js');

const desktop = path.resolve(process.argv[2] || 'build/app/skipper');
const frames = Number(process.env.SKIPPER_BENCH_FRAMES || 600);
// SKIPPER_BENCH_GRAPHICS= (empty) leaves the frame rates out.
const settings = (process.env.SKIPPER_BENCH_GRAPHICS ?? 'low,high').split(',').filter(Boolean);
const sizes = (process.env.SKIPPER_BENCH_SIZES || '1280x720,640x360').split(',').map((s) => s.split('x').map(Number));
// Both sides start in the level (no loading screen or menu in the figure) and time `frames` frames
// after the first second. The mean is the figure, on both sides the time to make a frame, drawing
// included: the desktop's swap waits for llvmpipe to finish the frame; the browser hands out
// animation frames at once (about 2 ms apart, no 60 Hz clock) while its GPU process queues them,
// then holds the page back for half a second while SwiftShader draws the queue, so over hundreds of
// frames the mean is the GPU process's own time a frame. A median would show the 2 ms.
// The machine is shared and noisy: each setting runs `rounds` times, the two sides in turn, and
// the figure is the median of the rounds' ratios.
const rounds = Math.max(1, Number(process.env.SKIPPER_BENCH_ROUNDS || 3));
const timed = /frame times over \d+ frames: median ([\d.]+) ms.*mean ([\d.]+) ms/;

function desktopRun(graphics, [width, height]) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'skipper-bench-'));
  try {
    return execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', desktop, '--scene', 'Game', '--autopilot', '--level=1',
                                     '--ads=finish', '--graphics=' + graphics, '--bench-frames=' + frames, '--no-vsync',
                                     '--window', width + 'x' + height, '--prefs', path.join(dir, 'p.sqlite3')],
                        {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 1 << 26});
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

async function browserRun(browser, server, graphics, [width, height]) {
  const {page, waitFor} = await open(browser, server,
                                     'scene=Game&autopilot&level=1&ads=finish&graphics=' + graphics + '&bench-frames=' + frames,
                                     {width, height});
  const line = await waitFor(timed, 900);
  await page.close();
  return line;
}

// From opening the page (navigation start) to the first frame on the canvas (the loading screen)
// and to the menu's first frame, as the page notes them (window.skipperFirstFrames).
async function startTimes(browser, server) {
  const {page} = await open(browser, server, '', {width: 1280, height: 720});
  await page.waitForFunction(() => window.skipperFirstFrames && window.skipperFirstFrames.Menu > 0,
                             {timeout: 120000, polling: 100});
  const t = await page.evaluate(() => window.skipperFirstFrames);
  await page.close();
  return {first: t.Loading, menu: t.Menu};
}

function gzipped() {
  const files = ['index.html', 'page.js', 'files.json', 'skipper.js', 'skipper.wasm', 'skipper.data'];
  const rows = files.map((f) => {
    const raw = fs.readFileSync(path.join(site, f));
    return {file: f, raw: raw.length, gzip: zlib.gzipSync(raw, {level: 6}).length};
  });
  return rows;
}

(async () => {
  const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
  console.log('download (gzip -6, as a web server sends it by default):');
  let total = 0;
  for (const r of gzipped()) {
    total += r.gzip;
    console.log('  ' + r.file.padEnd(14) + mb(r.raw).padStart(10) + ' -> ' + mb(r.gzip).padStart(9));
  }
  console.log('  total ' + mb(total) + (total <= 8 * 1048576 ? ' (within 8 MB)' : ' (over the 8 MB goal)'));

  const server = await serve();
  // No frame cap: the animation frame comes as fast as the game draws, as with --no-vsync.
  const browser = await launch({uncapped: true});
  try {
    // The first load compiles the game's WebAssembly; later ones find it in the browser's cache.
    for (let i = 1; i <= 3; ++i) {
      const t = await startTimes(browser, server);
      console.log('load ' + i + ': page opened to its first frame ' + t.first + ' ms, to the menu\'s first frame ' +
                  t.menu + ' ms');
    }
    for (const g of settings) {
      for (const size of sizes) {
        console.log('graphics ' + g + ', level 1 with the autopilot, ' + size.join('x') + ', ' + frames +
                    ' frames after the first second, ' + rounds + ' rounds:');
        const row = (name, m) => '    ' + name.padEnd(32) + (m[2] + ' ms a frame').padStart(14) + '  (' +
                                 (1000 / Number(m[2])).toFixed(1) + ' fps; median ' + m[1] + ' ms)';
        const ratios = [];
        for (let r = 1; r <= rounds; ++r) {
          const d = desktopRun(g, size).match(timed);
          const w = (await browserRun(browser, server, g, size)).match(timed);
          const ratio = Number(w[2]) / Number(d[2]);
          ratios.push(ratio);
          console.log('  round ' + r + ' (load average ' + os.loadavg()[0].toFixed(1) + '): ' + ratio.toFixed(2) + 'x');
          console.log(row('desktop (Xvfb, llvmpipe)', d));
          console.log(row('browser (Chromium, SwiftShader)', w));
        }
        ratios.sort((a, b) => a - b);
        console.log('  browser / desktop frame time    ' + ratios[(ratios.length - 1) >> 1].toFixed(2) +
                    'x, the median of ' + rounds + ' (goal: at most 1.5x)');
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
