// What the browser tests share: a static file server for build/web on 127.0.0.1 and Debian's Chromium
// in headless mode with SwiftShader's WebGL 2, on a profile folder that can outlive one browser.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const os = require('node:os');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');
const webDir = process.env.HIGHRISE_WEB_DIR || path.join(root, 'build/web');
const chromium = process.env.HIGHRISE_CHROMIUM || '/usr/bin/chromium';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream',
};

// A plain static server: no special headers, as on any host. Resolves to {url, close()}.
function serve(folder = webDir, port = 0) {
  const dir = path.resolve(folder);
  if (!fs.existsSync(path.join(dir, 'index.html'))) throw new Error(`no page to serve: ${dir}/index.html is missing`);
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, rel);
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end('not found');
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  const sockets = new Set();
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const { port: p } = server.address();
      resolve({
        url: `http://127.0.0.1:${p}/`,
        port: p,
        close: () => new Promise((done) => { for (const s of sockets) s.destroy(); server.close(() => done()); }),
      });
    });
  });
}

const profiles = [];
process.on('exit', () => { for (const p of profiles) fs.rmSync(p, { recursive: true, force: true }); });

// A browser profile folder of its own, removed when the tests end.
function newProfile() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'highrise-web-'));
  profiles.push(dir);
  return dir;
}

async function launch(profile, extraArgs = []) {
  if (!fs.existsSync(chromium)) throw new Error(`no Chromium at ${chromium}: run scripts/web-deps.sh`);
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-default-apps', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium's sandbox refuses to run as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push(...extraArgs);
  return puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile, args, protocolTimeout: 120000,
  });
}

async function withBrowser(profile, body) {
  const browser = await launch(profile);
  try {
    return await body(browser);
  } finally {
    await browser.close();
  }
}

// Opens the game in a page and waits for its first frame; collects console errors and page errors.
async function openGame(browser, url, { viewport, timeout = 90000 } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  if (viewport) await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load', timeout });
  await page.waitForFunction(() => window.highrise && window.highrise.firstFrameAt !== null,
    { timeout, polling: 100 }).catch(async (e) => {
    const status = await page.$eval('#status', (n) => n.textContent).catch(() => '?');
    throw new Error(`the game showed no frame within ${timeout / 1000} s (page says "${status}"; ` +
      `console errors: ${errors.join(' | ') || 'none'}): ${e.message}`);
  });
  return { page, errors };
}

// Counts the canvas pixels by colour class from a screenshot of the page: what is on the screen, also
// when the game drew its last frame a while ago.
async function canvasStats(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (b64) => {
    const c = document.getElementById('canvas');
    const shot = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const copy = document.createElement('canvas');
    copy.width = 64; copy.height = 64;
    const g = copy.getContext('2d');
    g.drawImage(shot, 0, 0, 64, 64);
    const d = g.getImageData(0, 0, 64, 64).data;
    const colours = new Set();
    let dark = 0;
    for (let i = 0; i < d.length; i += 4) {
      colours.add(((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4));
      if (d[i] + d[i + 1] + d[i + 2] < 30) dark++;
    }
    return { colours: colours.size, darkShare: dark / (64 * 64), width: c.width, height: c.height };
  }, png);
}

function section(state, name) {
  const lines = state.split('\n');
  const start = lines.indexOf(name);
  const out = [];
  for (let i = start + 1; start >= 0 && i < lines.length; i++) {
    if (lines[i] === 'end' || lines[i] === 'production' || lines[i] === 'board') break;
    out.push(lines[i]);
  }
  return out;
}

module.exports = { serve, launch, withBrowser, newProfile, openGame, canvasStats, section, webDir, root };
