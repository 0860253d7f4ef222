// The Chinese texts the player reads render with real glyphs in the fonts Windows draws them in
// (the menu font, the message font of the prompt line, the dialog font): no character comes out
// as the font's box for a missing glyph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Ours first: <windows.h> defines several of our constant names as macros.
#include "about/frm_about.h"
#include "app/front_end.h"
#include "app/shapes.h"
#include "platform/registry.h"

#include <windows.h>

#include "dib_section.h"

namespace {

constexpr int kSide = 48;

// One character drawn black on white, as its pixels.
std::vector<std::uint32_t> Render(HFONT font, wchar_t character) {
  BITMAPINFO info = tessary::win32_test::TopDownRgb32(kSide, kSide);
  void* bits = nullptr;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<std::uint32_t> out;
  if (bitmap != nullptr && bits != nullptr) {
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    const RECT all{0, 0, kSide, kSide};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::TextOutW(dc, 4, 4, &character, 1);
    ::GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    out.assign(pixels, pixels + kSide * kSide);
    for (auto& p : out) p &= 0x00FFFFFF;
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
  }
  if (bitmap != nullptr) ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  return out;
}

std::wstring Widen(const std::string& utf8) {
  std::wstring out(utf8.size(), L'\0');
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                      out.data(), static_cast<int>(out.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

// The texts: the menus' captions and the About box's.
std::vector<std::string> Texts() {
  std::vector<std::string> texts = {tessary::kGameMenuCaption, tessary::kStyleMenuCaption,
                                    tessary::kHelpMenuCaption, tessary::kAboutItemCaption};
  for (const char* caption : tessary::kActionItemCaptions) texts.emplace_back(caption);
  for (const tessary::ShapeEntry& shape : tessary::DefaultShapes().entries) {
    texts.emplace_back(shape.caption);
  }
  reg::MemoryRegistry registry;
  class NoServices final : public tessary::DesktopServices {
    void MsgBox(const std::string&, tessary::MsgBoxButtons, const std::string&) override {}
  } services;
  const tessary::frmAbout about(registry, services);
  texts.insert(texts.end(), {about.Caption, about.lblDescription, about.lblCopyright[0],
                             about.lblCopyright[1], about.lblDisclaimer});
  return texts;
}

void ExpectRealGlyphs(const char* fontName, HFONT font) {
  ASSERT_NE(font, nullptr) << fontName;
  // Characters that no font here has: what a missing glyph looks like in this font.
  const std::vector<std::vector<std::uint32_t>> missing = {Render(font, L'\x0378'),
                                                           Render(font, L'\xFFFE')};
  int checked = 0;
  for (const std::string& text : Texts()) {
    for (const wchar_t character : Widen(text)) {
      if (character < 0x2E80) continue;  // the Chinese characters and their punctuation
      const std::vector<std::uint32_t> glyph = Render(font, character);
      ASSERT_FALSE(glyph.empty());
      bool inked = false;
      for (const std::uint32_t p : glyph) inked = inked || p != 0x00FFFFFF;
      EXPECT_TRUE(inked) << fontName << ": U+" << std::hex << static_cast<int>(character)
                         << " draws nothing";
      const bool box = std::find(missing.begin(), missing.end(), glyph) != missing.end();
      EXPECT_FALSE(box) << fontName << ": U+" << std::hex << static_cast<int>(character)
                        << " draws as a missing glyph in \"" << text << "\"";
      ++checked;
    }
  }
  EXPECT_GT(checked, 50) << fontName;
}

TEST(ChineseTexts, RenderInTheMenuMessageAndDialogFonts) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  HFONT menu = ::CreateFontIndirectW(&metrics.lfMenuFont);
  HFONT message = ::CreateFontIndirectW(&metrics.lfMessageFont);
  LOGFONTW dialogFont{};
  dialogFont.lfHeight = -12;  // 9 points at 96 dots per inch
  dialogFont.lfCharSet = DEFAULT_CHARSET;
  wcscpy(dialogFont.lfFaceName, L"MS Shell Dlg");
  HFONT dialog = ::CreateFontIndirectW(&dialogFont);
  ExpectRealGlyphs("menu font", menu);
  ExpectRealGlyphs("message font", message);
  ExpectRealGlyphs("dialog font", dialog);
  for (HFONT font : {menu, message, dialog}) {
    if (font != nullptr) ::DeleteObject(font);
  }
}

}  // namespace
