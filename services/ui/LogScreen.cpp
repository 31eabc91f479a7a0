#include "services/ui/LogScreen.h"

#include "platform/ui/MainFrame.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Types.h"
#include "services/LogUI.h"

CLogScreen::CLogScreen(const CStr& caption) : caption_(caption) {}

CLogScreen::~CLogScreen() = default;

void CLogScreen::ShowPopup(const SLogEntry&) {}

bool CLogScreen::AppendWindowLine(const SLogEntry&) { return false; }

unsigned CLogScreen::BoxStyle(int32_t kind) {
  switch (kind) {
    // Every box stays above the other windows.
    case 3: return plat::MB_ICONWARNING | plat::MB_OK | plat::MB_TOPMOST;
    case 4: return plat::MB_ICONQUESTION | plat::MB_YESNO | plat::MB_TOPMOST;
    case 5: return plat::MB_ICONQUESTION | plat::MB_YESNOCANCEL | plat::MB_TOPMOST;
    case 6: return plat::MB_ICONQUESTION | plat::MB_OKCANCEL | plat::MB_TOPMOST;
    case 8: return plat::MB_ICONINFORMATION | plat::MB_OK | plat::MB_TOPMOST;
    default: return 0;
  }
}

int32_t CLogScreen::AnswerOf(int buttonId) {
  if (buttonId == plat::IDCANCEL) return 2;
  if (buttonId == plat::IDNO) return 1;
  return 0;
}

int32_t CLogScreen::ShowMessageBox(const SLogEntry& entry, plat::Window* parent) {
  if (!IsBoxKind(entry.kind)) return 0;
  // Without a screen the question cannot be seen, so it is not answered yes.
  if (!plat::HasGuiApplication()) return CLogUI::SafeAnswer(entry.kind);
  if (!parent) parent = plat::GetMainWindow();
  plat::RestoreIfMinimized(plat::GetMainWindow());
  int id = plat::MessageBox(parent, entry.text.Std(), caption_.Std(), BoxStyle(entry.kind));
  return AnswerOf(id);
}

void CLogScreen::ShowNotice(const CStr& text) {
  if (!plat::HasGuiApplication()) return;
  plat::MessageBox(nullptr, text.Std(), caption_.Std(), plat::MB_OK | plat::MB_ICONERROR);
}

bool CLogScreen::AskOkCancel(const CStr& text) {
  if (!plat::HasGuiApplication()) return false;
  return plat::MessageBox(nullptr, text.Std(), caption_.Std(), plat::MB_OKCANCEL | plat::MB_ICONWARNING) == plat::IDOK;
}

void CLogScreen::ShowWaiting(const CStr& text) {
  if (!plat::HasGuiApplication()) return;
  if (auto* frame = dynamic_cast<plat::MainFrame*>(plat::GetMainWindow())) {
    frame->ShowStatusTextNow(text.View());
  }
}

void CLogScreen::SetWaitCursor(bool on) {
  if (on && !wait_)
    wait_ = std::make_unique<plat::WaitCursor>();
  else if (!on)
    wait_.reset();
}
