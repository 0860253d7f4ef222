// The page in headless Chromium: the same pictures as tessary-render, walking, the menus, the
// tilt bar, the too-small window, the About box and Exit, without a console error.
//
// node page_test.mjs PAGE_DIR TESSARY_RENDER CHROMIUM WORK_DIR
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [pageArg, renderTool, chromium, workDir] = process.argv.slice(2);
const pageDir = path.resolve(pageArg);
const TIMER = '36000.5';
const CANDIDATES = 20;
const WIDTH = 640, HEIGHT = 400;  // the stage, in pixels (the page runs at 96 dpi)

// --- A static server for the page's folder, on the loopback address. ---
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.svg': 'image/svg+xml' };
const server = http.createServer((req, res) => {
  const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
  const file = path.join(pageDir, name === '/' ? 'index.html' : name);
  if (!file.startsWith(pageDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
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
function rendered(name, args) {
  const png = path.join(workDir, `${name}.png`);
  const raw = path.join(workDir, `${name}.rgb`);
  const r = spawnSync(renderTool, [...args, '--timer', TIMER, '--candidates', String(CANDIDATES),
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
async function canvasRgb() {
  const b64 = await page.evaluate(() => {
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
  // (New and the key in one task of the page, so that the key surely comes while it draws.)
  const busy = await page.evaluate(() => {
    const bar = document.getElementById('vsrTilt');
    bar.focus();
    tessaryPage.post(4, 0);  // Game, New
    const drawing = tessaryPage.busy;
    bar.dispatchEvent(new KeyboardEvent('keydown', { key: 'PageDown', code: 'PageDown',
                                                     bubbles: true, cancelable: true }));
    return drawing;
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
check(errors.length === 0, `no console errors${errors.length ? ': ' + errors.join(' | ') : ''}`);

await browser.close();
server.close();
process.exit(failures === 0 ? 0 : 1);
