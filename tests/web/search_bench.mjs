// Figures for the page's seed search, not a test:
// - candidates examined in one 0.25 s search on 1, 2, 4, 8 and all workers, beside the native
//   `tessary-maze search --budget 0.25` on as many threads, both styles, 21 x 12 and 79 x 44;
// - the longest task of the page's thread during a new game (long tasks: 50 ms and over);
// - the time from navigation to the first finished picture, this page against an older one.
// Page and native runs alternate; every figure is a median with its range.
//
// node search_bench.mjs PAGE_DIR TESSARY_MAZE CHROMIUM WORK_DIR [OLD_PAGE_DIR] [RUNS]
// (from a folder with puppeteer-core, such as the page test's build/web/test-driver)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [pageArg, mazeTool, chromium, workDir, oldArg, runsArg] = process.argv.slice(2);
const RUNS = Number(runsArg) || 7;
const TIMER = '36000.5';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };
async function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/index.html` };
}

const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[s.length >> 1]; };
const spread = (v) => `${Math.min(...v)}-${Math.max(...v)}`;
const round = (x) => Math.round(x);

const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync',
              `--user-data-dir=${fs.mkdtempSync(path.join(workDir, 'bench-profile-'))}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
const fresh = await serve(pageArg);
const old = oldArg ? await serve(oldArg) : null;

async function open(url, w, h, query) {
  const p = await browser.newPage();
  await p.setBypassServiceWorker(true);
  await p.evaluateOnNewDocument(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.longTasks.push({ start: e.startTime, ms: e.duration });
    }).observe({ type: 'longtask', buffered: true });
    // The first picture: the first time Hint is enabled.
    document.addEventListener('DOMContentLoaded', () => {
      const hint = document.querySelector('[data-action="1"]');
      new MutationObserver((_, observer) => {
        if (!hint.disabled) { window.firstPictureMs = performance.now(); observer.disconnect(); }
      }).observe(hint, { attributes: true });
    });
  });
  await p.setViewport({ width: w, height: h + 23 });
  await p.goto(url + query);
  await p.waitForFunction(() => window.firstPictureMs !== undefined, { timeout: 60000 });
  const bar = await p.$eval('#menubar', (e) => e.getBoundingClientRect().height);
  if (bar !== 23) await p.setViewport({ width: w, height: h + bar });
  await idle(p);
  return p;
}
const idle = (p) => p.waitForFunction(
  () => tessaryPage.started && !tessaryPage.busy && tessaryPage.queue.length === 0 &&
        !document.querySelector('[data-action="1"]').disabled, { timeout: 60000 });
// A new game: the candidates its search examined and the longest task meanwhile (0: none of
// 50 ms or more).
async function newGame(p) {
  const since = await p.evaluate(() => performance.now());
  await p.evaluate(() => document.querySelector('[data-action="0"]').click());
  await idle(p);
  return p.evaluate((t) => ({
    examined: window.tessarySearch ? tessarySearch.lastExamined : NaN,
    longest: Math.max(0, ...window.longTasks.filter((e) => e.start >= t).map((e) => e.ms)),
  }), since);
}
async function style(p, hex) {
  if (!hex) return;
  await p.click('.menu[data-access="s"] > .title');
  await p.click('[data-style="0"]');
  await idle(p);
}
function layout(hex, w, h) {
  const r = spawnSync(mazeTool, ['layout', '--style', hex ? 'hex' : 'square',
                                 '--width-tw', String((w - 16) * 15), '--height-tw', String((h - 16) * 15)],
                      { encoding: 'utf8' });
  return Object.fromEntries(r.stdout.trim().split(' ').map((kv) => kv.split('=')));
}
function native(hex, g, threads) {
  const r = spawnSync(mazeTool, ['search', '--style', hex ? 'hex' : 'square', '--cols', g.cols,
                                 '--rows', g.rows, '--seed-text', TIMER, '--budget', '0.25',
                                 '--threads', String(threads)], { encoding: 'utf8' });
  const m = /candidates=(\d+)/.exec(r.stdout);
  return m ? Number(m[1]) : NaN;
}

const cores = await (async () => {
  const p = await browser.newPage();
  const n = await p.evaluate(() => navigator.hardwareConcurrency);
  await p.close();
  return Math.min(64, Math.max(1, n || 1));
})();
console.log(`load: ${os.loadavg().map((x) => x.toFixed(2)).join(' ')}; ${cores} cores; ${RUNS} runs each`);

// 21 x 12 and 79 x 44 squares; the hexagons are the same stages'.
const stages = [[540, 320], [1920, 1080]];
const counts = [...new Set([1, 2, 4, 8, cores])];
for (const [w, h] of stages) {
  for (const hex of [false, true]) {
    const g = layout(hex, w, h);
    let oneWorker = 0;
    for (const workers of counts) {
      const p = await open(fresh.url, w, h, `?workers=${workers}`);
      await style(p, hex);
      const page = [], nat = [], longest = [];
      for (let k = 0; k < RUNS; k++) {
        const r = await newGame(p);
        page.push(r.examined);
        longest.push(round(r.longest));
        nat.push(native(hex, g, workers));
      }
      await p.close();
      const pm = median(page), nm = median(nat);
      if (workers === 1) oneWorker = pm;
      console.log(`${hex ? 'hex   ' : 'square'} ${g.cols}x${g.rows} ${String(workers).padStart(2)} workers: ` +
                  `page ${pm} (${spread(page)}), native ${nm} (${spread(nat)}), page/native ` +
                  `${(pm / nm).toFixed(2)}, vs ${workers} x one worker ${(pm / (workers * oneWorker)).toFixed(2)}; ` +
                  `longest task ${median(longest)} ms (${spread(longest)})`);
    }
  }
}

// The longest task of a new game on the older page (its search on the page's own thread).
if (old) {
  for (const [w, h] of stages) {
    for (const hex of [false, true]) {
      const p = await open(old.url, w, h, '');
      await style(p, hex);
      const longest = [];
      for (let k = 0; k < RUNS; k++) longest.push(round((await newGame(p)).longest));
      await p.close();
      const g = layout(hex, w, h);
      console.log(`older page ${hex ? 'hex   ' : 'square'} ${g.cols}x${g.rows}: longest task ` +
                  `${median(longest)} ms (${spread(longest)})`);
    }
  }
}

// Navigation to the first finished picture at 640 x 400, the two pages alternated.
{
  const times = { fresh: [], old: [] };
  for (let k = 0; k < RUNS; k++) {
    for (const [name, site] of [['fresh', fresh], ['old', old]]) {
      if (!site) continue;
      const p = await open(site.url, 640, 400, '');
      times[name].push(round(await p.evaluate(() => window.firstPictureMs)));
      await p.close();
    }
  }
  console.log(`first picture at 640x400: this page ${median(times.fresh)} ms (${spread(times.fresh)})` +
              (old ? `, older page ${median(times.old)} ms (${spread(times.old)})` : ''));
}

await browser.close();
fresh.server.close();
if (old) old.server.close();
