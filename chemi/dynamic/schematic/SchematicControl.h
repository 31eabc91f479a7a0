// The picture elements of an instrument schematic. CMCControl is the base of
// every element; CMCCtrlBitmap draws itself from a strip of monochrome frames
// of one bitmap resource (state frames, an optional base frame, overlay
// frames; a second row for the highlighted look); CMCCtrlText is a text
// label and CMCCtrlValve a two-state valve. A prototype carries a key letter
// and makes an instance for every place its letter stands in the layout
// rows; linkable prototypes keep a ring of their instances, found again by
// the link index that follows the key letter.
//
// Colours are 0x00BBGGRR values. Schematics only display: the input
// operations exist for the class interface, and nothing routes input to them.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/Str.h"
#include "platform/ui/DrawContext.h"

namespace plat {
struct MonoBitmap;
}

using COLORREF = plat::Color;

namespace NFlowTvor {
// The colours every control draws with.
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kYellow = 0x0000FFFF;
constexpr COLORREF kBlack = 0x00000000;
}  // namespace NFlowTvor

class CMCControl {
 public:
  CMCControl(uint8_t interactive, uint16_t id, uint16_t menuId);
  virtual ~CMCControl() = default;
  CMCControl(const CMCControl&) = delete;
  CMCControl& operator=(const CMCControl&) = delete;

  virtual uint16_t GetId() const { return id_; }
  virtual void PrepareContextMenu(std::map<uint16_t, bool>& /*commandEnabled*/) {}
  virtual uint16_t GetMenuId() const { return menuId_; }
  virtual bool HitTest(plat::Point p) const;
  virtual bool IsVisible() const { return false; }
  virtual plat::Point GetPosition() const { return position_; }
  virtual plat::Size GetSize() const { return size_; }
  virtual int GetDrawOrder() const { return 0; }
  virtual int GetHitOrder() const { return 0; }
  virtual void SetPosition(int x, int y) { position_ = {x, y}; }
  virtual void SetSize(int cx, int cy) { size_ = {cx, cy}; }
  virtual bool Highlight() {
    highlighted_ = 1;
    return true;
  }
  virtual void ClearHighlight() { highlighted_ = 0; }
  virtual void OnKey(uint32_t /*key*/, unsigned /*modifiers*/) {}
  virtual void OnClick() {}
  virtual void OnCommand(uint16_t /*commandId*/) {}
  virtual void Draw(plat::DrawContext& /*dc*/) {}
  virtual void DrawPlain(plat::DrawContext& /*dc*/) {}
  virtual void Erase(plat::DrawContext& /*dc*/) {}
  virtual char GetKeyLetter() const { return 0; }
  virtual bool TakesSubKey() const { return false; }
  // A prototype makes, places and returns a new instance; others answer null.
  virtual CMCControl* CreateInstance(const plat::Point& /*cell*/, char /*subKey*/) { return nullptr; }

  bool IsInteractive() const { return interactive_ != 0; }
  bool IsHighlighted() const { return highlighted_ != 0; }
  bool IsEnabled() const { return enabled_ != 0; }
  void SetEnabled(bool on) { enabled_ = on ? 1 : 0; }
  void SetAlternate(bool on) { alternate_ = on ? 1 : 0; }

 protected:
  uint16_t id_;
  uint16_t menuId_;
  uint16_t interactive_;
  uint16_t highlighted_ = 0;
  uint16_t enabled_ = 1;
  uint16_t alternate_ = 0;
  plat::Point position_{0, 0};
  plat::Size size_{0, 0};
};

class CMCCtrlBitmap : public CMCControl {
 public:
  CMCCtrlBitmap(uint16_t bitmapId, uint16_t stateCount, uint8_t interactive, uint16_t id, uint16_t menuId,
                uint8_t hasBaseFrame, uint32_t overlayCount);
  ~CMCCtrlBitmap() override;

  bool IsVisible() const override { return true; }
  void Draw(plat::DrawContext& dc) override;
  void DrawPlain(plat::DrawContext& dc) override;
  char GetKeyLetter() const override { return keyLetter_; }
  bool TakesSubKey() const override { return linkable_ != 0; }
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;

  virtual void SetState(uint16_t state) { state_ = state; }
  virtual uint16_t GetState() const { return state_; }
  // The first member of the ring after this one with the index; this
  // control itself when none has it.
  virtual CMCCtrlBitmap* FindLinked(uint16_t index);
  virtual void SetColor(const COLORREF& c) { color_ = c; }
  virtual COLORREF GetColor() const { return color_; }
  virtual bool IsOverlayOn(uint32_t /*i*/) const { return false; }
  virtual COLORREF GetOverlayColor(uint32_t /*i*/) const { return 0; }

  // Positions an instance this prototype made, sizes it to one frame and,
  // for a linkable prototype, links it into the ring with the sub-key's index.
  void PlaceInstance(const plat::Point& cell, char subKey, CMCCtrlBitmap* instance);
  // Key letter and the base-36 digit of the link index (a blank for none);
  // empty for a control that is not linkable. The colour graph names the
  // ports of an instance by it.
  std::string GetKeyString() const;
  void SetKeyLetter(char c) { keyLetter_ = c; }
  void MarkLinkable() { linkable_ = 1; }
  uint16_t GetLinkIndex() const { return linkIndex_; }
  uint16_t GetBitmapId() const { return bitmapId_; }
  uint16_t GetStateCount() const { return stateCount_; }
  bool HasBaseFrame() const { return hasBaseFrame_ != 0; }
  uint32_t GetOverlayCount() const { return overlayCount_; }
  // Frame size of the strip of a bitmap of the given pixel size.
  plat::Size FrameSize(int bitmapWidth, int bitmapHeight) const;

  // Link index of a sub-key: '0'-'9', 'a'-'z' and 'A'-'Z' as base-36 digits.
  static uint16_t LinkIndexOf(char subKey);
  static constexpr uint16_t kNoLink = 0xFFFF;
  // Bitmap controls that exist now.
  static int LiveCount();

 protected:
  // The frame at column c of row y0 composed as the strip drawing does;
  // plain: without the exclusive-or state frame and the overlays.
  void DrawFrames(plat::DrawContext& dc, bool plain);

  uint16_t bitmapId_;
  uint16_t state_ = 0;
  uint16_t stateCount_;
  uint8_t hasBaseFrame_;
  COLORREF color_ = NFlowTvor::kWhite;
  char keyLetter_ = 0;
  uint32_t overlayCount_;
  uint8_t twoRows_;
  CMCCtrlBitmap* next_;
  CMCCtrlBitmap* prev_;
  uint16_t linkIndex_ = kNoLink;
  uint16_t linkable_ = 0;
};

class CMCCtrlText : public CMCCtrlBitmap {
 public:
  CMCCtrlText(const plat::Size& size, char keyLetter, uint16_t format);
  CMCCtrlText(char keyLetter, uint16_t format);
  void SetText(const CStr& text) { text_ = text; }
  const CStr& GetText() const { return text_; }
  void Draw(plat::DrawContext& dc) override;
  void Erase(plat::DrawContext& dc) override;
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;

 private:
  CStr text_;
  uint16_t format_;
};

class CMCCtrlValve : public CMCCtrlBitmap {
 public:
  enum : uint16_t { kCmdOpen = 3540, kCmdClose = 3541, kCmdExtra = 3542, kMenu = 1046, kFirstId = 3530 };
  CMCCtrlValve(uint8_t orientation, uint8_t number, char keyLetter, uint16_t bitmapId, uint32_t overlayCount);

  void PrepareContextMenu(std::map<uint16_t, bool>& commandEnabled) override;
  void OnKey(uint32_t key, unsigned modifiers) override;
  void OnClick() override;
  void OnCommand(uint16_t commandId) override;
  void Draw(plat::DrawContext& dc) override;
  CMCControl* CreateInstance(const plat::Point& cell, char subKey) override;
  COLORREF GetColor() const override;

  virtual void Open() { SetState(1); }
  virtual void Close() { SetState(0); }
  virtual void OnExtraCommand() {}
  virtual plat::Point GetLabelOffset() const;
  void SetLabel(const CStr& label) { label_ = label; }

 protected:
  uint16_t orientation_;
  uint16_t number_;
  CStr label_;
};

// The process-wide cache of the strips, shared by every bitmap control.
namespace NSchematicBitmaps {
void Register(uint16_t id);
void Release(uint16_t id);
// The loaded picture of a registered id; null for an id not registered or
// a picture the resource module lacks.
std::shared_ptr<const plat::MonoBitmap> Lookup(uint16_t id);
uint16_t UseCount(uint16_t id);
}  // namespace NSchematicBitmaps

namespace NFlowTvor {
// The font every schematic text is drawn in: the shared dialog font.
plat::FontSpec SchematicFont();
// Draws text on a box of width + 2 by height at box's top-left corner,
// yellow when highlighted, and moves box below it for the next one.
void DrawTextBox(plat::DrawContext& dc, plat::Rect& box, int width, int height, const CStr& text, bool highlight);
}  // namespace NFlowTvor
