// The seed search on workers, kept for the page's life: their script and module are fetched
// and compiled as soon as the page loads, and the game starts them (start) once it has read
// the address's `workers`. A search hands every worker the job and its share of the candidates
// (chunk k goes to worker k modulo their number), with the time budget's end on the clock
// they all share; the game chooses among their bests. Only messages go between them, so the
// page needs no cross-origin isolation. Where no worker starts, or one fails in a search, the
// answer is null and the game searches on the page's own thread.
"use strict";
(function () {
  const MAX_WORKERS = 64;        // the native game's own limit on the search's threads
  const START_TIMEOUT_MS = 10000;  // a worker not started by then is given up

  // One for each core, unless the game says how many.
  function coreCount() {
    const cores = Math.floor(navigator.hardwareConcurrency) || 1;
    return Math.min(MAX_WORKERS, Math.max(1, cores));
  }

  const search = {
    workers: [],      // { worker, state: "starting" | "ready" | "failed" }
    ready: null,      // settles once every worker has started or failed
    current: null,    // the search under way
    nextId: 1,
    stopped: false,
    searches: 0,      // for the tests: searches done on workers
    lastWorkers: 0,   // and on how many the last one ran,
    lastExamined: 0,  // examining how many candidates
    dropped: 0,       // and searches dropped because the page went away
    asked: false,     // whether start was called
    launched: false,  // whether the workers have been made (or cannot be)
    readyMs: NaN,     // when the workers had all started, on the page's clock
    askedMs: NaN,     // when the first search was asked for

    // The bests of the workers for job { shape, cols, rows, seedText, candidates, budget }, the
    // shape by its name ("square", "hex"): an
    // array, or null when the workers cannot search, or "dropped" when the page is going away.
    async run(job) {
      // The budget runs from now: the first search, which waits for the workers to start,
      // ends when it would have without them.
      const deadlineMs = performance.timeOrigin + performance.now() + job.budget * 1000;
      if (!(this.askedMs >= 0)) this.askedMs = performance.now();
      this.start(0);  // if the game has not yet
      if (this.stopped) return "dropped";
      await this.ready;
      if (this.stopped) return "dropped";
      const live = this.workers.filter((w) => w.state === "ready");
      if (!live.length) return null;
      const id = this.nextId++;
      return new Promise((resolve) => {
        this.current = { id, members: new Set(live), answers: [], resolve };
        live.forEach((w, k) => w.worker.postMessage({
          id, shape: job.shape, cols: job.cols, rows: job.rows, seedText: job.seedText,
          candidates: job.candidates, offset: k, stride: live.length, deadlineMs }));
      });
    },
    // Starts `count` workers (1 to 64; otherwise one for each core), once.
    start(count) {
      if (this.asked) return;
      this.asked = true;
      const n = count >= 1 && count <= MAX_WORKERS ? Math.floor(count) : coreCount();
      files.then(({ url, wasm }) => {
        if (!this.stopped) startWorkers(n, url, wasm);
      }).catch(() => {}).then(() => { this.launched = true; this.settle(); });
    },
    // The page is going away: the workers end, and a search under way is dropped.
    stop() {
      this.stopped = true;
      for (const w of this.workers) { w.state = "failed"; w.worker.terminate(); }
      if (this.current) this.dropped++;
      this.end("dropped");
      this.launched = true;
      this.settle();  // a search waiting for the workers' start is dropped too
    },
    end(answer) {
      const current = this.current;
      this.current = null;
      if (current) current.resolve(answer);
    },
    answer(w, m) {
      if (m.ready) { if (w.state === "starting") w.state = "ready"; this.settle(); return; }
      const current = this.current;
      if (m.failed) { this.fail(w); return; }
      if (!current || m.id !== current.id || !current.members.has(w)) return;  // too late
      current.members.delete(w);
      current.answers.push(m);
      if (current.members.size === 0) {
        this.searches++;
        this.lastWorkers = current.answers.length;
        this.lastExamined = current.answers.reduce((n, a) => n + a.examined, 0);
        this.end(current.answers);
      }
    },
    fail(w) {
      if (w.state === "failed") return;
      w.state = "failed";
      w.worker.terminate();
      this.settle();
      // A search it had a share of is done on the page's own thread instead.
      if (this.current && this.current.members.has(w)) this.end(null);
    },
    settle() {
      if (this.launched && this.workers.every((w) => w.state !== "starting") && this.onSettled) {
        this.onSettled();
      }
    },
  };

  search.ready = new Promise((resolve) => {
    search.onSettled = () => { search.onSettled = null; search.readyMs = performance.now(); resolve(); };
  });
  // The workers' script (the maze search's and search-worker.js, in one) and module are fetched
  // and compiled once, here, and every worker is made from them: none of them loads anything,
  // which would hold the page's own files up behind the browser's few connections to a server.
  const text = (name) => fetch(name).then((r) => {
    if (!r.ok) throw new Error(name + ": " + r.status);
    return r.text();
  });
  function compile(name) {
    const bytes = () => fetch(name).then((r) => {
      if (!r.ok) throw new Error(name + ": " + r.status);
      return r.arrayBuffer();
    }).then((b) => WebAssembly.compile(b));
    // Streaming needs the server to say application/wasm.
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch(name)).catch(bytes)
                                        : bytes();
  }
  function startWorkers(n, url, wasm) {
    for (let k = n; k > 0; k--) {
      const w = { worker: null, state: "starting" };
      try {
        w.worker = new Worker(url);
      } catch (e) {
        continue;
      }
      w.worker.onmessage = (e) => search.answer(w, e.data);
      w.worker.onerror = (e) => { e.preventDefault(); search.fail(w); };
      w.worker.postMessage({ wasm });
      search.workers.push(w);
    }
    setTimeout(() => search.workers.forEach((w) => { if (w.state === "starting") search.fail(w); }),
               START_TIMEOUT_MS);
  }
  const files = typeof Worker !== "function" || typeof WebAssembly !== "object" ||
                location.protocol === "file:"
    ? Promise.reject(new Error("no workers here"))
    : Promise.all([text("tessary-search.js"), text("search-worker.js"), compile("tessary-search.wasm")])
      .then(([glue, worker, wasm]) => ({
        url: URL.createObjectURL(new Blob([glue, "\n", worker], { type: "text/javascript" })),
        wasm,
      }));
  files.catch(() => {});  // no workers: the page searches by itself
  window.tessarySearch = search;
})();
