// CQdFrameInterface: the link between a pane (a view, the tab panel) and the
// frame that hosts it, through which the frame moves the keyboard focus
// from pane to pane. A pane forgets itself in its frame when it goes.
#pragma once
#include "platform/ui/Types.h"

namespace plat {
class Window;
}
class CQdViewFrame;

// What a pane's min/max-info hook fills: the smallest and largest size of the
// pane's window (0: no limit in that direction).
struct SPaneTrackInfo {
  int minTrackWidth = 0, minTrackHeight = 0;
  int maxTrackWidth = 0, maxTrackHeight = 0;
};

class CQdFrameInterface {
 public:
  explicit CQdFrameInterface(CQdViewFrame* frame = nullptr) : frame_(frame) {}
  virtual ~CQdFrameInterface();
  CQdFrameInterface(const CQdFrameInterface&) = delete;
  CQdFrameInterface& operator=(const CQdFrameInterface&) = delete;

  virtual int ReservedQuery() { return 0; }
  // Gives the pane the keyboard focus at its current field.
  virtual void Activate() {}
  // The first (last) focusable field becomes current; Activate focuses it.
  virtual void EnterFromStart() {}
  virtual void EnterFromEnd() {}
  virtual void AddTabStops() {}
  virtual plat::Window* GetPaneWindow() = 0;
  virtual bool IsFocusable() = 0;
  virtual int ReservedQuery2() { return 0; }
  virtual int ReservedQuery3() { return 0; }
  // True when a field of the pane took the Alt+key mnemonic.
  virtual bool HandlePaneMnemonic(char16_t key) = 0;

  // The min/max-info hook: fills the track sizes the pane's window keeps
  // to. The base fills none; the views take them from their rectangles.
  virtual void OnMinMaxInfo(SPaneTrackInfo& info) {}

  CQdViewFrame* GetFrame() const { return frame_; }
  void SetFrame(CQdViewFrame* frame) { frame_ = frame; }

  // The pane's limits of its own size (an empty rectangle: no limit); a
  // pane with a window keeps to them at once, and so does its frame, which
  // does not get smaller than the pane's minimum needs.
  void SetMinTrackRect(const plat::Rect& r);
  void SetMaxTrackRect(const plat::Rect& r);
  // Puts the sizes the hook gives on the pane's window and tells the frame.
  void ApplyTrackLimits();

  plat::Rect minTrackRect;
  plat::Rect maxTrackRect;

 protected:
  // Track width = right - left, track height = bottom - top, each written
  // only when not zero.
  void FillTrackSizes(SPaneTrackInfo& info) const;

  CQdViewFrame* frame_;
};
