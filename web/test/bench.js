// The browser build beside the desktop build, in one run on this machine, both drawn in software:
// frames per second of the autopilot in level 1 at 1280 x 720 (headless Chromium with SwiftShader;
// the desktop executable under Xvfb with llvmpipe), the page's download size as a web server sends
// it (gzip) and the time from opening the page to the menu's first frame.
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
const rate = /ran (\d+) frames in ([\d.]+) s: ([\d.]+) frames per second/;

function desktopRun(graphics) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'skipper-bench-'));
  try {
    const out = execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', desktop, '--autopilot', '--verbose', '--level=1',
                                          '--ads=finish', '--graphics=' + graphics, '--frames=' + frames,
                                          '--no-vsync', '--window', '1280x720', '--prefs', path.join(dir, 'p.sqlite3')],
                             {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 1 << 26});
    return out;
  } catch (e) {
    if (e.stderr && rate.test(e.stderr)) return e.stderr;
    throw e;
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

async function browserRun(browser, server, graphics) {
  const {page, waitFor} = await open(browser, server,
                                     'autopilot&verbose&level=1&ads=finish&graphics=' + graphics + '&frames=' + frames,
                                     {width: 1280, height: 720});
  const ran = await waitFor(rate, 900);
  await page.close();
  return {ran};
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
      const d = desktopRun(g).match(rate);
      const w = await browserRun(browser, server, g);
      const wr = w.ran.match(rate);
      const desktopMs = 1000 / Number(d[3]);
      const webMs = 1000 / Number(wr[3]);
      console.log('graphics ' + g + ', ' + frames + ' frames from the start, autopilot in level 1, 1280x720:');
      console.log('  desktop (Xvfb, llvmpipe)      ' + d[3].padStart(6) + ' fps  ' + desktopMs.toFixed(1) + ' ms a frame');
      console.log('  browser (Chromium, SwiftShader)' + wr[3].padStart(5) + ' fps  ' + webMs.toFixed(1) + ' ms a frame');
      console.log('  browser / desktop frame time   ' + (webMs / desktopMs).toFixed(2) + 'x (goal: at most 1.5x)');
    }
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
