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

const { withBrowser } = h;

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
      if (viewport === phone) {
        // The cap is an editor value: raised to 3, the phone draws at its full pixel ratio.
        await page.setViewport(phone);
        await page.goto(server.url + '?arg=--set&arg=ScreenResolution.maxPixelRatio=3', { waitUntil: 'load' });
        await page.waitForFunction(() => window.highrise.firstFrameAt !== null, { timeout: 90000, polling: 100 });
        await command(page, 'frames 3');
        assert.equal((await h.canvasStats(page)).width, phone.width * 3, 'canvas width with the cap at 3');
      }
      assert.deepEqual(errors, [], 'console errors');
    });
  }
});

test('a still screen draws nothing; a touch, a resize and a return to the page draw again', T, async () => {
  await withBrowser(h.newProfile(), async (browser) => {
    const { page, errors } = await h.openGame(browser, server.url, { viewport: phone });
    await command(page, 'settle');
    const drawn = () => page.evaluate(() => window.highrise.framesDrawn);
    // Animation frames that the page got over a span, beside the frames the game drew.
    const over = (ms) => page.evaluate((t) => new Promise((resolve) => {
      let ticks = 0;
      const start = performance.now();
      const tick = () => { ticks++; if (performance.now() - start < t) requestAnimationFrame(tick); else resolve(ticks); };
      requestAnimationFrame(tick);
    }), ms);
    await over(500);  // the frames right after the scripted ones
    const before = await drawn();
    const ticks = await over(2000);
    const still = (await drawn()) - before;
    assert.ok(ticks > 20, `only ${ticks} animation frames in 2 s`);
    assert.ok(still <= 2, `the still title drew ${still} of ${ticks} animation frames`);

    // A touch on the sky above the board: nothing changes for good, but the answer is drawn.
    const touched = await drawn();
    await page.touchscreen.tap(phone.width / 2, 12);
    await over(300);
    assert.ok((await drawn()) > touched, 'a touch drew no frame');

    // Turning the phone: the canvas takes the new size without any script line.
    const turned = { ...phone, width: phone.height, height: phone.width };
    await page.setViewport(turned);
    await page.waitForFunction((w) => document.getElementById('canvas').width === w, { timeout: 10000 }, turned.width * 2);
    await over(500);
    const stats = await h.canvasStats(page);
    assert.ok(stats.colours > 40, `after turning, only ${stats.colours} colours: nothing drawn?`);

    // Back to a page that was hidden: it draws again, and the title stays the title.
    const screen = () => page.evaluate(() => /^screen .*$/m.exec(window.highrise.dump())[0]);
    const titleScreen = await screen();
    const shown = await drawn();
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 20000 });
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 20000 });
    await over(300);
    assert.ok((await drawn()) > shown, 'the page shown again drew no frame');
    assert.equal(await screen(), titleScreen);
    assert.deepEqual(errors, [], 'console errors');
  });
});

test('a game in play comes back from a hidden page on its pause screen', T, async () => {
  await withBrowser(h.newProfile(), async (browser) => {
    const { page, errors } = await h.openGame(browser, server.url + gameArgs, { viewport: phone });
    for (const line of ['settle', 'button start', 'settle']) await command(page, line);
    assert.match(await page.evaluate(() => window.highrise.dump()), /^paused 0$/m);
    await hide(browser, page);
    await page.bringToFront();
    // Only the page's own animation frames run here, no script line.
    await page.waitForFunction(() => /^paused 1$/m.test(window.highrise.dump()), { timeout: 20000, polling: 100 })
      .catch(async () => assert.fail(`no pause after the page came back:\n${await page.evaluate(() => window.highrise.dump())}`));
    await command(page, 'settle');
    assert.match(await page.evaluate(() => window.highrise.dump()), /^screen PauseGame$/m);
    assert.deepEqual(errors, [], 'console errors');
  });
});

// A PNG's width and height from its header.
function pngSize(bytes) {
  const b = Buffer.from(bytes);
  assert.equal(b.subarray(0, 8).toString('hex'), '89504e470d0a1a0a', 'not a PNG');
  return { width: b.readUInt32BE(16), height: b.readUInt32BE(20) };
}

test('SHARE hands the score card to the share sheet where it takes files, else downloads it', T, async () => {
  const fs = require('node:fs');
  const path = require('node:path');
  const preset = fs.readFileSync(path.join(h.root, 'scripts/full_board_preset.txt'), 'utf8');
  const fullBoard = '?arg=--seed&arg=1&arg=--set&arg=TutorialManager.noTutorials=true' +
    '&arg=--set&arg=BuildingGenerator.RandomizePresets=false&arg=--preset-file&arg=/full_board.txt';
  const small = { width: 360, height: 640, deviceScaleFactor: 1 };
  // One move fills the board; SHARE on the game-over screen, then the frames that take the card.
  const share = async (page) => {
    for (const line of ['settle', 'button start', 'settle', 'place 5 5', 'settle']) await command(page, line);
    assert.match(await page.evaluate(() => window.highrise.dump()), /^screen Fail$/m);
    await command(page, 'button share');
    await command(page, 'frames 3');
  };
  const saidOf = (page) => page.waitForFunction(
    () => window.highrise.log.find((line) => /^Score card: (CARD |SHARING CANCELLED)/.test(line)),
    { timeout: 60000 }).then((found) => found.jsonValue());
  await withBrowser(h.newProfile(), async (browser) => {
    // Where the browser has no share sheet for files: a download of the PNG at the canvas's size.
    const downloads = h.newProfile();
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const done = new Promise((resolve) => cdp.on('Browser.downloadProgress', (e) => { if (e.state === 'completed') resolve(e); }));
    await browser.defaultBrowserContext().overridePermissions(server.url.replace(/\/$/, ''),
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const page = await browser.newPage();
    await page.evaluateOnNewDocument((text) => {
      window.highriseFiles = { '/full_board.txt': text };
      delete Navigator.prototype.canShare;
      delete Navigator.prototype.share;
    }, preset);
    await page.setViewport(small);
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(server.url + fullBoard, { waitUntil: 'load' });
    await page.waitForFunction(() => window.highrise.firstFrameAt !== null, { timeout: 90000, polling: 100 });
    await share(page);
    await done;
    const files = fs.readdirSync(downloads);
    assert.equal(files.length, 1, `downloads: ${files}`);
    assert.match(files[0], /^highrise-\d{4}-\d\d-\d\d-\d+\.png$/);
    assert.deepEqual(pngSize(fs.readFileSync(path.join(downloads, files[0]))), { width: 360, height: 640 });
    const status = await saidOf(page);
    assert.ok(status.startsWith(`Score card: CARD DOWNLOADED: ${files[0]}`), status);
    // The result line is on the page's clipboard, and the game says so.
    const line = await page.evaluate(() => navigator.clipboard.readText());
    assert.match(line, /^Highrise \d{4}-\d\d-\d\d: \d+ points, best \d+, BRIGHT DAY$/);
    assert.ok(status.endsWith(', RESULT COPIED'), status);
    assert.deepEqual(errors, [], 'console errors');
  });
  await withBrowser(h.newProfile(), async (browser) => {
    // Where it has one: the share sheet gets the PNG file.
    const page = await browser.newPage();
    await page.evaluateOnNewDocument((text) => {
      window.highriseFiles = { '/full_board.txt': text };
      window.shared = [];
      navigator.canShare = (data) => Boolean(data && data.files && data.files.every((f) => f instanceof File));
      navigator.share = async (data) => {
        const f = data.files[0];
        window.shared.push({ name: f.name, type: f.type, text: data.text, bytes: Array.from(new Uint8Array(await f.arrayBuffer())) });
      };
    }, preset);
    await page.setViewport(small);
    await page.goto(server.url + fullBoard, { waitUntil: 'load' });
    await page.waitForFunction(() => window.highrise.firstFrameAt !== null, { timeout: 90000, polling: 100 });
    await share(page);
    assert.match(await saidOf(page), /^Score card: CARD SHARED/);
    const shared = await page.evaluate(() => window.shared);
    assert.equal(shared.length, 1);
    assert.equal(shared[0].type, 'image/png');
    assert.match(shared[0].name, /^highrise-.*\.png$/);
    assert.match(shared[0].text, /^Highrise \d{4}-\d\d-\d\d: \d+ points/);
    assert.deepEqual(pngSize(shared[0].bytes), { width: 360, height: 640 });
  });
});

test('without WebGL 2 the page says so and does not start the game', T, async () => {
  const browser = await h.launch(h.newProfile(), ['--disable-webgl2']);
  try {
    const page = await browser.newPage();
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(() => /needs WebGL 2/.test(document.getElementById('status').textContent),
      { timeout: 30000 });
    assert.equal(await page.$eval('#cover', (c) => c.hidden), false, 'the message is covered');
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(await page.evaluate(() => window.highrise.firstFrameAt), null, 'the game started anyway');
  } finally {
    await browser.close();
  }
});

test('window.highrise.command answers like the desktop runner', T, async () => {
  await withBrowser(h.newProfile(), async (browser) => {
    const { page, errors } = await h.openGame(browser, server.url + gameArgs, { viewport: desktop });
    assert.equal(await command(page, 'frames 2'), '', 'a line that prints nothing resolves to ""');
    // Both in one task: an animation frame in between may change the state (the options line reads
    // sound 0 for the first few tenths of a second, before the sounds are chosen).
    const [printed, dumped] = await page.evaluate(() =>
      window.highrise.command('dump').then((text) => [text, window.highrise.dump()]));
    assert.equal(printed, dumped);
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
    const audio = () => page.evaluate(() => Boolean(window.Module.SDL2 && Module.SDL2.audioContext));
    assert.equal(await audio(), false, 'sound started before the player touched the page');
    await page.touchscreen.tap(point.x, point.y);
    assert.equal(await audio(), true, 'the first touch starts the sound');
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

test('after one visit the game starts with the server gone, and Chromium finds the page installable', T, async () => {
  const own = await h.serve();
  let stopped = false;
  try {
    await withBrowser(h.newProfile(), async (browser) => {
      const { page, errors } = await h.openGame(browser, own.url, { viewport: phone });
      const cdp = await page.createCDPSession();
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'installability errors');
      const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
      assert.equal(manifest.display, 'standalone');
      assert.equal(manifest.orientation, 'portrait');
      assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
      // The worker is active once it has cached every file of the build.
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
      await own.close();
      stopped = true;
      await page.reload({ waitUntil: 'load', timeout: 60000 });
      await page.waitForFunction(() => window.highrise && window.highrise.firstFrameAt !== null,
        { timeout: 90000, polling: 100 });
      await command(page, 'settle');
      await checkLayout(page, phone, 'offline');
      // Chromium logs the failed requests of the stopped server itself; the game must log none.
      assert.deepEqual(errors.filter((e) => !/ERR_CONNECTION_REFUSED|Failed to load resource/.test(e)), []);
    });
  } finally {
    if (!stopped) await own.close();
  }
});

test('a second tab says the game is open elsewhere, writes nothing, and plays once the first closes', T, async () => {
  await withBrowser(h.newProfile(), async (browser) => {
    const first = await h.openGame(browser, server.url + gameArgs, { viewport: desktop });
    await command(first.page, 'settle');
    await command(first.page, 'button start');
    await command(first.page, 'settle');
    await command(first.page, 'place 1 1');
    await command(first.page, 'settle');
    const second = await browser.newPage();
    await second.goto(server.url + gameArgs, { waitUntil: 'load' });
    await second.waitForFunction(() => /open in another tab/.test(document.getElementById('status').textContent),
      { timeout: 30000 });
    assert.equal(await second.evaluate(() => window.highrise.writes), false);
    await new Promise((r) => setTimeout(r, 2000));
    assert.equal(await second.evaluate(() => Boolean(window.Module && Module.calledRun)), false,
      'the second tab started the game');
    // Closing the first tab saves its game (the page is hidden first), then the second one takes over.
    await second.bringToFront();
    await first.page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 20000 });
    const saved = h.section(await first.page.evaluate(() => window.highrise.dump()), 'board');
    await first.page.evaluate(() => window.highrise.saved());
    await first.page.close();
    await second.waitForFunction(() => window.highrise.firstFrameAt !== null, { timeout: 90000, polling: 100 });
    await second.evaluate(() => window.highrise.command('settle'));
    assert.deepEqual(h.section(await second.evaluate(() => window.highrise.dump()), 'board'), saved);
    assert.deepEqual(first.errors, []);
  });
});

test('a page closed in the middle of a save leaves a store that opens, with the old game or the new', T, async () => {
  const profile = h.newProfile();
  const boards = [];
  await withBrowser(profile, async (browser) => {
    const { page } = await h.openGame(browser, server.url + gameArgs, { viewport: desktop });
    await command(page, 'settle');
    await command(page, 'button start');
    await command(page, 'settle');
    await command(page, 'app-pause');
    await command(page, 'app-resume');
    await page.evaluate(() => window.highrise.saved());
    boards.push(h.section(await page.evaluate(() => window.highrise.dump()), 'board'));
  });
  // Each round changes the game, starts the save by hiding the page and kills the browser while the
  // save is still going to IndexedDB; the next start must read one of the saved games.
  for (const [round, delay] of [[1, 0], [2, 2], [3, 10]]) {
    const browser = await h.launch(profile);
    let killed = false;
    try {
      const { page, errors } = await h.openGame(browser, server.url + gameArgs, { viewport: desktop });
      const warnings = [];
      page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
      await command(page, 'settle');
      const state = await page.evaluate(() => window.highrise.dump());
      const board = h.section(state, 'board');
      assert.ok(boards.some((b) => JSON.stringify(b) === JSON.stringify(board)),
        `round ${round}: the board read back is none of the saved ones:\n${state}`);
      assert.deepEqual(errors, [], `round ${round}: console errors`);
      assert.deepEqual(warnings.filter((w) => /store|storage/i.test(w)), [], `round ${round}: storage warnings`);
      const free = ['1,1', '1,5', '5,1', '5,5', '2,2', '4,4', '1,3', '3,1'].find((f) => !builtFields(state).includes(f));
      await command(page, `place ${free.replace(',', ' ')}`);
      await command(page, 'settle');
      boards.push(h.section(await page.evaluate(() => window.highrise.dump()), 'board'));
      await page.evaluate((ms) => {
        window.highrise.command('app-pause');  // the save and the start of its sync
        return new Promise((resolve) => setTimeout(resolve, ms));
      }, delay);
      browser.process().kill('SIGKILL');
      killed = true;
    } finally {
      if (!killed) await browser.close();
    }
  }
  await withBrowser(profile, async (browser) => {
    const { page, errors } = await h.openGame(browser, server.url + gameArgs, { viewport: desktop });
    await command(page, 'settle');
    const board = h.section(await page.evaluate(() => window.highrise.dump()), 'board');
    assert.ok(boards.some((b) => JSON.stringify(b) === JSON.stringify(board)), 'the last start reads a saved game');
    assert.deepEqual(errors, []);
  });
});
