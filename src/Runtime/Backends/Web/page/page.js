// The page around the game (loaded before index.js, which takes up the Module made here): the
// query parameters become the game's command line, the canvas is kept at 4:3 in the window,
// pointer, touch and keys go to the game, sound is started on the first tap, the save folder
// is kept in the browser's storage, and a loading bar shows the download. The game's side is
// WebBackend.cpp.
var Module = {};
(function () {
  'use strict';
  const MIXER_RATE = 44100;
  const LOW_WATER = Math.round(MIXER_RATE * 0.012);  // the worklet asks for more below 12 ms
  const MAX_BACKING = 1600;  // pixels across the canvas's backing store at most (1600 x 1200)
  const DATA_DIR = '/data';

  // ---- the command line: ?seed=3&start-level=1&unlock-all -> --seed 3 --start-level 1 --unlock-all
  const PAGE_SWITCHES = new Set(['virtual-clock', 'held-clock']);  // the page's own, not options of the game
  const switches = new Set();
  const args = [];
  for (const [key, value] of new URLSearchParams(location.search)) {
    if (PAGE_SWITCHES.has(key)) { switches.add(key); continue; }
    args.push('--' + key);
    if (value !== '') args.push(value);
  }
  Module.arguments = args;

  const canvas = document.getElementById('stage');
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  const loadingText = loading.querySelector('.text');
  const notice = document.getElementById('notice');
  const fullscreenButton = document.getElementById('fullscreen');
  const context = canvas.getContext('2d', { alpha: false });
  Module.canvas = canvas;
  let started = false;  // the game is running: its exports may be called
  let image = null;

  // ---- the canvas: the largest 4:3 rectangle in the window, its backing store at the
  // device's pixel ratio but at most 1600 x 1200
  function fit() {
    const vw = document.documentElement.clientWidth || window.innerWidth;
    const vh = document.documentElement.clientHeight || window.innerHeight;
    const w = Math.max(4, Math.min(vw, vh * 4 / 3));
    const h = w * 3 / 4;
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    let bw = Math.min(Math.round(w * (window.devicePixelRatio || 1)), MAX_BACKING);
    bw = Math.max(4, bw - (bw % 4));  // a multiple of 4, so the height is whole at 4:3
    if (canvas.width !== bw) {
      canvas.width = bw;
      canvas.height = bw * 3 / 4;
    }
  }
  fit();
  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);

  function show(text, ms) {
    notice.textContent = text;
    notice.classList.remove('gone');
    clearTimeout(show.timer);
    show.timer = setTimeout(() => notice.classList.add('gone'), ms || 4000);
  }

  // ---- loading: real bytes of the game's code and of its data package
  const progress = { wasm: [0, 0], data: [0, 0] };
  function showProgress() {
    const done = progress.wasm[0] + progress.data[0];
    const total = Math.max(progress.wasm[1] + progress.data[1], 1);
    const percent = Math.min(100, Math.round(100 * done / total));
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }
  Module.setStatus = function (text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) {
      progress.data = [Number(m[1]), Number(m[2])];
      showProgress();
    }
  };
  Module.instantiateWasm = function (imports, receive) {
    fetch('index.wasm').then(async (response) => {
      if (!response.ok) throw new Error('index.wasm: ' + response.status);
      const total = Number(response.headers.get('Content-Length')) || 0;
      const parts = [];
      let got = 0;
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        got += value.length;
        progress.wasm = [got, Math.max(total, got)];
        showProgress();
      }
      const bytes = new Uint8Array(got);
      let at = 0;
      for (const p of parts) { bytes.set(p, at); at += p.length; }
      return WebAssembly.instantiate(bytes, imports);
    }).then((r) => receive(r.instance, r.module), (e) => failed('The game could not be loaded: ' + e.message));
    return {};
  };

  function failed(message) {
    loading.classList.remove('done');
    loading.classList.add('failed');
    loadingText.textContent = message;
    console.error(message);
  }
  Module.onAbort = (what) => failed('The game stopped: ' + what);

  // ---- storage: the save folder is mirrored into IndexedDB; a browser that refuses it plays on
  // The game saves into /data (in memory). After every save the page writes the files that
  // changed, in one transaction committed in the same task, so that closing the tab right
  // after a level still keeps it; at start-up the folder is filled from the database.
  const storage = { kept: true, db: null, written: new Map() };  // path -> version written
  function refuseStorage(why) {
    if (!storage.kept) return;
    storage.kept = false;
    storage.db = null;
    console.warn('storage refused: ' + why);
    show('This browser keeps no storage for the page: your progress will not be kept.', 6000);
  }
  function filesUnder(dir) {
    const FS = Module.FS;
    const out = [];
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      const st = FS.stat(path);
      if (FS.isDir(st.mode)) out.push(...filesUnder(path));
      else if (FS.isFile(st.mode)) out.push({ path, version: st.mtime.getTime() + ':' + st.size });
    }
    return out;
  }
  function syncStorage() {
    if (!storage.db) return;
    try {
      const files = filesUnder(DATA_DIR);
      const present = new Set(files.map((f) => f.path));
      const changed = files.filter((f) => storage.written.get(f.path) !== f.version);
      const gone = [...storage.written.keys()].filter((p) => !present.has(p));
      if (changed.length === 0 && gone.length === 0) return;
      const tx = storage.db.transaction('files', 'readwrite');
      const store = tx.objectStore('files');
      for (const f of changed) {
        store.put(Module.FS.readFile(f.path), f.path);
        storage.written.set(f.path, f.version);
      }
      for (const p of gone) {
        store.delete(p);
        storage.written.delete(p);
      }
      tx.onerror = () => refuseStorage(String(tx.error));
      if (tx.commit) tx.commit();  // on its way now, not when this task ends
    } catch (e) {
      refuseStorage(String(e));
    }
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    Module.FS.mkdir(DATA_DIR);
    let request;
    try { request = indexedDB.open('ladybug-bay', 1); } catch (e) { refuseStorage(String(e)); return; }
    Module.addRunDependency('ladybug-store');
    const done = () => Module.removeRunDependency('ladybug-store');
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onerror = () => { refuseStorage(String(request.error)); done(); };
    request.onsuccess = () => {
      const db = request.result;
      const read = db.transaction('files', 'readonly').objectStore('files').openCursor();
      read.onerror = () => { refuseStorage(String(read.error)); done(); };
      read.onsuccess = () => {
        const cursor = read.result;
        if (cursor) {
          const path = String(cursor.key);
          if (path.startsWith(DATA_DIR + '/') && !path.includes('/../')) {
            Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
            Module.FS.writeFile(path, cursor.value);
            const st = Module.FS.stat(path);
            storage.written.set(path, st.mtime.getTime() + ':' + st.size);
          }
          cursor.continue();
          return;
        }
        storage.db = db;
        done();
      };
    };
  });

  // ---- sound: Web Audio fed by the game's mixer, started by the first tap or key
  const audio = { context: null, node: null, kind: 'none', produced: 0, origin: 0, queue: null, starved: 0, peak: 0 };
  function startAudio() {
    if (audio.context) {
      if (audio.context.state === 'suspended') audio.context.resume();
      return;
    }
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    let ctx;
    try { ctx = new AC({ sampleRate: MIXER_RATE, latencyHint: 'interactive' }); } catch (e) {
      try { ctx = new AC({ latencyHint: 'interactive' }); } catch (e2) { return; }
    }
    audio.context = ctx;
    const step = MIXER_RATE / ctx.sampleRate;
    const connect = (node, kind) => {
      audio.node = node;
      audio.kind = kind;
      node.connect(ctx.destination);
      audio.origin = ctx.currentTime;
      audio.produced = 0;
    };
    const scriptProcessor = () => {
      audio.queue = new LadybugQueue(step);
      const node = ctx.createScriptProcessor(512, 0, 2);
      node.onaudioprocess = (e) => audio.queue.fill(e.outputBuffer.getChannelData(0), e.outputBuffer.getChannelData(1));
      connect(node, 'script-processor');
    };
    if (ctx.audioWorklet && window.isSecureContext) {
      ctx.audioWorklet.addModule('audio-worklet.js').then(() => {
        const node = new AudioWorkletNode(ctx, 'ladybug-output',
          { numberOfInputs: 0, outputChannelCount: [2], processorOptions: { step, lowWater: LOW_WATER } });
        node.port.onmessage = (e) => {
          audio.starved = e.data;
          if (started) Module._lb_web_audio_pump();
        };
        connect(node, 'audio-worklet');
      }, scriptProcessor);
    } else {
      scriptProcessor();
    }
    ctx.resume();
  }
  Module.lbAudio = {
    // Mixer frames wanted now to stay `lead` ahead of the speakers; -1 while silent.
    wanted(lead) {
      const ctx = audio.context;
      if (!ctx || !audio.node || ctx.state !== 'running') return -1;
      const played = (ctx.currentTime - audio.origin) * MIXER_RATE;
      // The queue ran dry (a long frame): what comes next is heard at once.
      if (played > audio.produced) audio.origin = ctx.currentTime - audio.produced / MIXER_RATE;
      const ahead = audio.produced - (ctx.currentTime - audio.origin) * MIXER_RATE;
      return Math.max(0, Math.ceil(lead - ahead));
    },
    push(samples, frames) {
      const block = new Float32Array(samples);  // a copy: the game reuses its buffer
      audio.produced += frames;
      let peak = 0;
      for (let i = 0; i < block.length; i++) peak = Math.max(peak, Math.abs(block[i]));
      audio.peak = Math.max(audio.peak * 0.5, peak);  // the loudest of the last few blocks
      if (audio.queue) audio.queue.add(block);
      else audio.node.port.postMessage(block, [block.buffer]);
    },
  };
  for (const type of ['pointerdown', 'touchend', 'mousedown', 'keydown'])
    window.addEventListener(type, startAudio, { capture: true, passive: true });

  // ---- input: the first finger is the pointer; the page itself never scrolls, zooms or selects
  function toPixels(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    return [(clientX - r.left) * canvas.width / Math.max(r.width, 1), (clientY - r.top) * canvas.height / Math.max(r.height, 1)];
  }
  function pointer(kind, clientX, clientY) {
    if (!started) return;
    const [x, y] = toPixels(clientX, clientY);
    Module._lb_web_pointer(kind, x, y);
  }
  let mouseDown = false;
  canvas.addEventListener('mousedown', (e) => {
    if (e.button !== 0) return;
    e.preventDefault();
    canvas.focus();
    mouseDown = true;
    pointer(0, e.clientX, e.clientY);
    pointer(1, e.clientX, e.clientY);
  });
  window.addEventListener('mousemove', (e) => pointer(0, e.clientX, e.clientY));
  window.addEventListener('mouseup', (e) => {
    if (e.button !== 0 || !mouseDown) return;
    mouseDown = false;
    pointer(0, e.clientX, e.clientY);
    pointer(2, e.clientX, e.clientY);
  });
  let finger = null;
  const touchOf = (e) => Array.from(e.changedTouches).find((t) => t.identifier === finger);
  canvas.addEventListener('touchstart', (e) => {
    e.preventDefault();  // no scrolling, no zoom, no mouse events made up after the touch
    if (finger !== null) return;
    const t = e.changedTouches[0];
    finger = t.identifier;
    pointer(0, t.clientX, t.clientY);
    pointer(1, t.clientX, t.clientY);
  }, { passive: false });
  canvas.addEventListener('touchmove', (e) => {
    e.preventDefault();
    const t = touchOf(e);
    if (t) pointer(0, t.clientX, t.clientY);
  }, { passive: false });
  const touchEnd = (e) => {
    e.preventDefault();
    const t = touchOf(e);
    if (!t) return;
    finger = null;
    pointer(0, t.clientX, t.clientY);
    pointer(2, t.clientX, t.clientY);
  };
  canvas.addEventListener('touchend', touchEnd, { passive: false });
  canvas.addEventListener('touchcancel', touchEnd, { passive: false });
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });

  const KEY_NAMES = {
    Escape: 'Escape', Enter: 'Enter', ' ': 'Space', Spacebar: 'Space', ArrowLeft: 'Left', ArrowRight: 'Right',
    ArrowUp: 'Up', ArrowDown: 'Down', Tab: 'Tab', Backspace: 'Backspace', F11: 'F11',
  };
  function key(down, e) {
    if (e.ctrlKey || e.metaKey || e.altKey) return;  // the browser's own shortcuts
    const name = KEY_NAMES[e.key] || (e.key.length === 1 && e.key !== '#' ? e.key.toLowerCase() : null);
    if (!name) return;
    e.preventDefault();  // arrows and space never scroll the page
    if (down && name === 'F11' && !e.repeat) toggleFullscreen();
    if (started) Module.ccall('lb_web_key', null, ['number', 'string'], [down ? 1 : 0, name]);
  }
  window.addEventListener('keydown', (e) => key(true, e));
  window.addEventListener('keyup', (e) => key(false, e));

  // ---- full screen, from F11 or the small button
  const root = document.documentElement;
  const canFullscreen = !!(root.requestFullscreen || root.webkitRequestFullscreen);
  function toggleFullscreen() {
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else if (canFullscreen) {
      const p = (root.requestFullscreen || root.webkitRequestFullscreen).call(root);
      if (p && p.catch) p.catch(() => {});
    }
  }
  fullscreenButton.hidden = !canFullscreen;
  fullscreenButton.addEventListener('click', toggleFullscreen);
  document.addEventListener('fullscreenchange', fit);

  // ---- hidden page: the game is told it went to the background, and its save is kept
  document.addEventListener('visibilitychange', () => {
    if (started) Module._lb_web_set_active(document.hidden ? 0 : 1);
    if (document.hidden) syncStorage();
  });
  window.addEventListener('pagehide', () => {
    if (started) Module._lb_web_set_active(0);
    syncStorage();
  });
  window.addEventListener('pageshow', () => {
    if (started && !document.hidden) Module._lb_web_set_active(1);
  });

  // ---- the music: fetched once the menu shows, then handed to the game
  function fetchMusic() {
    fetch('music/list.json').then((r) => r.json()).then((names) => Promise.all(names.map((name) =>
      fetch('music/' + name).then((r) => {
        if (!r.ok) throw new Error(name + ': ' + r.status);
        return r.arrayBuffer();
      }).then((bytes) => Module.FS.writeFile('/assets/sounds/' + name, new Uint8Array(bytes)))))).then(
      () => Module._lb_web_sounds_arrived(),
      (e) => console.warn('music: ' + e.message));
  }

  // ---- what the game calls (WebBackend.cpp)
  Module.lbPage = {
    switches,
    present(bytes, width, height) {
      if (canvas.width !== width || canvas.height !== height) return;  // resized meanwhile: drawn again
      if (!image || image.width !== width || image.height !== height) image = context.createImageData(width, height);
      image.data.set(bytes);
      context.putImageData(image, 0, 0);
      if (!loading.classList.contains('done')) {
        performance.mark('ladybug-menu-up');
        loading.classList.add('done');
        globalThis.ladybugBay.ready = true;
        fetchMusic();
      }
    },
    storeChanged: syncStorage,
    open(address) {
      window.open(address, '_blank', 'noopener');
      return true;
    },
    failed,
  };
  Module.onRuntimeInitialized = () => { started = true; };

  // ---- for tests and the curious
  globalThis.ladybugBay = {
    ready: false,
    // The same record as the headless program's --dump-state.
    state: () => JSON.parse(Module.UTF8ToString(Module._lb_web_state())),
    // Each frame's start, update, draw and present times, as --frame-log writes them.
    frameLog: () => Module.UTF8ToString(Module._lb_web_frame_log()),
    storageKept: () => storage.kept,
    // With ?held-clock: runs every tick before game time `ms`, then waits there.
    runUntil: (ms) => Module._lb_web_run_until(ms),
    // The frames benchmark: `n` ticks, each drawn at the canvas's size, timed apart (ms).
    timeFrames(n) {
      const at = Module._lb_web_time_frames(n) >> 3;
      const heap = Module.HEAPF64;
      return { updateMs: Array.from(heap.subarray(at, at + n)), drawMs: Array.from(heap.subarray(at + n, at + 2 * n)) };
    },
    audio: () => {
      const ctx = audio.context;
      if (!ctx) return { output: 'none' };
      const lead = Math.max(0, audio.produced - (ctx.currentTime - audio.origin) * MIXER_RATE) / MIXER_RATE;
      // latencyMs: from the game's mixer to the browser's audio graph (the page's queue and one
      // render quantum); deviceMs: what the browser and the device add after it, their own.
      return {
        output: audio.kind, state: ctx.state, sampleRate: ctx.sampleRate,
        latencyMs: 1000 * (lead + 128 / ctx.sampleRate),
        deviceMs: 1000 * ((ctx.baseLatency || 0) + (ctx.outputLatency || 0)),
        starvedFrames: audio.queue ? audio.queue.starved : audio.starved,
        peak: audio.peak,
      };
    },
  };
})();
