// tessary-render: plays a game on the headless host and writes the window's picture as a PNG.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless_game.h"
#include "app/host.h"
#include "app/key_codes.h"
#include "app/shapes.h"
#include "maze/maze.h"
#include "output_file.h"
#include "platform/decimal.h"
#include "platform/stack_limit.h"
#include "png_encode.h"
#include "tool_args.h"
#include "tool_output.h"

namespace {

using tessary::HeadlessGame;
using tessary::tools::kMaxCandidates;
using tessary::tools::Needing;
using tessary::tools::OutOfMemory;
using tessary::tools::Quoted;

constexpr int kMaxSidePx = 8192;  // 256 MB of framebuffer at most

constexpr char kUsage[] =
    "usage: tessary-render --style square|hex --size WxH --tilt V --timer SECONDS\n"
    "                      --candidates N [--keys K1,K2,...] [--hint] [--clear] --out FILE.png\n"
    "  --size        client area in pixels (15 twips a pixel), 1 to 8192 each way\n"
    "  --tilt        the tilt bar's value, 0 (seen from above) to 60\n"
    "  --timer       the clock's seconds since midnight at every resize (the seed), 0 to below "
    "86400\n"
    "  --candidates  how many seeds the search tries, 1 to 1000000\n"
    "  --keys        left right up down home end pageup pagedown kp1 ... kp9\n"
    "  --hint/--clear  chosen from the Game menu after the keys, in the order given\n"
    "  --out         the PNG file, made or replaced as a whole once the picture is written;\n"
    "                an existing --out must be a regular file\n"
    "  numbers are decimal digits, --timer with an optional fraction (36000.5): no sign,\n"
    "  exponent or blanks; each option with a value comes once\n";

struct Options {
  int style = 0;  // the Style item, in the game's list
  int width = 0;
  int height = 0;
  int tilt = 0;
  double timer = 0.0;
  long long candidates = 0;
  std::vector<int> keys;
  std::vector<int> menuItems;  // Hint and Clear, in the order given
  std::string out;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "tessary-render: %s\n", message.c_str());
  std::exit(2);
}

std::optional<int> KeyCode(std::string_view name) {
  struct Named {
    std::string_view name;
    int code;
  };
  static constexpr Named kKeys[] = {
      {"left", tessary::kKeyLeft},     {"right", tessary::kKeyRight},
      {"up", tessary::kKeyUp},         {"down", tessary::kKeyDown},
      {"home", tessary::kKeyHome},     {"end", tessary::kKeyEnd},
      {"pageup", tessary::kKeyPageUp}, {"pagedown", tessary::kKeyPageDown},
  };
  for (const Named& key : kKeys) {
    if (key.name == name) return key.code;
  }
  if (name.size() == 3 && name.substr(0, 2) == "kp" && name[2] >= '1' && name[2] <= '9') {
    return tessary::kKeyPad1 + (name[2] - '1');
  }
  return {};
}

std::vector<int> ParseKeys(std::string_view list) {
  std::vector<int> codes;
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    const std::optional<int> code = KeyCode(name);
    if (!code) Fail("unknown key " + Quoted(name) + " in --keys");
    codes.push_back(*code);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return codes;
}

Options ParseArguments(int argc, char** argv) {
  Options options;
  bool style = false, size = false, tilt = false, timer = false, candidates = false;
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      try {
        tessary::tools::WriteOut(kUsage);
        tessary::tools::FlushStandardOutput();
      } catch (const tessary::tools::WriteError& e) {
        std::fprintf(stderr, "tessary-render: %s\n", e.message.c_str());
        std::exit(1);
      }
      std::exit(0);
    }
    if (arg == "--hint") {
      options.menuItems.push_back(tessary::kActionHint);
      continue;
    }
    if (arg == "--clear") {
      options.menuItems.push_back(tessary::kActionClear);
      continue;
    }
    const bool takesValue = arg == "--style" || arg == "--size" || arg == "--tilt" ||
                            arg == "--timer" || arg == "--candidates" || arg == "--keys" ||
                            arg == "--out";
    if (!takesValue) Fail("unknown argument " + Quoted(arg) + " (try --help)");
    if (i + 1 >= argc) Fail(arg + " needs a value");
    if (!given.insert(arg).second) Fail("option " + arg + " given twice");
    const std::string value = argv[++i];

    if (arg == "--style") {
      options.style = tessary::DefaultShapes().ItemNamed(value);
      if (options.style < 0) Fail("--style is square or hex, not " + Quoted(value));
      style = true;
    } else if (arg == "--size") {
      const std::size_t x = value.find('x');
      const auto w = x == std::string::npos
                         ? std::nullopt
                         : tessary::ParseWholeNumber(std::string_view(value).substr(0, x));
      const auto h = x == std::string::npos
                         ? std::nullopt
                         : tessary::ParseWholeNumber(std::string_view(value).substr(x + 1));
      const bool numbers = x != std::string::npos &&
                           tessary::tools::AllDigits(std::string_view(value).substr(0, x)) &&
                           tessary::tools::AllDigits(std::string_view(value).substr(x + 1));
      if ((!w || !h) && !numbers) Fail("--size is WIDTHxHEIGHT in pixels, not " + Quoted(value));
      // Digits past what a number holds are too large as well.
      const long long width = w.value_or(kMaxSidePx + 1LL);
      const long long height = h.value_or(kMaxSidePx + 1LL);
      if ((width < 1 && height <= kMaxSidePx) || (height < 1 && width <= kMaxSidePx)) {
        Fail("--size must be at least 1x1 pixels to make a picture");
      }
      if (width > kMaxSidePx || height > kMaxSidePx) {
        Fail("--size " + value + " is too large: at most " + std::to_string(kMaxSidePx) + "x" +
             std::to_string(kMaxSidePx) + " pixels");
      }
      options.width = static_cast<int>(width);
      options.height = static_cast<int>(height);
      size = true;
    } else if (arg == "--tilt") {
      const auto v = tessary::ParseWholeNumber(value);
      if (!v || *v < tessary::kTiltMin || *v > tessary::kTiltMax) {
        Fail("--tilt is a whole number from 0 to 60, not " + Quoted(value));
      }
      options.tilt = static_cast<int>(*v);
      tilt = true;
    } else if (arg == "--timer") {
      const auto v = tessary::ParseDecimalNumber(value);
      if (!v || *v < 0.0 || *v >= tessary::kSecondsPerDay) {
        Fail("--timer is a number of seconds from 0 up to 86400 (not included), not " +
             Quoted(value));
      }
      options.timer = *v;
      timer = true;
    } else if (arg == "--candidates") {
      const auto v = tessary::ParseWholeNumber(value);
      if (!v || *v < 1 || *v > kMaxCandidates) {
        Fail("--candidates is a whole number from 1 to " + std::to_string(kMaxCandidates) +
             ", not " + Quoted(value));
      }
      options.candidates = *v;
      candidates = true;
    } else if (arg == "--keys") {
      options.keys = ParseKeys(value);
    } else {
      if (value.empty()) Fail("--out needs a file name");
      options.out = value;
    }
  }
  if (!style) Fail("missing --style");
  if (!size) Fail("missing --size");
  if (!tilt) Fail("missing --tilt");
  if (!timer) Fail("missing --timer");
  if (!candidates) Fail("missing --candidates");
  if (options.out.empty()) Fail("missing --out");
  return options;
}

std::string SizeText(const Options& options) {
  return std::to_string(options.width) + "x" + std::to_string(options.height);
}

// The game's window must have the framebuffer asked for: a smaller picture is no result.
void CheckPictureSize(const HeadlessGame& game, const Options& options) {
  const gdi::DeviceContext& dc = game.host.Dc();
  if (dc.Width() != options.width || dc.Height() != options.height) {
    const long long mib = (4LL * options.width * options.height + (1 << 20) - 1) >> 20;
    throw OutOfMemory{"the " + SizeText(options) + " picture (" + std::to_string(mib) + " MiB)"};
  }
  if (game.host.Ended()) throw OutOfMemory{"a game in a " + SizeText(options) + " window"};
}

// Plays the game, writes the picture to `out` and the game's state to standard output.
void Render(const Options& options, tessary::tools::OutputFile& out) {
  std::optional<HeadlessGame> game;
  Needing("the game", [&] {
    game.emplace(tessary::SearchLimit::Candidates(options.candidates), options.timer);
  });
  Needing("a game in a " + SizeText(options) + " window", [&] {
    game->host.tiltValue = options.tilt;
    game->Start(options.width, options.height);
    CheckPictureSize(*game, options);
    if (options.style != tessary::DefaultShapes().initial) {
      game->host.PostStyleClick(options.style);
      game->RunUntilIdle();
    }
    for (const int code : options.keys) game->Key(code);
    for (const int item : options.menuItems) {
      game->host.PostActionClick(item);  // a disabled item (no complete drawing) does nothing
      game->RunUntilIdle();
    }
    game->RunUntilIdle();
  });
  CheckPictureSize(*game, options);

  std::vector<unsigned char> png;
  bool encoded = false;
  const std::string encoding = "encoding the " + SizeText(options) + " picture as PNG";
  Needing(encoding, [&] {
    const gdi::DeviceContext& dc = game->host.Dc();
    encoded = tessary::tools::EncodePng(dc.Pixels(), dc.Width(), dc.Height(), png);
  });
  if (!encoded) throw OutOfMemory{encoding};
  out.Write(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  png.clear();
  png.shrink_to_fit();

  std::printf("prompt=%s\n", game->host.PromptText().c_str());
  std::printf("player=%d,%d\n", game->form.mPlayerRow, game->form.mPlayerCol);
  std::printf("arrived=%d\n", game->form.mArrived ? 1 : 0);
  // The projection the picture was drawn with, each number in its shortest form that reads
  // back to the same double.
  const tessary::frmTessary& form = game->form;
  const struct {
    const char* name;
    double value;
  } values[] = {{"mazeWidth", form.mMazeWidth},   {"shiftX", form.mShiftX},
                {"mazeHeight", form.mMazeHeight}, {"scaleX", form.mScaleX},
                {"scaleY", form.mScaleY},         {"cosTilt", form.mCosTilt},
                {"sinTilt", form.mSinTilt},       {"viewDistance", form.mViewDistance},
                {"shiftY", form.mShiftY}};
  for (const auto& v : values) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, v.value).ptr;
    std::printf("view.%s=%.*s\n", v.name, static_cast<int>(end - text), text);
  }
  // Standard output is part of the result: the picture replaces the target only after it.
  tessary::tools::FlushStandardOutput();
  out.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto reason = tessary::StackLimitTooSmall(tessary::tools::kMinStackKiB)) {
    std::fprintf(stderr, "tessary-render: %s\n", reason->c_str());
    return 1;
  }
  tessary::tools::KeepFileSizeLimitAnError();
  tessary::tools::EndOnConsoleInterrupt();
  // A reader that goes away makes the write fail with its reason, and the temporary file goes.
  tessary::tools::KeepBrokenPipeAnError();
  if (const auto reason = tessary::tools::StandardOutputUnusable()) {
    std::fprintf(stderr, "tessary-render: %s\n", reason->c_str());
    return 1;
  }
  const Options options = ParseArguments(argc, argv);
  // The target is checked and the temporary file made before the work, so that an --out that
  // cannot be written is a refusal like any other bad argument.
  std::optional<tessary::tools::OutputFile> out;
  try {
    out.emplace(options.out);
  } catch (const tessary::tools::OutputFile::Refused& e) {
    Fail(e.message);
  }
  try {
    Render(options, *out);
    return 0;
  } catch (const OutOfMemory& e) {
    out->Discard();
    std::fprintf(stderr, "tessary-render: not enough memory for %s\n", e.what.c_str());
  } catch (const tessary::tools::WriteError& e) {
    out->Discard();
    std::fprintf(stderr, "tessary-render: %s\n", e.message.c_str());
  } catch (const std::bad_alloc&) {
    out->Discard();
    std::fputs("tessary-render: not enough memory\n", stderr);
  } catch (const std::exception& e) {
    out->Discard();
    std::fprintf(stderr, "tessary-render: %s\n", e.what());
  }
  return 1;
}
