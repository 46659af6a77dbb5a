// Plays the browser build (build/web/) by touch in headless Chromium on an emulated phone:
// START, continue, a right answer, a wrong one; the high score after a reload and offline;
// and a seeded frame against the desktop build's screenshot.
//   node --test web/test/browser_test.mjs
// The page is build/web/ as tools/web/serve-web.sh serves it; HT_DESKTOP_GAME (default
// build/debug/horror-trivia) is the desktop game, CHROMIUM (default /usr/bin/chromium) the browser.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {PNG} from 'pngjs';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = path.join(root, 'build/web');
const desktopGame =
    path.resolve(process.env.HT_DESKTOP_GAME || path.join(root, 'build/debug/horror-trivia'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
// The files the page was packed from (pictures recompressed, fonts cut to what the game draws):
// the desktop draws from the same ones for the frame comparison.
const packedAssets = path.join(root, 'build/web-cmake/assets');

const kSurface = {w: 800, h: 480};  // the game's logical picture
const kPhone = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                isLandscape: true};
const kSeed = 7;

// The page through tools/web/serve-web.sh (gzip and all), on the loopback only.
async function serve() {
  const port = await new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const p = probe.address().port;
      probe.close(() => resolve(p));
    });
  });
  const child = spawn(path.join(root, 'tools/web/serve-web.sh'), [String(port)], {
    env: {...process.env, HT_SERVE_HOST: '127.0.0.1'},
    stdio: ['ignore', 'ignore', 'pipe'],  // it logs every request on stderr
  });
  // Each request the server answered: "GET /path HTTP/1.1" status.
  const log = [];
  let partial = '';
  child.stderr.setEncoding('utf8');
  child.stderr.on('data', (text) => {
    const lines = (partial + text).split('\n');
    partial = lines.pop();
    for (const line of lines) {
      const m = /"GET (\S+) HTTP\/[\d.]+" (\d+)/.exec(line);
      if (m) {
        log.push({path: m[1], status: Number(m[2])});
      }
    }
  });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; ++i) {
    try {
      if ((await fetch(url)).ok) {
        return {child, url, log};
      }
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  child.kill();
  throw new Error('tools/web/serve-web.sh did not start');
}

let server, browser, base, profile;

before(async () => {
  assert.ok(fs.existsSync(path.join(webDir, 'horror-trivia.wasm')),
            `no browser build in ${webDir}: run tools/build-web.sh`);
  server = await serve();
  base = server.url;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ht-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');  // Chromium refuses to start as root with its sandbox
  }
  // With the popup blocker on, as a player has it.
  browser = await puppeteer.launch({executablePath: chromium, headless: true, args,
                                    ignoreDefaultArgs: ['--disable-popup-blocking'],
                                    userDataDir: profile, protocolTimeout: 120000});
});

after(async () => {
  await browser?.close();
  server?.child.kill();
  if (profile) {
    fs.rmSync(profile, {recursive: true, force: true});
  }
});

// A phone page; `context` a fresh profile of its own when the saves must start empty;
// `prepare` runs in the page before any of its own scripts.
async function openPhone(fragment, context = browser, prepare = null) {
  const page = await context.newPage();
  if (prepare) {
    await page.evaluateOnNewDocument(prepare);
  }
  await page.emulate({
    viewport: kPhone,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
        'Chrome/126.0 Mobile Safari/537.36',
  });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.errors = errors;
  page.gzipped = new Set();
  page.plain = new Set();
  page.on('response', (r) => {
    // The server's precompressed copies: Brotli where the browser takes it, else gzip.
    const name = new URL(r.url()).pathname;
    if (['gzip', 'br'].includes(r.headers()['content-encoding'])) {
      page.gzipped.add(name);
    } else if (r.status() === 200) {
      page.plain.add(`${name} (${r.headers()['content-type']})`);
    }
  });
  await page.goto(base + fragment, {waitUntil: 'load'});
  await waitForGame(page);
  // A touch reaches the game once its first frame is up: the canvas is hidden until then.
  await waitForShown(page);
  return page;
}

async function waitForShown(page) {
  await page.waitForFunction(() => performance.getEntriesByName('ht-menu-shown').length > 0,
                             {timeout: 60000});
}

async function waitForGame(page) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.htLoop,
                             {timeout: 60000});
}

async function command(page, line) {
  const reply = await page.evaluate((l) => Module.htCommand(l), line);
  return reply === '' ? null : JSON.parse(reply);
}

// Polls the game's state until `pred` holds; fails with the last state seen.
async function until(page, what, pred, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let state;
  while (Date.now() < end) {
    state = await command(page, 'state');
    if (pred(state)) {
      return state;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.fail(`timed out waiting for ${what}; last state: screen ${state?.screen}, ` +
              `game ${JSON.stringify(state?.game)}`);
}

const element = (state, kind) => state.elements.find((e) => e.kind === kind);

// A touch at the centre of an element, through the letterbox the page shows it in.
async function touch(page, el) {
  const scale = Math.min(kPhone.width / kSurface.w, kPhone.height / kSurface.h);
  const left = (kPhone.width - kSurface.w * scale) / 2;
  const top = (kPhone.height - kSurface.h * scale) / 2;
  await page.touchscreen.tap(left + (el.x + el.w / 2) * scale, top + (el.y + el.h / 2) * scale);
}

const kControls = ['', 'btn_A', 'btn_B', 'btn_C', 'btn_D', 'btn_true', 'btn_false'];

// A question is fully on screen and its answer not taken yet. While the opening fade moves it
// may still draw the question again.
function answerable(state) {
  if (state.screen !== 'GAME' || state.game.currentanswer === 0 ||
      state.game.doublescoreprevention !== 0 || element(state, 'bg_fade')?.speed !== 0) {
    return false;
  }
  const right = element(state, kControls[state.game.currentanswer]);
  return right && right.visible && state.game.alphafadevalue >= 1;
}

test('a whole game by touch, and its high score kept across visits', async () => {
  const page = await openPhone(`#seed=${kSeed}&script=state`);
  // Every text file, the code and the menu's files compressed; only what neither coding can
  // shrink (WebP, Vorbis) goes as it is.
  for (const f of ['/', '/a11y.js', '/horror-trivia.data', '/horror-trivia.js',
                   '/horror-trivia.wasm', '/manifest.webmanifest', '/icons/icon.svg']) {
    assert.ok(page.gzipped.has(f), `${f} compressed: ${[...page.gzipped]}`);
  }
  assert.deepEqual([...page.plain].filter((f) => /text|javascript|json|svg|wasm/.test(f)), []);
  const pixels = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(pixels, [kPhone.width * 3, kPhone.height * 3], 'canvas at the pixel density');

  let state = await until(page, 'the menu', (s) => s.screen === 'Main' && element(s, 'btn_start'));
  await touch(page, element(state, 'btn_start'));
  // Headless Chromium lets sound start without a gesture, so only this much shows here: the
  // game's sound device opened and plays.
  assert.equal(await page.evaluate(() => Module.SDL2?.audioContext?.state), 'running');
  state = await until(page, 'the first level screen to offer CONTINUE',
                      (s) => s.screen === 'adscreen' && element(s, 'ad_continue_to_game')?.visible);
  await touch(page, element(state, 'ad_continue_to_game'));

  state = await until(page, 'a question', answerable);
  assert.equal(state.game.current_score, 0);
  await touch(page, element(state, kControls[state.game.currentanswer]));
  state = await until(page, 'the score of a right answer', (s) => s.game.numbercorrect === 1);
  assert.equal(state.game.current_score, 1, 'a right answer on level 1 is worth 1');
  assert.equal(state.game.stillplaying, 0);

  // The next question, answered wrong, ends the game and enters the score in the table.
  state = await until(page, 'the next question', answerable);
  const wrong = [1, 2, 3, 4, 5, 6].find(
      (code) => code !== state.game.currentanswer && element(state, kControls[code])?.visible);
  await touch(page, element(state, kControls[wrong]));
  state = await until(page, 'the score screen', (s) => s.screen === 'Highscores');
  assert.equal(state.game.scores[0], 1);
  assert.deepEqual(page.errors, []);

  // A new visit reads the table back from IndexedDB.
  await page.reload({waitUntil: 'load'});
  await waitForGame(page);
  state = await command(page, 'state');
  assert.equal(state.screen, 'Main');
  assert.equal(state.game.scores[0], 1, 'the high score survived a reload');

  // And starts with no network once the service worker holds the files.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload({waitUntil: 'load'});
  await waitForGame(page);
  state = await command(page, 'state');
  assert.equal(state.game.scores[0], 1, 'offline, with the saved scores');
  await page.setOfflineMode(false);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The saved files are read from IndexedDB before the game's code is in, and put in place by
// the page; where that read fails, IDBFS reads them itself. Either way a damaged entry, or one
// aimed outside the saves, is said and skipped, and every other file still comes back before
// the game starts (one missing would be taken out of the store by the next save).
for (const {reader, breakPageRead} of [
  {reader: 'the page', breakPageRead: false},
  {reader: 'IDBFS itself', breakPageRead: true},
]) {
  test('a damaged or misaimed saved entry is skipped and the other saved files come back ' +
       `(read by ${reader})`, async () => {
    const context = await browser.createBrowserContext();
    const page = await openPhone(`#seed=${kSeed}&script=state`, context);
    const warnings = [];
    page.on('console', (m) => {
      if (/cannot read the saved files/.test(m.text())) {
        warnings.push(m.text());
      }
    });
    await page.waitForFunction(() => Module.FS.readdir('/libsdl').length > 2, {timeout: 10000});
    const saved = await page.evaluate(() => new Promise((resolve, reject) => {
      // A file the game never writes: only the store can bring it back.
      Module.FS.writeFile('/libsdl/kept.txt', 'kept across visits');
      Module.FS.syncfs(false, (err) => {
        if (err) {
          reject(err);
          return;
        }
        const open = indexedDB.open('/libsdl');
        open.onsuccess = () => {
          const store =
              open.result.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
          const keys = store.getAllKeys();
          // Sorted first, ahead of every real entry; and one aimed at the game's own files.
          store.put({timestamp: new Date(), mode: 0o20644}, '/libsdl/!damaged');
          store.put({timestamp: new Date(), mode: 0o100644, contents: new Uint8Array([123])},
                    '/libsdl/../assets/fonts/fonts.json');
          store.transaction.oncomplete = () => resolve(keys.result.map(String));
        };
        open.onerror = () => reject(open.error);
      });
    }));
    assert.ok(saved.some((p) => /\.(ini|json)$/.test(p)), String(saved));
    if (breakPageRead) {
      // The page reads the store whole with getAll; IDBFS walks it with a cursor.
      await page.evaluateOnNewDocument(() => {
        IDBObjectStore.prototype.getAll = () => {
          throw new Error('no getAll here');
        };
      });
    }
    await page.reload({waitUntil: 'load'});
    await waitForGame(page);
    const missing = await page.evaluate((paths) => paths.filter((p) => {
      try {
        Module.FS.stat(p);
        return false;
      } catch (err) {
        return true;
      }
    }), saved);
    assert.deepEqual(missing, []);
    assert.equal(
        await page.evaluate(() => Module.FS.readFile('/libsdl/kept.txt', {encoding: 'utf8'})),
        'kept across visits');
    assert.ok(await page.evaluate(() => Module.FS.stat('/assets/fonts/fonts.json').size > 1),
              'the game\'s own files untouched');
    assert.equal(warnings.length, 1);
    assert.match(warnings[0], /!damaged.*fonts\.json|fonts\.json.*!damaged/);
    assert.equal((await command(page, 'state')).screen, 'Main');
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}

// Where the browser keeps no IndexedDB for the page, or refuses it, or refuses a save (a full
// quota), the game plays on and the page says once, in its own panel over the game, that the
// scores and statistics are not kept.
for (const {mode, prepare, said} of [
  {mode: 'IndexedDB missing', said: /no IndexedDB for this page \(missing\)/,
   prepare: () => Object.defineProperty(window, 'indexedDB', {value: undefined})},
  {mode: 'IndexedDB refused', said: /no IndexedDB for this page \(SecurityError/,
   prepare: () => {
     IDBFactory.prototype.open = () => {
       throw new DOMException('not in this mode', 'SecurityError');
     };
   }},
  {mode: 'a save refused (quota full)', said: /cannot save the game's files in IndexedDB \(.*full/,
   prepare: () => {
     IDBObjectStore.prototype.put = () => {
       throw new DOMException('the quota is full', 'QuotaExceededError');
     };
   }},
]) {
  test(`${mode}: the game plays and says once that nothing is kept`, async () => {
    const lines = [];
    const context = await browser.createBrowserContext();
    // What the page said from its start (the panel may come before the menu).
    context.on('targetcreated', async (t) => {
      const p = await t.page();
      p?.on('console', (m) => lines.push(m.text()));
    });
    const phone = await openPhone(`#seed=${kSeed}&script=state`, context, prepare);
    await phone.waitForFunction(() => !document.getElementById('not-kept').hidden,
                                {timeout: 10000});
    await phone.screenshot({path: path.join(os.tmpdir(), `ht-phone-not-kept-${mode.split(' ')[1]}.png`)});
    await phone.click('#not-kept-ok');
    await until(phone, 'the menu', (s) => s.screen === 'Main' && element(s, 'btn_start'));
    await command(phone, 'release btn_start');
    await until(phone, 'the first level screen', (s) => s.screen === 'adscreen', 10000);
    // More saves (the game's start and its first level save), said no more.
    await new Promise((r) => setTimeout(r, 1500));
    assert.equal(await phone.$eval('#not-kept', (e) => e.hidden), true, 'said once');
    assert.ok(await phone.evaluate(() => Module.FS.readdir('/libsdl').length > 2),
              'the saves kept in the page\'s memory');
    assert.ok(lines.some((l) => said.test(l)), lines.join('\n'));
    assert.deepEqual(phone.errors, []);
    await context.close();
  });
}

test('WEBSITE opens the page in a new tab, and EXIT says goodbye', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPhone(`#seed=${kSeed}&script=state`, context);
  let state = await until(page, 'the menu', (s) => s.screen === 'Main' && element(s, 'btn_website'));
  // Opened while the touch is being handled, so a strict popup blocker (Safari's) lets it
  // through; Chromium alone would also allow it a moment later.
  await page.evaluate(() => {
    window.htOpenedInTouch = [];
    window.addEventListener('touchend', () => { window.htInTouch = true; }, true);
    window.addEventListener('touchend', () => { window.htInTouch = false; });
    const open = window.open.bind(window);
    window.open = (...args) => {
      window.htOpenedInTouch.push(window.htInTouch === true);
      return open(...args);
    };
  });
  const about = new URL('about.html', page.url()).href;
  const opened = context.waitForTarget((t) => t.url() === about, {timeout: 10000});
  await touch(page, element(state, 'btn_website'));
  const tab = await (await opened).page();
  await tab?.close();
  await page.bringToFront();
  assert.deepEqual(await page.evaluate(() => window.htOpenedInTouch), [true]);

  await touch(page, element(state, 'btn_exit'));
  await page.waitForSelector('#farewell:not([hidden])', {timeout: 10000});
  assert.equal(await page.$eval('#canvas', (c) => c.hidden), true);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended',
                             {timeout: 5000});  // the music stops with the game
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a second tab says the game is open in another, and starts when that one closes',
     async () => {
  const context = await browser.createBrowserContext();
  const first = await openPhone(`#seed=${kSeed}&script=state`, context);
  const second = await context.newPage();
  await second.goto(base + `#seed=${kSeed}&script=state`, {waitUntil: 'load'});
  await second.waitForSelector('#elsewhere:not([hidden])', {timeout: 20000});
  assert.equal(await second.$eval('#canvas', (c) => c.hidden), true);
  assert.equal(await second.evaluate(() => Boolean(Module.htLoop)), false, 'no second game');
  await first.close();
  await waitForGame(second);
  assert.equal(await second.$eval('#elsewhere', (e) => e.hidden), true);
  assert.equal((await command(second, 'state')).screen, 'Main');
  await context.close();
});

// With HT_WEB_SHOTS set to a folder, the page as the phone shows it, for a person to look at.
async function lookAt(page, name) {
  if (process.env.HT_WEB_SHOTS) {
    await new Promise((r) => setTimeout(r, 800));  // the screen's fade-in is over
    await page.screenshot({path: path.join(process.env.HT_WEB_SHOTS, `${name}.png`)});
  }
}

test('the daily round by touch: its rules, ten questions, the result shared, the statistics',
     async () => {
  const context = await browser.createBrowserContext();
  const page = await openPhone(`#seed=${kSeed}&script=${encodeURIComponent('set today 2026-12-25')}`,
                               context);
  let state = await until(page, 'the menu', (s) => s.screen === 'Main' && element(s, 'btn_daily'));
  await touch(page, element(state, 'btn_daily'));
  state = await until(page, 'the rules', (s) => s.screen === 'daily' && element(s, 'btn_play'));
  await lookAt(page, 'daily_rules');
  await touch(page, element(state, 'btn_play'));
  for (let i = 0; i < 10; ++i) {
    state = await until(page, `question ${i + 1}`, answerable);
    const right = state.game.currentanswer;
    const code = i % 2 ? right : (right >= 5 ? 11 - right : right % 4 + 1);
    await touch(page, element(state, kControls[code]));
    await until(page, 'the answer taken',
                (s) => s.screen !== 'GAME' || s.game.doublescoreprevention !== 0);
  }
  state = await until(page, 'the result', (s) => s.screen === 'daily_result');
  await lookAt(page, 'daily_result');
  await touch(page, element(state, 'btn_share'));
  let shared = '';
  for (let i = 0; i < 50 && shared === ''; ++i) {
    await new Promise((r) => setTimeout(r, 100));
    shared = (await command(page, 'clipboard')).clipboard;
  }
  assert.match(shared, /^Daily 2026-12-25: 5\/10\n/);
  await lookAt(page, 'daily_shared');
  await touch(page, element(state, 'btn_mainmenu'));
  state = await until(page, 'the menu', (s) => s.screen === 'Main' && element(s, 'btn_stats'));
  await touch(page, element(state, 'btn_stats'));
  await until(page, 'the statistics', (s) => s.screen === 'stats');
  // The screen's texts come a few steps after it opens.
  let texts = [];
  for (let i = 0; i < 50 && texts.length === 0; ++i) {
    texts = (await command(page, 'texts')).texts.map((t) => t.text);
    if (texts.length === 0) {
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  assert.ok(texts.includes('Daily rounds') && texts.includes('Best streak'), texts.join('|'));
  await lookAt(page, 'stats');
  assert.deepEqual(page.errors, []);
  await context.close();
});

function decodePng(bytes) {
  const png = PNG.sync.read(Buffer.from(bytes));
  return {width: png.width, height: png.height, data: png.data};
}

test('a seeded frame is the desktop build\'s, to the blender\'s rounding', async (t) => {
  if (!process.env.HT_DESKTOP_GAME && !fs.existsSync(desktopGame)) {
    t.skip(`no desktop build at ${desktopGame}`);
    return;
  }
  // A question screen: the draw, the layout, text, and a fresh question bank on both sides.
  const steps = 'goto GAME;step 45';
  const context = await browser.createBrowserContext();
  const page = await openPhone(
      `#seed=${kSeed}&script=${encodeURIComponent(steps)};screenshot frame.png`, context);
  const web = await page.evaluate(() => Array.from(Module.FS.readFile('/tmp/shots/frame.png')));
  await context.close();

  const shot = path.join(profile, 'desktop.png');
  const storage = fs.mkdtempSync(path.join(os.tmpdir(), 'ht-storage-'));
  execFileSync(desktopGame,
               ['--headless', '--seed', String(kSeed), '--storage', storage, '--assets',
                packedAssets, '--script', '-'],
               {input: steps.split(';').join('\n') + `\nscreenshot ${shot}\nquit\n`});
  fs.rmSync(storage, {recursive: true, force: true});

  const a = decodePng(web);
  const b = decodePng(fs.readFileSync(shot));
  assert.deepEqual([a.width, a.height], [kSurface.w, kSurface.h]);
  assert.deepEqual([b.width, b.height], [kSurface.w, kSurface.h]);
  // The desktop's SIMD blitters and the browser's plain C ones round a blend differently by a
  // few levels; anything more is a real difference (a wrong picture, text, or place).
  const kRounding = 4;  // of 255, per channel
  let differing = 0;
  let largest = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let worst = 0;
    for (let c = 0; c < 4; ++c) {
      worst = Math.max(worst, Math.abs(a.data[i + c] - b.data[i + c]));
    }
    largest = Math.max(largest, worst);
    if (worst > kRounding) {
      ++differing;
    }
  }
  assert.equal(differing, 0,
               `${differing} of ${kSurface.w * kSurface.h} pixels differ by more than ` +
                   `${kRounding}/255 (largest ${largest})`);
});

// A player's visit (no script): the page's first requests bring only the menu; the first
// level screen's and question's files come next, the rest after them. A screen that needs one
// still on its way waits, its last frame held under the bar of what it waits for, and the
// screen reader hears nothing of it until it shows.
test('the menu first, then the first level and question, never drawn without their files',
     async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({viewport: kPhone});
  const events = [];
  const warnings = [];
  page.on('console', (m) => {
    events.push(m.text());
    if (/cannot|error/i.test(m.text())) {
      warnings.push(m.text());
    }
  });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const release = {};
  const held = {};
  for (const name of ['/horror-trivia-play.data', '/horror-trivia-rest.data']) {
    held[name] = new Promise((r) => { release[name] = r; });
  }
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    const name = new URL(r.url()).pathname;
    events.push(name);
    if (held[name]) {
      held[name].then(() => r.continue());
    } else {
      r.continue();
    }
  });
  await page.goto(base, {waitUntil: 'load'});
  await waitForShown(page);
  const shown = events.findIndex((e) => e.startsWith('horror-trivia: menu shown'));
  for (const first of ['/horror-trivia.wasm', '/horror-trivia.data']) {
    assert.ok(events.indexOf(first) >= 0 && events.indexOf(first) < shown, `${first} first`);
  }
  await page.waitForFunction(() => document.getElementById('status').hidden, {timeout: 5000});
  await new Promise((r) => setTimeout(r, 300));
  assert.ok(events.includes('/horror-trivia-play.data'), 'the first level\'s files asked for');
  assert.ok(!events.includes('/horror-trivia-rest.data'), 'the rest after them');

  // START while they are still on their way: the fade plays, then the picture stands still
  // under the bar, and the level screen is not told.
  const live = () => page.$eval('#a11y-live', (e) => e.textContent);
  await new Promise((r) => setTimeout(r, 1500));  // the menu's opening fade
  await page.$eval('#a11y-controls button[data-kind="btn_start"]', (b) => b.click());
  await page.waitForFunction(() => !document.getElementById('wait').hidden, {timeout: 5000});
  const canvas = await page.$('#canvas');
  const before = await canvas.screenshot();
  await new Promise((r) => setTimeout(r, 1000));
  assert.ok(Buffer.compare(before, await canvas.screenshot()) === 0, 'the last frame held');
  assert.doesNotMatch(await live(), /Level 1/);
  await page.screenshot({path: path.join(os.tmpdir(), 'ht-phone-waiting.png')});

  // The first level's files in, the rest still held: the level screen, then the question.
  release['/horror-trivia-play.data']();
  await page.waitForFunction(() => /Level 1/.test(document.getElementById('a11y-live').textContent),
                             {timeout: 10000});
  assert.equal(await page.$eval('#wait', (e) => e.hidden), true);
  assert.ok(Buffer.compare(before, await canvas.screenshot()) !== 0, 'the level screen came');
  const answer = '#a11y-controls button[data-kind^="btn_"]:not([data-kind="btn_cheat"])';
  await page.waitForSelector('#a11y-controls button[data-kind="ad_continue_to_game"]',
                             {timeout: 10000});
  await page.$eval('#a11y-controls button[data-kind="ad_continue_to_game"]', (b) => b.click());
  await page.waitForFunction(() => /Question 1:/.test(document.getElementById('a11y-live').textContent),
                             {timeout: 10000});
  assert.ok(await page.$(answer), 'an answer control');
  assert.ok(!events.includes('/horror-trivia-rest.data') ||
            events.indexOf('/horror-trivia-rest.data') > events.indexOf('/horror-trivia-play.data'));
  release['/horror-trivia-rest.data']();
  await page.waitForFunction(() => kPackages.every((p) => p.whole), {timeout: 10000});
  assert.deepEqual(warnings, []);
  assert.deepEqual(errors, []);
  await context.close();
});

test('one download: the worker fills its cache from the visit, and validators give 304s',
     async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({viewport: kPhone});
  const from = server.log.length;
  await page.goto(base, {waitUntil: 'load'});
  await waitForShown(page);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  let seen = -1;
  while (seen !== server.log.length) {
    seen = server.log.length;
    await new Promise((r) => setTimeout(r, 1500));
  }
  const sent = new Map();
  for (const {path: p, status} of server.log.slice(from)) {
    if (status === 200) {
      sent.set(p, (sent.get(p) || 0) + 1);
    }
  }
  for (const big of ['/horror-trivia.wasm', '/horror-trivia.data', '/horror-trivia-play.data',
                     '/horror-trivia-rest.data']) {
    assert.equal(sent.get(big), 1, `${big} sent once: ${JSON.stringify(server.log.slice(from))}`);
  }
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names.find((n) => n.startsWith('horror-trivia-')));
    return (await cache.keys()).map((r) => new URL(r.url).pathname).sort();
  });
  assert.ok(['/horror-trivia.wasm', '/horror-trivia.data', '/horror-trivia-play.data',
             '/horror-trivia-rest.data'].every((f) => cached.includes(f)), String(cached));
  await context.close();

  // Without a worker a repeat visit asks again: the gzip copies and the plain files both
  // answer 304 to a copy the browser still holds.
  for (const [file, gzip] of [['horror-trivia.wasm', true], ['horror-trivia-rest.data', false]]) {
    const headers = gzip ? {'Accept-Encoding': 'gzip'} : {'Accept-Encoding': 'identity'};
    const first = await fetch(base + file, {headers});
    await first.arrayBuffer();
    assert.equal(first.status, 200);
    const etag = first.headers.get('etag');
    const date = first.headers.get('last-modified');
    assert.ok(date, `${file}: Last-Modified`);
    const again = await fetch(base + file, {headers: {...headers,
      ...(etag ? {'If-None-Match': etag} : {'If-Modified-Since': date})}});
    assert.equal(again.status, 304, file);
    assert.equal((await again.arrayBuffer()).byteLength, 0);
  }
});

test('hidden, or held upright, the game stops and so does its sound', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPhone(`#seed=${kSeed}&script=state`, context);
  await until(page, 'the menu', (s) => s.screen === 'Main');
  await page.touchscreen.tap(5, 5);  // a touch: sound may start
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', {timeout: 5000});
  const steps = async () => (await command(page, 'state')).step;
  const advancing = async () => {
    const a = await steps();
    await new Promise((r) => setTimeout(r, 500));
    return (await steps()) > a;
  };
  const audio = () => page.evaluate(() => Module.SDL2.audioContext.state);

  await page.setViewport({...kPhone, width: kPhone.height, height: kPhone.width,
                          isLandscape: false});
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended',
                             {timeout: 5000});
  assert.equal(await advancing(), false, 'no steps behind the turn-sideways hint');
  // The canvas follows the screen at its pixel density, each way.
  const canvasSize = () => page.$eval('#canvas', (c) => [c.width, c.height]);
  await page.waitForFunction((w) => document.getElementById('canvas').width === w, {},
                             kPhone.height * kPhone.deviceScaleFactor);
  await page.setViewport(kPhone);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', {timeout: 5000});
  assert.equal(await advancing(), true);
  assert.deepEqual(await canvasSize(), [kPhone.width * kPhone.deviceScaleFactor,
                                        kPhone.height * kPhone.deviceScaleFactor]);

  const other = await context.newPage();
  await other.bringToFront();
  if (await page.evaluate(() => document.visibilityState) === 'hidden') {
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended',
                               {timeout: 5000});
    assert.equal(await advancing(), false, 'no steps while hidden');
    await page.bringToFront();
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running',
                               {timeout: 5000});
    assert.equal(await advancing(), true);
  }
  assert.equal(await audio(), 'running');
  assert.deepEqual(page.errors, []);
  await context.close();
});

// A tablet held upright (820 x 1180) is wide enough for the game letterboxed: it plays, with no
// turn-sideways hint; a phone upright is still asked to turn.
test('a tablet held upright plays letterboxed', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const tablet = {width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                  isLandscape: false};
  await page.emulate({viewport: tablet, userAgent: 'Mozilla/5.0 (Linux; Android 14; Tablet) ' +
      'AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Safari/537.36'});
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(base + `#seed=${kSeed}&script=state`, {waitUntil: 'load'});
  await waitForGame(page);
  await waitForShown(page);
  const turnShown = () => page.$eval('#turn', (e) => getComputedStyle(e).display !== 'none');
  assert.equal(await turnShown(), false, 'no hint over the game');
  let state = await until(page, 'the menu', (s) => s.screen === 'Main' && element(s, 'btn_start'));
  // A touch on START through the letterbox: the picture at the tablet's width, centred.
  const scale = tablet.width / kSurface.w;
  const top = (tablet.height - kSurface.h * scale) / 2;
  const start = element(state, 'btn_start');
  await page.touchscreen.tap((start.x + start.w / 2) * scale, top + (start.y + start.h / 2) * scale);
  state = await until(page, 'the first level screen', (s) => s.screen === 'adscreen');
  await page.screenshot({path: path.join(os.tmpdir(), 'ht-tablet-upright.png')});
  await page.setViewport({...kPhone, width: kPhone.height, height: kPhone.width, isLandscape: false});
  await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display !== 'none',
                             {timeout: 5000});
  assert.deepEqual(errors, []);
  await context.close();
});

// The browser's own audio graph plays the sound, off the page's thread: the menu's music, its
// switch, and START's sting, the music ducked under it until it ends.
test('the music, its switch and a sting over it, in the page\'s own audio graph', async () => {
  const context = await browser.createBrowserContext();
  const page = await openPhone(`#seed=${kSeed}&script=state`, context);
  const state = await until(page, 'the menu', (s) => s.screen === 'Main' && element(s, 'btn_start'));
  await page.touchscreen.tap(5, 5);  // a touch: sound may start
  const playing = (pred, what, timeout = 10000) =>
    page.waitForFunction(pred, {timeout}).catch(async () => assert.fail(
        `${what}; playing: ${JSON.stringify(await page.evaluate(() => Module.htAudio.playing()))}`));
  await playing(() => Module.htAudio.playing().music, 'the menu\'s music');
  // Everything plays below full scale, so a sting over the ducked music never clips.
  assert.equal(await page.evaluate(() => Module.htAudio.playing().mix), 87 / 128);
  await touch(page, element(state, 'btn_music'));
  await playing(() => !Module.htAudio.playing().music, 'the music switched off');
  await touch(page, element(state, 'btn_music'));
  await playing(() => Module.htAudio.playing().music, 'the music back on');

  await touch(page, element(state, 'btn_start'));
  await playing(() => Module.htAudio.playing().effects === 1 && Module.htAudio.playing().ducked,
                'START\'s sting, the music ducked');
  await playing(() => {
    const p = Module.htAudio.playing();
    return p.effects === 0 && !p.ducked && p.music;
  }, 'the sting over, the music at full volume');
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'running');
  assert.deepEqual(page.errors, []);
  await context.close();
});

// Safari decodes no Ogg Vorbis: where the browser's decoder fails, the game's own mixer plays
// the sounds (through SDL's node on the page's thread), and the music is heard.
test('a browser that cannot decode the sounds plays them through the game\'s own mixer',
     async () => {
  const context = await browser.createBrowserContext();
  const page = await openPhone(`#seed=${kSeed}&script=state`, context, () => {
    BaseAudioContext.prototype.decodeAudioData = function (bytes, ok, fail) {
      setTimeout(() => fail(new DOMException('no Vorbis here', 'EncodingError')), 0);
    };
  });
  await until(page, 'the menu', (s) => s.screen === 'Main' && element(s, 'btn_start'));
  await page.touchscreen.tap(5, 5);  // a touch: sound may start
  await page.waitForFunction(() => {
    const node = Module.SDL2?.audio?.scriptProcessorNode;
    if (!node) {
      return false;
    }
    if (!node.htHeard) {
      node.htHeard = {loudest: 0};
      const mix = node.onaudioprocess;
      node.onaudioprocess = (e) => {
        mix(e);
        const samples = e.outputBuffer.getChannelData(0);
        for (let i = 0; i < samples.length; i += 16) {
          node.htHeard.loudest = Math.max(node.htHeard.loudest, Math.abs(samples[i]));
        }
      };
    }
    return node.htHeard.loudest > 0.01;
  }, {timeout: 15000});
  assert.equal(await page.evaluate(() => Module.htAudio.playing().music), false,
               'the music is not played twice');
  assert.deepEqual(page.errors, []);
  await context.close();
});

// Every download comes over a phone's link, which drops requests: a failed or cut-short one is
// tried again (after 1 s, then 2 s), never given up on; the menu waits for its own. (A cut
// script runs no further than the cut: its last line, web/post.js, says it came whole.)
const kFlakyPackages = [
  {file: '/horror-trivia.data', what: 'the menu\'s files', rest: false,
   files: ['/assets/fonts/BebasNeue-Bold.ttf', '/assets/sprites/menubg.png']},
  {file: '/horror-trivia-play.data', what: 'the first level\'s and question\'s files', rest: true,
   files: ['/assets/sprites/gamebg_00.png', '/assets/sprites/spr_A.png']},
  {file: '/horror-trivia-rest.data', what: 'the other screens\' files', rest: true,
   files: ['/assets/sounds/intro.ogg', '/assets/sprites/spr_thumbsup.png']},
  {file: '/horror-trivia.wasm', what: 'the game\'s code', rest: false, files: [],
   contentType: 'application/wasm', cut: () => fs.readFileSync(path.join(webDir, 'horror-trivia.wasm')).subarray(0, 1000)},
  {file: '/horror-trivia.js', what: 'the game\'s script', rest: false, files: [],
   cutText: 'cut short', contentType: 'text/javascript', cut: () => cutScript},
];
// The game's script, cut in the middle of a statement.
const cutScript = (() => {
  const whole = fs.readFileSync(path.join(webDir, 'horror-trivia.js'), 'utf8');
  return whole.slice(0, whole.indexOf('function', whole.length / 2) + 12);
})();
for (const flaky of kFlakyPackages) {
  test(`${flaky.what}: the download comes even when its first requests fail`, async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate({viewport: kPhone});
    const warnings = [];
    page.on('console', (m) => {
      if (/trying again/.test(m.text())) {
        warnings.push(m.text());
      }
    });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    const asked = [];
    await page.setRequestInterception(true);
    page.on('request', (r) => {
      const name = new URL(r.url()).pathname;
      if (name !== flaky.file) {
        r.continue();
        return;
      }
      asked.push(performance.now());
      if (asked.length === 1) {
        r.abort('failed');  // the connection dropped
      } else if (asked.length === 2) {
        // Cut short: the first bytes of the file, or (for the code) bytes it cannot compile.
        r.respond({status: 200, contentType: flaky.contentType || 'application/octet-stream',
                   body: flaky.cut ? flaky.cut() : Buffer.alloc(1000)});
      } else {
        r.continue();
      }
    });
    await page.goto(base, {waitUntil: 'load'});
    await waitForShown(page);
    if (flaky.rest) {
      await page.waitForFunction(() => kPackages.every((p) => p.whole), {timeout: 30000});
    }
    assert.equal(asked.length, 3);
    assert.ok(asked[2] - asked[1] > asked[1] - asked[0], 'each wait longer than the last');
    assert.equal(warnings.length, 2, warnings.join('\n'));
    assert.ok(warnings.every((w) => w.includes(flaky.what + ' did not come')), warnings[0]);
    assert.match(warnings[1], flaky.cut ? /cut short|past end|CompileError/ : /cut short: 1000 of \d+ bytes/);
    // The files are in the game's file system, whole.
    const sizes = await page.evaluate((files) => files.map((f) => Module.FS.stat(f).size),
                                      flaky.files);
    assert.ok(sizes.every((n) => n > 1000), String(sizes));
    // The cut script's own syntax error is the only error the page saw.
    assert.deepEqual(errors.filter((e) => !(flaky.cutText && /SyntaxError/.test(e))), []);
    assert.equal(await page.evaluate(() => document.getElementById('reload').hidden), true);
    await context.close();
  });
}

// A link that stays down outlasts the waits: the page says so, with a Reload button, and keeps
// trying; the download that comes at last takes the words away. (The page's waits of a second
// and more are made short here.)
test('a download that outlasts its retries says so with a Reload button, and still comes',
     async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({viewport: kPhone});
  await page.evaluateOnNewDocument(() => {
    const later = window.setTimeout;
    window.setTimeout = (f, ms, ...rest) => later(f, ms >= 1000 ? 20 : ms, ...rest);
  });
  let down = true;
  let asked = 0;
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    if (new URL(r.url()).pathname === '/horror-trivia.data' && down) {
      ++asked;
      r.abort('internetdisconnected');
    } else {
      r.continue();
    }
  });
  await page.goto(base, {waitUntil: 'load'});
  await page.waitForFunction(() => !document.getElementById('reload').hidden, {timeout: 20000});
  assert.ok(asked > 6, `${asked} tries`);
  assert.match(await page.$eval('#note', (e) => e.textContent), /could not load.*keeps trying/);
  await page.screenshot({path: path.join(os.tmpdir(), 'ht-phone-reload.png')});
  down = false;
  await waitForShown(page);
  assert.equal(await page.$eval('#reload', (e) => e.hidden), true);
  assert.equal(await page.$eval('#status', (e) => e.hidden), true);
  await context.close();
});

test('the server sends Brotli where it is taken, else gzip, each with its own validators',
     async () => {
  const cases = [
    ['br', 'br'],
    ['gzip, deflate, br', 'br'],
    ['gzip, br;q=0', 'gzip'],
    ['*', 'br'],
    ['identity', null],
  ];
  const tags = new Set();
  for (const [accept, coding] of cases) {
    const first = await fetch(base + 'horror-trivia.wasm', {headers: {'Accept-Encoding': accept}});
    await first.arrayBuffer();
    assert.equal(first.status, 200, accept);
    assert.equal(first.headers.get('content-encoding'), coding, accept);
    assert.match(first.headers.get('vary') || '', /Accept-Encoding/);
    const etag = first.headers.get('etag');
    if (coding) {
      tags.add(etag);
      const again = await fetch(base + 'horror-trivia.wasm',
                                {headers: {'Accept-Encoding': accept, 'If-None-Match': etag}});
      assert.equal(again.status, 304, accept);
    }
  }
  assert.equal(tags.size, 2, 'one validator for each copy');
});
