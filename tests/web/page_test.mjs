// The page in headless Chromium: the same pictures as tessary-render, walking by keys and by
// swipes on a touch screen, the menus, the tilt bar, the too-small window, the About box and
// Exit; the redraw's speed beside the native drawing; offline after one visit and installable;
// the start-up and query faults; all without a console error.
//
// node page_test.mjs PAGE_DIR TESSARY_RENDER TESSARY_MAZE CHROMIUM WORK_DIR [BENCH_SCENE]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [pageArg, renderTool, mazeTool, chromium, workDir, benchScene] = process.argv.slice(2);
const pageDir = path.resolve(pageArg);
const TIMER = '36000.5';
const CANDIDATES = 20;
const WIDTH = 640, HEIGHT = 400;  // the stage, in pixels (the page runs at 96 dpi)

// --- A static server for the page's folder, on the loopback address. ---
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };
let wasmDelayMs = 0;  // holds the module back, as a slow network does
const blocked = new Set();  // paths the server does not give
const server = http.createServer(async (req, res) => {
  if (req.url.endsWith('.wasm') && wasmDelayMs > 0) {
    await new Promise((resolve) => setTimeout(resolve, wasmDelayMs));
  }
  const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
  const file = path.join(pageDir, name === '/' ? 'index.html' : name);
  if (!file.startsWith(pageDir) || !fs.existsSync(file) || !fs.statSync(file).isFile() ||
      blocked.has(name)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/index.html`;

// --- Checks. ---
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// The picture tessary-render makes of the same game, as RGB bytes.
function rendered(name, args, candidates = CANDIDATES) {
  const png = path.join(workDir, `${name}.png`);
  const raw = path.join(workDir, `${name}.rgb`);
  const r = spawnSync(renderTool, [...args, '--timer', TIMER, '--candidates', String(candidates),
                                   '--out', png], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`tessary-render failed: ${r.stderr}`);
  const c = spawnSync('convert', [png, '-depth', '8', `rgb:${raw}`], { encoding: 'utf8' });
  if (c.status !== 0) throw new Error(`convert failed: ${c.stderr}`);
  return fs.readFileSync(raw);
}

const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--lang=en-US',
              `--user-data-dir=${fs.mkdtempSync(path.join(workDir, 'profile-'))}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
const page = await browser.newPage();
const errors = [];
page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
page.on('pageerror', (e) => errors.push(e.message));
page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));

const idle = () => page.waitForFunction(
  () => tessaryPage.started && !tessaryPage.busy && tessaryPage.queue.length === 0,
  { timeout: 30000 });
// A finished drawing enables Hint.
const drawn = async () => {
  await page.waitForFunction(
    () => tessaryPage.started && !tessaryPage.busy && tessaryPage.queue.length === 0 &&
          !document.querySelector('[data-action="1"]').disabled,
    { timeout: 30000 });
};
// The canvas as RGB bytes.
const canvasRgb = () => canvasRgbOf(page);
function countColour(rgb, r, g, b) {
  let n = 0;
  for (let i = 0; i < rgb.length; i += 3) if (rgb[i] === r && rgb[i + 1] === g && rgb[i + 2] === b) n++;
  return n;
}
const GREEN = [0, 255, 0], YELLOW = [255, 255, 0], RED = [255, 0, 0];
const prompt = () => page.$eval('#txtPrompt', (e) => e.value);
async function menuKeys(menuLetter, itemLetter) {
  await page.keyboard.down('Alt');
  await page.keyboard.press(menuLetter);
  await page.keyboard.up('Alt');
  await page.keyboard.press(itemLetter);
}
// Sets the window so that the stage below the menu bar is w x h CSS pixels, and returns once
// the page has seen the resize (it comes before the next animation frame).
async function setStage(w, h, deviceScaleFactor = 1) {
  const bar = await page.$eval('#menubar', (e) => e.getBoundingClientRect().height);
  await page.setViewport({ width: w, height: h + bar, deviceScaleFactor });
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

try {
  await page.setViewport({ width: WIDTH, height: HEIGHT + 40, deviceScaleFactor: 1 });
  await page.goto(`${base}?timer=${TIMER}&candidates=${CANDIDATES}&other=1`);
  await drawn();
  await setStage(WIDTH, HEIGHT);
  await drawn();
  const size = await page.$eval('#canvas', (c) => [c.width, c.height]);
  check(size[0] === WIDTH && size[1] === HEIGHT, `the canvas is the stage in pixels (${size})`);

  const square = rendered('square', ['--style', 'square', '--size', `${WIDTH}x${HEIGHT}`, '--tilt', '45']);
  const first = await canvasRgb();
  check(first.equals(square), 'the square maze is tessary-render\'s picture, pixel for pixel');
  check(countColour(first, ...GREEN) > 0, 'the entrance mark is green');
  check(await prompt() !== '', 'the prompt says what to do');

  // Walking: the first key that is taken goes forward (green), its opposite steps back (yellow).
  const opposite = { ArrowDown: 'ArrowUp', ArrowUp: 'ArrowDown', ArrowLeft: 'ArrowRight', ArrowRight: 'ArrowLeft' };
  let forward = null;
  const greenBefore = countColour(first, ...GREEN);
  for (const key of ['ArrowDown', 'ArrowRight', 'ArrowUp', 'ArrowLeft']) {
    await page.keyboard.press(key);
    await idle();
    if (countColour(await canvasRgb(), ...GREEN) > greenBefore) { forward = key; break; }
  }
  check(forward !== null, `an arrow key walks and draws green (${forward})`);
  if (forward) {
    await page.keyboard.press(opposite[forward]);
    await idle();
    check(countColour(await canvasRgb(), ...YELLOW) > 0, 'a step back draws yellow');
  }

  // A move to a screen of twice the density at the same size in CSS pixels keeps the game: the
  // walk is drawn again with the denser screen's pen (4 pixels, so about four times the marks'
  // pixels), and back at 1x the picture is the one before the move.
  const marks = (rgb) => countColour(rgb, ...GREEN) + countColour(rgb, ...YELLOW);
  const walked = await canvasRgb();
  // Headless Chromium's emulated density brings neither the resize nor the change of the
  // resolution query that a move between screens brings; the test sends the resize itself.
  const moveTo = async (deviceScaleFactor) => {
    await setStage(WIDTH, HEIGHT, deviceScaleFactor);
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await page.waitForFunction((w) => document.getElementById('canvas').width === w,
                               { timeout: 10000 }, WIDTH * deviceScaleFactor).catch(() => {});
  };
  await moveTo(2);
  await drawn();
  const denseWalk = await canvasRgb();
  const denseSize = await page.$eval('#canvas', (c) => [c.width, c.height]);
  check(denseSize[0] === 2 * WIDTH && denseSize[1] === 2 * HEIGHT &&
        marks(denseWalk) > 3 * marks(walked),
        `at 2x the walk is drawn with the wider pen (${marks(walked)} and ${marks(denseWalk)} pixels)`);
  await moveTo(1);
  await drawn();
  const back = await canvasRgb();
  // The scene drawn anew at the same tilt is the reference: a new game would have lost the walk.
  await page.focus('#vsrTilt');
  await page.keyboard.press('PageDown');
  await drawn();
  await page.keyboard.press('PageUp');
  await drawn();
  check(back.equals(await canvasRgb()) && marks(back) === marks(walked),
        `moves to 2x and back keep the game and its walk (${marks(back)} pixels of marks)`);

  // Hint (Alt+G, S) draws red and empties the prompt; Clear (Alt+G, C) takes the marks away.
  await menuKeys('g', 's');
  await idle();
  const hinted = await canvasRgb();
  check(countColour(hinted, ...RED) > 0, 'Hint draws the way out in red');
  check(await prompt() === '', 'Hint empties the prompt');
  await menuKeys('g', 'c');
  await drawn();
  check((await canvasRgb()).equals(square), 'Clear gives back the unwalked maze');

  // New (Alt+G, N): the clock reads the same time, so the same maze is drawn again.
  await menuKeys('g', 'n');
  await drawn();
  check((await canvasRgb()).equals(square), 'New draws the maze of the seed again');

  // The style switch by mouse: Style, Hexagon.
  await page.click('.menu[data-access="s"] > .title');
  await page.click('[data-style="0"]');
  await drawn();
  const hex = rendered('hex', ['--style', 'hex', '--size', `${WIDTH}x${HEIGHT}`, '--tilt', '45']);
  check((await canvasRgb()).equals(hex), 'the hexagonal maze is tessary-render\'s picture');
  check(await page.$eval('[data-style="0"]', (e) => e.classList.contains('checked')) &&
        !(await page.$eval('[data-style="1"]', (e) => e.classList.contains('checked'))),
        'the style items show the check the game set');
  // A prompt longer than a window 300 pixels wide shows its beginning.
  await setStage(300, HEIGHT);
  await drawn();
  const narrow = await page.$eval('#txtPrompt', (e) =>
    [e.value.startsWith('使用Home'), e.scrollWidth > e.clientWidth, e.scrollLeft]);
  check(narrow[0] && narrow[1] && narrow[2] === 0, `a long prompt at 300 pixels shows its beginning (${narrow})`);
  await setStage(WIDTH, HEIGHT);
  await drawn();
  await page.click('.menu[data-access="s"] > .title');
  await page.click('[data-style="1"]');
  await drawn();

  // Keys the game takes stay from the page: in the square style Page Up only beeps, and the
  // focused tilt bar does not move.
  await page.focus('#vsrTilt');
  await page.keyboard.press('PageUp');
  await idle();
  check(await page.$eval('#vsrTilt', (e) => e.getAttribute('aria-valuenow')) === '45', 'a key the game takes does not reach the tilt bar');

  // With the hint shown the game takes no keys: Page Up moves the bar by 30, a finished change
  // that redraws at the new tilt.
  await menuKeys('g', 's');
  await idle();
  await page.focus('#vsrTilt');
  await page.keyboard.press('PageUp');
  await drawn();
  check(await page.$eval('#vsrTilt', (e) => e.getAttribute('aria-valuenow')) === '15', 'Page Up moves the tilt bar by 30');
  const tilted = rendered('tilt15', ['--style', 'square', '--size', `${WIDTH}x${HEIGHT}`, '--tilt', '15', '--hint']);
  check((await canvasRgb()).equals(tilted), 'the tilt bar redraws the maze at its value');
  // A drag steers the drawing and its release finishes the change.
  const box = (selector) => page.$eval(selector, (e) => { const r = e.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; });
  const thumb = await box('#vsrTilt .thumb');
  await page.mouse.move(thumb[0] + thumb[2] / 2, thumb[1] + thumb[3] / 2);
  await page.mouse.down();
  await page.mouse.move(thumb[0] + thumb[2] / 2, thumb[1] + thumb[3] / 2 + 100, { steps: 5 });
  await page.mouse.up();
  await drawn();
  const dragged = Number(await page.$eval('#vsrTilt', (e) => e.getAttribute('aria-valuenow')));
  const afterDrag = rendered('tiltdrag', ['--style', 'square', '--size', `${WIDTH}x${HEIGHT}`, '--tilt', String(dragged), '--hint']);
  check(dragged !== 15 && (await canvasRgb()).equals(afterDrag),
        `a drag of the tilt bar ends in the drawing at its value (${dragged})`);
  // A click on the track below the thumb is a page down, on the lower arrow a line down.
  const track = await box('#vsrTilt .track');
  const thumbNow = await box('#vsrTilt .thumb');
  if (thumbNow[1] + thumbNow[3] + 4 < track[1] + track[3]) {
    await page.mouse.click(track[0] + track[2] / 2, track[1] + track[3] - 2);
    await drawn();
    check(await page.$eval('#vsrTilt', (e) => e.getAttribute('aria-valuenow')) === String(Math.min(60, dragged + 30)),
          'a click on the track moves the tilt bar by a page');
  }
  const lower = await box('#vsrTilt .arrow[data-step="1"]');
  await page.keyboard.press('Home');
  await drawn();
  await page.mouse.click(lower[0] + lower[2] / 2, lower[1] + lower[3] / 2);
  await drawn();
  check(await page.$eval('#vsrTilt', (e) => e.getAttribute('aria-valuenow')) === '5',
        'Home and a click on the lower arrow give 0 and then 5');
  const line = rendered('tilt5', ['--style', 'square', '--size', `${WIDTH}x${HEIGHT}`, '--tilt', '5', '--hint']);
  check((await canvasRgb()).equals(line), 'the maze at tilt 5');
  await menuKeys('g', 'c');
  await drawn();

  // Resizes while a drawing runs are delivered at its yields; the last size wins.
  await menuKeys('g', 'n');
  for (const h of [300, 350, HEIGHT - 20]) await setStage(WIDTH - 40, h);
  await drawn();
  const resized = rendered('resized', ['--style', 'square', '--size', `${WIDTH - 40}x${HEIGHT - 20}`, '--tilt', '5']);
  check((await canvasRgb()).equals(resized), 'resizes during a drawing end in the picture of the last size');

  // A key during a drawing: the game does not take it, so it goes on to the focused tilt bar.
  // (New and the key are queued together while the game is held back, so that the key is
  // among the events that the drawing finds already received at its first yield.)
  const busy = await page.evaluate(() => {
    const bar = document.getElementById('vsrTilt');
    bar.focus();
    tessaryPage.busy = true;
    tessaryPage.post(4, 0);  // Game, New
    bar.dispatchEvent(new KeyboardEvent('keydown', { key: 'PageDown', code: 'PageDown',
                                                     bubbles: true, cancelable: true }));
    const queued = tessaryPage.queue.map((e) => e.kind).join(',');
    tessaryPage.busy = false;
    tessaryPage.pump();
    return queued === '4,7';
  });
  await drawn();
  const passed = await page.$eval('#vsrTilt', (e) => e.getAttribute('aria-valuenow'));
  const passedPicture = rendered('passed', ['--style', 'square', '--size', `${WIDTH - 40}x${HEIGHT - 20}`, '--tilt', '35']);
  check(busy && passed === '35' && (await canvasRgb()).equals(passedPicture),
        `a key the drawing does not take moves the focused tilt bar (${passed})`);

  // On a screen of two device pixels a CSS pixel the canvas has twice the pixels, shown 1 : 1,
  // and the controls stay 16 CSS pixels thick at the stage's edges.
  await setStage(WIDTH, HEIGHT, 2);
  await drawn();
  const dense = await page.evaluate(() => {
    const box = (id) => { const r = document.getElementById(id).getBoundingClientRect();
                          return [r.left, r.top, r.width, r.height]; };
    const c = document.getElementById('canvas');
    return { canvas: [c.width, c.height], shown: box('canvas'), prompt: box('txtPrompt'),
             tilt: box('vsrTilt'), stage: box('stage') };
  });
  check(dense.canvas[0] === 2 * WIDTH && dense.canvas[1] === 2 * HEIGHT &&
        dense.shown[2] === WIDTH && dense.shown[3] === HEIGHT,
        `the canvas has the device pixels of the stage (${dense.canvas} shown at ${dense.shown.slice(2)})`);
  check(dense.prompt[3] === 16 && dense.prompt[1] + 16 === dense.stage[1] + HEIGHT &&
        dense.tilt[2] === 16 && dense.tilt[0] + 16 === WIDTH,
        `the prompt and the tilt bar are 16 CSS pixels at the stage's edges (${dense.prompt}; ${dense.tilt})`);
  await setStage(WIDTH, HEIGHT);
  await drawn();

  // Under three prompt heights the window is too small.
  await setStage(WIDTH, 40);
  await idle();
  await page.waitForFunction(() => document.getElementById('txtPrompt').value === '窗口太小！', { timeout: 10000 })
    .catch(() => {});
  check(await prompt() === '窗口太小！', 'a window under three prompt heights is too small');
  await setStage(WIDTH, HEIGHT);
  await drawn();

  // The About box: open from Help, System Info has no program to start, OK closes it.
  await menuKeys('h', 'a');
  await page.waitForFunction(() => document.getElementById('about').open, { timeout: 10000 });
  check(await page.$eval('#lblTitle', (e) => e.textContent) === 'Tessary', 'the About box shows the title');
  check(await page.$eval('#aboutCaption', (e) => e.textContent === '关于' && e.getBoundingClientRect().height > 0),
        'the About box shows its caption 关于');
  await page.click('#cmdSysInfo');
  await page.waitForFunction(() => document.getElementById('message').open, { timeout: 10000 });
  check(await page.$eval('#msgText', (e) => e.textContent) === 'System Information Is Unavailable At This Time',
        'System Info says it is unavailable');
  await page.click('#msgOK');
  await page.click('#cmdOK');
  await page.waitForFunction(() => !document.getElementById('about').open && !tessaryPage.busy, { timeout: 10000 });
  check(true, 'the About box closes with OK');

  // Exit ends the game for good.
  await menuKeys('g', 'e');
  await idle();
  const ended = await page.evaluate(() => ({
    canvas: document.getElementById('canvas').width,
    menus: Array.from(document.querySelectorAll('#menubar button')).every((b) => b.disabled),
    prompt: document.getElementById('txtPrompt').value }));
  check(ended.canvas === 0 && ended.menus && ended.prompt.includes('结束'),
        'Exit clears the canvas, disables the menus and says the game has ended');
} catch (error) {
  check(false, `the test ran to its end: ${error.stack || error}`);
}
await page.close();

// --- More pages: each with the console watched, warnings counted apart. ---
const warnings = [];
async function openPage(viewport, query = `?timer=${TIMER}&candidates=${CANDIDATES}`, wait = true) {
  const p = await browser.newPage();
  p.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (m.type() === 'warn' || m.type() === 'warning') warnings.push(m.text());
  });
  p.on('pageerror', (e) => errors.push(e.message));
  await p.setViewport(viewport);
  await p.goto(`${base}${query}`);
  if (wait) await drawnOn(p);
  return p;
}
async function drawnOn(p, timeout = 30000) {
  await p.waitForFunction(
    () => window.tessaryPage && tessaryPage.started && !tessaryPage.busy &&
          tessaryPage.queue.length === 0 && !document.querySelector('[data-action="1"]').disabled,
    { timeout });
}
const idleOn = (p) => p.waitForFunction(
  () => tessaryPage.started && !tessaryPage.busy && tessaryPage.queue.length === 0, { timeout: 30000 });
async function canvasRgbOf(p) {
  const b64 = await p.evaluate(() => {
    const c = document.getElementById('canvas');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const rgb = new Uint8Array(c.width * c.height * 3);
    for (let i = 0, j = 0; i < d.length; i += 4) {
      rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2];
    }
    let s = '';
    for (let i = 0; i < rgb.length; i += 0x8000) s += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    return btoa(s);
  });
  return Buffer.from(b64, 'base64');
}
const boxOn = (p, selector) => p.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  return [r.x, r.y, r.width, r.height];
});
const centreOf = (b) => [b[0] + b[2] / 2, b[1] + b[3] / 2];

// The way out of the maze the page makes, from tessary-maze: the keys from the start cell to
// the exit, found by a breadth-first search over the open positions of the grid.
const SQUARE_KEYS = { ArrowLeft: [0, -2], ArrowRight: [0, 2], ArrowUp: [-2, 0], ArrowDown: [2, 0] };
const HEX_KEYS = { ArrowUp: [-4, 0], ArrowDown: [4, 0], Home: [-2, -4], End: [2, -4],
                   PageUp: [-2, 4], PageDown: [2, 4] };
async function routeOf(p, hex) {
  const [w, h, dpr] = await p.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height, window.devicePixelRatio];
  });
  const tpp = 15 / dpr, bar = Math.round(16 * dpr) * tpp;  // the tilt bar and the prompt
  const style = hex ? 'hex' : 'square';
  const run = (args) => {
    const r = spawnSync(mazeTool, args, { encoding: 'utf8' });
    if (r.status !== 0) throw new Error(`tessary-maze failed: ${r.stderr}`);
    return r.stdout;
  };
  const layout = Object.fromEntries(run(['layout', '--style', style, '--width-tw', String(Math.round(w * tpp) - bar),
                                         '--height-tw', String(Math.round(h * tpp) - bar)])
    .trim().split(' ').map((kv) => kv.split('=')));
  const grid = run(['search', '--style', style, '--cols', layout.cols, '--rows', layout.rows,
                    '--seed-text', TIMER, '--candidates', String(CANDIDATES)])
    .split('\n').filter((line) => /^[012]+$/.test(line));
  const lastRow = grid.length - 1, lastCol = grid[0].length - 1;
  const keys = hex ? HEX_KEYS : SQUARE_KEYS;
  const start = hex ? [2, 3] : [1, 1];
  const from = new Map([[start.join(), null]]);
  const queue = [start];
  while (queue.length) {
    const [r, c] = queue.shift();
    for (const [key, [dr, dc]] of Object.entries(keys)) {
      const r1 = r + dr / 2, c1 = c + dc / 2;
      if (!(c1 > 0 && c1 < lastCol && r1 > 0 && r1 <= lastRow) || grid[r1][c1] === '0') continue;
      const r2 = r + dr, c2 = c + dc;
      if (r2 >= lastRow) {
        const route = [key];
        for (let at = [r, c].join(); from.get(at);) {
          const step = from.get(at);
          route.unshift(step.key);
          at = step.prev;
        }
        return route;
      }
      if (from.has([r2, c2].join())) continue;
      from.set([r2, c2].join(), { key, prev: [r, c].join() });
      queue.push([r2, c2]);
    }
  }
  throw new Error('no way out of the maze');
}

// A swipe on the canvas: a finger down in the middle, moved by (dx, dy) CSS pixels, held for
// holdMs, lifted. The page hears the touches in order, so swipes need not wait for the game.
async function swipe(p, dx, dy, holdMs = 0) {
  const [x, y] = centreOf(await boxOn(p, '#canvas'));
  await p.touchscreen.touchStart(x, y);
  for (let i = 1; i <= 2; i++) await p.touchscreen.touchMove(x + dx * i / 2, y + dy * i / 2);
  if (holdMs) await new Promise((resolve) => setTimeout(resolve, holdMs));
  await p.touchscreen.touchEnd();
}
// Many swipes, each as a touch that starts, moves and ends, sent straight to the browser.
async function swipes(p, moves) {
  const [x, y] = centreOf(await boxOn(p, '#canvas'));
  const cdp = await p.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  for (const [dx, dy] of moves) {
    await Promise.all([touch('touchStart', [{ x, y }]), touch('touchMove', [{ x: x + dx, y: y + dy }]),
                       touch('touchEnd', [])]);
  }
  await cdp.detach();
  await idleOn(p);
}
// Where each key's neighbour lies on the screen, roughly: a swipe of 60 CSS pixels that way.
const SWIPES = { ArrowLeft: [-60, 0], ArrowRight: [60, 0], ArrowUp: [0, -60], ArrowDown: [0, 60],
                 Home: [-42, -42], End: [-42, 42], PageUp: [42, -42], PageDown: [42, 42] };
async function tap(p, selector) {
  await p.touchscreen.tap(...centreOf(await boxOn(p, selector)));
}
const promptOf = (p) => p.$eval('#txtPrompt', (e) => e.value);

// --- Touch: a phone and a tablet. ---
for (const [w, h, dpr] of [[390, 844, 3], [1024, 768, 2]]) {
  const where = `${w}x${h} at ${dpr}`;
  let p = null;
  try {
    p = await openPage({ width: w, height: h, deviceScaleFactor: dpr, isMobile: true, hasTouch: true });
    const sized = await p.evaluate(() => {
      const c = document.getElementById('canvas'), s = document.getElementById('stage').getBoundingClientRect();
      return c.width === Math.round(s.width * devicePixelRatio) && c.height === Math.round(s.height * devicePixelRatio) &&
             c.width > 0;
    });
    check(sized, `${where}: the maze is drawn at the stage's device pixels without any key`);
    const touchAction = await p.evaluate(() => ['canvas', 'menubar', 'txtPrompt']
      .map((id) => getComputedStyle(document.getElementById(id)).touchAction).join(','));
    check(touchAction === 'none,auto,auto', `${where}: the canvas alone takes every touch (${touchAction})`);

    // Inside the dead zone nothing moves.
    const before = await canvasRgbOf(p);
    await swipe(p, 0, 12);
    await idleOn(p);
    check((await canvasRgbOf(p)).equals(before), `${where}: a swipe inside the dead zone moves nothing`);

    for (const hex of [false, true]) {
      const style = hex ? 'hexagonal' : 'square';
      if (hex) {
        await tap(p, '.menu[data-access="s"] > .title');
        await tap(p, '[data-style="0"]');
        await drawnOn(p);
        check(await p.$eval('[data-style="0"]', (e) => e.classList.contains('checked')),
              `${where}: the Style menu by touch switches to hexagons`);
        if (w > h) {
          // On a wide maze the perspective leans the neighbours' directions towards the middle,
          // and the fixed swipes below follow no lean: walk it seen from straight above. (The
          // game's own tests swipe along the drawn directions at every tilt.)
          await p.evaluate(() => tessaryPage.post(2, 0));
          await drawnOn(p);
        }
      }
      const route = await routeOf(p, hex);
      // A finger held after a swipe walks on: along a straight stretch, further than one swipe.
      if (!hex && route[0] === route[1]) {
        await swipe(p, ...SWIPES[route[0]]);
        await idleOn(p);
        const one = countColour(await canvasRgbOf(p), ...GREEN);
        await tap(p, '.menu[data-access="g"] > .title');
        await tap(p, '[data-action="2"]');  // Clear
        await drawnOn(p);
        await swipe(p, ...SWIPES[route[0]], 1000);
        await idleOn(p);
        const held = countColour(await canvasRgbOf(p), ...GREEN);
        check(held > one, `${where}: holding after a swipe walks on (${one} -> ${held} green pixels)`);
        await tap(p, '.menu[data-access="g"] > .title');
        await tap(p, '[data-action="2"]');
        await drawnOn(p);
      }
      await swipes(p, route.map((key) => SWIPES[key]));
      check(await promptOf(p) === '祝贺走出迷宫！',
            `${where}: ${style} maze walked out by ${route.length} swipes (${await promptOf(p)})`);
    }

    // The menus by touch: Game, Hint draws the way out in red.
    await tap(p, '.menu[data-access="g"] > .title');
    check(await p.$eval('.menu[data-access="g"]', (e) => e.classList.contains('open')), `${where}: a tap opens the Game menu`);
    await tap(p, '[data-action="1"]');
    await idleOn(p);
    check(countColour(await canvasRgbOf(p), ...RED) > 0, `${where}: Hint by touch draws the way out`);

    // The tilt bar: a drag of its thumb by a finger, and a tap on its track.
    const tiltNow = () => p.$eval('#vsrTilt', (e) => Number(e.getAttribute('aria-valuenow')));
    const start = await tiltNow(), up = start > 30 ? -1 : 1;
    const thumb = centreOf(await boxOn(p, '#vsrTilt .thumb'));
    await p.touchscreen.touchStart(...thumb);
    for (let i = 1; i <= 5; i++) await p.touchscreen.touchMove(thumb[0], thumb[1] + 20 * i * up);
    await p.touchscreen.touchEnd();
    await drawnOn(p);
    const dragged = await tiltNow();
    check((dragged - start) * up > 0, `${where}: a drag of the tilt bar by a finger moves it (${start} -> ${dragged})`);
    const track = await boxOn(p, '#vsrTilt .track'), below = await boxOn(p, '#vsrTilt .thumb');
    await p.touchscreen.tap(track[0] + track[2] / 2, (below[1] + below[3] + track[1] + track[3]) / 2);
    await drawnOn(p);
    const tapped = await tiltNow();
    check(tapped === Math.min(60, dragged + 30), `${where}: a tap on the track pages the tilt bar (${tapped})`);

    // The About box by touch.
    await tap(p, '.menu[data-access="h"] > .title');
    await tap(p, '[data-about="1"]');
    await p.waitForFunction(() => document.getElementById('about').open, { timeout: 10000 });
    await tap(p, '#cmdOK');
    await p.waitForFunction(() => !document.getElementById('about').open && !tessaryPage.busy, { timeout: 10000 });
    check(true, `${where}: the About box opens and closes by touch`);
  } catch (error) {
    check(false, `${where}: the touch checks ran to their end: ${error.stack || error}`);
  }
  if (p) await p.close();
}

// --- The menu bar by keys alone: Tab reaches it in document order, Enter opens a menu at its
// first item, the arrows move between menus, Escape closes back to the title, which keeps the
// tab stop; with no menu open the arrows reach the game first. ---
try {
  const p = await openPage({ width: WIDTH, height: HEIGHT + 40 });
  const state = () => p.evaluate(() => ({
    focus: document.activeElement.id || document.activeElement.textContent,
    open: Array.from(document.querySelectorAll('.menu .title')).map((t) => t.getAttribute('aria-expanded')).join(','),
    stops: Array.from(document.querySelectorAll('[tabindex]')).filter((e) => e.tabIndex >= 0).map((e) => e.id).join(','),
    positive: document.querySelectorAll('[tabindex]:not([tabindex="0"]):not([tabindex="-1"])').length }));
  const start = await state();
  check(start.focus === 'vsrTilt' && start.stops === 'menuGame,vsrTilt' && start.positive === 0,
        `keys: the tab stops are the menu bar and the tilt bar, in document order (${start.stops}; focus ${start.focus})`);
  await p.keyboard.down('Shift');
  await p.keyboard.press('Tab');
  await p.keyboard.up('Shift');
  await p.keyboard.press('Enter');
  const opened = await state();
  await p.keyboard.press('ArrowRight');
  const right = await state();
  await p.keyboard.press('Escape');
  const closed = await state();
  await p.keyboard.press('Enter');
  await p.keyboard.press('End');
  const end = await state();
  await p.keyboard.press('Enter');  // the last item of Style: square, as it is
  await drawnOn(p);
  const chosen = await state();
  check(opened.open === 'true,false,false' && opened.focus.startsWith('新局') &&
        right.open === 'false,true,false' && right.focus.startsWith('六边形') &&
        closed.open === 'false,false,false' && closed.focus === 'menuStyle' && closed.stops === 'menuStyle,vsrTilt' &&
        end.focus.startsWith('正方形') && chosen.open === 'false,false,false' && chosen.focus === 'vsrTilt',
        `keys: Enter, the arrows, Escape, End and Enter walk the menu bar (${[opened, right, closed, end, chosen]
          .map((s) => `${s.focus}:${s.open}`).join(' ')})`);
  await p.close();
} catch (error) {
  check(false, `the menu bar's key checks ran to their end: ${error.stack || error}`);
}

// --- A finger's targets on a phone: the menus' titles and items, the tilt bar and its arrows
// take a touch over at least 44 CSS pixels in their short side (the bars keep their drawn size,
// the titles' and the tilt bar's areas reach over the stage's edge); the prompt shows its start
// and scrolls to the rest. ---
try {
  const p = await openPage({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  // The area that takes a touch: from the element's box, the points where it is hit.
  const touchArea = (selector) => p.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    const hit = (x, y) => { const at = document.elementFromPoint(x, y); return !!at && e.contains(at); };
    const cx = r.left + r.width / 2, cy = r.top + r.height / 2;
    let top = r.top, bottom = r.bottom - 1, left = r.left, right = r.right - 1;
    while (hit(cx, top - 1)) top--;
    while (hit(cx, bottom + 1)) bottom++;
    while (hit(left - 1, cy)) left--;
    while (hit(right + 1, cy)) right++;
    return { w: right - left + 1, h: bottom - top + 1, drawn: [e.clientWidth, e.clientHeight] };
  });
  const short = (a) => Math.min(a.w, a.h);
  const sides = [];
  for (const access of ['g', 's', 'h']) {
    const title = await touchArea(`.menu[data-access="${access}"] > .title`);
    sides.push(`title ${access} ${title.w}x${title.h}`);
    check(short(title) >= 44, `390x844 touch: the menu title ${access} takes a touch over ${title.w}x${title.h} CSS pixels`);
    await tap(p, `.menu[data-access="${access}"] > .title`);
    const items = await p.$$eval('.menu.open .items button', (bs) => bs.map((b) => [b.offsetWidth, b.offsetHeight]));
    check(items.length > 0 && items.every(([w, h]) => Math.min(w, h) >= 44),
          `390x844 touch: the items of menu ${access} are at least 44 CSS pixels (${items.map((i) => i.join('x')).join(', ')})`);
    await tap(p, `.menu[data-access="${access}"] > .title`);
  }
  // An arrow takes the touches in the bar's area beside it (the tap below shows it).
  const bar = await touchArea('#vsrTilt'), up = await touchArea('#vsrTilt .arrow[data-step="-1"]');
  check(bar.w >= 44 && bar.drawn[0] === 16 && Math.min(bar.w, up.h) >= 44,
        `390x844 touch: the tilt bar, drawn 16 wide, takes a touch ${bar.w} wide, its arrows ${bar.w}x${up.h}`);
  // A tap in the tilt bar's area beside its up arrow, over the maze, is the arrow's.
  const arrow = await boxOn(p, '#vsrTilt .arrow[data-step="-1"]');
  const tiltBefore = await p.$eval('#vsrTilt', (e) => Number(e.getAttribute('aria-valuenow')));
  await p.touchscreen.tap(arrow[0] - 20, arrow[1] + arrow[3] / 2);
  await drawnOn(p);
  const tiltAfter = await p.$eval('#vsrTilt', (e) => Number(e.getAttribute('aria-valuenow')));
  check(tiltAfter === Math.max(0, tiltBefore - 5), `390x844 touch: a tap beside the up arrow steps the tilt (${tiltBefore} -> ${tiltAfter})`);
  // The picture keeps the stage's size under a menu bar of the desktop's height.
  const sizes = await p.evaluate(() => {
    const c = document.getElementById('canvas'), s = document.getElementById('stage').getBoundingClientRect();
    return { bar: document.getElementById('menubar').getBoundingClientRect().height, stage: s.height,
             canvas: c.height / devicePixelRatio };
  });
  const desktop = await openPage({ width: 390, height: 844 });
  const desktopBar = await desktop.$eval('#menubar', (e) => e.getBoundingClientRect().height);
  await desktop.close();
  check(sizes.bar === desktopBar && sizes.canvas === sizes.stage && sizes.stage === 844 - desktopBar,
        `390x844 touch: the menu bar is drawn as on a desktop (${sizes.bar} px) and the maze has the rest (${sizes.canvas} px)`);
  // The hexagons' prompt is longer than the phone: its start is shown, and it scrolls.
  await tap(p, '.menu[data-access="s"] > .title');
  await tap(p, '[data-style="0"]');
  await drawnOn(p);
  const line = await p.$eval('#txtPrompt', (e) => [e.scrollWidth, e.clientWidth, e.scrollLeft, getComputedStyle(e).overflowX]);
  const [px, py] = centreOf(await boxOn(p, '#txtPrompt'));
  await p.mouse.move(px, py);
  await p.mouse.wheel({ deltaX: 100 });
  await p.waitForFunction(() => document.getElementById('txtPrompt').scrollLeft > 0, { timeout: 3000 }).catch(() => {});
  const scrolled = await p.$eval('#txtPrompt', (e) => e.scrollLeft);
  check(line[0] > line[1] && line[2] === 0 && line[3] === 'auto' && scrolled > 0,
        `390x844 touch: the prompt (${line[0]} px of text in ${line[1]}) shows its start and scrolls sideways (to ${scrolled})`);
  console.log(`     touch areas at 390x844: ${sides.join(', ')}, tilt bar ${bar.w}x${bar.h}, its arrows ${bar.w}x${up.h}`);
  await p.close();
} catch (error) {
  check(false, `the touch target checks ran to their end: ${error.stack || error}`);
}

// --- Speed: whole redraws at 1920 x 1080 beside the native drawing of the same scene. ---
try {
  const p = await openPage({ width: 1920, height: 1080 + 40 }, '?timer=36000.5&candidates=1');
  const bar = await p.$eval('#menubar', (e) => e.getBoundingClientRect().height);
  await p.setViewport({ width: 1920, height: 1080 + Math.round(bar) });
  await drawnOn(p);
  // The native figure comes from the scene benchmark, one short run before each redraw of the
  // page: a machine whose speed drifts (a shared one does, by tens of per cent within a minute)
  // then moves both figures alike, and their ratio holds.
  const nativeOnce = (style) => {
    if (!benchScene || !fs.existsSync(benchScene)) return undefined;
    const name = style === 'hex' ? 'BM_HexScene' : 'BM_SquareScene';
    const r = spawnSync(benchScene, [`--benchmark_filter=^${name}/w:1920/h:1080/bar:45$`,
                                     '--benchmark_min_time=0.03', '--benchmark_format=json'], { encoding: 'utf8' });
    const run = JSON.parse(r.stdout).benchmarks.find((b) => b.run_type === 'iteration');
    return run ? run.real_time : undefined;
  };
  await p.evaluate(() => {
    // The moment the game goes idle, and how often it puts a picture on the canvas.
    let busy = tessaryPage.busy;
    Object.defineProperty(tessaryPage, 'busy', {
      get() { return busy; },
      set(v) { busy = v; if (!v) tessaryPage.lastIdle = performance.now(); },
    });
    const put = tessaryPage.put;
    tessaryPage.puts = 0;
    tessaryPage.put = function (...a) { this.puts++; return put.apply(this, a); };
  });
  for (const [style, item] of [['square', 1], ['hex', 0]]) {
    await p.evaluate((s) => tessaryPage.post(5, s), item);
    await drawnOn(p);
    const runs = [], nativeRuns = [];
    // A finished tilt change at the same value: a whole redraw of the same maze.
    const redraw = () => p.evaluate(() => new Promise((resolve) => {
      const page = tessaryPage, turns = page.turns, puts = page.puts, t0 = performance.now();
      // The drawing clears the prompt and disables Hint, then puts both back: at a turn
      // before its picture is put, the page must still show them as they were.
      const prompt = document.getElementById('txtPrompt');
      const hint = document.querySelector('[data-action="1"]');
      const before = prompt.value, nextTurn = page.nextTurn;
      let early = 0;
      page.nextTurn = function () {
        if (page.puts === puts && (prompt.value !== before || hint.disabled)) early++;
        return nextTurn.call(page);
      };
      page.post(2, 45);
      const poll = () => {
        if (!page.busy && page.queue.length === 0) {
          page.nextTurn = nextTurn;
          resolve({ ms: page.lastIdle - t0, turns: page.turns - turns, puts: page.puts - puts, early });
        } else {
          setTimeout(poll, 0);
        }
      };
      poll();
    }));
    for (let i = 0; i < 15; i++) {
      const nat = nativeOnce(style);
      if (nat !== undefined) nativeRuns.push(nat);
      // The benchmark's figure is of drawings that follow others (its caches and the
      // processor's clock warm): so is the page's, after one untimed redraw.
      await redraw();
      runs.push(await redraw());
    }
    const medianOf = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];
    const range = (v) => `${Math.min(...v).toFixed(1)}-${Math.max(...v).toFixed(1)}`;
    const ms = runs.map((r) => r.ms);
    const median = medianOf(ms);
    const over = runs.filter((r) => r.turns > r.ms / 8 + 2);
    check(over.length === 0, `${style}: at most one return to the browser per 8 ms of a drawing, plus 2 ` +
          `(turns ${runs.map((r) => r.turns).join(',')}; puts ${runs.map((r) => r.puts).join(',')})`);
    check(runs.every((r) => r.early === 0),
          `${style}: the prompt and the menus change on the page with the picture, not at a turn before it ` +
          `(early at ${runs.filter((r) => r.early > 0).length} of 15 redraws)`);
    const nat = nativeRuns.length ? medianOf(nativeRuns) : undefined;
    console.log(`     ${style} 1920x1080 redraw: page median ${median.toFixed(1)} ms (${range(ms)}), native ` +
                (nat ? `median ${nat.toFixed(1)} ms (${range(nativeRuns)}), ratio ${(median / nat).toFixed(2)}`
                     : 'not measured'));
  }
  await p.close();
} catch (error) {
  check(false, `the speed figures ran to their end: ${error.stack || error}`);
}

// --- The seed search on workers. ---
// Sets the stage of page p to w x h CSS pixels and waits for the finished maze of that size.
async function stageOn(p, w, h) {
  const bar = await p.$eval('#menubar', (e) => e.getBoundingClientRect().height);
  await p.setViewport({ width: w, height: h + bar, deviceScaleFactor: 1 });
  await p.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  await drawnOn(p, 60000);
}
async function chooseStyle(p, item) {
  await p.click('.menu[data-access="s"] > .title');
  await p.click(`[data-style="${item}"]`);
  await drawnOn(p, 60000);
}
const hereOn = (p) => p.evaluate(() => Module._tessary_candidates_here());
const cores = await (async () => {
  const p = await browser.newPage();
  const n = await p.evaluate(() => navigator.hardwareConcurrency);
  await p.close();
  return Math.min(64, Math.max(1, n || 1));
})();
const SEARCHED = 2000;  // candidates: many chunks on every worker, on both sizes
try {
  // With a fixed count the workers choose what one thread does: tessary-render's maze.
  for (const [w, h] of [[WIDTH, HEIGHT], [1920, 1080]]) {
    const square = rendered(`square-${w}`, ['--style', 'square', '--size', `${w}x${h}`, '--tilt', '45'], SEARCHED);
    const hex = rendered(`hex-${w}`, ['--style', 'hex', '--size', `${w}x${h}`, '--tilt', '45'], SEARCHED);
    for (const workers of [...new Set([1, 4, cores])]) {
      const p = await openPage({ width: w, height: h + 40 },
                               `?timer=${TIMER}&candidates=${SEARCHED}&workers=${workers}`, false);
      await stageOn(p, w, h);
      const sq = (await canvasRgbOf(p)).equals(square);
      await chooseStyle(p, 0);
      const hx = (await canvasRgbOf(p)).equals(hex);
      const on = await p.evaluate(() => [tessarySearch.lastWorkers, tessarySearch.searches]);
      check(sq && hx && on[0] === workers && on[1] >= 2 && await hereOn(p) === 0,
            `${w}x${h} on ${workers} workers: the square and the hexagonal maze are tessary-render's ` +
            `(${sq}, ${hx}; ${on[0]} workers, ${on[1]} searches on them)`);
      await p.close();
    }
  }
} catch (error) {
  check(false, `the workers' mazes ran to their end: ${error.stack || error}`);
}

try {
  // While the workers search the browser goes on: display frames come, a menu opens, and the
  // page's own thread carves no candidate; a key pressed meanwhile waits in the queue and
  // reaches the game after the search (it goes on to the tilt bar, which redraws at 50).
  const p = await openPage({ width: 1920, height: 1120 }, `?timer=${TIMER}&candidates=20000&workers=2`, false);
  await stageOn(p, 1920, 1080);
  const square = rendered('square-20000', ['--style', 'square', '--size', '1920x1080', '--tilt', '50'], 20000);
  const before = await hereOn(p);
  const during = await p.evaluate(() => new Promise((resolve) => {
    const seen = { frames: 0, menuOpen: false, searching: false, queued: -1 };
    const frame = () => {
      if (tessarySearch.current === null && seen.frames > 0) { resolve(seen); return; }
      seen.frames++;
      if (seen.frames === 2) {
        const tilt = document.getElementById('vsrTilt');
        tilt.focus();
        tilt.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowDown', code: 'ArrowDown', bubbles: true }));
      } else if (seen.frames === 3) {
        // The Help menu opened in the middle: it is open before the search's result.
        const help = document.querySelector('.menu[data-access="h"] > .title');
        help.dispatchEvent(new PointerEvent('pointerdown', { button: 0, bubbles: true }));
      } else if (seen.frames === 5) {
        seen.menuOpen = getComputedStyle(document.querySelector('.menu[data-access="h"] > .items')).display === 'block';
        seen.searching = tessarySearch.current !== null;
        seen.queued = tessaryPage.queue.length;
        document.dispatchEvent(new PointerEvent('pointerdown', { button: 0, bubbles: true }));
      }
      requestAnimationFrame(frame);
    };
    document.querySelector('[data-action="0"]').click();  // New
    requestAnimationFrame(frame);
  }));
  await drawnOn(p, 60000);
  const here = await hereOn(p) - before;
  check(during.frames >= 5 && during.menuOpen && during.searching,
        `during a search of 20,000 candidates on 79 x 44 display frames come (${during.frames}) and a ` +
        `menu opened meanwhile is open before the result (${during.menuOpen}, still searching ${during.searching})`);
  check(here === 0, `the page's own thread carves none of the candidates (${here})`);
  const tilted = await p.$eval('#vsrTilt', (e) => e.getAttribute('aria-valuenow'));
  check(during.queued === 1 && tilted === '50' && (await canvasRgbOf(p)).equals(square),
        `a key during the search waits in the queue (${during.queued}) and after it tilts the maze of ` +
        `that search to ${tilted}, tessary-render's picture`);
  await p.close();
} catch (error) {
  check(false, `the search beside the browser ran to its end: ${error.stack || error}`);
}

try {
  // A worker that fails during a search: the page's own thread does the search instead and
  // chooses the same; the next search goes to the workers left.
  const p = await openPage({ width: 1920, height: 1120 }, `?timer=${TIMER}&candidates=${SEARCHED}&workers=4`, false);
  await stageOn(p, 1920, 1080);
  const square = rendered(`square-1920`, ['--style', 'square', '--size', '1920x1080', '--tilt', '45'], SEARCHED);
  const before = await hereOn(p);
  await p.evaluate(() => {
    document.querySelector('[data-action="0"]').click();
    const failing = () => {
      if (tessarySearch.current === null) { setTimeout(failing, 0); return; }
      tessarySearch.workers[1].worker.dispatchEvent(new Event('error', { cancelable: true }));
    };
    failing();
  });
  await drawnOn(p, 60000);
  const here = await hereOn(p) - before;
  const same = (await canvasRgbOf(p)).equals(square);
  await p.evaluate(() => document.querySelector('[data-action="0"]').click());
  await drawnOn(p, 60000);
  const next = await p.evaluate(() => tessarySearch.lastWorkers);
  check(here === SEARCHED && same && next === 3 && (await canvasRgbOf(p)).equals(square),
        `a worker failing in a search leaves it to the page's thread (${here} candidates there), with ` +
        `tessary-render's maze (${same}), and the next search to the other ${next}`);
  await p.close();
} catch (error) {
  check(false, `the failing worker check ran to its end: ${error.stack || error}`);
}

try {
  // A job names its shape; one the workers do not know fails on them, answered as a failure
  // rather than a crash, and the page's thread does that search.
  const p = await openPage({ width: WIDTH, height: HEIGHT + 40 }, `?timer=${TIMER}&candidates=${SEARCHED}&workers=2`, false);
  await stageOn(p, WIDTH, HEIGHT);
  const seen = await p.evaluate(async () => {
    let failures = 0;
    const answer = tessarySearch.answer.bind(tessarySearch);
    tessarySearch.answer = (w, m) => { if (m.failed) failures++; answer(w, m); };
    const job = { cols: 21, rows: 12, seedText: '5.5', candidates: 50, budget: 0 };
    const square = await tessarySearch.run({ ...job, shape: 'square' });
    const unknown = await tessarySearch.run({ ...job, shape: 'triangle' });
    return { square: Array.isArray(square) ? square.length : String(square), unknown, failures };
  });
  check(seen.square === 2 && seen.unknown === null && seen.failures >= 1,
        `the workers search a job for 'square' (${seen.square} answers) and answer one for an ` +
        `unknown shape with a failure (${seen.failures}), which leaves it to the page (${seen.unknown})`);
  await p.close();
} catch (error) {
  check(false, `the unknown shape check ran to its end: ${error.stack || error}`);
}

try {
  // Without workers (their script cannot be had) the page searches on its own thread and
  // chooses the same; the game plays.
  blocked.add('/search-worker.js');
  const p = await browser.newPage();
  await p.setBypassServiceWorker(true);
  p.on('pageerror', (e) => errors.push(e.message));
  await p.setViewport({ width: WIDTH, height: HEIGHT + 40 });
  await p.goto(`${base}?timer=${TIMER}&candidates=${SEARCHED}&workers=4`);
  await stageOn(p, WIDTH, HEIGHT);
  const square = rendered(`square-${WIDTH}`, ['--style', 'square', '--size', `${WIDTH}x${HEIGHT}`, '--tilt', '45'], SEARCHED);
  const same = (await canvasRgbOf(p)).equals(square);
  const searches = await p.evaluate(() => tessarySearch.searches);
  const here = await hereOn(p);
  const green = countColour(await canvasRgbOf(p), ...GREEN);
  let walked = false;
  for (const key of ['ArrowDown', 'ArrowRight', 'ArrowLeft']) {
    await p.keyboard.press(key);
    await idleOn(p);
    if (countColour(await canvasRgbOf(p), ...GREEN) > green) { walked = true; break; }
  }
  check(same && searches === 0 && here >= SEARCHED && walked,
        `with the workers' script blocked the page searches itself and picks tessary-render's maze ` +
        `(${same}; ${here} candidates here, ${searches} searches on workers), and a step is walked`);
  await p.close();
} catch (error) {
  check(false, `the page without workers ran to its end: ${error.stack || error}`);
} finally {
  blocked.clear();
}

try {
  // A reload in the middle of a search: Form_Unload, and only the new page's workers are left.
  const p = await openPage({ width: 1920, height: 1120 }, `?timer=${TIMER}&candidates=20000&workers=2`, false);
  await stageOn(p, 1920, 1080);
  await p.evaluate(() => {
    tessaryPage.onUnload = (closing) => sessionStorage.setItem('unloadedInSearch',
                                                               `${closing} ${tessarySearch.dropped}`);
    document.querySelector('[data-action="0"]').click();
  });
  await p.waitForFunction(() => tessarySearch.current !== null, { timeout: 10000 });
  await p.reload();
  await drawnOn(p, 60000);
  const unloaded = await p.evaluate(() => sessionStorage.getItem('unloadedInSearch'));
  await new Promise((resolve) => setTimeout(resolve, 500));
  check(unloaded === 'true 1' && p.workers().length === 2,
        `a reload during a search calls Form_Unload (${unloaded}) and leaves only the new page's ` +
        `workers (${p.workers().length})`);
  await p.close();
} catch (error) {
  check(false, `the reload during a search ran to its end: ${error.stack || error}`);
}

// --- Closing: a reload calls Form_Unload, as closing the window does. ---
try {
  const p = await openPage({ width: WIDTH, height: HEIGHT + 40 });
  await p.evaluate(() => {
    tessaryPage.onUnload = (closing) => sessionStorage.setItem('unloaded', String(closing));
  });
  await p.reload();
  await drawnOn(p);
  check(await p.evaluate(() => sessionStorage.getItem('unloaded')) === 'true',
        'a reload calls Form_Unload and the game closes');
  await p.close();
} catch (error) {
  check(false, `the reload check ran to its end: ${error.stack || error}`);
}

// --- Offline after one visit, and installable. ---
try {
  const p = await openPage({ width: WIDTH, height: HEIGHT + 40 });
  await p.evaluate(() => navigator.serviceWorker.ready.then(() => new Promise((resolve) => {
    if (navigator.serviceWorker.controller) resolve();
    else navigator.serviceWorker.addEventListener('controllerchange', () => resolve());
  })));
  // The page links its manifest once its first picture is on the screen.
  await p.waitForSelector('link[rel="manifest"]', { timeout: 10000 });
  const cdp = await p.createCDPSession();
  const manifest = await cdp.send('Page.getAppManifest');
  const installability = await cdp.send('Page.getInstallabilityErrors');
  check(manifest.errors.length === 0 && /"short_name"/.test(manifest.data || ''),
        `the manifest is read without errors${manifest.errors.length ? ': ' + JSON.stringify(manifest.errors) : ''}`);
  check(installability.installabilityErrors.length === 0,
        `no installability errors${installability.installabilityErrors.length ? ': ' + JSON.stringify(installability.installabilityErrors) : ''}`);
  await p.setOfflineMode(true);
  await p.reload();
  await drawnOn(p);
  const before = countColour(await canvasRgbOf(p), ...GREEN);
  let walked = false;
  for (const key of ['ArrowDown', 'ArrowRight', 'ArrowLeft']) {
    await p.keyboard.press(key);
    await idleOn(p);
    if (countColour(await canvasRgbOf(p), ...GREEN) > before) { walked = true; break; }
  }
  check(walked, 'offline, a reload loads the page and a step is walked');
  await p.setOfflineMode(false);
  await p.close();
} catch (error) {
  check(false, `the offline checks ran to their end: ${error.stack || error}`);
}

// --- Updates of the offline page, in a browser of their own (a mixed cache's faults are meant). ---
try {
  const { updateChecks } = await import('./update_test.mjs');
  await updateChecks({ pageDir, chromium, workDir, args, check, query: `?timer=${TIMER}&candidates=${CANDIDATES}`,
                       sourceDir: process.env.TESSARY_SOURCE_DIR || path.resolve(pageDir, '../../..') });
} catch (error) {
  check(false, `the update checks ran to their end: ${error.stack || error}`);
}

// --- Faults of the start. ---
try {
  // A resize while the module is still on its way: the finished maze of the last size.
  wasmDelayMs = 1500;
  const p = await openPage({ width: 500, height: 300 }, `?timer=${TIMER}&candidates=${CANDIDATES}`, false);
  for (const [w, h] of [[560, 360], [600, 380], [WIDTH, HEIGHT + 23]]) {
    await p.setViewport({ width: w, height: h });
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  const bar = await p.$eval('#menubar', (e) => e.getBoundingClientRect().height);
  await p.setViewport({ width: WIDTH, height: HEIGHT + bar });
  await drawnOn(p);
  wasmDelayMs = 0;
  const late = rendered('late', ['--style', 'square', '--size', `${WIDTH}x${HEIGHT}`, '--tilt', '45']);
  check((await canvasRgbOf(p)).equals(late), 'resizes before the module is ready end in the maze of the last size');
  await p.close();
} catch (error) {
  wasmDelayMs = 0;
  check(false, `the late module check ran to its end: ${error.stack || error}`);
}

// Refused queries: the normal game and one warning that names the query.
for (const query of ['timer=100', 'timer=100&candidates=0', 'timer=100&candidates=-5',
                     'timer=100&candidates=abc', 'timer=100&candidates=1000001',
                     `timer=${TIMER}&candidates=20001`, 'workers=0', 'workers=65',
                     `timer=${TIMER}&candidates=20&workers=1.5`]) {
  try {
    warnings.length = 0;
    const p = await openPage({ width: 300, height: 240 }, `?${query}`, false);
    await drawnOn(p, 10000);
    const named = warnings.filter((w) => w.includes(query));
    check(warnings.length === 1 && named.length === 1, `?${query} is refused with one warning and the game starts (${warnings.join(' | ')})`);
    await p.close();
  } catch (error) {
    check(false, `?${query}: ${error.stack || error}`);
  }
}
try {
  // The page's largest count is taken; a query of two million characters is never read whole.
  warnings.length = 0;
  const p = await openPage({ width: 200, height: 150 + 23 }, `?timer=${TIMER}&candidates=20000`, false);
  const bar = await p.$eval('#menubar', (e) => e.getBoundingClientRect().height);
  await p.setViewport({ width: 200, height: 150 + bar });
  await drawnOn(p);
  const r = spawnSync(renderTool, ['--style', 'square', '--size', '200x150', '--tilt', '45', '--timer', TIMER,
                                   '--candidates', '20000', '--out', path.join(workDir, 'many.png')]);
  const c = spawnSync('convert', [path.join(workDir, 'many.png'), '-depth', '8', `rgb:${path.join(workDir, 'many.rgb')}`]);
  check(r.status === 0 && c.status === 0 && (await canvasRgbOf(p)).equals(fs.readFileSync(path.join(workDir, 'many.rgb'))) &&
        warnings.length === 0, 'candidates=20000 gives the maze of 20,000 candidates');
  await p.close();

  const long = await openPage({ width: WIDTH, height: HEIGHT + 23 },
                              `?timer=${TIMER}&candidates=${CANDIDATES}&x=${'a'.repeat(2000000)}`, false);
  const lbar = await long.$eval('#menubar', (e) => e.getBoundingClientRect().height);
  await long.setViewport({ width: WIDTH, height: HEIGHT + lbar });
  await drawnOn(long);
  const plain = rendered('long', ['--style', 'square', '--size', `${WIDTH}x${HEIGHT}`, '--tilt', '45']);
  check((await canvasRgbOf(long)).equals(plain), 'a query of 2,000,000 characters starts the game normally');
  await long.close();
} catch (error) {
  check(false, `the query checks ran to their end: ${error.stack || error}`);
}

try {
  // Opened from a file, the page says why it cannot play and how to serve it.
  const p = await browser.newPage();
  await p.goto(`file://${path.join(pageDir, 'index.html')}`);
  const notice = await p.$eval('#notice', (e) => ({ shown: e.getBoundingClientRect().height > 0, text: e.textContent }));
  check(notice.shown && notice.text.includes('python3 -m http.server'), 'a page opened from a file explains how to serve it');
  await p.close();
} catch (error) {
  check(false, `the file:// check ran to its end: ${error.stack || error}`);
}

// --- Lighthouse, a phone's run and a desktop's: what it finds in accessibility, best practices
// and SEO fails the test; its performance figures are printed. ---
try {
  const { lighthouseChecks } = await import('./lighthouse_check.mjs');
  await lighthouseChecks(base, chromium, check);
} catch (error) {
  check(false, `the Lighthouse checks ran to their end: ${error.stack || error}`);
}

check(errors.length === 0, `no console errors${errors.length ? ': ' + errors.join(' | ') : ''}`);

await browser.close();
server.close();
process.exit(failures === 0 ? 0 : 1);
