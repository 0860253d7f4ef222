// What the checks of the real Windows window share: one line a check, and running the window's
// messages until its drawing has finished.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/host.h"
#include "win32/main_window.h"

namespace tessary::win32_checks {

inline int failures = 0;

inline void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
  if (!ok) ++failures;
}

// Handles the window's messages until its drawing has finished (or 20 s have passed).
inline bool RunUntilDrawn(tessary::win32::MainWindow& window) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    const tessary::frmTessary& game = window.Game();
    if (game.mPhase == tessary::kPhaseIdle && !game.mRunning && !game.mGrid.Empty() &&
        !::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      return true;
    }
    ::Sleep(10);
  }
  return false;
}

}  // namespace tessary::win32_checks
