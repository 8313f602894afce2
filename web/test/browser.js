// What the browser tests share: a static server for the built page on 127.0.0.1, Debian's
// chromium driven headless with WebGL 2 in software, and a page's console lines to wait on.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const site = path.resolve(process.env.SKIPPER_SITE || 'build-web');
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.json': 'application/json',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.css': 'text/css',
};
// Only the page's own files: nothing outside the site folder, nothing of the build's own folders.
const served = /^\/(index\.html|page\.js|skipper\.(js|wasm|data)|files\.json|pages\/[\w.-]+\.html)$/;

function serve() {
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name === '/') name = '/index.html';
    if (!served.test(name)) {
      res.writeHead(404).end();
      return;
    }
    fs.readFile(path.join(site, name), (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {'Content-Type': types[path.extname(name)] || 'application/octet-stream',
                          'Cache-Control': 'no-store'});
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  for (const p of [process.env.SKIPPER_CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium']) {
    if (p && fs.existsSync(p)) return p;
  }
  throw new Error('no chromium: install Debian\'s chromium package');
}

// A browser with a profile of its own: its IndexedDB is the store every page of it shares.
// `uncapped`: animation frames as fast as the page draws them, not at the display's 60 a second
// (with ?dt= a run then plays faster than real time, as the desktop's --no-vsync --dt does).
async function launch({uncapped = false} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skipper-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    dumpio: Boolean(process.env.SKIPPER_TEST_VERBOSE),
    userDataDir: profile,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox',
           '--disable-dev-shm-usage', '--autoplay-policy=user-gesture-required',
           '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
           '--disable-backgrounding-occluded-windows',
           ...(uncapped ? ['--disable-gpu-vsync', '--disable-frame-rate-limit'] : [])],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// Opens the page; `lines` collects its console, `waitFor` waits for a line that matches.
// `noLocks`: the page as a browser without the Web Locks API sees it (a plain http host).
async function open(browser, server, query, viewport, {noLocks = false} = {}) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  if (noLocks) await page.evaluateOnNewDocument(() => { delete Navigator.prototype.locks; });
  const lines = [];
  const waiting = [];
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    if (process.env.SKIPPER_TEST_VERBOSE) console.log('  [page] ' + text);
    for (const w of waiting.slice()) {
      if (w.pattern.test(text)) {
        waiting.splice(waiting.indexOf(w), 1);
        clearTimeout(w.timer);  // a pending timer would keep node running after the tests
        w.resolve(text);
      }
    }
  });
  page.on('pageerror', (e) => lines.push('page error: ' + e.message));
  const waitFor = (pattern, seconds) => {
    const seen = lines.find((l) => pattern.test(l));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const w = {pattern, resolve};
      waiting.push(w);
      w.timer = setTimeout(() => {
        if (waiting.includes(w)) {
          waiting.splice(waiting.indexOf(w), 1);
          reject(new Error('no console line matching ' + pattern + ' within ' + seconds + ' s; the last lines:\n' +
                           lines.slice(-25).join('\n')));
        }
      }, seconds * 1000);
    });
  };
  const url = 'http://127.0.0.1:' + server.address().port + '/' + (query ? '?' + query : '');
  await page.goto(url, {waitUntil: 'load'});
  return {page, lines, waitFor};
}

// The game's own answers (see the browser platform's exports).
function preference(page, key) {
  return page.evaluate((k) => Module.ccall('skipper_preference', 'number', ['string'], [k]), key);
}
// The element's centre in the page's CSS pixels and the drawable's size, or null while no active
// object has that name.
async function element(page, name) {
  return page.evaluate((n) => {
    const answer = Module.ccall('skipper_element', 'string', ['string'], [n]);
    if (!answer) return null;
    const [x, y, w, h] = answer.split(' ').map(Number);
    const box = document.getElementById('canvas').getBoundingClientRect();
    return {x: box.left + x * box.width / w, y: box.top + y * box.height / h, width: w, height: h};
  }, name);
}
async function until(what, seconds, probe) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error('waited ' + seconds + ' s for ' + what);
    await new Promise((r) => setTimeout(r, 200));
  }
}

// How much a PNG varies, read by the browser itself: the share of distinct colours (in steps of
// 8 per channel) and the spread of brightness.
async function pictureVariety(browser, png) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (data) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const px = g.getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      let sum = 0, sum2 = 0, n = 0;
      for (let i = 0; i < px.length; i += 4 * 7) {
        colours.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
        const y = 0.299 * px[i] + 0.587 * px[i + 1] + 0.114 * px[i + 2];
        sum += y;
        sum2 += y * y;
        ++n;
      }
      const mean = sum / n;
      return {colours: colours.size, spread: Math.sqrt(Math.max(0, sum2 / n - mean * mean))};
    }, Buffer.from(png).toString('base64'));
  } finally {
    await page.close();
  }
}

module.exports = {site, serve, launch, open, preference, element, until, pictureVariety};
