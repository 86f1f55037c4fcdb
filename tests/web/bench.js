// The browser figures of make bench (scripts/web-bench.sh): start-up of the game against the bare
// SDL2 page, alternated run by run on fresh profiles, and a full board's frames at the phone viewport.
'use strict';
const fs = require('node:fs');
const h = require('./harness.js');

const [webDir, bareDir, presetFile] = process.argv.slice(2);
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

async function firstFrame(url) {
  return h.withBrowser(h.newProfile(), async (browser) => {
    const page = await browser.newPage();
    await page.setViewport(phone);
    await page.goto(url, { waitUntil: 'load', timeout: 90000 });
    await page.waitForFunction(() => window.highrise && window.highrise.firstFrameAt !== null,
      { timeout: 90000, polling: 10 });
    return page.evaluate(() => window.highrise.firstFrameAt);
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
      { waitUntil: 'load', timeout: 90000 });
    await page.waitForFunction(() => window.highrise && window.highrise.firstFrameAt !== null, { timeout: 90000 });
    for (const line of ['settle', 'button start', 'settle']) {
      await page.evaluate((l) => window.highrise.command(l), line).catch((e) => { throw new Error(`'${line}' failed: ${JSON.stringify(e)}`); });
    }
    const buildings = h.section(await page.evaluate(() => window.highrise.dump()), 'board').length;
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
    await page.evaluate(() => new Promise((r) => setTimeout(r, 1000)));  // warm up
    const task0 = await metric('TaskDuration');
    const frames = await page.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const t0 = performance.now();
      const tick = () => { n++; if (performance.now() - t0 < 5000) requestAnimationFrame(tick); else resolve({ n, s: (performance.now() - t0) / 1000 }); };
      requestAnimationFrame(tick);
    }));
    const task = (await metric('TaskDuration')) - task0;
    return { buildings, fps: frames.n / frames.s, msPerFrame: (task * 1000) / frames.n };
  });
}

(async () => {
  const game = await h.serve(webDir);
  const bare = await h.serve(bareDir);
  try {
    const runs = 5;
    const g = [], b = [];
    for (let i = 0; i < runs; i++) {
      b.push(await firstFrame(bare.url));
      g.push(await firstFrame(game.url));
    }
    const gm = median(g), bm = median(b);
    console.log(`| navigation to first frame, headless Chromium, phone viewport (median of ${runs}, fresh profiles; bare SDL2 + WebGL 2 page ${bm.toFixed(0)} ms) | ${gm.toFixed(0)} ms, ${(gm / bm).toFixed(2)} x the bare page |`);
    const f = await fullBoard(game.url);
    console.log(`| full board (${f.buildings} buildings) at 390 x 844 @3 (drawn at 2), SwiftShader: frames per second / main-thread ms per frame | ${f.fps.toFixed(1)} / ${f.msPerFrame.toFixed(1)} ms |`);
  } finally {
    await game.close();
    await bare.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
