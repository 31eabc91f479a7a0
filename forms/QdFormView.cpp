#include "forms/QdFormView.h"

#include "core/Log.h"
#include "forms/DialogFont.h"
#include "forms/QdViewFrame.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ExtraControls.h"
#include "platform/ui/Styles.h"

STemplateSize GetDialogTemplateSize(int templateId) {
  plat::Size s;
  if (!plat::GetDialogTemplateSize(templateId, s)) {
    LogWarning(CStr(IDS_TEMPLATE_SIZE_WARNING), 2);
    return {};
  }
  return {s.cx, s.cy, true};
}

plat::Size GetDialogTemplateExtent(int templateId) {
  STemplateSize s = GetDialogTemplateSize(templateId);
  return {s.width, s.height};
}

CQdFormView::CQdFormView(CQdViewFrame* frame, int templateId, const plat::Rect& rect, bool keepTemplateScrollSize)
    : CQdEditorBase(templateId), CQdFrameInterface(frame), background_(plat::GetSysColor(plat::SysColor::ButtonFace)) {
  plat::EnsureExtraControlClasses();
  plat::Rect r = rect;
  if (r.left == r.right && r.top == r.bottom) {
    plat::Size s = GetDialogTemplateExtent(templateId);
    r = {0, 0, s.cx, s.cy};
  }
  if (frame && frame->Exists()) {
    Create(*frame, templateId, r, templateId, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPSIBLINGS);
    SetFont(GetDialogFont());
    // A view scrolls over its template's area only when asked to; otherwise
    // the total of 10 x 10 never needs a scroll bar.
    if (keepTemplateScrollSize) SetScrollSizes(GetDialogTemplateExtent(templateId));
    else SetScrollSizes({10, 10});
    frame->SetStatusText(CStr());
  }
}

CQdFormView::~CQdFormView() {
  if (Exists()) DestroyWindow();
}

bool CQdFormView::HasFields() const {
  const auto& f = GetFields();
  if (f.empty()) return false;
  if (f.size() == 2 && f[0] && f[1] && f[0]->GetControlId() == kLeadingTabFieldId &&
      f[1]->GetControlId() == kTrailingTabFieldId)
    return false;
  return true;
}

void CQdFormView::ShowInFrame(const CStr& text) {
  if (!frame_) return;
  // A field shows its status when it takes the focus: its pane is current.
  frame_->SetCurrentPane(this);
  frame_->SetStatusText(text);
}

void CQdFormView::ShowStatusText(const CStr& text) { ShowInFrame(text); }

void CQdFormView::OnPaneErrorNotify() {
  if (frame_) frame_->OnPaneErrorState(HasFieldErrors(), this);
}

void CQdFormView::AddTabStops() {
  if (!Exists()) return;
  if (!FindField(kLeadingTabFieldId)) {
    auto* t = new CQdTabField(this, kLeadingTabFieldId);
    InsertField(t, 0);
    PlaceInTabOrder(*t, true);
  }
  if (!FindField(kTrailingTabFieldId)) {
    auto* t = new CQdTabField(this, kTrailingTabFieldId);
    AddField(t);
    PlaceInTabOrder(*t, false);
  }
}

void CQdFormView::OnFocusIn(plat::Window*) {
  if (frame_) frame_->SetCurrentPane(this);
  FocusCurrentField();
}

void CQdFormView::OnDestroy() {
  OnDestroyHook();
  UnsubclassFields();
}

CQdTabField::CQdTabField(CQdFormView* view, int controlId) : CQdField(controlId, view), view_(view) {
  plat::Rect client = view->GetClientRect();
  plat::Rect r = controlId == kLeadingTabFieldId ? plat::Rect{0, 0, 0, 0}
                                                 : plat::Rect{client.right, client.bottom, client.right, client.bottom};
  Create(*view, controlId, r, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP);
  SetWindowText(u"TAB");
  SetInitialised(true);
}

void CQdTabField::OnFocusIn(plat::Window*) {
  CQdViewFrame* frame = view_ ? view_->GetFrame() : nullptr;
  if (!frame) return;
  if (controlId_ == kTrailingTabFieldId) frame->NextPane();
  else frame->PreviousPane();
}

bool CQdTabField::OnCtlColor(plat::Color& c) {
  c = view_ ? view_->GetBackgroundColor() : plat::GetSysColor(plat::SysColor::ButtonFace);
  return true;
}
