// The game for screen readers: a visually hidden live region that the game speaks into, and
// hidden real buttons for the controls it shows, in its focus order. A button's press is the
// control's own release, as a touch gives it.
'use strict';

(function () {
  const live = document.createElement('div');
  live.id = 'a11y-live';
  live.setAttribute('role', 'status');
  live.setAttribute('aria-live', 'polite');
  live.setAttribute('aria-atomic', 'true');

  const group = document.createElement('div');
  group.id = 'a11y-controls';
  group.setAttribute('role', 'group');
  group.setAttribute('aria-label', 'Game controls');

  // Off screen but read: the standard visually hidden form (display:none would hide it from
  // screen readers too).
  for (const el of [live, group]) {
    el.style.cssText = 'position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;' +
        'overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap';
  }
  // Return or Space on a button presses it once: the game's own keyboard must not take the
  // same key again for its focused control.
  group.addEventListener('keydown', function (e) {
    if (e.key === 'Enter' || e.key === ' ') {
      e.stopPropagation();
    }
  });

  const canvas = document.getElementById('canvas');
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', 'Horror Trivia game screen');
  // Inside the page's main landmark, beside the canvas.
  canvas.parentElement.appendChild(live);
  canvas.parentElement.appendChild(group);

  // The lines of one frame arrive together; the region holds them all, each once.
  let pending = [];
  let flushing = false;
  function say(line) {
    pending.push(line);
    if (flushing) {
      return;
    }
    flushing = true;
    setTimeout(function () {
      live.textContent = pending.join(' ');
      pending = [];
      flushing = false;
    }, 0);
  }

  function press(kind, index) {
    if (Module.htLoop && Module.ccall) {
      Module.ccall('ht_web_press', null, ['number', 'string', 'number'],
                   [Module.htLoop, kind, index]);
    }
  }

  // The game's focus follows the screen reader's, so the ring shows where it is and the keys
  // go on from there. Not while the buttons are rebuilt: that runs inside the game's step.
  let rebuilding = false;
  function focus(kind, index) {
    if (!rebuilding && Module.htLoop && Module.ccall) {
      Module.ccall('ht_web_focus', null, ['number', 'string', 'number'],
                   [Module.htLoop, kind, index]);
    }
  }

  // Keeps the button a screen reader is on when its control stays, so its place is not lost.
  function controls(list) {
    rebuilding = true;
    try {
      rebuild(list);
    } finally {
      rebuilding = false;
    }
  }

  function rebuild(list) {
    const had = group.contains(document.activeElement) ? document.activeElement : null;
    const keep = had ? had.dataset.kind + '/' + had.dataset.index : '';
    group.replaceChildren();
    for (const c of list) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = c.label;
      b.dataset.kind = c.kind;
      b.dataset.index = String(c.index);
      b.addEventListener('click', function () {
        press(c.kind, c.index);
      });
      b.addEventListener('focus', function () {
        focus(c.kind, c.index);
      });
      group.appendChild(b);
      if (c.kind + '/' + c.index === keep) {
        b.focus();
      }
    }
  }

  Module.htA11y = {say: say, controls: controls};
})();
