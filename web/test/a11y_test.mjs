// The browser build for a screen reader, in headless Chromium: the live region after a
// question and after an answer, a whole game played through the hidden buttons alone, and an
// accessibility audit of the page (axe-core, the engine of Lighthouse's accessibility checks).
//   node --test web/test/a11y_test.mjs
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = path.join(root, 'build/web');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
                                  'utf8');

let server, browser, base, profile;

async function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const p = probe.address().port;
      probe.close(() => resolve(p));
    });
  });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(webDir, 'horror-trivia.wasm')),
            `no browser build in ${webDir}: run tools/build-web.sh`);
  const port = await freePort();
  const child = spawn(path.join(root, 'tools/web/serve-web.sh'), [String(port)],
                      {env: {...process.env, HT_SERVE_HOST: '127.0.0.1'}, stdio: 'ignore'});
  server = child;
  base = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; ++i) {
    try {
      if ((await fetch(base)).ok) {
        break;
      }
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ht-chromium-'));
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');  // Chromium refuses to start as root with its sandbox
  }
  browser = await puppeteer.launch({executablePath: chromium, headless: true, args,
                                    userDataDir: profile, protocolTimeout: 120000});
});

after(async () => {
  await browser?.close();
  server?.kill();
  if (profile) {
    fs.rmSync(profile, {recursive: true, force: true});
  }
});

async function open(fragment) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 1200, height: 720});
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.errors = errors;
  await page.goto(base + fragment, {waitUntil: 'load'});
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.htLoop,
                             {timeout: 60000});
  page.context_ = context;
  return page;
}

async function state(page) {
  return JSON.parse(await page.evaluate(() => Module.htCommand('state')));
}

const live = (page) => page.$eval('#a11y-live', (el) => el.textContent);

// Waits for the live region to hold text with `part` in it; its text.
async function hear(page, part, timeout = 30000) {
  await page.waitForFunction((p) => document.getElementById('a11y-live').textContent.includes(p),
                             {timeout}, part);
  return live(page);
}

// Presses a hidden button as a screen reader does (a click on the element, no pointer).
async function press(page, kind, timeout = 30000) {
  const selector = `#a11y-controls button[data-kind="${kind}"]`;
  const button = await page.waitForSelector(selector, {timeout});
  await button.evaluate((b) => b.click());
}

const kControls = ['', 'btn_A', 'btn_B', 'btn_C', 'btn_D', 'btn_true', 'btn_false'];

test('the live region tells the question and the result; a whole game by the buttons', async () => {
  const page = await open('#seed=7&script=state');
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
  assert.match(await page.title(), /Horror Trivia/);
  await hear(page, 'Main menu');
  const labels = await page.$$eval('#a11y-controls button', (bs) => bs.map((b) => b.textContent));
  assert.deepEqual(labels.slice(0, 8), ['Daily round', 'Start', 'Statistics', 'Question sets',
                                        'High scores', 'Help', 'Website', 'Exit']);

  await press(page, 'btn_start');
  await hear(page, 'Level 1.');
  await press(page, 'ad_continue_to_game', 10000);

  for (let i = 1; i <= 2; ++i) {
    const told = await hear(page, `Question ${i}:`);
    const s = await state(page);
    assert.ok(told.includes(s.game.questionline1), `${told} / ${s.game.questionline1}`);
    if (s.game.currentanswer <= 4) {
      assert.ok(told.includes(s.game.answer_A) && told.includes(s.game.answer_D), told);
    } else {
      assert.ok(told.includes('True or false?'), told);
    }
    await press(page, kControls[s.game.currentanswer]);
    assert.ok((await hear(page, 'Right!')).includes(`Score ${i}.`));
  }
  await hear(page, 'Question 3:');
  const s = await state(page);
  const code = s.game.currentanswer;
  const wrong = code >= 5 ? 11 - code : code % 4 + 1;
  const right = code === 5 ? 'True' : code === 6 ? 'False' : s.game['answer_' + 'ABCD'[code - 1]];
  await press(page, kControls[wrong]);
  assert.ok((await hear(page, 'Wrong.')).includes(`The answer was ${right}.`));

  await hear(page, 'High scores. Your score: 2.');
  await press(page, 'btn_mainmenu');
  await hear(page, 'Main menu');
  const end = await state(page);
  assert.equal(end.screen, 'Main');
  assert.equal(end.game.scores[0], 2);
  assert.deepEqual(page.errors, []);
  await page.context_.close();
});

test('the game\'s focus follows the screen reader\'s to a button', async () => {
  const page = await open('#seed=7&script=state');
  await hear(page, 'Main menu');
  const help = await page.waitForSelector('#a11y-controls button[data-kind="btn_help"]');
  await help.evaluate((b) => b.focus());
  // Back on the page itself, the game's own Return takes the control the reader was on (without
  // the sync the first key would only show the focus, on Start).
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => JSON.parse(Module.htCommand('state')).screen === 'help',
                             {timeout: 10000});
  assert.deepEqual(page.errors, []);
  await page.context_.close();
});

// The keyboard alone, as a screen reader's user plays: Tab and Shift+Tab walk the page's focus
// through the buttons in the game's focus order, round, the game's focus on the same control;
// Return and Space press the focused one. From START to the score screen.
test('by the keyboard alone: Tab walks the buttons in the game\'s order, Return and Space press',
     async () => {
  const page = await open('#seed=7&script=state');
  await hear(page, 'Main menu');
  const focused = () => page.evaluate(() => document.activeElement.dataset?.kind || null);
  // Each step: the page's focus moves, and the game's is on the same control, shown.
  const walk = async (key) => {
    if (key === 'Shift+Tab') {
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
    } else {
      await page.keyboard.press(key);
    }
    const kind = await focused();
    await page.waitForFunction((k) => JSON.parse(Module.htCommand('state')).focus?.kind === k,
                               {timeout: 5000}, kind);
    return kind;
  };
  const order = await page.$$eval('#a11y-controls button', (bs) => bs.map((b) => b.dataset.kind));
  assert.equal(await walk('Tab'), order[0], 'from the page into the first button');
  assert.equal(await walk('Tab'), order[1]);
  assert.equal(await walk('Shift+Tab'), order[0]);
  assert.equal(await walk('Shift+Tab'), order.at(-1), 'round, as the game\'s focus goes');
  assert.equal((await state(page)).focus.shown, true);
  const tabTo = async (kind) => {
    for (let i = 0; i < 2 * order.length + 4 && (await focused()) !== kind; ++i) {
      await walk('Tab');
    }
    assert.equal(await focused(), kind);
  };
  await tabTo('btn_start');
  await page.keyboard.press('Enter');
  await hear(page, 'Level 1.');
  assert.equal((await state(page)).screen, 'adscreen');
  await page.waitForSelector('#a11y-controls button[data-kind="ad_continue_to_game"]',
                             {timeout: 10000});
  await tabTo('ad_continue_to_game');
  await page.keyboard.press('Space');
  await hear(page, 'Question 1:');
  let s = await state(page);
  await tabTo(kControls[s.game.currentanswer]);
  await page.keyboard.press('Enter');
  await hear(page, 'Right!');
  await hear(page, 'Question 2:');
  s = await state(page);
  const code = s.game.currentanswer;
  await tabTo(kControls[code >= 5 ? 11 - code : code % 4 + 1]);
  await page.keyboard.press('Space');
  await hear(page, 'High scores. Your score: 1.');
  assert.equal((await state(page)).game.scores[0], 1, 'one press each: one right answer');
  assert.deepEqual(page.errors, []);
  await page.context_.close();
});

test('the system\'s reduce-motion choice reaches the game', async () => {
  for (const value of ['reduce', 'no-preference']) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulateMediaFeatures([{name: 'prefers-reduced-motion', value}]);
    await page.goto(base + '#seed=7&script=state', {waitUntil: 'load'});
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.htLoop,
                               {timeout: 60000});
    assert.equal((await state(page)).reduced_motion, value === 'reduce', value);
    await context.close();
  }
});

test('an accessibility audit finds nothing the page can mend', async () => {
  const page = await open('');
  for (const [screen, kind] of [['Main', 'btn_start'], ['quiz', 'btn_A']]) {
    if (screen === 'quiz') {
      await press(page, 'btn_start');
      await press(page, 'ad_continue_to_game', 10000);
      await hear(page, 'Question 1:');
    }
    await page.waitForSelector(`#a11y-controls button[data-kind]`);
    await page.evaluate(axeSource);
    const result = await page.evaluate(() => axe.run(document, {
      runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice']},
    }));
    const failures = result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.length})`);
    assert.deepEqual(failures, [], `on ${screen}`);
    console.log(`axe on ${screen}: ${result.passes.length} rules passed, ` +
                `${result.incomplete.length} need a person, 0 violations (${kind})`);
  }
  assert.deepEqual(page.errors, []);
  await page.context_.close();
});
