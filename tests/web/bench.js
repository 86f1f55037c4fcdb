// The browser figures of make bench (scripts/web-bench.sh), as rows of its table: start-up of the game
// against the bare SDL2 page, alternated run by run on fresh profiles, where the game's start-up time
// goes, a still title's drawn frames, and a full board's frames at the phone viewport.
//   node bench.js WEB_DIR BARE_DIR FULL_BOARD_PRESET
// HIGHRISE_WEB_BENCH_RUNS (default 7) runs of each page; HIGHRISE_WEB_BENCH_TIMEOUT (seconds, default
// 180) for one run to reach its first frame: a loaded machine takes many times the usual second.
'use strict';
const fs = require('node:fs');
const h = require('./harness.js');

const [webDir, bareDir, presetFile] = process.argv.slice(2);
const runs = Math.max(1, Number(process.env.HIGHRISE_WEB_BENCH_RUNS) || 7);
const timeout = 1000 * (Number(process.env.HIGHRISE_WEB_BENCH_TIMEOUT) || 180);
const tries = 3;  // a run that never shows its first frame is run again, twice at most
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

function row(name, game, floor, ratio, goal, holds) {
  const verdict = game === '?' ? 'not measured' : holds === null ? '-' : holds ? 'holds' : 'MISSES';
  console.log(`| ${name} | ${game} | ${floor} | ${ratio} | ${goal} | ${verdict} |`);
}

async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  await page.goto(url, { waitUntil: 'load', timeout });
  await page.waitForFunction(() => window.highrise && window.highrise.firstFrameAt !== null,
    { timeout, polling: 10 }).catch(async (e) => {
    // How far it got, for the line that says this run is left out.
    const got = await page.evaluate(() => [
      performance.getEntriesByType('mark').map((m) => `${m.name} ${m.startTime.toFixed(0)}`).join(', ') || 'no marks',
      `page ${document.visibilityState}`, `main ${Boolean(window.Module && Module.calledRun)}`,
      `says "${(document.getElementById('status') || {}).textContent || ''}"`,
    ].join('; ')).catch(() => 'page gone');
    throw new Error(`${e.message.split('\n')[0]} (${got})`);
  });
  return page;
}

// Navigation to first frame on a fresh profile, with the page's own start-up marks (the game has them).
async function firstFrame(url, what) {
  for (let attempt = 1; attempt <= tries; attempt++) {
    try {
      return await h.withBrowser(h.newProfile(), async (browser) => {
        const page = await openPage(browser, url);
        return page.evaluate(() => {
          const at = (name) => (performance.getEntriesByName('highrise-' + name)[0] || {}).startTime;
          return { first: window.highrise.firstFrameAt, page: at('page'), main: at('main') };
        });
      });
    } catch (e) {
      console.error(`web-bench: a run of the ${what} page showed no first frame (${e.message.split('\n')[0]})` +
        (attempt < tries ? '; once more' : '; left out'));
    }
  }
  return null;
}

// Frames the game draws on the title with nothing moving, beside the animation frames the page got.
async function stillTitle(url) {
  return h.withBrowser(h.newProfile(), async (browser) => {
    const page = await openPage(browser, url);
    await page.evaluate(() => window.highrise.command('settle'));
    return page.evaluate(() => new Promise((resolve) => {
      let ticks = 0;
      setTimeout(() => {
        const drawn0 = window.highrise.framesDrawn;
        const t0 = performance.now();
        const tick = () => {
          ticks++;
          if (performance.now() - t0 < 2000) requestAnimationFrame(tick);
          else resolve({ ticks, drawn: window.highrise.framesDrawn - drawn0 });
        };
        requestAnimationFrame(tick);
      }, 500);
    }));
  });
}

async function fullBoard(url) {
  return h.withBrowser(h.newProfile(), async (browser) => {
    const page = await browser.newPage();
    await page.setViewport(phone);
    const preset = fs.readFileSync(presetFile, 'utf8');
    await page.evaluateOnNewDocument((text) => { window.highriseFiles = { '/full_board.txt': text }; }, preset);
    await page.goto(url + '?arg=--seed&arg=1&arg=--set&arg=TutorialManager.noTutorials=true' +
      '&arg=--set&arg=BuildingGenerator.RandomizePresets=false&arg=--preset-file&arg=/full_board.txt',
      { waitUntil: 'load', timeout });
    await page.waitForFunction(() => window.highrise && window.highrise.firstFrameAt !== null, { timeout });
    for (const line of ['settle', 'button start', 'settle']) {
      await page.evaluate((l) => window.highrise.command(l), line).catch((e) => { throw new Error(`'${line}' failed: ${JSON.stringify(e)}`); });
    }
    const buildings = h.section(await page.evaluate(() => window.highrise.dump()), 'board').length;
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
    await page.evaluate(() => new Promise((r) => setTimeout(r, 1000)));  // warm up
    const task0 = await metric('TaskDuration');
    const drawn0 = await page.evaluate(() => window.highrise.framesDrawn);
    const counting = page.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const t0 = performance.now();
      const tick = () => { n++; if (performance.now() - t0 < 5000) requestAnimationFrame(tick); else resolve({ n, s: (performance.now() - t0) / 1000 }); };
      requestAnimationFrame(tick);
    }));
    // A still board draws nothing: keep the camera orbiting with a drag so every frame is drawn.
    let done = false;
    counting.then(() => { done = true; }, () => { done = true; });
    await page.mouse.move(60, 700);
    await page.mouse.down();
    for (let i = 0; !done; i++) {
      await page.mouse.move(60 + (i % 40) * 7, 700);
      await new Promise((r) => setTimeout(r, 16));
    }
    await page.mouse.up();
    const frames = await counting;
    const task = (await metric('TaskDuration')) - task0;
    const drawn = (await page.evaluate(() => window.highrise.framesDrawn)) - drawn0;
    return { buildings, fps: frames.n / frames.s, drawnFps: drawn / frames.s, msPerFrame: (task * 1000) / frames.n };
  });
}

(async () => {
  const game = await h.serve(webDir);
  const bare = await h.serve(bareDir);
  try {
    // Bare and game by turns, so a change in the machine's load falls on both.
    const pairs = [];
    for (let i = 0; i < runs; i++) {
      const b = await firstFrame(bare.url, 'bare');
      const g = await firstFrame(game.url, 'game');
      if (b && g) pairs.push({ b, g });
    }
    const name = `navigation to first frame, headless Chromium, phone viewport, fresh profiles (ms, median of ${pairs.length} alternated runs)`;
    if (pairs.length >= Math.min(3, runs)) {
      const gm = median(pairs.map((p) => p.g.first)), bm = median(pairs.map((p) => p.b.first));
      row(name, gm.toFixed(0), bm.toFixed(0), (gm / bm).toFixed(2), 'at most 1.5 x', gm / bm <= 1.5);
      const at = (key) => median(pairs.map((p) => p.g[key])).toFixed(0);
      row('where the game\'s start-up goes (ms, medians): its page script runs / its files are in and its code compiled / first frame',
        `${at('page')} / ${at('main')} / ${gm.toFixed(0)}`, '-', '-', '-', null);
    } else {
      row(name, '?', '?', '?', 'at most 1.5 x', null);
    }
    const s = await stillTitle(game.url);
    row(`frames drawn in 2 s on the still title (of ${s.ticks} animation frames)`, String(s.drawn), '-', '-', 'close to 0', s.drawn <= 2);
    const f = await fullBoard(game.url);
    row(`full board (${f.buildings} buildings) at 390 x 844 @3 (drawn at 2), camera orbiting, SwiftShader: animation frames per second / frames drawn per second / main-thread ms per frame`,
      `${f.fps.toFixed(1)} / ${f.drawnFps.toFixed(1)} / ${f.msPerFrame.toFixed(1)} ms`, '-', '-', '-', null);
  } finally {
    await game.close();
    await bare.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
