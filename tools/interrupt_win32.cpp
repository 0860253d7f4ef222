// Ctrl+C and Ctrl+Break in the tools' console (Windows).
#include <windows.h>

#include "tool_output.h"

namespace tessary::tools {
namespace {

// The exit code of a console program that Ctrl+C or Ctrl+Break ended; a script tells it from
// success. Windows delivers the event on a thread of its own: the process ends at once, with
// no more of the work and no output half flushed. The --out file's handler, installed later,
// runs first and removes its temporary file.
BOOL WINAPI EndOnInterrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  return TRUE;
}

}  // namespace

void EndOnConsoleInterrupt() { SetConsoleCtrlHandler(EndOnInterrupt, TRUE); }

}  // namespace tessary::tools
