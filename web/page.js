// The page around the game: loading status, sound after the first touch, taps handled inside
// the player's gesture, the farewell panel, and the offline cache.
'use strict';

var Module = {
  canvas: document.getElementById('canvas'),
  setStatus: function (text) {
    const status = document.getElementById('status');
    status.textContent = text;
    status.hidden = text === '';
  },
  monitorRunDependencies: function (left) {
    Module.setStatus(left > 0 ? 'Loading…' : '');
  },
  onRuntimeInitialized: function () {
    Module.setStatus('');
  },
  onAbort: function () {
    Module.setStatus('The game stopped. Reload the page to play again.');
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

document.getElementById('again').addEventListener('click', function () {
  location.reload();
});

// Phones start sound only inside a gesture; SDL's audio context waits for the first one.
function resumeSound() {
  const sdl = Module.SDL2;
  if (!Module.htOver && sdl && sdl.audioContext && sdl.audioContext.state !== 'running') {
    sdl.audioContext.resume();
  }
}

// SDL has queued the tap by the time the event reaches the window; handling it now, not at the
// next frame, lets what it opens (the website) count as the player's own action.
function handleGesture() {
  resumeSound();
  if (Module.htLoop && Module._ht_web_gesture) {
    Module._ht_web_gesture(Module.htLoop);
  }
}
window.addEventListener('touchend', handleGesture);
window.addEventListener('mouseup', handleGesture);
// The events a browser counts as the player's go-ahead for sound.
window.addEventListener('mousedown', resumeSound);
window.addEventListener('click', resumeSound);
window.addEventListener('keydown', resumeSound);

// A second visit starts offline (secure pages only: https or localhost).
if ('serviceWorker' in navigator) {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (err) {
      console.warn('horror-trivia: no offline cache', err);
    });
  });
}
