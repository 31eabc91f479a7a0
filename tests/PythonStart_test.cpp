// The first use of Python in a session, in a process of its own: while the
// interpreter is not ready the report that asked waits with the progress
// dialog, which says that Python is starting; a user who stops that wait
// (or a start slower than its limit) leaves Python to a later report, which
// waits for the same start again and then runs scripts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/python/PyManager.h"
#include "services/Semaphore.h"

namespace {

// A task that keeps the interpreter thread until it is let go: a start
// that takes as long as the test wants.
struct SHold : CPyScriptBase {
  NThread::CSemaphore release{0, 1};
  NThread::CSemaphore done{0, 1};
  bool Run() override {
    release.Wait();
    return true;
  }
  NThread::CSemaphore* GetCompletion() override { return &done; }
};

TEST(PythonStart, AStartStoppedWhileSlowIsWaitedForAgainByTheNextReport) {
  ASSERT_FALSE(IsPythonInitialized()) << "this process must start Python itself";
  plat::EnsureGuiApplication();
  plat::testing::UiHarness ui;
  NPyTesting::SetDialogDelayOverride(10);
  auto hold = std::make_shared<SHold>();
  GetPyManager().Post(hold);

  // The first report: the progress dialog says that Python is starting;
  // the user stops the wait.
  std::u16string text;
  int64_t templateId = 0;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    templateId = dlg.GetTemplateId();
    text = ui.Text(dlg, 100);
    ui.Click(dlg, plat::IDCANCEL);
  });
  EXPECT_FALSE(IsPythonUsable());
  EXPECT_EQ(templateId, IDD_PY_PROGRESS);
  EXPECT_EQ(CStr(text), CStr(IDS_PY_STARTING));

  // The start goes on; the next report waits for it and can run scripts.
  hold->release.Release();
  bool shown = false;
  ui.OnNextModal([&](plat::Dialog&) { shown = true; });
  NPyTesting::SetDialogDelayOverride(3600 * 1000);
  EXPECT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  EXPECT_FALSE(shown);
  EXPECT_TRUE(IsPythonInitialized());
  NPyTesting::SetDialogDelayOverride(0);
  EXPECT_EQ(hold->done.Wait(10000), 0);
}

}  // namespace
