// The wait of the UI thread for a script: a second of plain waiting (most
// scripts are done by then), then a modal progress dialog that names the
// script and offers Stop, polling the task's completion from a timer. The
// dialog's own event loop keeps the program responsive; being modal it keeps
// the user from starting anything else meanwhile.
#include <chrono>

#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Types.h"
#include "reports/python/PyManager.h"

void PlainWaitForTask(CPyScriptBase& task, NThread::CSemaphore& done, int64_t limitMs);

namespace {

class CPyProgressDlg : public plat::Dialog {
 public:
  CPyProgressDlg(CPyScriptBase& task, NThread::CSemaphore& done, int limitSeconds, int elapsedMs)
      : plat::Dialog(IDD_PY_PROGRESS, plat::GetMainWindow()),
        task_(task),
        done_(done),
        limitMs_(static_cast<int64_t>(limitSeconds) * 1000),
        elapsedMs_(elapsedMs),
        start_(std::chrono::steady_clock::now()) {}

  // The script's end, Stop or the time limit ends it.
  bool EndsByItself() const override { return true; }

 protected:
  bool OnInitDialog() override {
    bool r = plat::Dialog::OnInitDialog();
    const CStr text = task_.GetProgressText();
    if (plat::Window* w = GetDlgItem(100)) w->SetWindowText(text.View());
    timer_.Start(50, true, [this] { Poll(); });
    return r;
  }
  void OnOK() override {}
  void OnCancel() override {
    // Stop: the script gets an exception; the caller waits out the grace.
    timer_.Stop();
    task_.RequestStop(EPyStop::kUser);
    EndDialog(plat::IDCANCEL);
  }

 private:
  void Poll() {
    if (done_.Wait(0) == 0) {
      done_.Release();
      timer_.Stop();
      EndDialog(plat::IDOK);
      return;
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
    if (ms + elapsedMs_ >= limitMs_) {
      timer_.Stop();
      task_.RequestStop(EPyStop::kTimeLimit);
      EndDialog(plat::IDCANCEL);
    }
  }

  CPyScriptBase& task_;
  NThread::CSemaphore& done_;
  int64_t limitMs_;
  int64_t elapsedMs_;
  std::chrono::steady_clock::time_point start_;
  plat::Timer timer_;
};

}  // namespace

void DefaultUiWait(CPyScriptBase& task, NThread::CSemaphore& done, int limitSeconds, int delayMs) {
  if (!plat::HasGuiApplication()) {
    PlainWaitForTask(task, done, static_cast<int64_t>(limitSeconds) * 1000);
    return;
  }
  const int64_t delay = delayMs > 0 ? delayMs : NPyTesting::DialogDelayMs();
  const int64_t limitMs = static_cast<int64_t>(limitSeconds) * 1000;
  const int first = static_cast<int>(limitMs < delay ? limitMs : delay);
  {
    // The plain wait before the dialog: the pointer says that the program
    // is busy.
    const plat::WaitCursor busy;
    if (done.Wait(static_cast<uint32_t>(first)) == 0) {
      done.Release();
      return;
    }
  }
  if (limitMs <= first) {
    task.RequestStop(EPyStop::kTimeLimit);
    return;
  }
  CPyProgressDlg dlg(task, done, limitSeconds, first);
  const auto shown = std::chrono::steady_clock::now();
  if (dlg.DoModal() == -1) {
    // No template: wait as a program without windows would.
    PlainWaitForTask(task, done, limitMs - first);
    return;
  }
  // The dialog ended by other means than the script's end, Stop or the
  // limit (a teardown closing every window): the limit still holds, so the
  // rest of it is waited out plainly, never an unbounded wait.
  if (task.GetStopReason() != EPyStop::kNone || done.Wait(0) == 0) {
    if (task.GetStopReason() == EPyStop::kNone) done.Release();
    return;
  }
  const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - shown).count();
  PlainWaitForTask(task, done, limitMs - first - spent);
}
