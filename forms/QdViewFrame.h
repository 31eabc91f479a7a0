// CQdViewFrame: the base of every document window and most tool windows, an
// MDI child frame that holds panes (views, the tab panel). It moves the
// keyboard focus between them with Tab and Shift+Tab (through the tab-stop
// fields of the views), routes Alt+key mnemonics to them, owns a status bar
// that derived frames create, limits its tracking size and asks CanClose
// before it closes. Derived frames build their panes in CreateContents.
//
// The pane list keeps its indexes stable: a removed pane leaves a null entry.
#pragma once
#include <vector>

#include "core/Str.h"
#include "forms/QdFrameInterface.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/StatusBar.h"

namespace plat {
class MainFrame;
}

class CQdViewFrame : public plat::ChildFrame {
 public:
  CQdViewFrame();
  ~CQdViewFrame() override;

  // Creates the frame (hidden) in the main frame, then its contents; a frame
  // whose contents cannot be built destroys itself and answers false. Without
  // a main frame the application's main window is taken.
  bool CreateFrame(const plat::Rect& rect, plat::MainFrame* main = nullptr);

  void SetView(CQdFrameInterface* pane, int index = -1);
  virtual int RemovePane(CQdFrameInterface* pane);
  virtual void ActivateFrame();
  virtual void SetStatusText(const CStr& text);
  virtual void OnPaneErrorState(bool hasError, CQdFrameInterface* pane) {}
  virtual bool NextPane();
  virtual bool PreviousPane();
  virtual void SetCurrentPane(CQdFrameInterface* pane);
  virtual bool CreateContents() { return false; }
  virtual void OnClosing() {}
  virtual bool CanClose() { return true; }
  virtual void OnDestroying() {}
  virtual void OnSizeHook(int type, int cx, int cy) {}

  CQdFrameInterface* GetCurrentPane() const { return current_; }
  CQdFrameInterface* GetFirstFocusablePane() const;
  CQdFrameInterface* GetLastFocusablePane() const;
  const std::vector<CQdFrameInterface*>& GetPanes() const { return panes_; }
  // Asks the listed focusable panes, in order, to take an Alt+key mnemonic.
  bool HandleFrameMnemonic(char16_t key);

  void SetMinTrackRect(const plat::Rect& r);
  void SetMaxTrackRect(const plat::Rect& r);
  const plat::Rect& GetMinTrackRect() const { return minTrack_; }
  const plat::Rect& GetMaxTrackRect() const { return maxTrack_; }
  // The limits of the client area: the frame's own rectangles, and room for
  // the minimum size of every pane at its place.
  void ApplyTrackLimits();
  // Hidden frames stay out of the window menu; no frame shows in the taskbar.
  bool CanShowInWindowMenu() const { return IsFrameVisible(); }
  bool CanShowOnTaskbarTabs() const { return false; }

  plat::StatusBar& GetStatusBar() { return statusBar_; }
  plat::Color GetBackgroundColor() const { return background_; }

 protected:
  bool OnCloseQuery() override { return CanClose(); }
  void OnClose() override;
  void OnDestroy() override { OnDestroying(); }
  void OnSize(int cx, int cy) override { OnSizeHook(0, cx, cy); }

  plat::StatusBar statusBar_;

 private:
  std::vector<CQdFrameInterface*> panes_;
  CQdFrameInterface* current_ = nullptr;
  plat::Color background_;
  plat::Rect minTrack_, maxTrack_;
};
