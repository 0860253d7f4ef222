// The page's program: the game starts when the script calls tessary_start, and every event
// reaches it through tessary_run_events or, for a key while nothing runs, tessary_key.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "platform/clock.h"
#include "web/page_options.h"
#include "web/web_host.h"

namespace {

std::unique_ptr<tessary::web::WebHost> host;

}  // namespace

extern "C" {

// query: the page address's query; separator: the browser locale's decimal separator.
EMSCRIPTEN_KEEPALIVE void tessary_start(const char* query, const char* separator) {
  if (host) return;
  const tessary::web::PageOptions options = tessary::web::ParsePageQuery(query);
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

}  // extern "C"

int main() { return 0; }
