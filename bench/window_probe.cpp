// Watches the game's window on an X display from outside, as a player's eye would: starts the
// program, reports when the first frame with the menu bar, the prompt line and the tilt bar is
// on the screen and when the finished maze is, then asks the window to close (as the close box
// does) and reports how long the process lingers after that.
//
//   tessary-window-probe PROGRAM [--close-after painted|finished] [--delay MS] [--runs N]
//
// Prints one line per run: start_to_painted_ms start_to_finished_ms close_to_exit_ms exit_code,
// then the medians. DISPLAY names the display; a window manager may run there or not.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The viewable window whose name is `name`, searched depth first; 0 when there is none.
Window FindWindow(Display* display, Window under, const char* name) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, under, &attributes) && attributes.map_state == IsViewable) {
    char* windowName = nullptr;
    if (XFetchName(display, under, &windowName) && windowName != nullptr) {
      const bool match = std::strcmp(windowName, name) == 0;
      XFree(windowName);
      if (match) return under;
    }
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) found = FindWindow(display, children[i], name);
  if (children != nullptr) XFree(children);
  return found;
}

struct Regions {
  double menuLit = 0, menuDark = 0, promptLit = 0, tiltLit = 0;
  int green = 0, floor = 0;
};

// What the window shows now. The canvas is the default 548 x 325 client area at 96 dpi; the
// menu bar lies above it, the prompt line along its bottom, the tilt bar along its right.
bool Look(Display* display, Window window, Regions& out) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return false;
  const int w = a.width, h = a.height;
  const int canvasH = std::min(h, 325);
  const int menuH = h - canvasH;
  if (w < 32 || h < 32) return false;
  XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
  XSync(display, False);
  XSetErrorHandler(old);
  if (image == nullptr) return false;
  auto px = [&](int x, int y) { return XGetPixel(image, x, y) & 0xFFFFFFu; };
  auto lit = [&](int x0, int y0, int x1, int y1, double* dark) {
    long n = 0, on = 0, dk = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const unsigned long p = px(x, y);
        ++n;
        if (p != 0) ++on;
        const int lum = static_cast<int>(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3;
        if (p != 0 && lum < 90) ++dk;
      }
    }
    if (dark != nullptr) *dark = n > 0 ? static_cast<double>(dk) / static_cast<double>(n) : 0;
    return n > 0 ? static_cast<double>(on) / static_cast<double>(n) : 0.0;
  };
  out.menuLit = menuH > 2 ? lit(0, 0, w, menuH, &out.menuDark) : 0;
  out.promptLit = lit(0, h - 16, w, h, nullptr);
  out.tiltLit = lit(w - 16, menuH, w, h - 16, nullptr);
  out.green = 0;
  out.floor = 0;
  for (int y = menuH; y < h - 16; ++y) {
    for (int x = 0; x < w - 16; ++x) {
      const unsigned long p = px(x, y);
      if (p == 0x00FF00u) ++out.green;
      if (p == 0x767676u) ++out.floor;
    }
  }
  XDestroyImage(image);
  return true;
}

void SendClose(Display* display, Window window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &e);
  XFlush(display);
}

struct Run {
  double painted = -1, finished = -1, closeToExit = -1;
  int exitCode = -1;
};

Run RunOnce(Display* display, const char* program, const std::string& closeAfter, int delayMs) {
  Run run;
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  Window window = 0;
  int status = 0;
  bool exited = false;
  Clock::time_point closeAt{};
  bool closeSent = false;
  while (Ms(start, Clock::now()) < 20000) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      exited = true;
      break;
    }
    if (!closeSent) {
      if (window == 0) window = FindWindow(display, DefaultRootWindow(display), "Tessary");
      Regions r;
      if (window != 0 && Look(display, window, r)) {
        const double t = Ms(start, Clock::now());
        if (run.painted < 0 && r.menuLit > 0.9 && r.menuDark > 0.002 && r.promptLit > 0.9 &&
            r.tiltLit > 0.9) {
          run.painted = t;
        }
        if (run.painted >= 0 && run.finished < 0 && r.green > 0 && r.floor > 1000) {
          run.finished = t;
        }
      }
      const bool due = closeAfter == "painted" ? run.painted >= 0 : run.finished >= 0;
      if (due) {
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        SendClose(display, window);
        closeAt = Clock::now();
        closeSent = true;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else {
    run.closeToExit = closeSent ? Ms(closeAt, Clock::now()) : -1;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return run;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: %s PROGRAM [--close-after painted|finished] [--delay MS] [--runs N]\n",
                 argv[0]);
    return 2;
  }
  std::string closeAfter = "finished";
  int delayMs = 0;
  int runs = 7;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--close-after") closeAfter = argv[i + 1];
    if (option == "--delay") delayMs = std::atoi(argv[i + 1]);
    if (option == "--runs") runs = std::atoi(argv[i + 1]);
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  std::vector<double> painted, finished, closing;
  for (int i = 0; i < runs; ++i) {
    const Run r = RunOnce(display, argv[1], closeAfter, delayMs);
    std::printf("run %d: painted %.1f ms, finished %.1f ms, close to exit %.1f ms, exit %d\n", i,
                r.painted, r.finished, r.closeToExit, r.exitCode);
    std::fflush(stdout);
    painted.push_back(r.painted);
    finished.push_back(r.finished);
    closing.push_back(r.closeToExit);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  std::printf("median: painted %.1f ms, finished %.1f ms, close to exit %.1f ms\n", Median(painted),
              Median(finished), Median(closing));
  XCloseDisplay(display);
  return 0;
}
