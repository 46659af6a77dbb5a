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

// Every saved entry comes back through IDBFS.storeLocalEntry, by the page's read or by IDBFS's
// own: one that is damaged, or whose path leads out of the saves' folder (onto the game's own
// files), is noted in `skipped` and left out, and the others are still put in place (a file
// missing here would be taken out of the store by the next save). Left to itself, IDBFS writes
// any path it is given, and on a damaged entry reports the read done before the rest is in.
Module.htGuardSavedEntries = function (skipped) {
  const place = IDBFS.storeLocalEntry;
  IDBFS.storeLocalEntry = function (path, entry, callback) {
    if (!PATH.normalize(path).startsWith('/libsdl/')) {
      skipped.push(path);
      callback(null);
      return;
    }
    // A damaged entry (no mode, no contents, not a file or folder) fails in IDBFS's own try.
    place(path, entry, function (err) {
      if (err) {
        skipped.push(path);
      }
      callback(null);
    });
  };
};

// The saved files, as web/page.js read them while the game downloaded (with the lock that keeps
// a second tab off them): put in place as emscripten's IDBFS would, its own read skipped. A read
// that did not come whole, or from a store of another shape, leaves IDBFS to read it again.
Module.htPlaceSavedFiles = function (read, done) {
  const entries = read && read.entries;
  if (!entries || read.db.version !== IDBFS.DB_VERSION ||
      !read.db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) {
    FS.syncfs(true, done);
    return;
  }
  // The saves after this one write through the same connection.
  IDBFS.dbs['/libsdl'] = read.db;
  // Folders before the files in them, as IDBFS orders them.
  entries.sort(function (a, b) {
    return a.path < b.path ? -1 : a.path > b.path ? 1 : 0;
  });
  for (const e of entries) {
    IDBFS.storeLocalEntry(e.path, e.entry, function () {});
  }
  done(null);
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // SDL keeps the per-user folder under /libsdl; IndexedDB holds it between visits. The game
  // starts once the saved files are back.
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('ht-saves');
  const skipped = [];
  Module.htGuardSavedEntries(skipped);
  Module.htSavedFiles.then(function (read) {
    Module.htPlaceSavedFiles(read, function (err) {
      if (err || skipped.length) {
        console.warn('horror-trivia: cannot read the saved files',
                     err || 'skipped: ' + skipped.join(', '));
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
