// Updates of the page offline: a new build replaces the old one whole, a cache mixed from two
// builds is found out and the page recovers, and the old build plays offline while the new one
// is not complete. The page is served by `python3 -m http.server`, which sends no cache headers
// and answers a revalidation by the files' dates, and the new build's files keep the old ones'
// dates: the browser's HTTP cache then takes the old files as the new ones.
//
// The new build is the page's own build changed as a release changes it: another version in
// the module, one of the module's imports under another name (a program and a module of two
// builds then do not link), a changed index.html, and the service worker written for it by the
// build's own script.
import { spawn, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const ABOUT = 6, ABOUT_OK = 8;
const MARK = '<!-- the next build -->';

// --- The two builds. ---
function leb(bytes, at) {
  let value = 0, shift = 0, b;
  do { b = bytes[at++]; value |= (b & 0x7f) << shift; shift += 7; } while (b & 0x80);
  return [value >>> 0, at];
}
// The offsets of the import section's field names, with the names.
function importFields(wasm) {
  let at = 8;
  while (at < wasm.length) {
    const id = wasm[at];
    const [size, body] = leb(wasm, at + 1);
    if (id === 2) {
      let [count, p] = leb(wasm, body);
      const fields = [];
      for (; count > 0; count--) {
        let n;
        [n, p] = leb(wasm, p); p += n;  // the module's name
        [n, p] = leb(wasm, p);
        fields.push({ at: p, name: wasm.subarray(p, p + n).toString('latin1') });
        p += n;
        const kind = wasm[p++];
        if (kind === 0) [, p] = leb(wasm, p);
        else if (kind === 1) { p++; const flags = wasm[p++]; [, p] = leb(wasm, p); if (flags & 1) [, p] = leb(wasm, p); }
        else if (kind === 2) { const flags = wasm[p++]; [, p] = leb(wasm, p); if (flags & 1) [, p] = leb(wasm, p); }
        else if (kind === 3) p += 2;
        else throw new Error(`import kind ${kind}`);
      }
      return fields;
    }
    at = body + size;
  }
  throw new Error('the module has no imports');
}

function buildOf(dir) {
  const sw = fs.readFileSync(path.join(dir, 'service-worker.js'), 'utf8');
  const build = /const BUILD = "([^"]+)"/.exec(sw);
  if (build) return `tessary-${build[1]}`;
  return /const CACHE = "([^"]+)"/.exec(sw)[1];
}

// Writes the next build of `from` into `to`; returns its version.
function nextBuild(from, to, sourceDir) {
  fs.cpSync(from, to, { recursive: true });
  const version = /^tessary-(\d+\.\d+\.\d+)/.exec(buildOf(from))[1];
  const next = version.replace(/\d$/, (d) => String((Number(d) + 1) % 10));
  const wasm = fs.readFileSync(path.join(to, 'tessary.wasm'));
  const v = Buffer.from(version, 'latin1');
  const at = wasm.indexOf(v);
  if (at < 0 || wasm.indexOf(v, at + 1) >= 0) throw new Error(`version ${version} not once in the module`);
  Buffer.from(next, 'latin1').copy(wasm, at);
  // The program's imports: the first object of quoted one-letter names.
  const jsFile = path.join(to, 'tessary.js');
  const js = fs.readFileSync(jsFile, 'utf8');
  const object = /var (asmLibraryArg|wasmImports)\s*=\s*\{"(\w)":/.exec(js);
  if (!object) throw new Error('no import object in tessary.js');
  const old = object[2];
  const fields = importFields(wasm);
  const field = fields.find((f) => f.name === old);
  const used = new Set(fields.map((f) => f.name));
  const name = 'QRSTUVWXYZqrstuvwxyz'.split('').find((c) => !used.has(c));
  if (!field || !name) throw new Error('no import to rename');
  wasm.write(name, field.at, 'latin1');
  fs.writeFileSync(path.join(to, 'tessary.wasm'), wasm);
  fs.writeFileSync(jsFile, js.replace(object[0], object[0].replace(`"${old}":`, `"${name}":`)));
  const html = path.join(to, 'index.html');
  fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<title>', `${MARK}<title>`));
  const r = spawnSync('cmake', [`-DPAGE_DIR=${to}`, `-DTEMPLATE=${path.join(sourceDir, 'src/web/service-worker.js.in')}`,
                                `-DVERSION=${next}`, '-P', path.join(sourceDir, 'src/web/service_worker.cmake')],
                      { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`service_worker.cmake: ${r.stderr}`);
  return next;
}

// Puts the files of `dir` in the served folder, each with the date the first build's had; the
// service worker's script with today's when `freshScript` (the browser then sees it is new).
const DATE = new Date(Date.now() - 3 * 24 * 3600 * 1000);
function serve(dir, live, only = null, freshScript = false) {
  for (const f of fs.readdirSync(dir)) {
    if (only && !only.includes(f)) continue;
    fs.copyFileSync(path.join(dir, f), path.join(live, f));
    const date = freshScript && f === 'service-worker.js' ? new Date() : DATE;
    fs.utimesSync(path.join(live, f), date, date);
  }
}

async function startServer(live) {
  const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'],
                      { cwd: live, stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /port (\d+)/.exec(out);
      if (m) resolve(Number(m[1]));
    });
    child.on('exit', () => reject(new Error('http.server ended')));
    setTimeout(() => reject(new Error('http.server did not start')), 10000);
  });
  return { child, port };
}

// --- The checks. ---
export async function updateChecks({ pageDir, chromium, workDir, sourceDir, args, check, query }) {
  const root = fs.mkdtempSync(path.join(workDir, 'updates-'));
  const oldDir = path.join(root, 'old'), newDir = path.join(root, 'new'), live = path.join(root, 'live');
  fs.cpSync(pageDir, oldDir, { recursive: true });
  const oldVersion = /^tessary-(\d+\.\d+\.\d+)/.exec(buildOf(oldDir))[1];
  const newVersion = nextBuild(oldDir, newDir, sourceDir);
  const newCache = buildOf(newDir), oldCache = buildOf(oldDir);
  fs.mkdirSync(live);
  serve(oldDir, live);
  const { child, port } = await startServer(live);
  const url = `http://127.0.0.1:${port}/index.html${query}`;
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true,
    args: [...args.filter((a) => !a.startsWith('--user-data-dir=')),
           `--user-data-dir=${fs.mkdtempSync(path.join(workDir, 'profile-'))}`] });
  // What the service workers say, for a failure's message.
  const said = [];
  browser.on('targetcreated', async (t) => {
    if (t.type() !== 'service_worker') return;
    const w = await t.worker().catch(() => null);
    if (w) w.on('console', (m) => said.push(m.text()));
  });
  const p = await browser.newPage();
  p.on('console', (m) => { if (process.env.TESSARY_DEBUG) console.log('page:', m.text()); });
  await p.setViewport({ width: 400, height: 300 });

  // Waits for a finished picture across the page's own reloads.
  const drawn = async (timeout = 20000) => {
    const end = Date.now() + timeout;
    for (;;) {
      try {
        await p.waitForFunction(() => window.tessaryPage && tessaryPage.started && !tessaryPage.busy &&
                                      !document.querySelector('[data-action="1"]').disabled,
                                { timeout: Math.max(1, end - Date.now()) });
        return true;
      } catch (e) {
        if (Date.now() >= end) return false;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
  };
  // The build the page plays: About's version and the page's own file.
  const build = async () => {
    if (!(await drawn())) return 'none';
    const version = await p.evaluate(async (about, ok) => {
      tessaryPage.post(about);
      while (!document.getElementById('about').open) await new Promise((r) => setTimeout(r, 20));
      const text = document.getElementById('lblVersion').textContent;
      tessaryPage.post(ok);
      while (document.getElementById('about').open) await new Promise((r) => setTimeout(r, 20));
      return text;
    }, ABOUT, ABOUT_OK);
    const marked = await p.evaluate((mark) => document.head.innerHTML.includes(mark.slice(4, -3)), MARK);
    const v = /\d+\.\d+\.\d+/.exec(version);
    return `${v ? v[0] : version}${marked ? ' (next page)' : ''}`;
  };
  const cacheNames = () => p.evaluate(() => caches.keys());
  // Until the service worker has a whole cache of the build and nothing installs.
  const settled = async (cache, timeout = 20000) => {
    try {
      await p.waitForFunction(async (name) => {
        const r = await navigator.serviceWorker.getRegistration();
        return r && r.active && r.active.state === 'activated' && !r.installing && !r.waiting &&
               (await caches.keys()).includes(name);
      }, { timeout, polling: 100 }, cache);
      return true;
    } catch (e) { return false; }
  };
  const oldBuild = oldVersion, newBuild = `${newVersion} (next page)`;

  try {
    // The first visit: the old build, kept by the service worker.
    await p.goto(url);
    check(await settled(oldCache) && await build() === oldBuild, `updates: the old build ${oldVersion} is kept offline`);

    // A new build half on the server (its module still the old one): the old build is what a
    // load plays, and plays offline, while the new one is not complete.
    serve(newDir, live, ['index.html', 'tessary.js', 'service-worker.js']);
    await p.reload();
    const halfPlays = await build();
    await new Promise((resolve) => setTimeout(resolve, 1500));  // the new worker's try
    const halfCaches = await cacheNames();
    await p.setOfflineMode(true);
    await p.reload();
    const offline = await build();
    await p.setOfflineMode(false);
    check(halfPlays === oldBuild && offline === oldBuild && !halfCaches.includes(newCache),
          `updates: with the new build half served, the old one plays, online (${halfPlays}) and offline ` +
          `(${offline}), and no cache of the new one is in use (${halfCaches.join(', ')})`);

    // The whole new build: found on one load, played whole from the next. (Before, the HTTP
    // cache filled the new build's cache with old files, and the page did not link.)
    serve(newDir, live, null, true);
    await p.reload();
    const first = await build();
    const found = await settled(newCache);
    // The note comes once the page hears of the whole cache, a moment after it exists.
    const told = await p.waitForFunction(() => {
      const e = document.querySelector('#update');
      return e && e.textContent !== '' ? e.textContent : false;
    }, { timeout: 5000, polling: 50 }).then((h) => h.jsonValue()).catch(() => '');
    // The page of the old build still gets that build's files once the browser has stopped the
    // idle service worker, which keeps no memory from one start to the next.
    const cdp = await p.target().createCDPSession();
    await cdp.send('ServiceWorker.enable');
    await cdp.send('ServiceWorker.stopAllWorkers');
    const oldModule = crypto.createHash('sha256')
      .update(fs.readFileSync(path.join(oldDir, 'tessary.wasm'))).digest('hex');
    const fetched = await p.evaluate(async () => {
      const body = await (await fetch('tessary.wasm')).arrayBuffer();
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
      return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
    });
    check(fetched === oldModule,
          'updates: a page of the old build gets its own module after the service worker was stopped');
    await cdp.detach();
    await p.reload();
    const second = await build();
    if (process.env.TESSARY_DEBUG) console.log(said, await cacheNames(), await p.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return [r.active && r.active.state, !!r.installing, !!r.waiting];
    }));
    check(first === oldBuild && found && told !== '' && second === newBuild,
          `updates: a new build is found on one load (${first}, saying "${told}") and played whole on the next ` +
          `(${second}, ${newBuild} expected)`);
    await p.reload();
    const names = await cacheNames();
    check(names.includes(newCache) && !names.includes(oldCache) && await build() === newBuild,
          `updates: the old build's cache goes once no page uses it (${names.join(', ')})`);

    // A cache mixed from two builds: the old module in the new build's cache, once as another
    // build's file, once under the new build's own digest (which only the module's linking
    // finds out). Either way the next load plays the new build whole.
    const oldWasm = fs.readFileSync(path.join(oldDir, 'tessary.wasm')).toString('base64');
    for (const forged of [false, true]) {
      const mixed = await p.evaluate(async (name, b64, forge) => {
        const cache = await caches.open(name);
        const key = new URL('tessary.wasm', location.href).href;
        const now = await cache.match(key);
        if (!now) return false;
        const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
        const headers = new Headers(now.headers);
        if (!forge) headers.set('X-Tessary-Digest', 'of another build');
        await cache.put(key, new Response(bytes, { headers }));
        return true;
      }, newCache, oldWasm, forged);
      await p.reload();
      const after = await build();
      const reloaded = await p.evaluate(() => sessionStorage.getItem('tessary-reloaded'));
      check(mixed && after === newBuild && reloaded === null,
            `updates: a cache with the old module ${forged ? 'under the new digest' : 'as another build\'s file'} ` +
            `is found out and the load plays ${after}`);
      await settled(newCache);
    }
  } catch (error) {
    check(false, `updates: the checks ran to their end: ${error.stack || error}`);
  }
  await browser.close();
  child.kill();
}
