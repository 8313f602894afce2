// The game in a real browser: headless Chromium plays the built page served from this machine.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');
const {site, serve, launch, open, preference, element, until, pictureVariety} = require('./browser.js');

const shots = path.join(site, 'obj', 'test-shots');
let server;
before(async () => {
  server = await serve();
  fs.mkdirSync(shots, {recursive: true});
});
after(() => server.close());

// A phone held sideways, as the game is played: 2400 x 1080 device pixels, touch only.
const phone = {width: 960, height: 432, deviceScaleFactor: 2.5, isMobile: true, hasTouch: true};

describe('on a phone, with touch', () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { await browser.close(); });

  test('Play and a level are tapped through touch; the level shows; the canvas follows a turn of the phone', async () => {
    const {page, waitFor} = await open(browser, server, 'ads=finish', phone);
    try {
      await waitFor(/page loaded to first frame/, 90);
      const play = await until('the menu\'s Play button', 60, () => element(page, 'BtnPlay'));
      assert.equal(play.width, 2400);
      assert.equal(play.height, 1080);
      await page.touchscreen.tap(play.x, play.y);
      const level = await until('level 1 in the level list', 30, () => element(page, 'btnLevel1'));
      await page.touchscreen.tap(level.x, level.y);
      await until('the level\'s canvas', 60, () => element(page, 'CanvasGame'));
      assert.equal(await preference(page, 'levelCurrent'), 1);
      await new Promise((r) => setTimeout(r, 3000));  // a few frames of the level
      const png = await page.screenshot({type: 'png'});
      fs.writeFileSync(path.join(shots, 'phone-level1.png'), png);
      const variety = await pictureVariety(browser, png);
      assert.ok(variety.colours > 40 && variety.spread > 8,
                'the level\'s picture is blank or nearly: ' + JSON.stringify(variety));

      await page.setViewport({...phone, width: phone.height, height: phone.width});
      const turned = await until('the canvas turned upright', 30, async () => {
        const e = await element(page, 'CanvasGame');
        return e && e.width === 1080 && e.height === 2400 ? e : null;
      });
      assert.ok(turned);
      fs.writeFileSync(path.join(shots, 'phone-level1-upright.png'), await page.screenshot({type: 'png'}));
    } finally {
      await page.close();
    }
  });
});

describe('progress kept in the browser', () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { await browser.close(); });

  test('the autopilot wins level 1', async () => {
    // A small canvas: the software renderer keeps up, so the level plays in about real time.
    const {page, waitFor} = await open(browser, server, 'autopilot&verbose&level=1&ads=finish&graphics=low',
                                       {width: 480, height: 270});
    try {
      await waitFor(/Autopilot: level 1 won/, 900);
      assert.ok(await preference(page, 'levelStars1') >= 1);
    } finally {
      await page.close();
    }
  });

  test('a new page finds the win kept: level 1\'s stars and level 2 open; a second tab is refused', async () => {
    const desk = {width: 640, height: 360};
    const first = await open(browser, server, '', desk);
    let second = null;
    try {
      await first.waitFor(/page loaded to first frame/, 90);
      assert.ok(await preference(first.page, 'levelStars1') >= 1, 'levelStars1 was lost');
      assert.ok(await preference(first.page, 'levelStars2') >= 0, 'level 2 is locked again');
      first.lines.length = 0;
      await first.page.reload({waitUntil: 'load'});
      await first.waitFor(/page loaded to first frame/, 90);
      assert.ok(await preference(first.page, 'levelStars1') >= 1, 'levelStars1 was lost on a reload');

      // A second tab on the same store is refused, and plays once the first has gone.
      second = await open(browser, server, '', desk);
      await second.waitFor(/already open in another tab/, 30);
      const said = await second.page.$eval('#status', (e) => e.textContent);
      assert.match(said, /already open in another tab/);
      assert.ok(!second.lines.some((l) => /page loaded to first frame/.test(l)), 'the refused tab started the game');
      await first.page.close();
      second.lines.length = 0;
      await second.page.reload({waitUntil: 'load'});
      await second.waitFor(/page loaded to first frame/, 90);
      assert.ok(await preference(second.page, 'levelStars1') >= 1);
    } finally {
      if (!first.page.isClosed()) await first.page.close();
      if (second) await second.page.close();
    }
  });
});
