#include "chemi/dynamic/schematic/SchematicControl.h"

#include <stdexcept>
#include <vector>

#include "forms/DialogFont.h"
#include "platform/MonoBitmap.h"

// ---------------------------------------------------------------- cache

namespace NSchematicBitmaps {

namespace {
struct SEntry {
  std::shared_ptr<const plat::MonoBitmap> bitmap;
  bool loaded = false;
  uint16_t uses = 0;
};
std::map<uint16_t, SEntry>& Cache() {
  static std::map<uint16_t, SEntry> cache;
  return cache;
}
}  // namespace

void Register(uint16_t id) {
  auto& c = Cache();
  auto it = c.find(id);
  if (it != c.end()) {
    ++it->second.uses;
    return;
  }
  if (c.size() >= c.max_size()) throw std::length_error("bitmap cache");
  c[id].uses = 1;
}

void Release(uint16_t id) {
  auto& c = Cache();
  auto it = c.find(id);
  if (it == c.end() || it->second.uses == 0) return;
  if (--it->second.uses == 0) c.erase(it);
}

std::shared_ptr<const plat::MonoBitmap> Lookup(uint16_t id) {
  auto& c = Cache();
  auto it = c.find(id);
  if (it == c.end()) return nullptr;
  if (!it->second.loaded) {
    it->second.bitmap = plat::FindMonoBitmap(id);
    it->second.loaded = true;
  }
  return it->second.bitmap;
}

uint16_t UseCount(uint16_t id) {
  auto it = Cache().find(id);
  return it == Cache().end() ? 0 : it->second.uses;
}

}  // namespace NSchematicBitmaps

// ---------------------------------------------------------------- base

CMCControl::CMCControl(uint8_t interactive, uint16_t id, uint16_t menuId)
    : id_(id), menuId_(menuId), interactive_(interactive) {}

bool CMCControl::HitTest(plat::Point p) const {
  return p.x >= position_.x && p.y >= position_.y && p.x < position_.x + size_.cx && p.y < position_.y + size_.cy;
}

// ---------------------------------------------------------------- bitmap

namespace {
int g_bitmapControls = 0;
}  // namespace

CMCCtrlBitmap::CMCCtrlBitmap(uint16_t bitmapId, uint16_t stateCount, uint8_t interactive, uint16_t id, uint16_t menuId,
                             uint8_t hasBaseFrame, uint32_t overlayCount)
    : CMCControl(interactive, id, menuId),
      bitmapId_(bitmapId),
      stateCount_(stateCount),
      hasBaseFrame_(hasBaseFrame),
      overlayCount_(overlayCount),
      twoRows_(interactive),
      next_(this),
      prev_(this) {
  ++g_bitmapControls;
  NSchematicBitmaps::Register(bitmapId_);
}

CMCCtrlBitmap::~CMCCtrlBitmap() {
  prev_->next_ = next_;
  next_->prev_ = prev_;
  --g_bitmapControls;
  NSchematicBitmaps::Release(bitmapId_);
}

int CMCCtrlBitmap::LiveCount() { return g_bitmapControls; }

plat::Size CMCCtrlBitmap::FrameSize(int bitmapWidth, int bitmapHeight) const {
  int frames = stateCount_ + (hasBaseFrame_ ? 1 : 0) + static_cast<int>(overlayCount_);
  if (frames == 0) frames = 1;
  return {bitmapWidth / frames, twoRows_ ? bitmapHeight / 2 : bitmapHeight};
}

uint16_t CMCCtrlBitmap::LinkIndexOf(char subKey) {
  if (subKey >= '0' && subKey <= '9') return static_cast<uint16_t>(subKey - '0');
  if (subKey >= 'a' && subKey <= 'z') return static_cast<uint16_t>(subKey - 'a' + 10);
  if (subKey >= 'A' && subKey <= 'Z') return static_cast<uint16_t>(subKey - 'A' + 10);
  return kNoLink;
}

std::string CMCCtrlBitmap::GetKeyString() const {
  if (!linkable_) return {};
  char digit = ' ';
  if (linkIndex_ <= 9) digit = static_cast<char>('0' + linkIndex_);
  else if (linkIndex_ <= 35) digit = static_cast<char>('A' + linkIndex_ - 10);
  return std::string{keyLetter_, digit};
}

CMCCtrlBitmap* CMCCtrlBitmap::FindLinked(uint16_t index) {
  for (CMCCtrlBitmap* m = next_; m != this; m = m->next_) {
    if (m->linkIndex_ == index) return m;
  }
  return this;
}

void CMCCtrlBitmap::PlaceInstance(const plat::Point& cell, char subKey, CMCCtrlBitmap* instance) {
  if (!instance) return;
  instance->SetPosition(cell.x, cell.y);
  if (auto bmp = NSchematicBitmaps::Lookup(bitmapId_)) {
    const plat::Size f = FrameSize(bmp->width, bmp->height);
    instance->SetSize(f.cx, f.cy);
  }
  if (linkable_) {
    // The instance joins the ring just before the prototype, after every
    // member already in it.
    instance->next_->prev_ = instance->prev_;
    instance->prev_->next_ = instance->next_;
    instance->prev_ = prev_;
    instance->next_ = this;
    prev_->next_ = instance;
    prev_ = instance;
    instance->linkable_ = 1;
    instance->linkIndex_ = LinkIndexOf(subKey);
  }
}

CMCControl* CMCCtrlBitmap::CreateInstance(const plat::Point& cell, char subKey) {
  auto* i = new CMCCtrlBitmap(bitmapId_, stateCount_, static_cast<uint8_t>(interactive_ && enabled_), GetId(),
                              GetMenuId(), hasBaseFrame_, overlayCount_);
  PlaceInstance(cell, subKey, i);
  return i;
}

namespace {

// Paints a frame composed in memory: one solid run per row and colour, the
// pixels the frame leaves alone untouched.
void PaintComposed(plat::DrawContext& dc, plat::Point at, int w, int h, const std::vector<int64_t>& pixels) {
  for (int y = 0; y < h; ++y) {
    int x = 0;
    while (x < w) {
      const int64_t c = pixels[static_cast<size_t>(y) * w + x];
      int end = x + 1;
      while (end < w && pixels[static_cast<size_t>(y) * w + end] == c) ++end;
      if (c >= 0) dc.FillRect(plat::Rect{at.x + x, at.y + y, at.x + end, at.y + y + 1}, static_cast<COLORREF>(c));
      x = end;
    }
  }
}

}  // namespace

void CMCCtrlBitmap::DrawFrames(plat::DrawContext& dc, bool plain) {
  auto bmp = NSchematicBitmaps::Lookup(bitmapId_);
  if (!bmp || bmp->width <= 0 || bmp->height <= 0) return;
  const plat::Size f = FrameSize(bmp->width, bmp->height);
  if (f.cx <= 0 || f.cy <= 0) return;
  const int column = hasBaseFrame_ ? stateCount_ : state_;
  if (size_.cx == 0 && size_.cy == 0) size_ = f;
  const int y0 = highlighted_ ? f.cy : 0;
  const COLORREF colour = GetColor();
  const COLORREF background = dc.SetBkColor(NFlowTvor::kWhite);
  dc.SetBkColor(background);
  auto black = [&](int col, int x, int y) { return bmp->IsBlack(col * f.cx + x, y0 + y); };
  // The copied frame: black pixels in the control's colour, white ones in
  // the background colour; then the state frame's black pixels combined with
  // the control's colour by exclusive or; then each shown overlay paints its
  // black pixels in its own colour.
  std::vector<int64_t> pixels(static_cast<size_t>(f.cx) * f.cy);
  for (int y = 0; y < f.cy; ++y) {
    for (int x = 0; x < f.cx; ++x) {
      COLORREF c = black(column, x, y) ? colour : background;
      if (!plain && black(state_, x, y)) c ^= colour;
      pixels[static_cast<size_t>(y) * f.cx + x] = c;
    }
  }
  if (!plain) {
    for (uint32_t i = 0; i < overlayCount_; ++i) {
      if (!IsOverlayOn(i)) continue;
      const COLORREF oc = GetOverlayColor(i);
      const int oCol = column + 1 + static_cast<int>(i);
      for (int y = 0; y < f.cy; ++y) {
        for (int x = 0; x < f.cx; ++x) {
          if (black(oCol, x, y)) pixels[static_cast<size_t>(y) * f.cx + x] = oc;
        }
      }
    }
  }
  PaintComposed(dc, position_, f.cx, f.cy, pixels);
}

void CMCCtrlBitmap::Draw(plat::DrawContext& dc) {
  const int saved = dc.Save();
  DrawFrames(dc, false);
  dc.Restore(saved);
}

void CMCCtrlBitmap::DrawPlain(plat::DrawContext& dc) {
  const int saved = dc.Save();
  DrawFrames(dc, true);
  dc.Restore(saved);
}

// ---------------------------------------------------------------- text

CMCCtrlText::CMCCtrlText(const plat::Size& size, char keyLetter, uint16_t format)
    : CMCCtrlBitmap(0, 0, 0, 0, 0, 0, 0), format_(format) {
  size_ = size;
  keyLetter_ = keyLetter;
  linkable_ = 1;
}

CMCCtrlText::CMCCtrlText(char keyLetter, uint16_t format) : CMCCtrlText(plat::Size{0, 0}, keyLetter, format) {}

void CMCCtrlText::Draw(plat::DrawContext& dc) {
  const int saved = dc.Save();
  dc.SetFont(NFlowTvor::SchematicFont());
  plat::Size s = size_;
  if (s.cx == 0 || s.cy == 0) s = dc.GetTextExtent(text_.Std());
  plat::Rect r{position_.x, position_.y, position_.x + s.cx, position_.y + s.cy};
  const COLORREF background = dc.SetBkColor(NFlowTvor::kWhite);
  dc.SetBkColor(background);
  dc.SetPen(plat::Pen{plat::PenStyle::Null, 0, 0});
  dc.SetBrush(plat::Brush::SolidBrush(background));
  dc.Rectangle(plat::Rect{r.left, r.top, r.right + 1, r.bottom});
  dc.SetBkMode(plat::BkMode::Transparent);
  dc.DrawText(text_.Std(), r, format_ | plat::DT_SINGLELINE);
  dc.Restore(saved);
}

void CMCCtrlText::Erase(plat::DrawContext& dc) {
  const int saved = dc.Save();
  const COLORREF background = dc.SetBkColor(NFlowTvor::kWhite);
  dc.SetBkColor(background);
  dc.SetPen(plat::Pen{plat::PenStyle::Null, 0, 0});
  dc.SetBrush(plat::Brush::SolidBrush(background));
  dc.Rectangle(plat::Rect{position_.x, position_.y, position_.x + size_.cx, position_.y + size_.cy});
  dc.Restore(saved);
}

CMCControl* CMCCtrlText::CreateInstance(const plat::Point& cell, char subKey) {
  auto* i = new CMCCtrlText(GetSize(), GetKeyLetter(), format_);
  PlaceInstance(cell, subKey, i);
  const plat::Size s = GetSize();
  i->SetSize(s.cx, s.cy);
  return i;
}

// ---------------------------------------------------------------- valve

CMCCtrlValve::CMCCtrlValve(uint8_t orientation, uint8_t number, char keyLetter, uint16_t bitmapId,
                           uint32_t overlayCount)
    : CMCCtrlBitmap(bitmapId, 2, 1, static_cast<uint16_t>(kFirstId + number), kMenu, 1, overlayCount),
      orientation_(orientation),
      number_(number) {
  keyLetter_ = keyLetter;
  linkable_ = 1;
}

COLORREF CMCCtrlValve::GetColor() const {
  if (GetState() == 1) return 0x0000C000;
  if (alternate_) return 0x0080FFFF;
  return NFlowTvor::kWhite;
}

plat::Point CMCCtrlValve::GetLabelOffset() const {
  const int width = GetSize().cx;
  if (orientation_) return {width - 3, 0};
  return {2 * width / 3, -12};
}

void CMCCtrlValve::Draw(plat::DrawContext& dc) {
  const int saved = dc.Save();
  CMCCtrlBitmap::Draw(dc);
  std::u16string text = label_.Std();
  if (label_.IsEmpty()) {
    const std::string n = std::to_string(static_cast<int>(linkIndex_));
    text.assign(n.begin(), n.end());
  }
  dc.SetFont(NFlowTvor::SchematicFont());
  dc.SetBkMode(plat::BkMode::Opaque);
  const plat::Point off = GetLabelOffset();
  dc.TextOut(position_.x + off.x, position_.y + off.y, text);
  dc.Restore(saved);
}

void CMCCtrlValve::OnClick() {
  if (GetState() == 1) Close();
  else Open();
}

void CMCCtrlValve::OnCommand(uint16_t commandId) {
  if (commandId == kCmdOpen) Open();
  else if (commandId == kCmdClose) Close();
  else if (commandId == kCmdExtra) OnExtraCommand();
}

void CMCCtrlValve::PrepareContextMenu(std::map<uint16_t, bool>& enabled) {
  const bool open = GetState() != 0;
  enabled[kCmdClose] = open;
  enabled[kCmdOpen] = !open;
  enabled[kCmdExtra] = true;
}

void CMCCtrlValve::OnKey(uint32_t key, unsigned modifiers) {
  // Neither Alt nor Ctrl held, and the P key.
  if ((modifiers & (0x8u | 0x20u)) == 0 && key == 0x50) OnExtraCommand();
}

CMCControl* CMCCtrlValve::CreateInstance(const plat::Point& cell, char subKey) {
  auto* i = new CMCCtrlValve(orientation_ ? 1 : 0, number_ ? 1 : 0, GetKeyLetter(), orientation_ ? 1044 : 1045, 0);
  PlaceInstance(cell, subKey, i);
  return i;
}

// ---------------------------------------------------------------- helpers

namespace NFlowTvor {

plat::FontSpec SchematicFont() {
  const plat::Font& f = GetDialogFont();
  plat::FontSpec spec;
  spec.face = f.face;
  spec.height = f.PixelHeight();
  spec.weight = f.weight;
  spec.italic = f.italic;
  return spec;
}

void DrawTextBox(plat::DrawContext& dc, plat::Rect& box, int width, int height, const CStr& text, bool highlight) {
  box.right = box.left + width + 2;
  box.bottom = box.top + height;
  dc.FillRect(plat::Rect{box.left, box.top, box.right, box.bottom + 1}, highlight ? kYellow : kWhite);
  plat::Rect inner{box.left + 1, box.top, box.right + 1, box.bottom};
  dc.DrawText(text.Std(), inner, plat::DT_VCENTER | plat::DT_SINGLELINE);
  box.top = box.bottom + 1;
}

}  // namespace NFlowTvor
