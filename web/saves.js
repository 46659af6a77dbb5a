// The saved files: the Web Lock that keeps a second tab off them, their read while the game
// downloads (page.js begins it), and the guard each saved entry passes as web/pre.js mounts them.
'use strict';

const htSaves = (function () {
  // SDL's per-user folder, and IDBFS's names for the database it keeps it in (named after the
  // folder): the page opens that store itself.
  const kFolder = '/libsdl';
  const kDbVersion = 21;  // IDBFS.DB_VERSION
  const kStore = 'FILE_DATA';  // IDBFS.DB_STORE_NAME
  const kTimeIndex = 'timestamp';
  const kLock = 'horror-trivia-storage';

  // Tabs of one address share one IndexedDB: two games would write over each other's saves.
  // The first tab holds a Web Lock for its life (released when the tab goes, a crash included);
  // a second tab says the game is open in another tab, and starts once that one is closed.
  // Without Web Locks (plain http off localhost) the game starts as before.
  function holdStorage() {
    if (!navigator.locks) {
      return Promise.resolve();
    }
    return new Promise(function (granted) {
      // A moment's grace: a reloading page's lock is let go as its old document goes.
      const elsewhere = setTimeout(function () {
        showElsewhere(true);
      }, 1000);
      navigator.locks.request(kLock, function () {
        clearTimeout(elsewhere);
        showElsewhere(false);
        granted();
        return new Promise(function () {});  // held until the page goes
      });
    });
  }

  let elsewhereShown = false;
  function showElsewhere(shown) {
    if (elsewhereShown === shown) {
      return;
    }
    elsewhereShown = shown;
    if (shown) {
      console.warn('horror-trivia: the game is open in another tab');
    }
    document.getElementById('canvas').hidden = shown;
    document.getElementById('elsewhere').hidden = !shown;
  }

  // The saved files, read while the game downloads (each of IDBFS's steps is a trip to the
  // browser's storage, and they came one after another once the game's code was in): IDBFS's
  // store, opened and made as it does beside the lock's request (opening reads and writes no
  // file), then read whole in one transaction once the lock is held. placeSavedFiles puts the
  // files in place; without them IDBFS reads the store itself.
  function openSavedFiles() {
    return new Promise(function (resolve) {
      let request;
      try {
        request = indexedDB.open(kFolder, kDbVersion);
      } catch (err) {
        refused = err;
        resolve(null);
        return;
      }
      request.onupgradeneeded = function () {
        const db = request.result;
        const store = db.objectStoreNames.contains(kStore)
            ? request.transaction.objectStore(kStore)
            : db.createObjectStore(kStore);
        if (!store.indexNames.contains(kTimeIndex)) {
          store.createIndex(kTimeIndex, kTimeIndex, {unique: false});
        }
      };
      request.onerror = function (event) {
        event.preventDefault();
        refused = request.error || new Error('refused');
        resolve(null);
      };
      request.onsuccess = function () {
        resolve(request.result);
      };
    });
  }

  function readSavedFiles(db) {
    return new Promise(function (resolve) {
      try {
        const store = db.transaction([kStore], 'readonly').objectStore(kStore);
        const keys = store.getAllKeys();
        const values = store.getAll();
        store.transaction.oncomplete = function () {
          const entries = keys.result.length === values.result.length
              ? keys.result.map(function (path, i) {
                return {path: String(path), entry: values.result[i]};
              })
              : null;
          resolve({db: db, entries: entries});
        };
        store.transaction.onabort = function () {
          resolve({db: db, entries: null});
        };
      } catch (err) {
        resolve({db: db, entries: null});
      }
    });
  }

  // Why IndexedDB cannot keep the saves (missing: null and `missing`; refused: its error).
  let refused = null;
  const missing = typeof indexedDB === 'undefined' || !indexedDB;

  // The lock, and the read once it is held: {db, entries} (entries null when the read did not
  // come whole), or null without IndexedDB.
  function read() {
    return Promise.all([
      holdStorage(), missing ? null : openSavedFiles(),
    ]).then(function (held) {
      return held[1] ? readSavedFiles(held[1]) : null;
    });
  }

  // Every saved entry comes back through IDBFS.storeLocalEntry, by the page's read or by
  // IDBFS's own: one that is damaged, or whose path leads out of the saves' folder (onto the
  // game's own files), is noted in `skipped` and left out, and the others are still put in place
  // (a file missing here would be taken out of the store by the next save). Left to itself,
  // IDBFS writes any path it is given, and on a damaged entry reports the read done before the
  // rest is in.
  function guardSavedEntries(idbfs, path, skipped) {
    const place = idbfs.storeLocalEntry;
    idbfs.storeLocalEntry = function (entryPath, entry, callback) {
      if (!path.normalize(entryPath).startsWith(kFolder + '/')) {
        skipped.push(entryPath);
        callback(null);
        return;
      }
      // A damaged entry (no mode, no contents, not a file or folder) fails in IDBFS's own try.
      place(entryPath, entry, function (err) {
        if (err) {
          skipped.push(entryPath);
        }
        callback(null);
      });
    };
  }

  // The saved files, as read while the game downloaded: put in place as IDBFS would, its own
  // read skipped. A read that did not come whole, or from a store of another shape than this
  // IDBFS keeps, leaves IDBFS to read it again.
  function placeSavedFiles(fs, idbfs, saved, done) {
    const entries = saved && saved.entries;
    if (!entries || saved.db.version !== idbfs.DB_VERSION ||
        !saved.db.objectStoreNames.contains(idbfs.DB_STORE_NAME)) {
      fs.syncfs(true, done);
      return;
    }
    // The saves after this one write through the same connection.
    idbfs.dbs[kFolder] = saved.db;
    // Folders before the files in them, as IDBFS orders them.
    entries.sort(function (a, b) {
      return a.path < b.path ? -1 : a.path > b.path ? 1 : 0;
    });
    for (const e of entries) {
      idbfs.storeLocalEntry(e.path, e.entry, function () {});
    }
    done(null);
  }

  // Called before the game's main runs, with the module's FS, IDBFS and PATH and what read()
  // gave: the folder mounted, and the game held until the saved files are back. Where the
  // browser keeps no IndexedDB for the page (missing, or refused: private modes, storage
  // turned off), the folder is the page's memory alone: the game plays, and says once that
  // nothing is kept.
  function mount(fs, idbfs, path, reading) {
    fs.mkdir(kFolder);
    Module.addRunDependency('ht-saves');
    reading.then(function (saved) {
      if (missing || refused) {
        console.warn('horror-trivia: no IndexedDB for this page (' +
                     (missing ? 'missing' : String(refused)) +
                     '): scores and statistics are kept only until it closes');
        Module.removeRunDependency('ht-saves');
        tellNotKept();
        return;
      }
      mountStore(fs, idbfs, path, saved);
    });
  }

  function mountStore(fs, idbfs, path, saved) {
    fs.mount(idbfs, {}, kFolder);
    const skipped = [];
    guardSavedEntries(idbfs, path, skipped);
    placeSavedFiles(fs, idbfs, saved, function (err) {
      if (err || skipped.length) {
        console.warn('horror-trivia: cannot read the saved files',
                     err || 'skipped: ' + skipped.join(', '));
      }
      Module.removeRunDependency('ht-saves');
    });
  }

  // A copy to IndexedDB failed (the game's saves, system.cpp's sync_saves): said as the desktop
  // says a save that failed, and, the first time, to the player. The files stay in the page's
  // memory, and the next save copies them all again.
  function saveFailed(err) {
    console.warn('horror-trivia: cannot save the game\'s files in IndexedDB (' + String(err) +
                 '); they are kept in memory and saved again later');
    tellNotKept();
  }

  // Once a visit, in the page's own panel over the game: it plays on.
  let told = false;
  function tellNotKept() {
    if (told) {
      return;
    }
    told = true;
    const panel = document.getElementById('not-kept');
    panel.hidden = false;
    document.getElementById('not-kept-ok').addEventListener('click', function () {
      panel.hidden = true;
    });
  }

  return {read: read, mount: mount, saveFailed: saveFailed};
})();
