// Runs the About box's System Info logic once over the real registry and program start, and
// prints what it reported: "started" when nothing was shown, else the message box's text.
#include <cstdio>
#include <memory>
#include <string>

#include "about/frm_about.h"
#include "platform/registry.h"
#include "platform/system_services.h"

namespace {

class PrintingServices final : public tessary::DesktopServices {
 public:
  void MsgBox(const std::string& prompt, tessary::MsgBoxButtons /*buttons*/,
              const std::string& /*title*/) override {
    messages_ += prompt + "\n";
  }
  const std::string& Messages() const { return messages_; }

 private:
  std::string messages_;
};

}  // namespace

int main() {
  std::unique_ptr<reg::Registry> registry = reg::MakeSystemRegistry();
  PrintingServices services;
  tessary::frmAbout about(*registry, services);
  about.Form_Load();
  about.cmdSysInfo_Click();
  std::fputs(services.Messages().empty() ? "started\n" : services.Messages().c_str(), stdout);
  return 0;
}
