// Figures for the page, not a test: the time from navigation to the first finished picture and
// the time of a whole repaint (a tilt change of a finished game) at 1920 x 1080.
//
// node page_timing.mjs URL_OF_INDEX_HTML CHROMIUM PROFILE_DIR
import puppeteer from 'puppeteer-core';

const [url, chromium, profile] = process.argv.slice(2);
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });

const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[s.length >> 1]; };
// The browser gives the time in steps of 0.1 ms: the mean of the middle 80 % of many repaints
// tells differences smaller than that.
const trimmedMean = (v) => {
  const s = [...v].sort((a, b) => a - b);
  const cut = Math.floor(s.length / 10);
  const kept = s.slice(cut, s.length - cut);
  return kept.reduce((a, b) => a + b, 0) / kept.length;
};

async function firstPicture(width, height, query) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  // The first time Hint is enabled, the first drawing has finished.
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('DOMContentLoaded', () => {
      const hint = document.querySelector('[data-action="1"]');
      new MutationObserver((_, observer) => {
        if (!hint.disabled) { window.firstPictureMs = performance.now(); observer.disconnect(); }
      }).observe(hint, { attributes: true });
    });
  });
  await page.goto(url + query);
  await page.waitForFunction(() => window.firstPictureMs !== undefined, { timeout: 60000 });
  const ms = await page.evaluate(() => window.firstPictureMs);
  return { page, ms };
}

for (const query of ['', '?timer=36000.5&candidates=1']) {
  const times = [];
  for (let i = 0; i < 5; i++) {
    const { page, ms } = await firstPicture(1280, 800, query);
    times.push(ms);
    await page.close();
  }
  console.log(`first picture, 1280x800 window, query '${query}': median ${median(times).toFixed(0)} ms`);
}

const { page } = await firstPicture(1920, 1080 + 23, '?timer=36000.5&candidates=1');
const bar = await page.$eval('#menubar', (e) => e.getBoundingClientRect().height);
await page.setViewport({ width: 1920, height: 1080 + bar });
// One repaint: the whole time from the change to the end of the drawing, and the part of it
// spent in the game's code (without the yields' turns of the browser and the canvas puts).
const repaint = () => page.evaluate((value) => new Promise((resolve) => {
  const p = tessaryPage;
  const put = p.put, nextTurn = p.nextTurn;
  let outside = 0;
  p.put = function (...a) { const t = performance.now(); put.apply(p, a); outside += performance.now() - t; };
  p.nextTurn = function () {
    const t = performance.now();
    return nextTurn.call(p).then(() => { outside += performance.now() - t; });
  };
  const t0 = performance.now();
  p.post(2, value);  // a finished change of the tilt bar
  const poll = () => {
    if (!p.busy && p.queue.length === 0) {
      const total = p.lastIdle - t0;
      p.put = put;
      p.nextTurn = nextTurn;
      resolve([total, total - outside]);
    } else {
      setTimeout(poll, 0);
    }
  };
  poll();
}), 45);
await page.evaluate(() => {
  // The moment the game goes idle.
  let busy = tessaryPage.busy;
  Object.defineProperty(tessaryPage, 'busy', {
    get() { return busy; },
    set(v) { busy = v; if (!v) tessaryPage.lastIdle = performance.now(); },
  });
});
for (const style of [1, 0]) {
  await page.evaluate((s) => tessaryPage.post(5, s), style);
  await page.waitForFunction(() => !tessaryPage.busy && tessaryPage.queue.length === 0 &&
                             !document.querySelector('[data-action="1"]').disabled);
  const size = await page.$eval('#canvas', (c) => `${c.width}x${c.height}`);
  // A few repaints first, so that the engine has compiled the drawing code at its top tier.
  for (let i = 0; i < 10; i++) await repaint();
  const total = [], game = [];
  for (let i = 0; i < 40; i++) {
    const [t, g] = await repaint();
    total.push(t);
    game.push(g);
  }
  console.log(`whole repaint ${style ? 'square' : 'hex'} ${size}: median ${median(total).toFixed(1)} ms ` +
              `(trimmed mean ${trimmedMean(total).toFixed(2)}), of which the game's code ` +
              `${median(game).toFixed(1)} ms (${trimmedMean(game).toFixed(2)})`);
}
await browser.close();
