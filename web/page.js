// The page around the game: the loading bar, the files streamed in after the first frame,
// sound after the first touch, taps handled inside the player's gesture, the game held while
// the page is hidden or the phone upright, the farewell panel, and the offline cache.
'use strict';

// What loads before the first frame, in bytes, and the packages of game files with each
// file's place in its package (the build fills these in: tools/web/packages.txt).
const kWasmBytes = Number('@WASM_BYTES@') || 1;
const kPackages = @PACKAGES@;
const kMenu = kPackages.find(function (p) { return p.name === 'menu'; });
const kPlay = kPackages.find(function (p) { return p.name === 'play'; });
const kRest = kPackages[kPackages.length - 1];

// Per package: bytes in, the files placed so far, whether it was asked for and is whole.
for (const p of kPackages) {
  Object.assign(p, {got: 0, placed: 0, asked: false, whole: false, data: null,
                   holdsStart: false});
}
const loading = {wasm: 0, wasmIn: false, shown: false, failed: false, waiting: false,
                 stopped: false, scripted: false, fsReady: false, restTold: false};
// A visit the offline cache serves: every file is on the phone already.
const fromOfflineCache = !!(navigator.serviceWorker && navigator.serviceWorker.controller);

function showProgress() {
  if (!loading.shown) {
    const done = Math.min(loading.wasm, kWasmBytes) + Math.min(kMenu.got, kMenu.bytes);
    setBar('bar', 'fill', done / (kWasmBytes + kMenu.bytes));
  } else if (loading.waiting) {
    // What a held frame waits for: the first level screen's and question's files, else the rest.
    const p = kPlay && !kPlay.whole ? kPlay : kRest;
    setBar('wait-bar', 'wait-fill', p.got / Math.max(1, p.bytes));
  }
}

function setBar(bar, fill, part) {
  document.getElementById(fill).style.transform = 'scaleX(' + part.toFixed(3) + ')';
  document.getElementById(bar).setAttribute('aria-valuenow', String(Math.round(part * 100)));
}

// Said in the page, over the game; `reload` offers the Reload button (a download that outlasted
// its retries: the page keeps trying meanwhile, and takes the text away if one comes).
function showProblem(text, reload) {
  loading.failed = true;
  document.getElementById('note').textContent = text;
  document.getElementById('reload').hidden = !reload;
  document.getElementById('status').hidden = false;
}

function clearProblem() {
  if (!loading.failed || loading.stopped) {
    return;
  }
  loading.failed = false;
  document.getElementById('reload').hidden = true;
  document.getElementById('note').textContent = 'Loading…';
  document.getElementById('status').hidden = loading.shown;
}

// A phone's link drops requests: a download that fails or comes cut short is tried again after
// 1 s, then 2, 4, ... up to 30 s apart, never given up on; once the waits have run out the page
// says so, with a Reload button.
const kRetryMs = [1000, 2000, 4000, 8000, 16000, 30000];

function retryLater(what, err, attempt, again) {
  const wait = kRetryMs[Math.min(attempt, kRetryMs.length - 1)];
  console.warn('horror-trivia: ' + what + ' did not come (' + err.message +
               '); trying again in ' + wait / 1000 + ' s');
  if (attempt === kRetryMs.length) {
    showProblem('The game could not load: check the connection. It keeps trying.', true);
  }
  setTimeout(again, wait);
}

// The game's code, compiled while it streams in and counted as it arrives (a copy of the
// stream is read for the count: the response itself goes to the compiler whole, so the
// browser can keep the compiled code for the next visit).
let wasmResponse = null;  // asked for by startLoading

function instantiateWasm(imports, done) {
  (function attempt(n) {
    loading.wasm = 0;
    (wasmResponse || fetchWasm()).then(function (response) {
      if (!response.ok) {
        throw new Error('HTTP ' + response.status);
      }
      // From the offline cache it is here at once: the copy would cost the page's thread more
      // than the bar shows.
      if (!fromOfflineCache) {
        countWasm(response.clone().body.getReader());
      }
      return WebAssembly.instantiateStreaming(response, imports);
    }).then(function (result) {
      loading.wasm = kWasmBytes;
      wasmArrived();
      showProgress();
      clearProblem();
      done(result.instance, result.module);
    }, function (err) {
      wasmResponse = null;
      retryLater('the game\'s code', err, n, function () {
        attempt(n + 1);
      });
    });
  })(0);
  return {};
}

function countWasm(reader) {
  reader.read().then(function (part) {
    if (part.done) {
      wasmArrived();
      return;
    }
    loading.wasm += part.value.byteLength;
    showProgress();
    countWasm(reader);
  }).catch(function () {});
}

function fetchWasm() {
  wasmResponse = fetch('horror-trivia.wasm', {credentials: 'same-origin'});
  wasmResponse.catch(function () {});  // handled where it is used (instantiateWasm)
  return wasmResponse;
}

// The code's bytes are all here: with the menu's files, the link is free for the first level
// screen's and question's while the phone starts the game.
function wasmArrived() {
  loading.wasmIn = true;
  fetchPlayWhenFree();
}

// From the offline cache it comes in a moment, but its reading takes the page's thread: after
// the menu.
function fetchPlayWhenFree() {
  if (kPlay && loading.wasmIn && kMenu.whole && (loading.shown || !fromOfflineCache)) {
    fetchPackage(kPlay);
  }
}

const kWhat = {menu: 'the menu\'s files', play: 'the first level\'s and question\'s files',
               rest: 'the other screens\' files'};

// A package, read as it streams in; each file is put in the game's files the moment its bytes
// are all in, where the answer is the package itself (its length the build's: a page in its
// place, say from a captive portal, is not), else once the package is whole.
function fetchPackage(p) {
  if (p.asked) {
    return;
  }
  p.asked = true;
  const what = kWhat[p.name] || 'the ' + p.name + ' package\'s files';
  (function attempt(n) {
    p.got = 0;
    fetch(p.file, {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) {
        throw new Error('HTTP ' + response.status);
      }
      const plain = !response.headers.get('Content-Encoding') &&
          Number(response.headers.get('Content-Length')) === p.bytes;
      return readWhole(response, p, plain);
    }).then(function (bytes) {
      p.data = bytes;
      p.got = p.bytes;
      p.whole = true;
      placeArrived(p);
      clearProblem();
      packageArrived(p);
    }, function (err) {
      retryLater(what, err, n, function () {
        attempt(n + 1);
      });
    });
  })(0);
}

// The body as bytes, exactly as many as the build made; `streamed`: each file placed as it
// comes.
function readWhole(response, p, streamed) {
  const check = function (bytes) {
    if (bytes.length !== p.bytes) {
      throw new Error('cut short: ' + bytes.length + ' of ' + p.bytes + ' bytes');
    }
    return bytes;
  };
  if (!response.body) {
    return response.arrayBuffer().then(function (data) {
      return check(new Uint8Array(data));
    });
  }
  const bytes = new Uint8Array(p.bytes);
  let at = 0;
  const reader = response.body.getReader();
  return (function next() {
    return reader.read().then(function (part) {
      if (part.done) {
        return check(bytes.subarray(0, at));
      }
      if (at + part.value.byteLength > p.bytes) {
        throw new Error('longer than the ' + p.bytes + ' bytes built');
      }
      bytes.set(part.value, at);
      at += part.value.byteLength;
      p.got = at;
      if (streamed) {
        placeArrived(p, bytes, at);
      }
      showProgress();
      return next();
    });
  })();
}

// The files of a package whose bytes are in (up to `at` of `bytes`; the whole package by
// default) into the game's file system, once it is there (the module's preRun). A file keeps
// its slice of the package's bytes: nothing is copied.
function placeArrived(p, bytes = p.data, at = p.bytes) {
  if (!loading.fsReady || !bytes) {
    return;
  }
  while (p.placed < p.files.length && p.files[p.placed][2] <= at) {
    const [name, start, end] = p.files[p.placed];
    const slash = name.lastIndexOf('/');
    Module.FS_createPath('/', name.slice(1, slash), true, true);
    Module.FS_createDataFile(name, null, bytes.subarray(start, end), true, true, true);
    ++p.placed;
  }
}

function packageArrived(p) {
  if (p === kMenu) {
    fetchPlayWhenFree();
  }
  if (p === kPlay || p === kMenu) {
    fetchRestWhenFree();
  }
  if (p.holdsStart) {
    p.holdsStart = false;
    Module.removeRunDependency('ht-files-' + p.name);
  }
  if (p === kRest) {
    restArrived();
  }
}

// Before the game's main runs: the files that are in put in place, the start held until the
// menu's are (a scripted run's, until all are: its script acts on every screen before its
// first frame).
function placeFilesBeforeStart() {
  loading.fsReady = true;
  for (const p of kPackages) {
    placeArrived(p, p.data || undefined);
    if (!p.whole && (p === kMenu || loading.scripted)) {
      p.holdsStart = true;
      Module.addRunDependency('ht-files-' + p.name);
    }
  }
}

// The other screens' files and the sounds: once the menu is on screen and the first level
// screen's and question's files are in (or at once, should a frame need one of them).
function fetchRestWhenFree() {
  if (loading.shown && (!kPlay || kPlay.whole)) {
    fetchPackage(kRest);
  }
}

// The game is told once its loop runs, in a task of its own (the files have just come in).
function restArrived() {
  if (!kRest.whole || !loading.shown || loading.restTold) {
    return;
  }
  loading.restTold = true;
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
  preRun: [placeFilesBeforeStart],
  onAbort: function () {
    loading.stopped = true;  // for good: no download that comes later takes this away
    showProblem('The game stopped. Reload the page to play again.', true);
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
    fetchPlayWhenFree();
    fetchRestWhenFree();
    restArrived();
    followVisibility();
  },
  // A frame waits for files on their way (true), or has them (false): the held frame shows how
  // far they have come, and the screen reader hears nothing of a screen not shown yet.
  htWaiting: function (waiting) {
    loading.waiting = waiting;
    if (waiting && kPlay && kPlay.whole) {
      fetchPackage(kRest);
    }
    showProgress();
    document.getElementById('wait').hidden = !waiting;
    if (Module.htA11y) {
      Module.htA11y.hold(waiting);
    }
  },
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
Module.htSaveFailed = htSaves.saveFailed;

// The game's script, tried again as the packages are when it fails or comes cut short (its
// last line, web/post.js, then never ran).
function addGameScript(attempt) {
  const script = document.createElement('script');
  script.src = 'horror-trivia.js';
  const again = function (why) {
    script.remove();
    retryLater('the game\'s script', new Error(why), attempt, function () {
      addGameScript(attempt + 1);
    });
  };
  script.onerror = function () {
    again('no answer');
  };
  script.onload = function () {
    if (Module.htScriptWhole) {
      clearProblem();
    } else {
      again('cut short');
    }
  };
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
  fetchPackage(kMenu);
  // A scripted run (a test's #script= address) acts on every screen before its first frame,
  // so its files all come first.
  if (new URLSearchParams(location.hash.replace(/^#/, '')).has('script')) {
    loading.scripted = true;
    kPackages.forEach(fetchPackage);
  }
  addGameScript(0);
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
document.getElementById('reload').addEventListener('click', function () {
  location.reload();
});

// Hidden, or a phone held upright (the page asks to turn it): the steps stop and the sound
// with them; both go on when the game is back in view.
// A tablet upright shows the game letterboxed: only a screen too narrow for it is asked to turn
// (page.css, the same query).
const upright =
    window.matchMedia('(orientation: portrait) and (pointer: coarse) and (max-width: 599px)');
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
