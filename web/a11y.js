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
  // The buttons by key. The game's own keyboard (SDL's handlers on the window) cancels every
  // key it sees, so a button's keys stop here: Return or Space presses the focused button once
  // (the game's keyboard must not take the same key again for its focused control), and Tab,
  // Shift+Tab and the arrows move the page's focus through the buttons, round as the game's
  // own focus goes, the game's focus following it (one focus, not two).
  const kNext = {Tab: 1, ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1};
  function buttons() {
    return Array.from(group.querySelectorAll('button'));
  }
  group.addEventListener('keydown', function (e) {
    const b = e.target.closest('button');
    if (!b) {
      return;
    }
    e.stopPropagation();
    if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      if (!e.repeat) {
        b.click();
      }
    } else if (kNext[e.key] && !e.altKey && !e.ctrlKey && !e.metaKey) {
      e.preventDefault();
      const all = buttons();
      const step = e.key === 'Tab' && e.shiftKey ? -1 : kNext[e.key];
      all[(all.indexOf(b) + step + all.length) % all.length].focus();
    }
  });
  for (const type of ['keyup', 'keypress']) {
    group.addEventListener(type, function (e) {
      if (e.target.closest('button')) {
        e.stopPropagation();
        if (e.key === 'Enter' || e.key === ' ') {
          e.preventDefault();  // pressed on keydown already
        }
      }
    });
  }
  // Tab from the page itself (nothing focused, or the canvas) goes into the buttons, not to the
  // game's keyboard: the first, or the last with Shift.
  window.addEventListener('keydown', function (e) {
    if (e.key !== 'Tab' || group.contains(document.activeElement) || e.altKey || e.ctrlKey ||
        e.metaKey) {
      return;
    }
    const active = document.activeElement;
    const all = buttons();
    if (all.length && (!active || active === document.body || active === canvas)) {
      e.preventDefault();
      e.stopImmediatePropagation();
      all[e.shiftKey ? all.length - 1 : 0].focus();
    }
  }, true);

  const canvas = document.getElementById('canvas');
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', 'Horror Trivia game screen');
  // Inside the page's main landmark, beside the canvas.
  canvas.parentElement.appendChild(live);
  canvas.parentElement.appendChild(group);

  // The lines of one frame arrive together; the region holds them all, each once. A line is
  // read out once the step after the one that said it has run unheld (page.js and the game's
  // loop tell): a screen's first frame is drawn in the step after the one that went to it, and
  // while the game holds that frame for its files the player has not seen the screen yet, and
  // its waits have not begun.
  let said = [];   // in the step under way
  let ready = [];  // in the steps before it
  let due = [];    // to read out in the next task
  let held = false;
  function say(line) {
    said.push(line);
  }
  function stepped() {
    if (held) {
      return;
    }
    if (ready.length) {
      due = due.concat(ready);
      setTimeout(flush, 0);
    }
    ready = said;
    said = [];
  }
  function flush() {
    if (due.length) {
      live.textContent = due.join(' ');
      due = [];
    }
  }
  function hold(on) {
    held = on;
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
    let kept = false;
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
        kept = true;
      }
    }
    // The control that had the focus is gone (a new screen): the focus stays in the buttons, on
    // the first, and the game's goes there too once its step is over.
    const first = group.querySelector('button');
    if (had && !kept && first) {
      first.focus();
      setTimeout(function () {
        focus(first.dataset.kind, Number(first.dataset.index));
      }, 0);
    }
  }

  Module.htA11y = {say: say, controls: controls, hold: hold, stepped: stepped};
})();
