// The page around the game: checks WebGL 2, shows the loading progress, keeps the store in IndexedDB
// (IDBFS), lets only one tab write it, registers the service worker, and offers window.highrise.
'use strict';
(function () {
  // Start-up in the browser's performance timeline: page, start (the game's script asked for), main
  // (the files are in and the game's code runs), first-frame.
  const mark = (name) => performance.mark('highrise-' + name);
  mark('page');
  const cover = document.getElementById('cover');
  const statusLine = document.getElementById('status');
  const bar = document.querySelector('#bar > div');
  const canvas = document.getElementById('canvas');

  function showMessage(text) {
    statusLine.textContent = text;
    cover.classList.add('message');
    cover.hidden = false;
  }

  let readyResolve, readyReject;
  const ready = new Promise((resolve, reject) => { readyResolve = resolve; readyReject = reject; });
  ready.catch(() => {});

  // Saves reach IndexedDB one sync at a time; a save asked for during a sync runs after it.
  let syncing = null;
  let again = false;
  function persist() {
    if (syncing) { again = true; return syncing; }
    syncing = new Promise((resolve) => {
      FS.syncfs(false, (err) => {
        if (err) console.warn('Highrise: could not write the saved game to the browser storage:', err);
        syncing = null;
        if (again) { again = false; persist().then(resolve); } else resolve();
      });
    });
    return syncing;
  }

  window.highrise = {
    ready,
    // What the desktop runner prints for one script line; rejects with {code, message}.
    command(line) {
      return ready.then(() => {
        const code = Module.ccall('highrise_command', 'number', ['string'], [String(line)]);
        const text = UTF8ToString(Module._highrise_text());
        if (code !== 0) throw { code, message: text.trim() };
        return text;
      });
    },
    dump() {
      return UTF8ToString(Module._highrise_dump());
    },
    // Where `place ROW COLUMN` would touch, in CSS pixels of the page; null when no field is there.
    fieldPoint(row, column) {
      const text = UTF8ToString(Module._highrise_field_point(row, column));
      if (!text) return null;
      const [x, y] = text.split(' ').map(Number);
      const r = canvas.getBoundingClientRect();
      return { x: r.left + x * r.width / canvas.width, y: r.top + y * r.height / canvas.height };
    },
    // Resolves once every save so far is in IndexedDB.
    saved() {
      return syncing || Promise.resolve();
    },
    firstFrameAt: null,
    // Frames the game has presented: a still screen presents none.
    get framesDrawn() {
      return window.Module && Module.calledRun ? Module._highrise_frames_drawn() : 0;
    },
    writes: true,
    // The game's plain log lines, the last few hundred.
    log: [],
  };

  // The game's code compiles while its bytes arrive, before its script has even started; a server
  // that does not call it application/wasm gets it compiled from the whole file instead.
  const wasmModule = (WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch('highrise.wasm', { credentials: 'same-origin' }))
    : Promise.reject(new Error('no streaming compile')))
    .catch(() => fetch('highrise.wasm', { credentials: 'same-origin' })
      .then((r) => { if (!r.ok) throw new Error(`highrise.wasm: HTTP ${r.status}`); return r.arrayBuffer(); })
      .then((bytes) => WebAssembly.compile(bytes)));
  wasmModule.catch(() => {});

  const args = ['--data-dir', '/data'].concat(new URLSearchParams(location.search).getAll('arg'));

  function start() {
    mark('start');
    window.Module = {
      canvas,
      arguments: args,
      instantiateWasm(imports, receive) {
        wasmModule.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch((err) => {
            showMessage('Highrise could not load. Check the connection and reload.');
            readyReject({ code: 1, message: String(err) });
          });
        return {};  // the exports come through receive
      },
      // Files a tool hands in before the page loads (a preset file for a benchmark, say).
      preRun: [function () {
        mark('main');
        for (const [name, text] of Object.entries(window.highriseFiles || {})) FS.writeFile(name, text);
      }],
      // The saved game is read from IndexedDB while the game's code compiles, once this tab owns it.
      preInit: [function () {
        FS.mkdir('/data');
        FS.mount(IDBFS, {}, '/data');
        addRunDependency('highrise-store');
        owner.then(() => FS.syncfs(true, (err) => {
          if (err) console.warn('Highrise: could not read the saved game from the browser storage:', err);
          removeRunDependency('highrise-store');
        }));
      }],
      postRun: [function () {
        if (cover.classList.contains('message')) return;  // the game did not start; the page said why
        requestAnimationFrame(() => {
          window.highrise.firstFrameAt = performance.now();
          mark('first-frame');
          cover.hidden = true;
          // The offline copy downloads the build once more: not while the game is starting.
          if ('serviceWorker' in navigator && location.protocol !== 'file:') {
            navigator.serviceWorker.register('sw.js').catch((err) => console.warn('Highrise: no offline copy:', err));
          }
        });
        readyResolve();
      }],
      highrisePersist: persist,
      highriseShare: share,
      highriseSafeTop() {
        return parseFloat(getComputedStyle(document.getElementById('safe-area')).paddingTop) || 0;
      },
      // The game's window found no WebGL 2 context.
      highriseNoWebGL2() {
        showMessage('Highrise needs WebGL 2, which this browser does not offer or has turned off. ' +
                    'Try a current Chrome, Firefox, Safari or Edge, or turn on hardware acceleration.');
        readyReject({ code: 1, message: 'no WebGL 2' });
      },
      highriseFailed() {
        showMessage('Highrise stopped with an error. Reload the page to play again.');
      },
      print(text) { console.log(text); },
      // The game logs to stderr; only its errors are errors. Plain lines stay in the page's own log
      // (window.highrise.log): each line in the console costs the start-up a few milliseconds.
      printErr(text) {
        if (text.startsWith('error: ')) console.error(text);
        else if (text.startsWith('warning: ')) console.warn(text);
        else {
          const log = window.highrise.log;
          if (log.push(text) > 500) log.splice(0, 100);
        }
      },
      setStatus(text) {
        const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
        if (m) bar.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
      },
      onAbort(what) {
        showMessage('Highrise could not start: ' + what);
        readyReject({ code: 1, message: String(what) });
      },
    };
    const script = document.createElement('script');
    script.src = 'highrise.js';
    script.onerror = () => showMessage('Highrise could not load. Check the connection and reload.');
    document.body.appendChild(script);
  }

  // One tab owns the saved game. Another one says why it does not play, writes nothing, and starts
  // once the first one is closed. The game's files load meanwhile; only its start waits.
  let own;
  const owner = new Promise((resolve) => { own = resolve; });
  if (navigator.locks) {
    const hold = () => { own(); return new Promise(() => {}); };  // held for the life of the page
    navigator.locks.request('highrise-store', { ifAvailable: true }, (lock) => {
      if (lock) return hold();
      showMessage('Highrise is already open in another tab or window. Close it there to play here.');
      window.highrise.writes = false;
      navigator.locks.request('highrise-store', () => {
        window.highrise.writes = true;
        statusLine.textContent = 'Loading Highrise…';
        cover.classList.remove('message');
        return hold();
      });
      return undefined;
    });
  } else {
    own();
  }
  start();

  // SHARE on the game-over screen: the result line to the clipboard where the page may write it, the
  // card (a PNG the game wrote at path, or none) to the share sheet where it takes files, else a
  // download. The game then says which happened.
  function share(text, path) {
    let file = null;
    if (path) {
      file = new File([FS.readFile(path)], path.split('/').pop(), { type: 'image/png' });
      FS.unlink(path);  // the player keeps the card, the page does not
    }
    const download = () => {
      const url = URL.createObjectURL(file);
      const a = document.createElement('a');
      a.href = url;
      a.download = file.name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
      return 'CARD DOWNLOADED: ' + file.name;
    };
    const copy = navigator.clipboard && navigator.clipboard.writeText
      ? navigator.clipboard.writeText(text).then(() => true, () => false) : Promise.resolve(false);
    copy.then((copied) => {
      if (!file) return copied ? 'RESULT COPIED' : 'RESULT: ' + text;
      const sheet = navigator.share && navigator.canShare && navigator.canShare({ files: [file] });
      const sent = sheet
        ? navigator.share({ files: [file], title: 'Highrise', text }).then(() => 'CARD SHARED',
          (e) => (e && e.name === 'AbortError' ? 'SHARING CANCELLED' : download()))
        : Promise.resolve(download());
      return sent.then((said) => (copied ? said + ', RESULT COPIED' : said));
    }).catch((err) => {
      console.warn('Highrise: the score card went nowhere:', err);
      return 'THE CARD COULD NOT BE SHARED. RESULT: ' + text;
    }).then((said) => Module.ccall('highrise_share_said', null, ['string'], [said]));
  }

  // Sound may start only in answer to the player: the first touch, click or key starts it.
  const gestures = ['touchend', 'mousedown', 'keydown'];
  function startAudio() {
    if (!window.Module || !Module.calledRun || !Module._highrise_start_audio) return;
    Module._highrise_start_audio();
    for (const type of gestures) document.removeEventListener(type, startAudio, true);
  }
  for (const type of gestures) document.addEventListener(type, startAudio, true);

  // The game draws only what changes; what it cannot see from inside makes it draw: a new size,
  // orientation or pixel ratio of the page.
  function redraw() {
    if (window.Module && Module.calledRun) Module._highrise_redraw();
  }
  // SDL answers every resize by setting the canvas to its CSS size at a pixel ratio of 1, and the
  // game then sets it back to its own ratio: two reallocations of the drawing buffer, each waiting
  // for the GPU. Browsers also send resizes that change nothing (headless Chromium one as the page
  // first shows): those are kept from SDL, which reads the size itself when it makes the window.
  const cssSize = () => { const r = canvas.getBoundingClientRect(); return r.width + 'x' + r.height; };
  let lastSize = cssSize();
  window.addEventListener('resize', (e) => {
    const size = cssSize();
    if (size === lastSize) e.stopImmediatePropagation();
    lastSize = size;
    redraw();
  }, { capture: true });
  window.addEventListener('orientationchange', redraw);
  (function watchPixelRatio() {
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
      redraw();
      watchPixelRatio();
    }, { once: true });
  })();

  // Long-press menus and pinch gestures that CSS alone does not stop everywhere.
  for (const type of ['contextmenu', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
})();
