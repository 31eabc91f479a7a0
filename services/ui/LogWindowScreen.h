// CLogWindowScreen: the event log's whole screen side, the presenter that the
// start-up hands to the log:
//   log.SetPresenter(std::make_unique<CLogWindowScreen>(appName));
// Besides the message boxes of CLogScreen it opens and refreshes the message
// popups of warnings and errors and keeps the log window (ShowLogWindow), to
// which every entry adds its line once the window exists.
#pragma once
#include <memory>

#include "services/ui/LogScreen.h"
#include "services/ui/MessagePost.h"

class CErrorLogFrame;
class CLogUI;

class CLogWindowScreen : public CLogScreen {
 public:
  explicit CLogWindowScreen(const CStr& caption);
  ~CLogWindowScreen() override;

  void ShowPopup(const SLogEntry& entry) override;
  bool AppendWindowLine(const SLogEntry& entry) override;

  // Creates the log window on first use (taking the log's pending lines) and
  // shows or hides it. False when the window cannot be created.
  bool ShowLogWindow(CLogUI& log, bool show);

  CErrorLogFrame* GetLogWindow() const { return frame_.get(); }
  const CMessagePost::List& GetPopups() const { return popups_; }

 private:
  CStr caption_;
  std::unique_ptr<CErrorLogFrame> frame_;
  CMessagePost::List popups_;
};

// The main frame's "event log" command: shows (or hides) the log window of the
// process's event log. Nothing happens without an event log or when its
// presenter is not a CLogWindowScreen.
void ShowLogWindow(bool show);
