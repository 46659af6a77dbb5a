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

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // SDL's per-user folder on IndexedDB, and the saved files the page read put back in it
  // (web/saves.js), before the game starts.
  Module.htMountSaves(FS, IDBFS, PATH, Module.htSavedFiles);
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
