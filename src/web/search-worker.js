// A search worker of the page: loads the maze search (tessary-search.js and its wasm), says
// so, then examines one share of a search for each message and answers with its best.
"use strict";
let search = null;
const pending = [];

function examine(job) {
  const done = search.ccall("tessary_search_share", "number",
    ["number", "number", "number", "string", "number", "number", "number", "number"],
    [job.hex ? 1 : 0, job.cols, job.rows, job.seedText, job.candidates, job.offset, job.stride,
     job.deadlineMs]);
  if (!done) return { id: job.id, failed: true };
  const best = (k) => search._tessary_search_best(k);
  return { id: job.id, contacts: best(0), length: best(1), index: best(2), examined: best(3) };
}

self.onmessage = (e) => {
  if (!search) { pending.push(e.data); return; }
  postMessage(examine(e.data));
};

try {
  importScripts("tessary-search.js");
  TessarySearch().then((module) => {
    search = module;
    postMessage({ ready: true });
    for (const job of pending.splice(0)) postMessage(examine(job));
  }, () => postMessage({ failed: true }));
} catch (error) {
  postMessage({ failed: true });
}
