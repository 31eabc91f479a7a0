// CQdFrameInterface: the link between a pane (a view, the tab panel) and the
// frame that hosts it, through which the frame moves the keyboard focus
// from pane to pane. A pane forgets itself in its frame when it goes.
#pragma once
#include "platform/ui/Types.h"

namespace plat {
class Window;
}
class CQdViewFrame;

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

  CQdViewFrame* GetFrame() const { return frame_; }
  void SetFrame(CQdViewFrame* frame) { frame_ = frame; }

  plat::Rect minTrackRect;
  plat::Rect maxTrackRect;

 protected:
  CQdViewFrame* frame_;
};
