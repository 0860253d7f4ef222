// The game's program on Windows: one main window, the message loop, nothing on the command line.
// Ours first: <windows.h> defines several of our constant names as macros.
#include "win32/main_window.h"

#include <commctrl.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int showCommand) {
  // The manifest asks for version 6 of the common controls, so that the prompt line, the tilt
  // bar and the About box's buttons take the system's visual style.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  tessary::win32::MainWindow window(instance);
  if (!window.Start(showCommand)) return 1;
  return window.Run();
}
