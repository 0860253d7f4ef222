// The game's program on Windows: one main window, the message loop, nothing on the command line.
#include "win32/main_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int showCommand) {
  tessary::win32::MainWindow window(instance);
  if (!window.Start(showCommand)) return 1;
  return window.Run();
}
