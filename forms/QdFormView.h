// CQdFormView: a page of fields inside a frame, built from a dialog
// template; the field container of its controls and a pane of the frame.
// Its status texts go to the frame's status bar, its field errors to the
// frame. CQdTabField is one of the two invisible tab stops (2140 first,
// 2141 last) through which Tab leaves a view for the next or previous pane.
//
// GetDialogTemplateSize/Extent: the size of a template's window without
// showing it (0 and warning 1771 when it cannot be made).
#pragma once
#include "forms/EditorBase.h"
#include "forms/Field.h"
#include "forms/QdFrameInterface.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FormPane.h"

class CQdViewFrame;

enum : unsigned { IDS_TEMPLATE_SIZE_WARNING = 1771 };

struct STemplateSize {
  int width = 0, height = 0;
  bool created = false;
};
STemplateSize GetDialogTemplateSize(int templateId);
plat::Size GetDialogTemplateExtent(int templateId);

class CQdFormView : public plat::FormPane, public CQdEditorBase, public CQdFrameInterface {
 public:
  CQdFormView(CQdViewFrame* frame, int templateId, const plat::Rect& rect, bool keepTemplateScrollSize = false);
  ~CQdFormView() override;

  virtual plat::Size GetTemplateSize() { return GetDialogTemplateExtent(GetResourceId()); }
  virtual void OnDestroyHook() {}

  plat::Window* GetWnd() override { return Exists() ? static_cast<plat::Window*>(this) : nullptr; }
  bool HasFields() const override;
  void ShowStatusText(const CStr& text) override;
  void OnFieldError(CQdField* field) override { OnPaneErrorNotify(); }
  void OnFieldErrorCleared(CQdField* field) override { OnPaneErrorNotify(); }
  void OnPaneErrorNotify();

  void Activate() override { FocusFirstField(); }
  void EnterFromStart() override { SetCurrentField(GetFirstFocusField()); }
  void EnterFromEnd() override { SetCurrentField(GetLastFocusField()); }
  void AddTabStops() override;
  plat::Window* GetPaneWindow() override { return GetWnd(); }
  bool IsFocusable() override { return HasFields(); }
  bool HandlePaneMnemonic(char16_t key) override { return HandleMnemonic(key); }
  // The window keeps to the pane's track rectangles.
  void OnMinMaxInfo(SPaneTrackInfo& info) override { FillTrackSizes(info); }

  plat::Color GetBackgroundColor() const { return background_; }

 protected:
  void OnFocusIn(plat::Window* previous) override;
  void OnDestroy() override;
  // The status text shown with the pane made current, whoever asked for it.
  void ShowInFrame(const CStr& text);

 private:
  plat::Color background_;
};

class CQdTabField : public plat::Edit, public CQdField {
 public:
  CQdTabField(CQdFormView* view, int controlId);
  bool IsActive() override { return false; }
  plat::Window* GetWnd() override { return Exists() ? this : nullptr; }
  plat::Window& GetControl() override { return *this; }
  const void* GetDataAddress() const override { return nullptr; }
  bool SetContainer(CQdEditorBase* container) override { return Exists(); }
  bool Save() override { return true; }

 protected:
  void OnFocusIn(plat::Window* previous) override;
  bool OnCtlColor(plat::Color& c) override;

 private:
  CQdFormView* view_;
};
