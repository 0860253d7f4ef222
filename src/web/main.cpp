// The page's program: the game starts when the script calls tessary_start, and every event
// reaches it through tessary_run_events or, for a key while nothing runs, tessary_key.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "maze/maze.h"
#include "platform/clock.h"
#include "web/page_options.h"
#include "web/web_host.h"

namespace {

std::unique_ptr<tessary::web::WebHost> host;

EM_JS(void, web_warn, (const char* text), { console.warn(UTF8ToString(text)); });
// The seed search's workers start (search_workers.js): `count` of them, or 0 for one a core.
EM_JS(void, web_start_workers, (int count), {
  if (typeof tessarySearch == "object") tessarySearch.start(count);
});

}  // namespace

extern "C" {

// timer, candidates, workers: the values of the address's query, cut by the script to at most
// one character more than a valid value can have, each with whether it was there at all;
// separator: the browser locale's decimal separator.
EMSCRIPTEN_KEEPALIVE void tessary_start(const char* timer, int hasTimer, const char* candidates,
                                        int hasCandidates, const char* workers, int hasWorkers,
                                        const char* separator) {
  if (host) return;
  using tessary::web::QueryValue;
  const tessary::web::PageOptions options =
      tessary::web::ReadPageOptions(hasTimer != 0 ? QueryValue(timer) : QueryValue(),
                                    hasCandidates != 0 ? QueryValue(candidates) : QueryValue(),
                                    hasWorkers != 0 ? QueryValue(workers) : QueryValue());
  if (!options.refused.empty()) web_warn(options.refused.c_str());
  web_start_workers(options.workers.value_or(0));
  std::unique_ptr<tessary::Clock> clock;
  if (options.timer) {
    clock = std::make_unique<tessary::FakeClock>(*options.timer);
  } else {
    clock = std::make_unique<tessary::SystemClock>();
  }
  const tessary::SearchLimit limit =
      options.candidates ? tessary::SearchLimit::Candidates(*options.candidates)
                         : tessary::SearchLimit::Budget(tessary::kSearchBudgetSeconds);
  host = std::make_unique<tessary::web::WebHost>(std::move(clock), limit);
  host->SetDecimalSeparator(separator);
  host->Start();
}

EMSCRIPTEN_KEEPALIVE void tessary_run_events() {
  if (host) host->RunEvents();
}

EMSCRIPTEN_KEEPALIVE int tessary_key(int keyCode, int shift) {
  return host && host->KeyNow(keyCode, shift) ? 1 : 0;
}

// For the tests: how many seed-search candidates the page's own thread has examined.
EMSCRIPTEN_KEEPALIVE double tessary_candidates_here() {
  return static_cast<double>(tessary::CandidatesExaminedHere());
}

// The page is hidden for good or reloaded (pagehide): 1 when the game is now closing.
EMSCRIPTEN_KEEPALIVE int tessary_unload() { return host && host->Unload() ? 1 : 0; }

}  // extern "C"

int main() { return 0; }
