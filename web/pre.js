// Runs inside the game's module before it starts: the saved files, and the address fragment
// #seed=N&script=CMD;CMD that does what --seed and --script do on a desktop (for tests).

// The fragment, as the game's launch settings (the seed, the script's file, each a string or
// null; a page has no command line) and the script's lines (or none).
Module.htFromFragment = function (hash) {
  const params = new URLSearchParams(hash.replace(/^#/, ''));
  const seed = params.get('seed');
  const launch = {seed: seed !== null && /^[0-9]{1,19}$/.test(seed) ? seed : null,
                  script: null, lines: null};
  const script = params.get('script');
  if (script === null) {
    return launch;
  }
  const lines = [];
  for (const raw of script.split(/[;\n\r]/)) {
    const line = raw.trim();
    const shot = /^screenshot\s+(.*)$/.exec(line);
    if (shot) {
      // Pictures go to /tmp/shots only, under a plain name: an address cannot aim a write at
      // the saved files.
      if (/^[A-Za-z0-9_-]{1,64}\.png$/.test(shot[1])) {
        lines.push('screenshot /tmp/shots/' + shot[1]);
      } else {
        console.warn('horror-trivia: screenshot needs a plain NAME.png:', shot[1]);
      }
    } else if (line !== '') {
      lines.push(line);
    }
  }
  // A page has no end of run: after the script the game plays on.
  lines.push('play');
  launch.script = '/tmp/fragment-script.txt';
  launch.lines = lines;
  return launch;
};

Module.htLaunch = Module.htFromFragment(typeof location === 'undefined' ? '' : location.hash);

// Tabs of one address share one IndexedDB: two games would write over each other's saves. The
// first tab holds a Web Lock for its life (released when the tab goes, a crash included); a
// second tab says the game is open in another tab, and starts once that one is closed.
// Without Web Locks (plain http off localhost) the game starts as before.
Module.htHoldStorage = function (start) {
  if (typeof navigator === 'undefined' || !navigator.locks) {
    start();
    return;
  }
  // A moment's grace: a reloading page's lock is let go as its old document goes.
  const elsewhere = setTimeout(function () { Module.htElsewhere(true); }, 1000);
  navigator.locks.request('horror-trivia-storage', function () {
    clearTimeout(elsewhere);
    Module.htElsewhere(false);
    start();
    return new Promise(function () {});  // held until the page goes
  });
};

Module.htElsewhere = function (shown) {
  if (typeof document === 'undefined' || Module.htElsewhereShown === shown) {
    return;
  }
  Module.htElsewhereShown = shown;
  if (shown) {
    console.warn('horror-trivia: the game is open in another tab');
  }
  document.getElementById('canvas').hidden = shown;
  document.getElementById('elsewhere').hidden = !shown;
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // SDL keeps the per-user folder under /libsdl; IndexedDB holds it between visits. The game
  // starts once the saved files are back.
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('ht-saves');
  Module.htHoldStorage(function () {
    FS.syncfs(true, function (err) {
      if (err) {
        console.warn('horror-trivia: cannot read the saved files', err);
      }
      removeRunDependency('ht-saves');
    });
  });
  if (Module.htLaunch.lines) {
    FS.mkdirTree('/tmp/shots');
    FS.writeFile(Module.htLaunch.script, Module.htLaunch.lines.join('\n') + '\n');
  }
});

// A script command while the game plays, and its reply; only a scripted run has them.
Module.htCommand = function (line) {
  if (!Module.htLoop) {
    return '{"error":"the game is not running yet"}';
  }
  return Module.ccall('ht_web_command', 'string', ['number', 'string'], [Module.htLoop, line]);
};
