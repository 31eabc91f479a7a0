// CTabPanel: the owner-drawn tab control of a document frame, one tab per
// editor page. A tab shows the page title broken into at most two lines;
// the tab of a page whose fields hold an error is drawn red, also while it
// is selected. Selecting a tab shows its page; Tab and Shift+Tab move to
// the next or previous pane.
#pragma once
#include "core/Str.h"
#include "forms/QdFrameInterface.h"
#include "platform/ui/TabControl.h"

class CContainer;
class CQdEditorBase;

class CTabPanel : public plat::TabControl, public CQdFrameInterface {
 public:
  CTabPanel(CContainer* frame, const plat::Rect& rect);
  ~CTabPanel() override;

  void AddTab(CQdEditorBase& page);
  void SetTabError(int index, bool error);
  bool GetTabError(int index) const { return GetItemData(index) != 0; }
  int FitTabWidths();
  static CStr SplitTitle(const CStr& title);
  void MeasureTab(int index, const CStr& text);
  int GetCurrentTab() const { return currentTab_; }
  int GetTabHeight() const { return tabHeight_; }

  void Activate() override;
  plat::Window* GetPaneWindow() override { return Exists() ? this : nullptr; }
  bool IsFocusable() override { return true; }
  bool HandlePaneMnemonic(char16_t) override { return false; }

  static constexpr plat::Color kErrorColor = 0x0000FF;

 protected:
  void OnSelChange(int index) override;
  void OnTabKey(bool shift) override;
  void OnDrawItem(int index, bool selected, plat::Color& fill) override;
  void OnFocusIn(plat::Window* previous) override;

 private:
  CContainer* container_;
  int tabWidth_ = 0, tabHeight_ = 0, textOffset_ = 0, currentTab_ = 0;
};
