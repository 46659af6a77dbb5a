// What the browser build costs a phone: headless Chromium as an emulated phone (844 x 390,
// DPR 3, touch) with the CPU slowed 4x, the page from tools/web/serve-web.sh through a counting
// proxy on 127.0.0.1. Prints a Markdown table (and the figures as JSON on the last line); the
// table's last output is kept in bench/README.md.
//   node bench/web_cost.mjs        (bench/web_cost.sh builds the page first)
//   node bench/web_cost.mjs --play (only the quiz play, with what each long frame spent)
//   node bench/web_cost.mjs --start [N] (only a first and a second visit, no network slowing,
//                                    with the long tasks before the menu and what they spent,
//                                    and when each part of the start ran; N times, then the
//                                    median and the spread of each visit)
//   node bench/web_cost.mjs --lighthouse [N] (only Lighthouse's mobile run, N times)
//   node bench/web_cost.mjs --question [N] (only a first and a second visit on the shared link,
//                                    START pressed as the menu shows: the menu and the first
//                                    question's times, N times)
// "Menu shown" is the game's own first whole present (the page's 'ht-menu-shown' mark), from
// the start of the navigation.
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(path.join(root, 'web/test/package.json'));
const puppeteer = require('puppeteer-core');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

const kPhone = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                isLandscape: true};
const kUserAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like ' +
    'Gecko) Chrome/126.0 Mobile Safari/537.36';
const kCpuSlowdown = 4;
// DevTools' "Slow 4G" as Lighthouse applies it: 150 ms round trips (562.5 ms a request, which
// stands for the connection's set-up too), 1.6 Mbps down and 750 kbps up, each at 90 %.
const kSlow4G = {offline: false, latency: 150 * 3.75, downloadThroughput: 1.6 * 1024 * 1024 * 0.9 / 8,
                 uploadThroughput: 750 * 1024 * 0.9 / 8};
// One link for the page and its worker: about 1.44 Mbps down, 150 ms round trips.
const kLink = {bytesPerSecond: 1.44e6 / 8, rttMs: 150};
const kPlaySeconds = 20;

async function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const p = probe.address().port;
      probe.close(() => resolve(p));
    });
  });
}

async function serve() {
  const port = await freePort();
  const child = spawn(path.join(root, 'tools/web/serve-web.sh'), [String(port)],
                      {env: {...process.env, HT_SERVE_HOST: '127.0.0.1'}, stdio: 'ignore'});
  for (let i = 0; i < 100; ++i) {
    try {
      if ((await fetch(`http://127.0.0.1:${port}/`)).ok) {
        return {child, port};
      }
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  child.kill();
  throw new Error('tools/web/serve-web.sh did not start');
}

// A proxy in front of the server that counts the bytes it sends; paced, it is one shared link:
// every response's bytes queue for the same 1.44 Mbps, each request waits a round trip and a
// new connection one more.
async function proxy(upstreamPort) {
  // files: the body bytes of each path's 200s (as sent: compressed where it was).
  const state = {paced: false, bytes: 0, requests: 0, notModified: 0, nextFree: 0, files: {}};
  const sockets = new Set();
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const server = http.createServer(async (req, res) => {
    ++state.requests;
    if (state.paced) {
      const fresh = !req.socket.htUsed;
      req.socket.htUsed = true;
      await sleep(kLink.rttMs * (fresh ? 2 : 1));
    }
    const up = http.request({host: '127.0.0.1', port: upstreamPort, method: req.method,
                             path: req.url, headers: req.headers}, (upRes) => {
      if (upRes.statusCode === 304) {
        ++state.notModified;
      }
      if (upRes.statusCode === 200) {
        const name = new URL(req.url, 'http://x').pathname;
        const coding = upRes.headers['content-encoding'];
        const key = coding ? `${name} (${coding})` : name;
        state.files[key] = (state.files[key] || 0) + Number(upRes.headers['content-length'] || 0);
      }
      res.writeHead(upRes.statusCode, upRes.headers);
      let tail = Promise.resolve();  // this response's pieces, in order
      upRes.on('data', (chunk) => {
        if (!state.paced) {
          res.write(chunk);
          return;
        }
        // Pieces of 4 KB, each at its turn on the shared link.
        upRes.pause();
        for (let at = 0; at < chunk.length; at += 4096) {
          const piece = chunk.subarray(at, at + 4096);
          tail = tail.then(() => {
            const now = performance.now();
            const start = Math.max(now, state.nextFree);
            state.nextFree = start + (piece.length / kLink.bytesPerSecond) * 1000;
            return sleep(state.nextFree - now).then(() => res.write(piece));
          });
        }
        tail = tail.then(() => upRes.resume());
      });
      upRes.on('end', () => tail.then(() => res.end()));
    });
    up.on('error', () => res.destroy());
    req.pipe(up);
  });
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => {
      state.bytes += s.bytesWritten;
      sockets.delete(s);
    });
  });
  const port = await freePort();
  await new Promise((r) => server.listen(port, '127.0.0.1', r));
  return {
    url: `http://127.0.0.1:${port}/`,
    state,
    // Bytes sent so far, open connections included.
    sent: () => state.bytes + [...sockets].reduce((n, s) => n + s.bytesWritten, 0),
    reset: () => {
      state.bytes = -[...sockets].reduce((n, s) => n + s.bytesWritten, 0);
      state.requests = 0;
      state.notModified = 0;
      state.files = {};
    },
    close: () => {
      for (const s of sockets) {
        s.destroy();
      }
      server.close();
    },
  };
}

// Frame costs: every animation-frame callback of the page, timed; sound callbacks that came
// later than two buffers after the one before.
// The game's own spans (what a frame spent its time on) and the page's long tasks are kept too.
function instrument() {
  window.htFrames = [];
  window.htFrameStarts = [];
  window.htTrace = true;
  window.htLongTasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) {
      window.htLongTasks.push([e.startTime, e.duration]);
    }
  }).observe({type: 'longtask', buffered: true});
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    cb(t);
    window.htFrames.push(performance.now() - start);
    window.htFrameStarts.push(start);
  });
  window.htSound = {callbacks: 0, late: 0, watched: false, started: 0, starts: []};
  // Every sound the page's audio graph starts.
  if (window.AudioBufferSourceNode) {
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      ++window.htSound.started;
      window.htSound.starts.push([performance.now(), this.buffer ? this.buffer.duration : 0]);
      return start.apply(this, args);
    };
  }
  // From the moment the page's sound context exists: the output's underruns (the browser's own
  // count of frames its audio device found nothing ready for), and, in a build that mixes on the
  // page's thread (SDL's ScriptProcessorNode), each callback timed.
  window.htWatchSound = () => {
    const context = window.Module?.SDL2?.audioContext;
    if (!context || window.htSound.watched) {
      return window.htSound.watched;
    }
    const stats = () => (context.playbackStats ? context.playbackStats.toJSON() : null);
    const s = window.htSound;
    Object.assign(s, {watched: true, bufferMs: 0, last: 0, lateAt: [], stats, atStart: stats()});
    const node = window.Module.SDL2.audio?.scriptProcessorNode;
    if (node) {
      const inner = node.onaudioprocess;
      s.bufferMs = (node.bufferSize / context.sampleRate) * 1000;
      node.onaudioprocess = (e) => {
        const now = performance.now();
        if (s.last && now - s.last > 2 * s.bufferMs) {
          ++s.late;
          s.lateAt.push([Math.round(s.last), Math.round(now - s.last)]);  // when, and the gap
        }
        s.last = now;
        ++s.callbacks;
        inner(e);
      };
    }
    return true;
  };
}

async function phonePage(context, {network, cpu = kCpuSlowdown}) {
  const page = await context.newPage();
  await page.emulate({viewport: kPhone, userAgent: kUserAgent});
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: cpu});
  if (network) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', network);
  }
  await page.evaluateOnNewDocument(instrument);
  return page;
}

async function menuShown(page, url) {
  await page.goto(url, {waitUntil: 'domcontentloaded', timeout: 300000});
  await page.waitForFunction(() => performance.getEntriesByName('ht-menu-shown').length > 0,
                             {timeout: 300000, polling: 100});
  return page.evaluate(() => performance.getEntriesByName('ht-menu-shown')[0].startTime);
}

// The long tasks from the start of a visit to the menu, each with the game's spans inside it.
async function startTasks(page) {
  const {longTasks, measures} = await page.evaluate(() => ({
    longTasks: window.htLongTasks,
    measures: performance.getEntriesByType('measure').map((m) => [m.name, m.startTime, m.duration]),
  }));
  // And when each kind of span ran before the menu: first start, last end, total, count (ms).
  const menu = await page.evaluate(() => performance.getEntriesByName('ht-menu-shown')[0].startTime);
  const spans = {};
  for (const [name, at, d] of measures.filter(([, at]) => at < menu)) {
    const s = spans[name] || (spans[name] = [at, at + d, 0, 0]);
    s[1] = Math.max(s[1], at + d);
    s[2] += d;
    s[3] += 1;
  }
  const timeline = Object.fromEntries(Object.entries(spans).map(([n, s]) => [n, s.map(Math.round)]));
  return {tasks: longFrames([], {starts: [], longTasks, measures}), timeline, menu: Math.round(menu)};
}

// A player who presses START the moment the menu shows (its hidden button, a release as a tap
// gives), then CONTINUE the moment the level screen offers it: ms from the press on START to
// the first question's answer controls (the buttons the game hands the page as it shows them).
async function firstQuestion(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const group = document.getElementById('a11y-controls');
    const button = (kinds) => [...group.querySelectorAll('button')].find((b) => kinds.includes(b.dataset.kind));
    const kAnswers = ['btn_A', 'btn_B', 'btn_C', 'btn_D', 'btn_true', 'btn_false'];
    let start = null;
    let pressed = false;
    const look = () => {
      if (start === null) {
        const b = button(['btn_start']);
        if (b) {
          start = performance.now();
          b.click();
        }
      } else if (!pressed && button(['ad_continue_to_game'])) {
        pressed = true;
        button(['ad_continue_to_game']).click();
      } else if (button(kAnswers)) {
        observer.disconnect();
        resolve(performance.now() - start);
      }
    };
    const observer = new MutationObserver(look);
    observer.observe(group, {childList: true});
    look();
  }));
}

// Until the worker holds the game and the link has been quiet for a while.
async function settle(page, link) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  let last = -1;
  while (link.sent() !== last) {
    last = link.sent();
    await new Promise((r) => setTimeout(r, 2000));
  }
}

const command = async (page, line) => JSON.parse(await page.evaluate((l) => Module.htCommand(l), line) || 'null');
const kControls = ['', 'btn_A', 'btn_B', 'btn_C', 'btn_D', 'btn_true', 'btn_false'];

// 20 s of quiz play from the menu, answering right as soon as a question can be answered.
async function playQuiz(page) {
  await page.waitForFunction(() => window.htWatchSound && window.htWatchSound(), {timeout: 30000});
  // From before the tap on START: its step plays the start jingle.
  await page.evaluate(() => {
    window.htFrames = [];
    window.htFrameStarts = [];
    window.htLongTasks = [];
    performance.clearMeasures();
  });
  const tapped = await page.evaluate(() => performance.now());
  await command(page, 'release btn_start');
  const began = await page.evaluate(() => performance.now());
  const end = Date.now() + kPlaySeconds * 1000;
  let answered = -1;
  while (Date.now() < end) {
    const s = await command(page, 'state');
    const el = (kind) => s.elements.find((e) => e.kind === kind);
    if (s.screen === 'adscreen' || s.screen.startsWith('level_')) {
      const next = s.elements.find((e) => e.kind.startsWith('ad_continue') && e.visible);
      if (next) {
        await command(page, `release ${next.kind}`);
      }
    } else if (s.screen === 'GAME' && s.game.currentanswer !== 0 &&
               s.game.doublescoreprevention === 0 && el(kControls[s.game.currentanswer])?.visible &&
               s.game.alphafadevalue >= 1 && answered !== s.game.numbercorrect) {
      answered = s.game.numbercorrect;
      await command(page, `release ${kControls[s.game.currentanswer]}`);
    }
    await new Promise((r) => setTimeout(r, 250));
  }
  // The sound first: reading the frames and spans out of the page holds its thread up, and the
  // next sound callback with it.
  const sound = await page.evaluate(() => {
    const s = window.htSound;
    const now = s.stats();
    const was = s.atStart;
    return {...s, underruns: now && was ? now.underrunEvents - was.underrunEvents : null,
            underrunMs: now && was ? (now.underrunDuration - was.underrunDuration) * 1000 : null};
  });
  const frames = await page.evaluate(() => window.htFrames);
  const spans = await page.evaluate(() => ({
    starts: window.htFrameStarts,
    longTasks: window.htLongTasks,
    measures: performance.getEntriesByType('measure').map((m) => [m.name, m.startTime, m.duration]),
  }));
  const memory = await page.evaluate(() => Module.HEAP8.length);
  const state = await command(page, 'state');
  const longest = {};  // the longest single span of each name, ms
  for (const [name, , d] of spans.measures) {
    longest[name] = Math.max(longest[name] || 0, Math.round(d * 10) / 10);
  }
  return {tapped, began, frames, sound, memory, right: state.game.numbercorrect, long: longFrames(frames, spans),
          longest};
}

// What each frame over 50 ms, and each long task outside a frame, spent its time on: the sum of
// the game's spans inside it, by name (ms).
function longFrames(frames, {starts, longTasks, measures}) {
  const within = (start, length) => {
    const sum = {};
    for (const [name, at, d] of measures) {
      if (at >= start - 0.5 && at + d <= start + length + 0.5) {
        sum[name] = Math.round(((sum[name] || 0) + d) * 10) / 10;
      }
    }
    return sum;
  };
  const out = [];
  frames.forEach((d, i) => {
    if (d > 50) {
      out.push({frame_ms: Math.round(d), ...within(starts[i], d)});
    }
  });
  for (const [at, d] of longTasks) {
    if (!starts.some((s, i) => s >= at - 1 && s + frames[i] <= at + d + 1)) {
      out.push({task_ms: Math.round(d), ...within(at, d)});
    }
  }
  return out;
}

// Lighthouse's mobile run (its own Slow 4G and 4x CPU, simulated), when bench/web has it.
function lighthouse(url) {
  const bin = path.join(root, 'bench/web/node_modules/.bin/lighthouse');
  if (!fs.existsSync(bin)) {
    return null;
  }
  const report = path.join(os.tmpdir(), `ht-lighthouse-${process.pid}.json`);
  try {
    execFileSync(bin, [url, '--quiet', '--output=json', `--output-path=${report}`,
                       '--chrome-flags=--headless=new --no-sandbox --disable-gpu'],
                 {env: {...process.env, CHROME_PATH: chromium}, stdio: 'ignore', timeout: 300000});
    const r = JSON.parse(fs.readFileSync(report, 'utf8'));
    const score = (c) => Math.round(r.categories[c].score * 100);
    return {scores: ['performance', 'accessibility', 'best-practices', 'seo'].map(score),
            tbt: r.audits['total-blocking-time'].numericValue,
            // The main thread's long tasks as Lighthouse saw them (its own 4x estimate).
            long_tasks: (r.audits['long-tasks']?.details?.items || []).map((t) => Math.round(t.duration)),
            lcp: r.audits['largest-contentful-paint'].numericValue,
            version: r.lighthouseVersion};
  } catch (e) {
    console.error('lighthouse failed:', e.message);
    return null;
  } finally {
    fs.rmSync(report, {force: true});
  }
}

// How many times a mode runs: the number after its flag, else once.
function repeats(flag) {
  const n = Number(process.argv[process.argv.indexOf(flag) + 1]);
  return Number.isInteger(n) && n > 0 ? n : 1;
}

// The median, lowest and highest of some runs' figures.
function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return {median: sorted[Math.floor(sorted.length / 2)], low: sorted[0], high: sorted.at(-1),
          runs: values};
}

function fmtMs(ms) {
  return ms >= 10000 ? `${(ms / 1000).toFixed(1)} s` : `${Math.round(ms)} ms`;
}

async function main() {
  const server = await serve();
  const link = await proxy(server.port);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ht-bench-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-sync',
                '--disable-background-networking', '--disable-component-update',
                '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args,
                                          userDataDir: profile, protocolTimeout: 600000});
  const out = {};
  try {
    // 1. First visit, DevTools' Slow 4G on the page (its worker unthrottled), then the second.
    let context = await browser.createBrowserContext();
    let page = await phonePage(context, {network: kSlow4G});
    const playOnly = process.argv.includes('--play');
    if (process.argv.includes('--lighthouse')) {
      await browser.close();
      const runs = [];
      for (let i = 0; i < repeats('--lighthouse'); ++i) {
        runs.push(lighthouse(`http://127.0.0.1:${server.port}/`));
        console.error(`lighthouse ${i + 1}: ${JSON.stringify(runs.at(-1))}`);
      }
      out.lighthouse = runs[0];
      if (runs.length > 1) {
        const done = runs.filter(Boolean);
        out.lighthouse_performance = spread(done.map((r) => r.scores[0]));
        out.lighthouse_tbt = spread(done.map((r) => Math.round(r.tbt)));
      }
      console.log(JSON.stringify(out));
      return;
    }
    if (process.argv.includes('--question')) {
      // Only the shared link's first and second visits, each with START pressed as the menu shows.
      await page.close();
      await context.close();
      const runs = [];
      for (let i = 0; i < repeats('--question'); ++i) {
        context = await browser.createBrowserContext();
        const r = {};
        for (const visit of ['first', 'second']) {
          page = await phonePage(context, {});
          link.state.paced = true;
          link.reset();
          r[`${visit}_menu_ms`] = Math.round(await menuShown(page, link.url));
          r[`${visit}_question_ms`] = Math.round(await firstQuestion(page));
          if (visit === 'first') {
            r.bytes_at_question = link.sent();
            await settle(page, link);
          }
          link.state.paced = false;
          await page.close();
        }
        await context.close();
        runs.push(r);
        console.error(`question ${i + 1}: ${JSON.stringify(r)}`);
      }
      out.question = runs;
      console.log(JSON.stringify(out));
      return;
    }
    if (process.argv.includes('--start')) {
      await page.close();
      const times = {first: [], second: []};
      for (let i = 0; i < repeats('--start'); ++i) {
        // A fresh profile each time: the first visit is a first visit.
        if (i > 0) {
          await context.close();
          context = await browser.createBrowserContext();
        }
        for (const visit of ['first', 'second']) {
          page = await phonePage(context, {});
          out[`${visit}_ms`] = await menuShown(page, link.url);
          out[`${visit}_tasks`] = await startTasks(page);
          times[visit].push(Math.round(out[`${visit}_ms`]));
          if (visit === 'first') {
            await settle(page, link);
          }
          await page.close();
        }
        console.error(`start ${i + 1}: first ${times.first.at(-1)} ms, second ${times.second.at(-1)} ms`);
      }
      if (times.first.length > 1) {
        out.first_spread = spread(times.first);
        out.second_spread = spread(times.second);
      }
      console.log(JSON.stringify(out));
      return;
    }
    link.reset();
    if (!playOnly) {
    out.first_devtools_ms = await menuShown(page, link.url);
    // The browser's own count: the throttle sits in the browser, so the server's bytes run
    // ahead of what the page has received.
    out.first_devtools_bytes_at_menu = await page.evaluate(() => {
      const shown = performance.getEntriesByName('ht-menu-shown')[0].startTime;
      return [...performance.getEntriesByType('navigation'),
              ...performance.getEntriesByType('resource')]
          .filter((e) => e.responseEnd <= shown)
          .reduce((n, e) => n + e.transferSize, 0);
    });
    await settle(page, link);
    out.first_bytes = link.sent();
    out.first_requests = link.state.requests;
    out.first_files = link.state.files;
    await page.close();

    link.reset();
    page = await phonePage(context, {network: kSlow4G});
    out.second_ms = await menuShown(page, link.url);
    out.second_bytes = link.sent();
    }
    await page.close();
    // Quiz play through the game's script interface (a scripted address), the files all here.
    page = await phonePage(context, {});
    await menuShown(page, link.url + '#seed=7&script=state');
    const play = await playQuiz(page);
    out.worst_frame_ms = Math.max(...play.frames);
    out.frames_over_50 = play.frames.filter((f) => f > 50).length;
    out.frames = play.frames.length;
    out.sound_callbacks = play.sound.callbacks;
    out.sound_late = play.sound.late;
    out.sound_buffer_ms = play.sound.bufferMs;
    out.sound_started = play.sound.started;
    out.sound_underruns = play.sound.underruns;
    out.sound_underrun_ms = play.sound.underrunMs;
    // The START tap's sting (the first short sound after it): ms from just before the tap.
    const sting = play.sound.starts.find(([at, seconds]) => at >= play.tapped && seconds < 10);
    out.sound_start_sting_ms = sting ? Math.round(sting[0] - play.tapped) : null;
    // Each late callback: ms after the tap on START, and the gap before it.
    out.sound_late_at = play.sound.lateAt.map(([at, gap]) => [Math.round(at - play.began), gap]);
    out.memory_bytes = play.memory;
    out.answered = play.right;
    out.long_frames = play.long;
    out.longest_spans = play.longest;
    if (process.argv.includes('--play')) {
      console.log(JSON.stringify(out));
      return;
    }
    // Hidden: another tab in front; the game's sound context must be suspended.
    const other = await context.newPage();
    await other.bringToFront();
    await new Promise((r) => setTimeout(r, 1500));
    out.hidden_audio = await page.evaluate(
        () => [document.visibilityState, Module.SDL2.audioContext.state].join('/'));
    const s1 = (await command(page, 'state')).step;
    await new Promise((r) => setTimeout(r, 1000));
    out.hidden_steps = (await command(page, 'state')).step - s1;
    await other.close();
    await context.close();

    // 2. Repeat visit without a worker (plain http on a LAN address): what the validators save.
    context = await browser.createBrowserContext();
    page = await phonePage(context, {cpu: 1});
    await page.setBypassServiceWorker(true);
    await menuShown(page, link.url);
    await new Promise((r) => setTimeout(r, 3000));
    link.reset();
    await page.reload({waitUntil: 'domcontentloaded'});
    await page.waitForFunction(() => performance.getEntriesByName('ht-menu-shown').length > 0,
                               {timeout: 60000});
    await new Promise((r) => setTimeout(r, 3000));
    out.repeat_no_worker_bytes = link.sent();
    out.repeat_no_worker_304 = link.state.notModified;
    await context.close();

    // 3. First visit with the page and its worker on one paced link.
    context = await browser.createBrowserContext();
    page = await phonePage(context, {});
    link.state.paced = true;
    link.reset();
    out.first_shared_ms = await menuShown(page, link.url);
    out.first_shared_question_ms = await firstQuestion(page);
    await settle(page, link);
    out.first_shared_bytes = link.sent();
    await page.close();
    page = await phonePage(context, {});
    out.second_shared_ms = await menuShown(page, link.url);
    out.second_shared_question_ms = await firstQuestion(page);
    link.state.paced = false;
    await context.close();
    await browser.close();
    out.lighthouse = lighthouse(`http://127.0.0.1:${server.port}/`);
  } finally {
    await browser.close().catch(() => {});  // closed already after a whole run
    link.close();
    server.child.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }

  const mb = (b) => `${(b / 1e6).toFixed(2)} MB`;
  const rows = [
    ['first visit, menu shown (page and worker on one 1.44 Mbps link)', fmtMs(out.first_shared_ms), '<= 6.5 s'],
    ['first visit, menu shown (DevTools Slow 4G on the page)', fmtMs(out.first_devtools_ms), '<= 8 s'],
    ['second visit (service worker), menu shown', fmtMs(out.second_ms), '<= 1.5 s'],
    ['first question after START pressed as the menu shows, first visit (one link; the level screen\'s 3 s and CONTINUE included)', fmtMs(out.first_shared_question_ms), '<= 5 s'],
    ['first question after START, second visit (one link; menu shown at ' + fmtMs(out.second_shared_ms) + ')', fmtMs(out.second_shared_question_ms), ''],
    ['bytes sent, first visit (page + worker)', `${mb(out.first_bytes)} (${out.first_requests} requests)`, '<= 3 MB, once'],
    ['bytes sent, first visit, on the shared link', mb(out.first_shared_bytes), '<= 3 MB'],
    ['bytes sent before the menu was shown (Slow 4G)', mb(out.first_devtools_bytes_at_menu), ''],
    ['bytes sent, second visit', `${out.second_bytes} B`, ''],
    ['repeat visit without a worker', `${out.repeat_no_worker_bytes} B (${out.repeat_no_worker_304} x 304)`, 'a few hundred bytes'],
    [`worst game frame, ${kPlaySeconds} s of quiz play (${out.frames} frames, ${out.answered} right answers)`, `${out.worst_frame_ms.toFixed(1)} ms (${out.frames_over_50} over 50 ms)`, '<= 50 ms'],
    [out.sound_callbacks ? `sound callbacks on the page's thread later than two buffers (${out.sound_buffer_ms?.toFixed(0)} ms each)`
                         : "sound callbacks on the page's thread (the browser's audio graph mixes)",
     `${out.sound_late} late of ${out.sound_callbacks}`, 'none late'],
    [`audio output underruns in play (${out.sound_started} sounds started)`,
     out.sound_underruns === null ? 'not counted by this browser' : `${out.sound_underruns} (${out.sound_underrun_ms.toFixed(0)} ms)`, 'none'],
    ["the START tap's sting heard after the tap", out.sound_start_sting_ms === null ? 'not heard' : `${out.sound_start_sting_ms} ms`, ''],
    ['hidden tab: page / sound; steps in 1 s', `${out.hidden_audio}; ${out.hidden_steps}`, 'hidden/suspended; 0'],
    ['wasm memory reserved after play', `${(out.memory_bytes / 1048576).toFixed(0)} MiB`, 'what is used'],
  ];
  if (out.lighthouse) {
    rows.push([`Lighthouse ${out.lighthouse.version} mobile: Performance / Accessibility / Best Practices / SEO`,
               out.lighthouse.scores.join(' / '), '90 or more each']);
    rows.push(['Lighthouse total blocking time', `${Math.round(out.lighthouse.tbt)} ms`, '< 200 ms']);
  }
  console.log(`${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC, ${os.hostname()}, ` +
              `${os.cpus().length} CPUs, Chromium ${execFileSync(chromium, ['--version'], {stdio: ['ignore', 'pipe', 'ignore']}).toString().trim()}, CPU ${kCpuSlowdown}x`);
  console.log('');
  console.log('| Figure | Now | Goal |');
  console.log('|---|---|---|');
  for (const r of rows) {
    console.log(`| ${r.join(' | ')} |`);
  }
  console.log('');
  const big = Object.entries(out.first_files).sort((a, b) => b[1] - a[1]).slice(0, 8);
  console.log('Largest files of the first visit: ' +
              big.map(([f, n]) => `${f.replace(/^\/( |$)/, 'index.html$1').replace(/^\//, '')} ${(n / 1e3).toFixed(0)} kB`).join(', ') + '.');
  console.log('');
  console.log(JSON.stringify(out));
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
