#include "services/ui/LogWindowScreen.h"

#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/MessageBox.h"
#include "services/LogUI.h"
#include "services/ui/ErrorLogFrame.h"

CLogWindowScreen::CLogWindowScreen(const CStr& caption) : CLogScreen(caption), caption_(caption) {}

CLogWindowScreen::~CLogWindowScreen() {
  for (CMessagePost* p : CMessagePost::List(popups_)) {
    p->Detach();
    if (p->Exists()) p->DestroyWindow();  // the dialog deletes itself afterwards
  }
  popups_.clear();
}

void CLogWindowScreen::ShowPopup(const SLogEntry& entry) {
  if (!plat::HasGuiApplication()) return;  // neither main window nor desktop
  if (entry.kind != 1 && entry.kind != 2 && entry.kind != 7) return;
  if (entry.kind == 1 || entry.kind == 7) {
    for (CMessagePost* p : popups_) {
      if (!p->Exists()) continue;  // closed, deleting itself
      bool same = entry.popupKey != 0 ? p->GetPopupKey() == entry.popupKey
                                      : p->GetPopupKey() == 0 && p->GetText().Std() == entry.text.Std();
      if (same) {
        p->Refresh(entry.text);
        return;
      }
    }
    if (entry.kind == 7) return;
  }
  plat::RestoreIfMinimized(plat::GetMainWindow());
  auto* post = new CMessagePost(entry.text, entry.popupKey, &popups_, entry.severity == 2, caption_);
  if (!post->CreateModeless(plat::GetMainWindow())) delete post;
}

bool CLogWindowScreen::AppendWindowLine(const SLogEntry& entry) {
  if (!frame_) return false;
  frame_->AppendLine(entry);
  return true;
}

bool CLogWindowScreen::ShowLogWindow(CLogUI& log, bool show) {
  if (!frame_) {
    auto frame = std::make_unique<CErrorLogFrame>(CStr(IDS_ERROR_LOG_TITLE));
    plat::Size extent = GetDialogTemplateExtent(IDD_ERROR_LOG_VIEW);
    if (!frame->CreateFrame({0, 0, extent.cx, extent.cy})) return false;
    frame_ = std::move(frame);
    frame_->ShowFrame(false);
    for (const SLogEntry& e : log.TakePendingLines()) frame_->AppendLine(e);
  }
  frame_->ShowFrame(show);
  // Shown, it is in front and as the user left it before minimising it:
  // a minimised log would stay a title at the bottom of the area.
  if (show) frame_->ActivateFrame();
  return true;
}

void ShowLogWindow(bool show) {
  CLogUI* log = CLogUI::Instance();
  if (!log) return;
  if (auto* screen = dynamic_cast<CLogWindowScreen*>(log->GetPresenter())) screen->ShowLogWindow(*log, show);
}
