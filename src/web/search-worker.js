// A search worker of the page, which runs it with the maze search (tessary-search.js) ahead of
// it in one script: instantiates the search's module that the page compiled, says so, then
// examines one share of a search for each job and answers with its best.
"use strict";
let search = null;
const pending = [];

function examine(job) {
  const done = search.ccall("tessary_search_share", "number",
    ["string", "number", "number", "string", "number", "number", "number", "number"],
    [job.shape, job.cols, job.rows, job.seedText, job.candidates, job.offset, job.stride,
     job.deadlineMs]);
  if (!done) return { id: job.id, failed: true };
  const best = (k) => search._tessary_search_best(k);
  return { id: job.id, contacts: best(0), length: best(1), index: best(2), examined: best(3) };
}

// The first message brings the search's module, compiled once by the page for all its workers.
function load(wasm) {
  const options = {
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm),
                                                  () => postMessage({ failed: true }));
      return {};
    },
  };
  TessarySearch(options).then((module) => {
    search = module;
    postMessage({ ready: true });
    for (const job of pending.splice(0)) postMessage(examine(job));
  }, () => postMessage({ failed: true }));
}

self.onmessage = (e) => {
  if ("wasm" in e.data) { load(e.data.wasm); return; }
  if (!search) { pending.push(e.data); return; }
  postMessage(examine(e.data));
};
