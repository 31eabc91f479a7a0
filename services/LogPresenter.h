// What the event log shows on screen: message popups, the lines of the log
// window, modal message boxes and its own notices. The window layer
// (services/ui) implements it and hands it to CLogUI; without one the log
// still writes every entry, keeps the newest window lines, reports its own
// notices on the standard error and gives every question its safe answer.
#pragma once
#include <cstdint>

#include "core/Log.h"
#include "core/Str.h"

class ILogPresenter {
 public:
  virtual ~ILogPresenter() = default;
  // A warning, error or popup update (kinds 1, 2, 7) to pop up or refresh.
  virtual void ShowPopup(const SLogEntry& entry) = 0;
  // Appends the entry's line to the log window and answers true; false when
  // there is no log window yet (the log then keeps the line pending).
  virtual bool AppendWindowLine(const SLogEntry& entry) = 0;
  // The modal box of a message or question (kinds 3 to 6): 0 yes/OK, 1 no, 2 cancel.
  virtual int32_t ShowMessageBox(const SLogEntry& entry, plat::Window* parent) = 0;
  // A topmost OK box with one of the log's own notices (database errors).
  virtual void ShowNotice(const CStr& text) = 0;
  // A topmost warning box with OK and Cancel; true for OK.
  virtual bool AskOkCancel(const CStr& text) = 0;
  virtual void SetWaitCursor(bool on) {}
  // What the log waits for while another program holds its file (empty:
  // the wait is over); shown where the user looks while the pointer is busy.
  virtual void ShowWaiting(const CStr& text) {}
};
