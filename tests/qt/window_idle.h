// For the Qt window tests: whether the window has been shown and has drawn everything asked of it.
#pragma once

#include "app/frm_tessary.h"
#include "qt/main_window.h"

inline bool ShownAndIdle(tessary::qt::MainWindow& window) {
  return window.Game().mPhase == tessary::kPhaseIdle && !window.Game().mRunning &&
         window.FormResizeCount() > 0;
}
