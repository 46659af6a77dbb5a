// The page around the game: the loading bar, the files streamed in after the first frame,
// sound after the first touch, taps handled inside the player's gesture, the game held while
// the page is hidden or the phone upright, the farewell panel, and the offline cache.
'use strict';

// What loads before the first frame, in bytes (the build fills these in).
const kWasmBytes = Number('@WASM_BYTES@') || 1;
const kDataBytes = Number('@DATA_BYTES@') || 1;

const loading = {wasm: 0, data: 0, shown: false, rest: 'waiting', failed: false};
// A visit the offline cache serves: every file is on the phone already.
const fromOfflineCache = !!(navigator.serviceWorker && navigator.serviceWorker.controller);

function showProgress() {
  if (loading.shown) {
    return;
  }
  const done = Math.min(loading.wasm, kWasmBytes) + Math.min(loading.data, kDataBytes);
  const part = done / (kWasmBytes + kDataBytes);
  document.getElementById('fill').style.transform = 'scaleX(' + part.toFixed(3) + ')';
  document.getElementById('bar').setAttribute('aria-valuenow', String(Math.round(part * 100)));
}

function showProblem(text) {
  loading.failed = true;
  document.getElementById('note').textContent = text;
  document.getElementById('status').hidden = false;
}

// The game's code, compiled while it streams in and counted as it arrives (a copy of the
// stream is read for the count: the response itself goes to the compiler whole, so the
// browser can keep the compiled code for the next visit).
let wasmResponse = null;  // asked for by startLoading

function instantiateWasm(imports, done) {
  (wasmResponse || fetchWasm()).then(function (response) {
    if (!response.ok) {
      throw new Error('HTTP ' + response.status);
    }
    // From the offline cache it is here at once: the copy would cost the page's thread more
    // than the bar shows.
    if (!fromOfflineCache) {
      const reader = response.clone().body.getReader();
      (function count() {
        reader.read().then(function (part) {
          if (!part.done) {
            loading.wasm += part.value.byteLength;
            showProgress();
            count();
          }
        }).catch(function () {});
      })();
    }
    return WebAssembly.instantiateStreaming(response, imports);
  }).then(function (result) {
    loading.wasm = kWasmBytes;
    showProgress();
    done(result.instance, result.module);
  }).catch(function (err) {
    console.warn('horror-trivia: cannot load the game', err);
    showProblem('The game could not load. Check the connection and reload the page.');
  });
  return {};
}

function fetchWasm() {
  wasmResponse = fetch('horror-trivia.wasm', {credentials: 'same-origin'});
  return wasmResponse;
}

// A package of files, whole. A phone's link drops requests: one that fails or comes cut short
// is tried again after 1 s, then 2, 4, ... up to 30 s apart, never given up on. `counted` sees
// the bytes as they arrive.
const kRetryMs = [1000, 2000, 4000, 8000, 16000, 30000];

function fetchPackage(name, size, what, counted, attempt = 0) {
  return fetch(name, {credentials: 'same-origin'}).then(function (response) {
    if (!response.ok) {
      throw new Error('HTTP ' + response.status);
    }
    return readWhole(response, size, counted);
  }).catch(function (err) {
    const wait = kRetryMs[Math.min(attempt, kRetryMs.length - 1)];
    console.warn('horror-trivia: ' + what + ' did not come (' + err.message +
                 '); trying again in ' + wait / 1000 + ' s');
    return new Promise(function (resolve) {
      setTimeout(resolve, wait);
    }).then(function () {
      return fetchPackage(name, size, what, counted, attempt + 1);
    });
  });
}

// The body as bytes, exactly `size` of them (the build's count; 0: any).
function readWhole(response, size, counted) {
  const check = function (bytes) {
    if (size && bytes.length !== size) {
      throw new Error('cut short: ' + bytes.length + ' of ' + size + ' bytes');
    }
    return bytes;
  };
  if (!counted || !size || !response.body) {
    return response.arrayBuffer().then(function (data) {
      return check(new Uint8Array(data));
    });
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  const reader = response.body.getReader();
  return (function next() {
    return reader.read().then(function (part) {
      if (part.done) {
        return check(bytes.subarray(0, at));
      }
      if (at + part.value.byteLength > size) {
        throw new Error('longer than the ' + size + ' bytes built');
      }
      bytes.set(part.value, at);
      at += part.value.byteLength;
      counted(at);
      return next();
    });
  })();
}

// The menu's files, one after another in one package: where each lies in it (the build fills
// this in), and the package itself, asked for beside the code and counted on the bar.
const kMenuFiles = @MENU_FILES@;
let menuData = null;

function fetchMenuData() {
  menuData = fetchPackage('horror-trivia.data', kDataBytes, 'the menu\'s files', function (n) {
    loading.data = n;
    showProgress();
  });
}

// Before the game's main runs (startLoading asked for them before adding its script): the
// menu's files into the file system, the start held until they are there.
function placeMenuFiles() {
  Module.addRunDependency('ht-menu-files');
  menuData.then(function (bytes) {
    for (const [name, start, end] of kMenuFiles) {
      const slash = name.lastIndexOf('/');
      Module.FS_createPath('/', name.slice(1, slash), true, true);
      // The file keeps its slice of the package's bytes: nothing is copied.
      Module.FS_createDataFile(name, null, bytes.subarray(start, end), true, true, true);
    }
    Module.removeRunDependency('ht-menu-files');
  });
}

// The files of the screens after the menu: fetched once the menu is on screen (or at once,
// should a frame need one sooner), and handed to the game when all are in. The package is
// fetched here, not by its loader, which gives up on the first failed request.
const kRestBytes = Number('@REST_BYTES@') || 0;

function addRestLoader(attempt) {
  const script = document.createElement('script');
  script.src = 'horror-trivia-rest.js';
  script.onerror = function () {
    script.remove();
    const wait = kRetryMs[Math.min(attempt, kRetryMs.length - 1)];
    setTimeout(function () {
      addRestLoader(attempt + 1);
    }, wait);
  };
  document.body.appendChild(script);
}

function fetchRest() {
  if (loading.rest !== 'waiting') {
    return;
  }
  loading.rest = 'loading';
  const what = 'the other screens\' files';
  fetchPackage('horror-trivia-rest.data', kRestBytes, what).then(function (data) {
    // The package's loader takes these bytes instead of asking for them again.
    let held = data.buffer;
    Module.getPreloadedPackage = function (name) {
      if (!/(^|\/)horror-trivia-rest\.data$/.test(name) || !held) {
        return null;
      }
      const bytes = held;
      held = null;
      return bytes;
    };
    addRestLoader(0);
  });
}

// In a task of its own: the package's loader has just copied its files in.
function restArrived() {
  loading.rest = 'in';
  setTimeout(function () {
    if (Module.htLoop && Module._ht_web_files_arrived) {
      Module._ht_web_files_arrived(Module.htLoop);
    }
    registerOfflineCache();
  }, 0);
}

var Module = {
  canvas: document.getElementById('canvas'),
  htCanvasSizedByCss: true,  // page.css: the whole viewport
  instantiateWasm: instantiateWasm,
  preRun: [placeMenuFiles],
  monitorRunDependencies: function (left) {
    if (left === 0 && loading.rest === 'loading') {
      restArrived();
    }
  },
  onAbort: function () {
    showProblem('The game stopped. Reload the page to play again.');
  },
  // The game's first whole frame is drawn: the menu is shown in this animation frame
  // (inFrame), or else in the next one, which is when the page turns to it.
  htShown: function (inFrame) {
    if (!inFrame) {
      requestAnimationFrame(function () {
        Module.htShown(true);
      });
      return;
    }
    loading.shown = true;
    // Shown from the frame that holds the whole menu: until now the canvas had nothing to show,
    // and the compositor would only have copied its empty pixels each time it was resized.
    document.getElementById('canvas').classList.remove('waiting');
    performance.mark('ht-menu-shown');
    console.log('horror-trivia: menu shown at ' + Math.round(performance.now()) + ' ms');
    if (!loading.failed) {
      document.getElementById('status').hidden = true;
    }
    wakeSound();
    if (loading.rest === 'preloaded') {
      restArrived();
    } else {
      fetchRest();
    }
    followVisibility();
  },
  htWantFiles: fetchRest,
  // The sound device opened (once the sounds are in): a touch that came before it counts.
  htSoundOpened: function () {
    if (navigator.userActivation && navigator.userActivation.hasBeenActive) {
      resumeSound();
    }
  },
  // The game left (EXIT): a goodbye, not a frozen picture, and silence.
  htFarewell: function () {
    Module.htOver = true;
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext) {
      sdl.audioContext.suspend();
    }
    document.getElementById('canvas').hidden = true;
    document.getElementById('farewell').hidden = false;
  },
};

// The saved files (web/saves.js): the lock asked for and the store read from now on, while the
// game downloads; the game's module puts them in place as it starts (web/pre.js).
Module.htSavedFiles = htSaves.read();
Module.htMountSaves = htSaves.mount;

function addScript(src) {
  const script = document.createElement('script');
  script.src = src;
  script.async = false;  // in the order added
  document.body.appendChild(script);
}

// The game draws with WebGL 1, and making the context is a long piece of the start (the GPU
// process is asked several things in turn). It is made here, while the code and data are still
// on their way, with exactly the attributes SDL's renderer asks for: the browser hands this very
// context to the game's own request. Where WebGL is missing this returns null, and SDL draws
// without it as before.
function prepareCanvas() {
  const canvas = document.getElementById('canvas');
  // At the size the game gives it (its box at the screen's pixel density): the context is made
  // at that size once, not made small and then emptied and made again.
  const box = canvas.getBoundingClientRect();
  const ratio = window.devicePixelRatio || 1;
  canvas.width = Math.trunc(box.width * ratio);
  canvas.height = Math.trunc(box.height * ratio);
  try {
    canvas.getContext('webgl', {
      alpha: false, depth: false, stencil: false, antialias: false, premultipliedAlpha: true,
      preserveDrawingBuffer: false, powerPreference: 'default',
      failIfMajorPerformanceCaveat: false,
    });
  } catch (err) {
    console.warn('horror-trivia: no WebGL context ahead of the game', err);
  }
}

// A browser's first sound context waits for its audio service to start (about 70 ms of the
// page's thread in Chromium, in the frame the game's sound opens). Asking which devices there
// are starts that service off the page's thread while the sounds download; it shows nothing
// and asks the player nothing. Not before the menu: the service's start slows the start's
// tasks. Only a secure page has the call; elsewhere the wait stays.
function wakeSound() {
  if (navigator.mediaDevices && navigator.mediaDevices.enumerateDevices) {
    navigator.mediaDevices.enumerateDevices().catch(function () {});
  }
}

// Everything the first frame needs, asked for at once (not one round trip after another:
// the game's script, then its code and data), after the page's own first paint unless the
// offline cache serves them.
function startLoading() {
  fetchWasm();
  // A scripted run (a test's #script= address) acts on every screen before its first frame,
  // so its files all come first: the second package's loader, run before the game, holds the
  // start.
  if (new URLSearchParams(location.hash.replace(/^#/, '')).has('script')) {
    loading.rest = 'preloaded';
    addScript('horror-trivia-rest.js');
  }
  fetchMenuData();
  addScript('horror-trivia.js');
  // In a task of its own, once the requests are on their way.
  setTimeout(prepareCanvas, 0);
}
let started = false;
function startOnce() {
  if (!started) {
    started = true;
    startLoading();
  }
}
if (fromOfflineCache) {
  // Nothing shares a link with the first paint.
  startOnce();
} else {
  requestAnimationFrame(function () {
    setTimeout(startOnce, 0);
  });
  setTimeout(startOnce, 200);  // a page opened in the background paints no frame
}

document.getElementById('again').addEventListener('click', function () {
  location.reload();
});

// Hidden, or held upright (the page asks to turn the phone): the steps stop and the sound
// with them; both go on when the game is back in view.
const upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
let wasRunning = false;

function followVisibility() {
  const away = document.hidden || upright.matches;
  if (!Module.htLoop || Module.htOver) {
    return;
  }
  Module._ht_web_pause(Module.htLoop, away ? 1 : 0);
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (!context) {
    return;
  }
  if (away && context.state === 'running') {
    wasRunning = true;
    context.suspend();
  } else if (!away && wasRunning) {
    wasRunning = false;
    if (!soundHeld()) {
      context.resume();
    }
  }
}
document.addEventListener('visibilitychange', followVisibility);
upright.addEventListener('change', followVisibility);

// The game holds its sound while the player has it paused.
function soundHeld() {
  return !!(Module.htAudio && Module.htAudio.held());
}

// Phones start sound only inside a gesture; the page's sound context waits for the first one.
function resumeSound() {
  const sdl = Module.SDL2;
  if (!Module.htOver && !document.hidden && !upright.matches && !soundHeld() && sdl &&
      sdl.audioContext && sdl.audioContext.state !== 'running') {
    sdl.audioContext.resume();
  }
}

// The first tap asks for the whole screen where the browser allows it (not an installed app,
// which has it already), and holds the phone sideways there.
let askedFullscreen = false;
function fillScreen() {
  if (askedFullscreen) {
    return;
  }
  askedFullscreen = true;
  const root = document.documentElement;
  if (!document.fullscreenEnabled || document.fullscreenElement || !root.requestFullscreen ||
      window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches) {
    return;
  }
  root.requestFullscreen({navigationUI: 'hide'}).then(function () {
    if (screen.orientation && screen.orientation.lock) {
      return screen.orientation.lock('landscape');
    }
  }).catch(function () {
    // refused: the game plays in the page as it is
  });
}

// SDL has queued the tap by the time the event reaches the window; handling it now, not at the
// next frame, lets what it opens (the website) count as the player's own action.
function handleGesture(event) {
  resumeSound();
  if (Module.htLoop && Module._ht_web_gesture) {
    Module._ht_web_gesture(Module.htLoop);
  }
  if (event.type === 'touchend') {
    fillScreen();
  }
}
window.addEventListener('touchend', handleGesture);
window.addEventListener('mouseup', handleGesture);
// The events a browser counts as the player's go-ahead for sound.
window.addEventListener('mousedown', resumeSound);
window.addEventListener('click', resumeSound);
window.addEventListener('keydown', resumeSound);

// A second visit starts offline (secure pages only: https or localhost). Registered once the
// whole game is here, so the worker fills its cache from the browser's, not the network.
function registerOfflineCache() {
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(function (err) {
      console.warn('horror-trivia: no offline cache', err);
    });
  }
}
