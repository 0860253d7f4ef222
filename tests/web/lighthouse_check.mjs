// Lighthouse on the page: each failing audit of accessibility, best practices and SEO is named
// and fails the test; the performance figures are printed, not checked (they depend on the
// machine's load).
//
// Alone, for figures: node lighthouse_check.mjs URL CHROMIUM [RUNS] [mobile|desktop|both]
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import { pathToFileURL } from 'node:url';

const CHECKED = ['accessibility', 'best-practices', 'seo'];

async function runOnce(url, chromium, formFactor) {
  const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const chrome = await chromeLauncher.launch({ chromePath: chromium, chromeFlags: flags, logLevel: 'silent' });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' },
                                    formFactor === 'desktop' ? desktopConfig : undefined);
    return result.lhr;
  } finally {
    await chrome.kill();
  }
}

// The audits of a category that count towards its score and did not pass.
function failed(lhr, category) {
  return lhr.categories[category].auditRefs
    .filter((ref) => ref.weight > 0)
    .map((ref) => lhr.audits[ref.id])
    .filter((a) => a.score !== null && a.score < 1);
}

const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[s.length >> 1]; };

// Runs Lighthouse `runs` times per form factor; check(ok, what) reports each category.
export async function lighthouseChecks(url, chromium, check, { runs = 1, formFactors = ['mobile', 'desktop'] } = {}) {
  for (const formFactor of formFactors) {
    const lhrs = [];
    for (let i = 0; i < runs; i++) lhrs.push(await runOnce(url, chromium, formFactor));
    const last = lhrs[lhrs.length - 1];
    if (last.runtimeError) {
      check(false, `Lighthouse ${formFactor}: ${last.runtimeError.code} ${last.runtimeError.message}`);
      continue;
    }
    for (const category of CHECKED) {
      const bad = new Map();
      for (const lhr of lhrs) for (const a of failed(lhr, category)) bad.set(a.id, a);
      const scores = lhrs.map((l) => l.categories[category].score);
      check(bad.size === 0, `Lighthouse ${formFactor} ${category} ${median(scores).toFixed(2)}` +
            (bad.size ? `: ${[...bad.values()].map((a) => `${a.id} (${a.title})` +
              (a.details && a.details.items && a.details.items.length
                ? ' at ' + a.details.items.slice(0, 3).map((it) => (it.node && it.node.selector) || it.url || '').join(', ')
                : '')).join('; ')}` : ''));
    }
    const perf = (id) => lhrs.map((l) => l.audits[id].numericValue);
    const spread = (v) => `${Math.min(...v).toFixed(0)}-${Math.max(...v).toFixed(0)}`;
    const tbt = perf('total-blocking-time'), fid = perf('max-potential-fid');
    const lcp = perf('largest-contentful-paint'), fcp = perf('first-contentful-paint');
    const score = lhrs.map((l) => l.categories.performance.score);
    console.log(`     Lighthouse ${formFactor} performance ${median(score).toFixed(2)} ` +
                `(${lhrs.length} run${lhrs.length > 1 ? 's' : ''}, median; scores ${score.join(', ')}): ` +
                `TBT ${median(tbt).toFixed(0)} ms (${spread(tbt)}), max potential FID ${median(fid).toFixed(0)} ms, ` +
                `FCP ${median(fcp).toFixed(0)} ms, LCP ${median(lcp).toFixed(0)} ms`);
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [url, chromium, runs = '3', which = 'both'] = process.argv.slice(2);
  let failures = 0;
  const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures++; };
  await lighthouseChecks(url, chromium, check,
                         { runs: Number(runs), formFactors: which === 'both' ? ['mobile', 'desktop'] : [which] });
  process.exit(failures ? 1 : 0);
}
