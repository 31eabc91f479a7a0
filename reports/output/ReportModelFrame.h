// CReportModelFrame: the MDI child frame that holds one report view. It is
// made hidden by OutputReportModel, shown on screen or used invisibly as the
// engine of printing and export and then closed. Every frame is listed in
// the report frame registry from construction to destruction; the frame
// deletes itself once its window is gone (or its creation failed), so its
// creator never deletes it.
#pragma once
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "forms/QdViewFrame.h"

class CReportModel;
class CReportModelView;

class CReportModelFrame : public CQdViewFrame {
 public:
  CReportModelFrame();
  ~CReportModelFrame() override;

  // Makes the frame window and its view: kind 0 (screen) captions it with
  // the model's title and shows the producer's icon, every other kind gets
  // the caption 3067 and an empty view rectangle. On failure (a null model,
  // no main frame, the view's window) the frame is gone when this answers
  // false: the caller must not touch it again.
  bool Create(unsigned iconId, std::shared_ptr<CReportModel> model, const CFileSpec& source, uint16_t kind);

  CReportModelView* GetView() const { return view_.get(); }
  // Brings the frame to the top of the MDI area and shows it without moving
  // or sizing it.
  void ShowOnTop();

  // The view is made by Create once the frame window exists.
  bool CreateContents() override { return true; }
  // The view fills the client area.
  void OnSizeHook(int type, int cx, int cy) override;
  // The wheel over this frame scrolls this frame's own page panes (never
  // another frame's): the upper pane when the cursor (x, y in the frame's
  // client coordinates) is over it, the lower (or only) one likewise. One
  // notch scrolls by the platform's wheel lines, two or more by pages, one
  // page a notch.
  void ForwardMouseWheel(unsigned keys, int delta, int x, int y);

  // The child id the next view gets (a process-wide counter from 11000,
  // incremented before each use).
  static int PeekNextViewId();
  // The title, or with " (n)" when another report window already shows it
  // (one this window replaces does not count).
  CStr DistinctTitle(const CStr& title) const;

  // Whether this window, on screen, takes the place of `older`: a window on
  // screen of the same report (the same title) of the same file. A Report
  // run again after a change shows the new numbers where the old ones were,
  // instead of leaving windows with stale numbers beside it.
  bool Replaces(const CReportModelFrame& older) const;
  // The windows on screen this one replaces, oldest first.
  std::vector<CReportModelFrame*> FramesItReplaces() const;

 protected:
  void OnDestroying() override;

 private:
  void DeleteLater();
  std::unique_ptr<CReportModelView> view_;
  bool deleteScheduled_ = false;
  bool onScreen_ = false;
  CFileSpec source_;
  CStr reportTitle_;
};

// The scroll rule of one wheel turn: lines = the platform's wheel lines,
// notches = |delta / 120|. Below two notches `lines` line steps (down for
// delta <= 0, up otherwise); from two on one page step per notch (up for
// delta >= 0, down otherwise).
struct SWheelScroll {
  int code = 0;   // plat::SB_LINEUP, SB_LINEDOWN, SB_PAGEUP or SB_PAGEDOWN
  int count = 0;  // how many times
};
SWheelScroll WheelScrollFor(int delta, int wheelLines);
