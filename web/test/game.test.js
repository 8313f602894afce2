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
  before(async () => { browser = await launch({uncapped: true}); });
  after(async () => { await browser.close(); });
  const desk = {width: 640, height: 360};
  // A player's click: down and up a few frames apart, as a hand does.
  async function click(page, name, seconds) {
    const e = await until(name, seconds, () => element(page, name));
    await page.mouse.move(e.x, e.y);
    await page.mouse.down();
    await new Promise((r) => setTimeout(r, 150));
    await page.mouse.up();
  }

  test('the autopilot wins level 1', async () => {
    // Level 1 is about 220 s of play. A small canvas on low graphics, frames as fast as the
    // software renderer draws them, each a tenth of a second of game time (?dt=0.1: five physics
    // steps a frame): some 2,200 frames, a minute or two on two cores.
    const {page, waitFor} = await open(browser, server, 'autopilot&verbose&level=1&ads=finish&graphics=low&dt=0.1',
                                       {width: 480, height: 270});
    try {
      await waitFor(/Autopilot: level 1 won/, 900);
      assert.ok(await preference(page, 'levelStars1') >= 1);
    } finally {
      await page.close();  // at once: what the store wrote must already be in IndexedDB
    }
  });

  test('a new page and a reload find the win kept: level 1\'s stars, level 2 open and played from the menu', async () => {
    const {page, waitFor, lines} = await open(browser, server, '', desk);
    try {
      await waitFor(/page loaded to first frame/, 90);
      await until('the menu', 90, () => element(page, 'BtnPlay'));
      assert.ok(await preference(page, 'levelStars1') >= 1, 'levelStars1 was lost');
      // The menu has seeded every level's key by now, so a lost store would show -1 (locked).
      assert.equal(await preference(page, 'levelStars2'), 0, 'level 2 is not open');
      assert.ok(await page.evaluate(() => window.skipperFirstFrames.Menu > 0), 'no first frame of the menu noted');

      await click(page, 'BtnPlay', 30);
      await click(page, 'btnLevel2', 30);
      await until('level 2\'s canvas', 60, () => element(page, 'CanvasGame'));
      assert.equal(await preference(page, 'levelCurrent'), 2, 'level 2 did not start from its button');

      lines.length = 0;
      await page.reload({waitUntil: 'load'});
      await waitFor(/page loaded to first frame/, 90);
      await until('the menu', 90, () => element(page, 'BtnPlay'));
      assert.ok(await preference(page, 'levelStars1') >= 1, 'levelStars1 was lost on a reload');
      assert.equal(await preference(page, 'levelCurrent'), 2, 'the level chosen before the reload was lost');
    } finally {
      await page.close();
    }
  });

  // Browsers give Web Locks on https and 127.0.0.1; elsewhere the page keeps a heartbeat instead.
  for (const [how, noLocks] of [['Web Locks', false], ['the heartbeat in localStorage', true]]) {
    test('a second tab on the same store is refused with a message (' + how + '); it plays once the first has gone',
         async () => {
           const first = await open(browser, server, '', desk, {noLocks});
           let second = null;
           try {
             await first.waitFor(/page loaded to first frame/, 90);
             second = await open(browser, server, '', desk, {noLocks});
             await second.waitFor(/already open in another tab/, 30);
             const said = await second.page.$eval('#status', (e) => e.textContent);
             assert.match(said, /already open in another tab/);
             assert.ok(await second.page.$eval('#cover', (e) => e.style.display !== 'none'), 'the message is hidden');
             assert.ok(!(await second.page.evaluate(() => Boolean(window.Module))), 'the refused tab started the game');

             await first.page.close();
             second.lines.length = 0;
             // Without locks the refused tab watches the beat and starts on its own once it stops.
             if (!noLocks) await second.page.reload({waitUntil: 'load'});
             await second.waitFor(/page loaded to first frame/, 90);
             await until('the menu', 90, () => element(second.page, 'BtnPlay'));
             assert.ok(await preference(second.page, 'levelStars1') >= 1);
           } finally {
             if (!first.page.isClosed()) await first.page.close();
             if (second) await second.page.close();
           }
         });
  }
});
