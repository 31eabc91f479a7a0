// CQdView: a plain pane of a frame that lines up a row of docked controls,
// such as the command buttons along the bottom of a document frame. Every
// docked control keeps its own size and is centred vertically; the docking
// mode says from which end it is placed:
//   1 from the right, the one added last nearest the right edge;
//   2 from the right, ahead of every mode-1 control (the right end);
//   3 from the left, in the order added;
//   4 from the left, ahead of every mode-3 control (the left end);
//   5 from the left, spread evenly across the width when they fit.
// Controls are at least 10 pixels from the edges; without mode 5 they keep
// 10 pixels apart. The layout follows every size change of the view.
//
// The fields belong to the editor base; the docked list only points at them.
// The view shows no status texts and reports no field errors to its frame.
#pragma once
#include <vector>

#include "forms/EditorBase.h"
#include "forms/QdFrameInterface.h"
#include "platform/ui/ViewWindow.h"

class CQdViewFrame;

enum EDockMode : int {
  kDockRight = 1,
  kDockRightEnd = 2,
  kDockLeft = 3,
  kDockLeftEnd = 4,
  kDockSpread = 5,
};

class CQdView : public plat::ViewWindow, public CQdEditorBase, public CQdFrameInterface {
 public:
  struct SDockedField {
    CQdField* field;  // owned by the editor base
    int mode;
  };

  // An empty rectangle takes the frame's whole client area.
  CQdView(CQdViewFrame* frame, const plat::Rect& rect, int editorId = 0);
  ~CQdView() override;

  // Takes ownership of the field; one whose control id the view already has
  // is deleted at once.
  void AddDockedField(CQdField* field, int mode);
  virtual void LayoutDockedFields();
  const std::vector<SDockedField>& GetDockedFields() const { return docked_; }

  plat::Window* GetWnd() override { return Exists() ? static_cast<plat::Window*>(this) : nullptr; }
  bool HasFields() const override { return !docked_.empty(); }

  void Activate() override { FocusFirstField(); }
  void EnterFromStart() override { SetCurrentField(GetFirstFocusField()); }
  void EnterFromEnd() override { SetCurrentField(GetLastFocusField()); }
  plat::Window* GetPaneWindow() override { return GetWnd(); }
  bool IsFocusable() override { return !docked_.empty(); }
  bool HandlePaneMnemonic(char16_t key) override { return HandleMnemonic(key); }
  // The window keeps to the pane's track rectangles.
  void OnMinMaxInfo(SPaneTrackInfo& info) override { FillTrackSizes(info); }

  plat::Color GetBackgroundColor() const { return background_; }

 protected:
  void OnSize(int cx, int cy) override { LayoutDockedFields(); }
  // A mnemonic none of the view's controls took: the view's fields are
  // asked, then the other panes of the frame.
  bool OnAltKey(char16_t key) override;
  void OnFocusIn(plat::Window* previous) override;

 private:
  std::vector<SDockedField> docked_;
  plat::Color background_;
};
