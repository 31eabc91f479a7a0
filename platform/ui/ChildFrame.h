// plat::ChildFrame: an MDI child frame inside a plat::MainFrame. The window
// of this object is the frame's client area: panes, views and a status bar
// are created in it as children, and GetClientRect is the area they share.
// The frame around it (caption, borders, system menu) is shown, activated,
// minimised and closed through the calls below. A close by the user or by
// RequestClose asks OnCloseQuery; when it agrees, OnClose runs (default:
// destroy the frame).
//
// UI thread only.
#pragma once
#include "platform/ui/Window.h"

namespace plat {

class MainFrame;

class ChildFrame : public Window {
 public:
  ChildFrame();
  ~ChildFrame() override;

  // Creates the frame hidden in the main frame's MDI area; an empty rectangle
  // picks a default size. The rectangle is that of the whole frame.
  bool Create(MainFrame& main, std::u16string_view title, const Rect& rect = {});
  MainFrame* GetMainFrame() const { return main_; }

  // Showing puts the frame inside the MDI area, smaller when it does not fit.
  void ShowFrame(bool show = true);
  // Shows the frame without taking the front from the frame the user works
  // in: it goes beneath that one, which keeps the activation and the
  // keyboard focus. With no other frame shown it is shown as ShowFrame does.
  void ShowFrameBehind();
  bool IsFrameVisible() const;
  void ActivateFrame();   // restores a minimised frame, activates it
  bool IsActiveFrame() const;
  bool IsMinimized() const;
  bool IsMaximized() const;
  void Minimize();
  void Maximize();
  void Restore();
  // The rectangle of the whole frame in the MDI client area.
  Rect GetFrameRect() const;
  void MoveFrame(const Rect& r);
  // Whether the frame offers its maximise box.
  void SetMaximizeBox(bool on);
  bool HasMaximizeBox() const;
  // A window that keeps its own size when it comes to the front of a
  // maximised one (a dialog-like child window): shown or activated, it is
  // not maximised with it, and the maximised window stays as it is.
  void SetKeepsOwnSize(bool on);
  // Minimum and maximum size of the client area (0: no limit).
  void SetTrackLimits(const Size& minimum, const Size& maximum);

  // Asks OnCloseQuery and, when it agrees, runs OnClose now; answers whether
  // it agreed. PostClose does the same later.
  bool RequestClose();
  bool PostClose();

 protected:
  virtual bool OnCloseQuery() { return true; }
  virtual void OnClose();  // default: DestroyWindow
  virtual void OnSize(int cx, int cy) {}
  virtual void OnMove(int x, int y) {}
  virtual void OnActivateFrame(bool active) {}

 public:
  struct Frame;

 private:
  MainFrame* main_ = nullptr;
  std::unique_ptr<Frame> frame_;
  friend struct Frame;
  friend struct ChildFrameAccess;
  friend class MainFrame;
};

}  // namespace plat
