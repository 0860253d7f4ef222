// Our device context: the framebuffer, the drawing-object table, palettes, pens and the log.
#include "platform/gdi.h"

#include <algorithm>
#include <array>
#include <map>
#include <new>
#include <utility>

#include "platform/raster.h"

namespace gdi {
namespace {

enum class SlotKind : std::uint8_t { Free, Brush, Pen, Region, Palette };

// Handles: the slot index + 1 in the low 20 bits, the slot's generation in the high 12, so a
// deleted handle is not mistaken for the object that reuses its slot. Generation 0xFFF is kept
// for the stock objects.
constexpr std::uint32_t kIndexBits = 20;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr std::uint32_t kMaxGeneration = 0xFFE;
constexpr HGDIOBJ kStockPen = (0xFFFu << kIndexBits) | 1u;
constexpr HGDIOBJ kStockBrush = (0xFFFu << kIndexBits) | 2u;

constexpr int kInlinePoints = 8;

}  // namespace

struct DeviceContext::Impl {
  struct Slot {
    SlotKind kind = SlotKind::Free;
    std::uint32_t generation = 1;
    COLORREF color = 0;
    int width = 1;
    // Region corners: small polygons live inline, larger ones in `morePoints`, whose storage is
    // kept when the slot is reused, so filling allocates nothing once warmed up.
    int pointCount = 0;
    std::array<POINT, kInlinePoints> points{};
    std::vector<POINT> morePoints;
    std::vector<PALETTEENTRY> entries;  // palettes

    const POINT* Points() const {
      return pointCount <= kInlinePoints ? points.data() : morePoints.data();
    }
  };

  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  int liveObjects = 0;
  int livePalettes = 0;

  std::map<int, int> caps{{PLANES, 1}, {BITSPIXEL, 32}, {NUMCOLORS, -1}};
  std::array<int, 4> failCounts{};  // by ObjectKind

  HPALETTE palette = 0;  // selected; 0 is the default palette
  HPEN pen = kStockPen;
  HBRUSH brush = kStockBrush;
  POINT position{};

  bool logging = false;
  std::vector<Operation> log;

  std::vector<TouchedBox> dirty;  // disjoint or not, at most dirtyLimit boxes
  int dirtyLimit = DeviceContext::kDirtyBoxLimit;

  // Whether this creation is made to fail.
  bool Fails(ObjectKind kind) {
    int& n = failCounts[static_cast<std::size_t>(kind)];
    if (n == 0) return false;
    if (n > 0) --n;
    return true;
  }

  HGDIOBJ Allocate(SlotKind kind) {
    std::uint32_t index;
    if (!freeSlots.empty()) {
      index = freeSlots.back();
      freeSlots.pop_back();
    } else {
      if (slots.size() >= kIndexMask) return 0;
      index = static_cast<std::uint32_t>(slots.size());
      slots.emplace_back();
    }
    Slot& s = slots[index];
    s.kind = kind;
    if (kind == SlotKind::Palette) {
      ++livePalettes;
    } else {
      ++liveObjects;
    }
    return (s.generation << kIndexBits) | (index + 1);
  }

  // The live object a handle names, of any kind, or null.
  Slot* FindAny(HGDIOBJ handle) {
    const std::uint32_t index = (handle & kIndexMask) - 1;
    if ((handle & kIndexMask) == 0 || index >= slots.size()) return nullptr;
    Slot& s = slots[index];
    if (s.kind == SlotKind::Free || s.generation != (handle >> kIndexBits)) return nullptr;
    return &s;
  }

  Slot* Find(HGDIOBJ handle, SlotKind kind) {
    Slot* s = FindAny(handle);
    return s != nullptr && s->kind == kind ? s : nullptr;
  }

  void Free(HGDIOBJ handle, Slot& s) {
    if (s.kind == SlotKind::Palette) {
      --livePalettes;
    } else {
      --liveObjects;
    }
    s.kind = SlotKind::Free;
    s.generation = s.generation >= kMaxGeneration ? 1 : s.generation + 1;
    freeSlots.push_back((handle & kIndexMask) - 1);
  }

  // The colour that reaches the framebuffer for a brush or pen colour.
  Pixel Resolve(COLORREF color) {
    if ((color >> 24) == 0x01) {
      const Slot* p = palette != 0 ? Find(palette, SlotKind::Palette) : nullptr;
      if (p == nullptr || p->entries.empty()) return ToPixel(0);
      std::size_t index = color & 0xFFFF;
      if (index >= p->entries.size()) index = 0;
      const PALETTEENTRY& e = p->entries[index];
      return ToPixel(RGB(e.peRed, e.peGreen, e.peBlue));
    }
    return ToPixel(color & 0x00FFFFFF);
  }

  static bool Contains(const TouchedBox& outer, const TouchedBox& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && inner.x1 <= outer.x1 &&
           inner.y1 <= outer.y1;
  }
  static long long Area(const TouchedBox& b) {
    return static_cast<long long>(b.x1 - b.x0) * static_cast<long long>(b.y1 - b.y0);
  }
  static TouchedBox Union(const TouchedBox& a, const TouchedBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  }
  // The pixels that joining two boxes takes in that neither holds.
  static long long Waste(const TouchedBox& a, const TouchedBox& b) {
    const TouchedBox meet{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                          std::min(a.y1, b.y1)};
    const long long both = meet.Empty() ? 0 : Area(meet);
    return Area(Union(a, b)) - (Area(a) + Area(b) - both);
  }
  // Joining is cheap when it adds at most a quarter of what the two hold, or a few small rows.
  static bool CheapToJoin(const TouchedBox& a, const TouchedBox& b) {
    return Waste(a, b) <= std::max<long long>(1024, (Area(a) + Area(b)) / 4);
  }

  void Touch(const TouchedBox& box) {
    if (box.Empty()) return;
    // Inside the only box there is, the usual case while a whole picture is drawn: joining
    // it would give the same one box.
    if (dirty.size() == 1 && Contains(dirty.front(), box)) return;
    TouchedBox grown = box;
    for (std::size_t i = 0; i < dirty.size();) {
      if (CheapToJoin(dirty[i], grown)) {
        grown = Union(dirty[i], grown);
        dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;  // the grown box may now reach boxes passed already
      } else {
        ++i;
      }
    }
    dirty.push_back(grown);
    while (dirty.size() > static_cast<std::size_t>(dirtyLimit)) {
      std::size_t bestI = 0, bestJ = 1;
      long long best = -1;
      for (std::size_t i = 0; i < dirty.size(); ++i) {
        for (std::size_t j = i + 1; j < dirty.size(); ++j) {
          const long long w = Waste(dirty[i], dirty[j]);
          if (best < 0 || w < best) {
            best = w;
            bestI = i;
            bestJ = j;
          }
        }
      }
      dirty[bestI] = Union(dirty[bestI], dirty[bestJ]);
      dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
  }
};

DeviceContext::DeviceContext() : impl_(std::make_unique<Impl>()) {}

DeviceContext::DeviceContext(int width, int height) : DeviceContext() { Resize(width, height); }

DeviceContext::~DeviceContext() = default;

bool DeviceContext::Resize(int width, int height) {
  width = std::clamp(width, 0, kMaxSide);
  height = std::clamp(height, 0, kMaxSide);
  if (width == width_ && height == height_) return true;
  Settle();
  const Pixel fill = ToPixel(background_);
  std::vector<Pixel> next;
  try {
    if (failAllocations_ > 0) {
      --failAllocations_;
      throw std::bad_alloc();
    }
    next.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const int keepW = std::min(width, width_);
  const int keepH = std::min(height, height_);
  for (int y = 0; y < keepH; ++y) {
    std::copy_n(pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_, keepW,
                next.data() + static_cast<std::ptrdiff_t>(y) * width);
  }
  pixels_.swap(next);
  width_ = width;
  height_ = height;
  // The memory moved: the whole picture is new to whoever shows it.
  impl_->dirty.clear();
  impl_->Touch({0, 0, width_, height_});
  return true;
}

Pixel DeviceContext::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  Settle();
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)];
}

void DeviceContext::Clear() {
  clearPending_ = true;
  clearPixel_ = ToPixel(background_);
  impl_->Touch({0, 0, width_, height_});
}

const Pixel* DeviceContext::PixelsIn(int x0, int y0, int x1, int y1) const {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  if (clearPending_ && x0 < x1 && y0 < y1) {
    if (x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_) {
      ApplyClear();
    } else {
      // The clear done here ahead of the rest: doing it again later changes nothing, and
      // nothing else draws before the rest of it is done.
      for (int y = y0; y < y1; ++y) {
        Pixel* row = pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
        std::fill(row + x0, row + x1, clearPixel_);
      }
    }
  }
  return pixels_.data();
}

void DeviceContext::ApplyClear() const {
  std::fill(pixels_.begin(), pixels_.end(), clearPixel_);
  clearPending_ = false;
}

std::vector<BOX> DeviceContext::TakeDirtyBoxes() {
  std::vector<BOX> boxes;
  boxes.reserve(impl_->dirty.size());
  for (const TouchedBox& b : impl_->dirty) boxes.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
  impl_->dirty.clear();
  return boxes;
}

bool DeviceContext::TakeDirtyRect(int& x, int& y, int& w, int& h) {
  if (impl_->dirty.empty()) return false;
  TouchedBox all = impl_->dirty.front();
  for (const TouchedBox& b : impl_->dirty) all = Impl::Union(all, b);
  impl_->dirty.clear();
  x = all.x0;
  y = all.y0;
  w = all.x1 - all.x0;
  h = all.y1 - all.y0;
  return true;
}

void DeviceContext::SetDirtyBoxLimit(int limit) {
  // Boxes kept now are joined down to the new limit at the next change.
  impl_->dirtyLimit = std::clamp(limit, 1, kDirtyBoxLimit);
}

int DeviceContext::GetDeviceCaps(int index) const {
  const auto it = impl_->caps.find(index);
  return it == impl_->caps.end() ? 0 : it->second;
}

void DeviceContext::SetDeviceCaps(int index, int value) { impl_->caps[index] = value; }

HPALETTE DeviceContext::CreatePalette(const LOGPALETTE& palette) {
  if (palette.palVersion != 0x300 || palette.palPalEntry.empty() ||
      palette.palPalEntry.size() > 256) {
    return 0;
  }
  if (impl_->Fails(ObjectKind::Palette)) return 0;
  const HPALETTE h = impl_->Allocate(SlotKind::Palette);
  if (h != 0) impl_->Find(h, SlotKind::Palette)->entries = palette.palPalEntry;
  return h;
}

HPALETTE DeviceContext::SelectPalette(HPALETTE palette, bool /*forceBackground*/) {
  if (palette != 0 && impl_->Find(palette, SlotKind::Palette) == nullptr) return 0;
  const HPALETTE previous = impl_->palette;
  impl_->palette = palette;
  return previous;
}

unsigned DeviceContext::RealizePalette() {
  const Impl::Slot* p =
      impl_->palette != 0 ? impl_->Find(impl_->palette, SlotKind::Palette) : nullptr;
  return p == nullptr ? 0u : static_cast<unsigned>(p->entries.size());
}

HBRUSH DeviceContext::CreateSolidBrush(COLORREF color) {
  if (impl_->Fails(ObjectKind::Brush)) return 0;
  const HBRUSH h = impl_->Allocate(SlotKind::Brush);
  if (h != 0) impl_->Find(h, SlotKind::Brush)->color = color;
  return h;
}

HRGN DeviceContext::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (fillMode != ALTERNATE || count < 0 || (count > 0 && points == nullptr)) return 0;
  if (impl_->Fails(ObjectKind::Region)) return 0;
  const HRGN h = impl_->Allocate(SlotKind::Region);
  if (h == 0) return 0;
  Impl::Slot& s = *impl_->Find(h, SlotKind::Region);
  s.pointCount = count;
  if (count <= kInlinePoints) {
    for (int i = 0; i < count; ++i) s.points[static_cast<std::size_t>(i)] = points[i];
  } else {
    s.morePoints.assign(points, points + count);
  }
  return h;
}

bool DeviceContext::FillRgn(HRGN region, HBRUSH brush) {
  const Impl::Slot* r = impl_->Find(region, SlotKind::Region);
  const Impl::Slot* b = impl_->Find(brush, SlotKind::Brush);
  if (r == nullptr || b == nullptr) return false;
  const Pixel color = impl_->Resolve(b->color);
  if (clearPending_) {
    // Of what it writes only the region's pixels differ from the clear's (the clear has
    // touched the whole framebuffer, whether or not its boxes were taken since).
    impl_->Touch(FillPolygonOver(pixels_.data(), width_, height_, r->Points(), r->pointCount, color,
                                 clearPixel_));
    clearPending_ = false;
  } else {
    impl_->Touch(
        FillPolygonSpans(pixels_.data(), width_, height_, r->Points(), r->pointCount, color));
  }
  if (impl_->logging) {
    Operation op;
    op.kind = Operation::Kind::Fill;
    op.points.assign(r->Points(), r->Points() + r->pointCount);
    op.color = b->color;
    op.pixel = color;
    impl_->log.push_back(std::move(op));
  }
  return true;
}

HPEN DeviceContext::CreatePen(int style, int width, COLORREF color) {
  if (style != PS_SOLID) return 0;
  if (impl_->Fails(ObjectKind::Pen)) return 0;
  const HPEN h = impl_->Allocate(SlotKind::Pen);
  if (h == 0) return 0;
  Impl::Slot& s = *impl_->Find(h, SlotKind::Pen);
  s.color = color;
  s.width = std::max(width, 1);
  return h;
}

HGDIOBJ DeviceContext::SelectObject(HGDIOBJ object) {
  if (object == kStockPen || impl_->Find(object, SlotKind::Pen) != nullptr) {
    return std::exchange(impl_->pen, object);
  }
  if (object == kStockBrush || impl_->Find(object, SlotKind::Brush) != nullptr) {
    return std::exchange(impl_->brush, object);
  }
  return 0;
}

bool DeviceContext::MoveToEx(int x, int y, POINT* previous) {
  if (previous != nullptr) *previous = impl_->position;
  impl_->position = POINT{x, y};
  return true;
}

bool DeviceContext::LineTo(int x, int y) {
  COLORREF penColor = 0;
  int penWidth = 1;
  if (impl_->pen != kStockPen) {
    const Impl::Slot* p = impl_->Find(impl_->pen, SlotKind::Pen);
    if (p == nullptr) return false;
    penColor = p->color;
    penWidth = p->width;
  }
  const POINT from = impl_->position;
  const POINT to{x, y};
  const Pixel color = impl_->Resolve(penColor);
  Settle();
  impl_->Touch(DrawLinePixels(pixels_.data(), width_, height_, from, to, penWidth, color));
  impl_->position = to;
  if (impl_->logging) {
    Operation op;
    op.kind = Operation::Kind::Line;
    op.points = {from, to};
    op.color = penColor;
    op.pixel = color;
    op.width = penWidth;
    impl_->log.push_back(std::move(op));
  }
  return true;
}

bool DeviceContext::DeleteObject(HGDIOBJ object) {
  if (object == kStockPen || object == kStockBrush) return true;
  Impl::Slot* s = impl_->FindAny(object);
  if (s == nullptr) return false;
  if (object == impl_->pen || object == impl_->brush || object == impl_->palette) return false;
  impl_->Free(object, *s);
  return true;
}

int DeviceContext::LiveObjectCount() const { return impl_->liveObjects; }

int DeviceContext::LivePaletteCount() const { return impl_->livePalettes; }

void DeviceContext::FailCreations(ObjectKind kind, int count) {
  impl_->failCounts[static_cast<std::size_t>(kind)] = count;
}

void DeviceContext::SetLogging(bool on) { impl_->logging = on; }

const std::vector<Operation>& DeviceContext::Log() const { return impl_->log; }

void DeviceContext::ClearLog() { impl_->log.clear(); }

}  // namespace gdi
