// CLogScreen: the event log's screen side over the window layer. It asks the
// log's messages and questions in modal message boxes (the answer 0 yes/OK,
// 1 no, 2 cancel, as the log front end counts), shows the log's own notices
// and its import question, and sets the wait cursor. Popups and the log
// window are still to come with the form dialogs and views: until then every
// line waits in the log's pending lines.
#pragma once
#include "core/Str.h"
#include "platform/ui/Application.h"
#include "services/LogPresenter.h"

#include <memory>

class CLogScreen : public ILogPresenter {
 public:
  // caption: the application name, shown on every box.
  explicit CLogScreen(const CStr& caption);
  ~CLogScreen() override;

  void ShowPopup(const SLogEntry& entry) override;
  bool AppendWindowLine(const SLogEntry& entry) override;
  int32_t ShowMessageBox(const SLogEntry& entry, plat::Window* parent) override;
  void ShowNotice(const CStr& text) override;
  bool AskOkCancel(const CStr& text) override;
  void SetWaitCursor(bool on) override;
  void ShowWaiting(const CStr& text) override;

  // The box style of an entry kind (3 to 6), 0 for others.
  static unsigned BoxStyle(int32_t kind);
  // The front end's answer for a button id.
  static int32_t AnswerOf(int buttonId);

 private:
  CStr caption_;
  std::unique_ptr<plat::WaitCursor> wait_;
};
