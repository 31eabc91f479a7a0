// plat::ProgressDialog: the toolkit's progress dialog over a long run that
// the UI thread does step by step (a report run over many files): a bar of
// the steps done, a line naming the step, and Cancel. It is window-modal on
// its parent's window and shows itself from the second step on. Every Step
// lets the dialog take the events waiting (Cancel, a repaint) and answers
// whether the run may go on.
// The scripted mode stands in for the person through the desktop stand-in's
// progress function, which sees every step and may cancel.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace plat {

class Window;

class ProgressDialog {
 public:
  ProgressDialog(Window* parent, std::u16string_view title, int steps);
  ~ProgressDialog();
  ProgressDialog(const ProgressDialog&) = delete;
  ProgressDialog& operator=(const ProgressDialog&) = delete;

  // done steps of the run are over and the next is the one named; false
  // once the user (or the stand-in) has cancelled.
  bool Step(int done, std::u16string_view label);
  // The run has ended: the bar full, the dialog gone.
  void Finish();
  // As the Cancel button.
  void Cancel();
  bool WasCancelled() const;

  int GetValue() const;
  int GetSteps() const;
  std::u16string GetTitle() const;
  std::u16string GetLabel() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
