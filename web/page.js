// The page's side of Hoop Hop in a browser: the game's flags from the address, its log lines to
// the console, the loading bar, the saves kept in the browser's storage, the lock that lets one
// tab save, sound after the first tap, and offline play. The game reaches this through
// Module.hoophop (engine/platform/browser_page.h, app/web_main.cpp).
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const status = document.getElementById('status');
  const bar = document.querySelector('#bar > div');

  // The address's query is the command line: ?autoplay=win&seed=1 runs as
  // `hoophop --autoplay win --seed 1`. These take no value: ?verbose=1 is --verbose, and
  // ?verbose=0 leaves it out.
  const switches = new Set(['verbose', 'fps', 'headless', 'watch', 'check-scenes', 'print-schema', 'version', 'help']);
  // Where the content and the data live is the page's to say.
  const ownFlags = new Set(['content', 'data-dir']);
  const query = new URLSearchParams(location.search);
  const args = ['--content', '/content'];
  let dataDir = '/data';
  let inputUrl = null;
  for (const [key, value] of query) {
    if (ownFlags.has(key)) {
      console.warn(`hoophop: ?${key}= is set by the page and ignored`);
    } else if (switches.has(key)) {
      if (value !== '0' && value !== 'false') args.push('--' + key);
    } else if (key === 'input') {
      // A recording or an input script is fetched from beside the page. A replay starts from the
      // files it recorded, so it gets a data folder of its own and leaves the player's alone.
      inputUrl = value;
      const name = value.split('/').pop().split('?')[0] || 'input';
      args.push('--input', '/input/' + name);
      dataDir = '/replay-data';
    } else {
      args.push('--' + key, value);
    }
  }
  args.push('--data-dir', dataDir);

  const hoophop = {
    args,
    // Set before the game starts; engine/platform/browser_folder_lock.cpp reads it.
    holdsStorageLock: false,
    exitCode: null,
    firstFrameAt: null,
    persist,
    persisted,
    // The game's first frame is drawn.
    started() {
      hoophop.firstFrameAt = performance.now();
      loading.classList.add('hidden');
    },
    // The run is over (the bot finished, a replay ended, a quit).
    ended(code) {
      hoophop.exitCode = code;
      persist();
      if (code !== 0 && hoophop.firstFrameAt === null)
        fail(errors.length ? errors.join('\n') : `The game ended with code ${code}`);
    },
  };

  // The last lines the game printed as errors, for the page to show when it cannot start.
  const errors = [];
  function fail(text) {
    loading.classList.remove('hidden');
    loading.classList.add('failed');
    status.textContent = text;
  }

  // The data folder lives in memory and is copied to IndexedDB after every save (the game asks
  // through persist) and when the page goes away. One copy runs at a time; requests made
  // meanwhile fold into one more.
  let mounted = false, syncing = false, again = false, waiting = [];
  function persist() {
    if (!mounted) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.error(`hoophop: the data folder could not be kept in the browser's storage: ${error}`);
      if (again) {
        again = false;
        persist();
        return;
      }
      for (const resolve of waiting.splice(0)) resolve();
    });
  }
  // Resolves once every copy asked for so far is done.
  function persisted() {
    if (!syncing && !again) return Promise.resolve();
    return new Promise((resolve) => waiting.push(resolve));
  }
  addEventListener('pagehide', persist);
  // A hidden tab gets no animation frames, so the game learns of it only when it is back; the
  // sound, played by the browser on its own, stops at once.
  let soundWasOn = false;
  document.addEventListener('visibilitychange', () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (document.visibilityState === 'hidden') {
      persist();
      soundWasOn = !!context && context.state === 'running';
      if (soundWasOn) context.suspend();
    } else if (soundWasOn) {
      context.resume();
    }
  });

  // One tab at a time saves: the browser's lock on the storage, let go when the tab closes. A
  // page that is not a secure context (plain http to a phone on the network) has no such lock;
  // there a tab that saw another's heartbeat in the last few seconds keeps out.
  function takeStorageLock() {
    if (navigator.locks) {
      return new Promise((answered) => {
        navigator.locks.request('hoophop-storage', { ifAvailable: true }, (lock) => {
          answered(lock !== null);
          // Held until the tab goes away.
          return lock ? new Promise(() => {}) : undefined;
        }).catch(() => answered(true));
      });
    }
    try {
      const key = 'hoophop-storage-heartbeat';
      const me = Math.random().toString(36).slice(2);
      const other = JSON.parse(localStorage.getItem(key) || 'null');
      if (other && other.id !== me && Date.now() - other.at < 3000) return Promise.resolve(false);
      const beat = () => localStorage.setItem(key, JSON.stringify({ id: me, at: Date.now() }));
      beat();
      setInterval(beat, 1000);
      addEventListener('pagehide', () => localStorage.removeItem(key));
      return Promise.resolve(true);
    } catch (e) {
      return Promise.resolve(true);
    }
  }

  function mountStorage() {
    addRunDependency('hoophop-storage');
    const input = inputUrl === null ? Promise.resolve(null)
      : fetch(inputUrl).then((r) => {
        if (!r.ok) throw new Error(`${inputUrl}: ${r.status} ${r.statusText}`);
        return r.arrayBuffer();
      });
    Promise.all([takeStorageLock(), input]).then(([held, bytes]) => {
      hoophop.holdsStorageLock = held;
      if (!held) console.warn('hoophop: the game is open in another tab; this one plays without saving');
      if (bytes !== null) {
        FS.mkdir('/input');
        FS.writeFile(args[args.indexOf('--input') + 1], new Uint8Array(bytes));
      }
      FS.mkdir(dataDir);
      if (dataDir !== '/data') {
        removeRunDependency('hoophop-storage');
        return;
      }
      FS.mount(IDBFS, {}, dataDir);
      FS.syncfs(true, (error) => {
        if (error) console.error(`hoophop: the saved data could not be read from the browser's storage: ${error}`);
        mounted = true;
        removeRunDependency('hoophop-storage');
      });
    }).catch((error) => {
      fail(String(error.message || error));
    });
  }

  // Browsers start sound only from a gesture, and in Chromium a touch's start is none: the
  // audio resumes when a tap ends.
  function resumeAudio() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  for (const type of ['touchend', 'pointerup', 'mouseup', 'keydown'])
    addEventListener(type, resumeAudio, { capture: true });

  // Long presses and double taps must not open menus or zoom.
  for (const type of ['contextmenu', 'dblclick', 'gesturestart', 'selectstart'])
    document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  window.Module = {
    arguments: args,
    canvas,
    hoophop,
    preRun: [mountStorage],
    // The game's log lines, line for line as on the desktop's console.
    print: (line) => console.log(line),
    printErr: (line) => {
      errors.push(line);
      if (errors.length > 4) errors.shift();
      console.error(line);
    },
    setStatus(text) {
      const progress = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
      if (progress) bar.style.width = `${(100 * progress[1]) / progress[2]}%`;
      else if (text) status.textContent = text;
    },
    onAbort(what) {
      fail(`The game stopped: ${what}`);
    },
  };

  if ('serviceWorker' in navigator && isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn(`hoophop: no offline play: ${e}`));
  }
})();
