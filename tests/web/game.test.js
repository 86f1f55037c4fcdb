// The browser build in headless Chromium: it draws, plays by touch, keeps its game through a hidden
// page, a reload and a browser restart, starts offline, lays out on a phone and a desktop, answers
// window.highrise like the desktop runner, and lets a second tab write nothing.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness.js');

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const desktop = { width: 1280, height: 720, deviceScaleFactor: 1 };
const T = { timeout: 240000 };

// The tests play seeded standard games (no tutorial first), so the front piece is a block, not a bomb.
const gameArgs = '?arg=--seed&arg=7&arg=--set&arg=TutorialManager.noTutorials=true';
let server;
before(async () => { server = await h.serve(); });
after(async () => { if (server) await server.close(); });

async function withBrowser(profile, body) {
  const browser = await h.launch(profile);
  try {
    return await body(browser);
  } finally {
    await browser.close();
  }
}

async function command(page, line) {
  return page.evaluate((l) => window.highrise.command(l), line);
}

async function hide(browser, page) {
  // A real visibility change: another tab comes to the front, so the game's page is hidden.
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 20000 });
  await page.evaluate(() => window.highrise.saved());
  return other;
}

// Fields in the block that hold a building, as "row,column".
function builtFields(state) {
  return h.section(state, 'board').map((l) => l.replace(/;$/, '').split(',').slice(-2).join(','));
}

// The canvas fills the window at the capped pixel ratio, the page does not scroll, and the board's
// corner fields lie inside the window.
async function checkLayout(page, viewport, what) {
  const stats = await h.canvasStats(page);
  const ratio = Math.min(viewport.deviceScaleFactor || 1, 2);
  assert.equal(stats.width, viewport.width * ratio, `${what}: canvas width at the capped pixel ratio`);
  assert.equal(stats.height, viewport.height * ratio, `${what}: canvas height at the capped pixel ratio`);
  // A drawn title has sky, board, blocks, buttons and text: many colours, almost nothing black.
  assert.ok(stats.colours > 40, `${what}: only ${stats.colours} colours on the canvas: nothing drawn?`);
  assert.ok(stats.darkShare < 0.05, `${what}: ${(stats.darkShare * 100).toFixed(0)}% of the canvas is black`);
  const page2 = await page.evaluate(() => ({
    scrollW: document.scrollingElement.scrollWidth, scrollH: document.scrollingElement.scrollHeight,
    corners: [[1, 1], [1, 5], [5, 1], [5, 5]].map(([r, c]) => window.highrise.fieldPoint(r, c)),
  }));
  assert.ok(page2.scrollW <= viewport.width && page2.scrollH <= viewport.height, `${what}: the page scrolls`);
  for (const p of page2.corners) {
    assert.ok(p && p.x > 0 && p.y > 0 && p.x < viewport.width && p.y < viewport.height,
      `${what}: a corner field at ${JSON.stringify(p)} is outside the ${viewport.width} x ${viewport.height} window`);
  }
}

test('the page loads without a console error, draws the title with its board and fills the window', T, async () => {
  const landscapePhone = { ...phone, width: phone.height, height: phone.width };
  for (const [viewport, turned] of [[phone, landscapePhone], [desktop, null]]) {
    await withBrowser(h.newProfile(), async (browser) => {
      const { page, errors } = await h.openGame(browser, server.url, { viewport });
      await command(page, 'settle');
      const what = `${viewport.width} x ${viewport.height}`;
      await checkLayout(page, viewport, what);
      const state = await page.evaluate(() => window.highrise.dump());
      assert.match(state, /^mode Standard\n/);
      assert.ok(builtFields(state).length > 0, 'the title shows its demo board');
      if (turned) {
        // Rotation: the canvas follows the new window size.
        await page.setViewport(turned);
        await command(page, 'frames 3');
        await checkLayout(page, turned, `${what} turned`);
      }
      assert.deepEqual(errors, [], 'console errors');
    });
  }
});

test('window.highrise.command answers like the desktop runner', T, async () => {
  await withBrowser(h.newProfile(), async (browser) => {
    const { page, errors } = await h.openGame(browser, server.url + gameArgs, { viewport: desktop });
    assert.equal(await command(page, 'frames 2'), '', 'a line that prints nothing resolves to ""');
    const printed = await command(page, 'dump');
    assert.equal(printed, await page.evaluate(() => window.highrise.dump()));
    assert.match(printed, /\nboard\n[\s\S]*\nproduction\n[\s\S]*\nend\n$/);
    const cases = [
      ['place 9 9', 2, /place needs a row and a column, each from 1 to 5/],
      ['jump 1', 2, /unknown command 'jump'/],
      ['button nowhere', 2, /unknown button 'nowhere'/],
      ['frames 1\nframes 2', 2, /one script line at a time/],
    ];
    for (const [line, code, message] of cases) {
      const err = await page.evaluate((l) => window.highrise.command(l).then(() => null, (e) => e), line);
      assert.ok(err, `'${line}' should reject`);
      assert.equal(err.code, code, `exit code of '${line}'`);
      assert.match(err.message, message);
    }
    await command(page, 'settle');
    await command(page, 'button start');
    await command(page, 'settle');
    const before = builtFields(await page.evaluate(() => window.highrise.dump()));
    const empty = ['1,1', '1,5', '5,1', '5,5', '2,2', '4,4'].find((f) => !before.includes(f));
    const [r, c] = empty.split(',');
    await command(page, `place ${r} ${c}`);
    await command(page, 'settle');
    const state = await page.evaluate(() => window.highrise.dump());
    assert.match(state, /^screen StartGame$/m);
    assert.ok(builtFields(state).includes(empty), `place ${r} ${c} built there:\n${state}`);
    assert.deepEqual(errors, [], 'console errors');
  });
});

test('a touch builds, and the game saved by hiding the page survives a reload and a browser restart', T, async () => {
  const profile = h.newProfile();
  let saved;
  await withBrowser(profile, async (browser) => {
    const { page, errors } = await h.openGame(browser, server.url + gameArgs, { viewport: phone });
    assert.equal(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), true);
    await command(page, 'settle');
    await command(page, 'button start');
    await command(page, 'settle');
    const before = builtFields(await page.evaluate(() => window.highrise.dump()));
    const target = [[3, 3], [1, 1], [5, 5], [2, 4], [4, 2]].find(([r, c]) => !before.includes(`${r},${c}`));
    const point = await page.evaluate(([r, c]) => window.highrise.fieldPoint(r, c), target);
    assert.ok(point, `no screen point for field ${target}`);
    await page.touchscreen.tap(point.x, point.y);
    await page.waitForFunction((f) => window.highrise.dump().split('\nproduction')[0].includes(`,${f};`),
      { timeout: 30000, polling: 100 }, target.join(',')).catch(() => {});
    await command(page, 'settle');
    const state = await page.evaluate(() => window.highrise.dump());
    assert.ok(builtFields(state).includes(target.join(',')), `the tap on ${target} built nothing:\n${state}`);
    saved = h.section(state, 'board');

    await hide(browser, page);
    await page.bringToFront();
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.highrise && window.highrise.firstFrameAt !== null, { timeout: 90000 });
    await command(page, 'settle');
    assert.deepEqual(h.section(await page.evaluate(() => window.highrise.dump()), 'board'), saved,
      'the board after a reload');
    assert.deepEqual(errors, [], 'console errors');
  });
  await withBrowser(profile, async (browser) => {
    const { page } = await h.openGame(browser, server.url + gameArgs, { viewport: phone });
    await command(page, 'settle');
    assert.deepEqual(h.section(await page.evaluate(() => window.highrise.dump()), 'board'), saved,
      'the board after a browser restart');
  });
});
