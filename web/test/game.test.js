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

// A phone held upright: 1080 x 2400 device pixels, touch only.
const phone = {width: 432, height: 960, deviceScaleFactor: 2.5, isMobile: true, hasTouch: true};

describe('on a phone, with touch', () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { await browser.close(); });

  test('Play and a level are tapped through touch; the level shows; the canvas follows a turn of the phone', async () => {
    const {page, waitFor} = await open(browser, server, 'ads=finish', phone);
    await waitFor(/first frame shown/, 90);
    const play = await until('the menu\'s Play button', 60, () => element(page, 'BtnPlay'));
    assert.equal(play.width, 1080);
    assert.equal(play.height, 2400);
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
    const turned = await until('the canvas turned', 30, async () => {
      const e = await element(page, 'CanvasGame');
      return e && e.width === 2400 && e.height === 1080 ? e : null;
    });
    assert.ok(turned);
    fs.writeFileSync(path.join(shots, 'phone-level1-landscape.png'), await page.screenshot({type: 'png'}));
    await page.close();
  });
});

describe('progress kept in the browser', () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { await browser.close(); });
  const desk = {width: 640, height: 360};

  test('the autopilot wins level 1', async () => {
    const {page, waitFor} = await open(browser, server, 'autopilot&level=1&ads=finish&graphics=low', desk);
    await waitFor(/Autopilot: level 1 won/, 420);
    assert.ok(await preference(page, 'levelStars1') >= 1);
    await page.close();
  });

  test('a new page finds the win kept: level 1\'s stars and level 2 open', async () => {
    const {page, waitFor} = await open(browser, server, '', desk);
    await waitFor(/first frame shown/, 90);
    assert.ok(await preference(page, 'levelStars1') >= 1, 'levelStars1 was lost');
    assert.ok(await preference(page, 'levelStars2') >= 0, 'level 2 is locked again');
    await page.reload({waitUntil: 'load'});
    await waitFor(/first frame shown/, 90);
    assert.ok(await preference(page, 'levelStars1') >= 1, 'levelStars1 was lost on a reload');

    // A second tab on the same store is refused, and plays once the first has gone.
    const second = await open(browser, server, '', desk);
    await second.waitFor(/already open in another tab/, 30);
    const said = await second.page.$eval('#status', (e) => e.textContent);
    assert.match(said, /already open in another tab/);
    assert.ok(!second.lines.some((l) => /first frame shown/.test(l)), 'the refused tab started the game');
    await page.close();
    await second.page.reload({waitUntil: 'load'});
    await second.waitFor(/first frame shown/, 90);
    assert.ok(await preference(second.page, 'levelStars1') >= 1);
    await second.page.close();
  });
});
