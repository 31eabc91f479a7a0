#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/python/PyTestSupport.h"

namespace {

struct SUiRun {
  std::shared_ptr<NPyTest::CIsothermScript> task;
  CUDRSubReport::Ptr out = std::make_shared<CUDRSubReport>();
  bool ended = false;
};

SUiRun RunWithUi(const char16_t* script) {
  SUiRun r;
  r.task = std::make_shared<NPyTest::CIsothermScript>(r.out, CStr(u"Slot 1 : "), CStr(script));
  r.task->SetTaskName(CStr(u"endless loop"));
  r.ended = GetPyManager().RunTask(r.task);
  return r;
}

// With a window system up, a script that takes longer than a moment gets
// the progress dialog; Stop there ends it (how fast is measured in bench/).
TEST(PyWaitDialog, NamesTheScriptAndStopEndsIt) {
  ASSERT_TRUE(IsPythonUsable());
  plat::EnsureGuiApplication();
  plat::testing::UiHarness ui;
  std::u16string text;
  int64_t templateId = 0;
  ui.OnNextModal([&](plat::Dialog& dlg) {
    templateId = dlg.GetTemplateId();
    text = ui.Text(dlg, 100);
    ui.Grab(dlg, plat::testing::UiHarness::OutputPath("script-progress.png"));
    ui.Click(dlg, plat::IDCANCEL);
  });
  SUiRun r = RunWithUi(u"while True:\n    pass\n");
  EXPECT_EQ(templateId, IDD_PY_PROGRESS);
  EXPECT_NE(CStr(text).Find(CStr(u"endless loop")), -1) << CStr(text);
  EXPECT_FALSE(r.ended);
  EXPECT_EQ(r.task->GetErrorText().Find(CStr(IDS_PY_STOPPED)), 0) << r.task->GetErrorText();
  // Nothing but the note that it was stopped.
  ASSERT_EQ(r.out->GetSize(), 1);
  ASSERT_TRUE(r.out->GetEntry(0).output);
  EXPECT_EQ(r.out->GetEntry(0).output->message, CStr(IDS_PY_STOPPED));
  EXPECT_FALSE(GetPyManager().IsBusy());
}

TEST(PyWaitDialog, TimeLimitEndsTheScriptWhileTheDialogIsUp) {
  // The interpreter is up before the short limit starts counting: on a
  // loaded machine its start alone can take longer than the limit.
  ASSERT_TRUE(IsPythonUsable());
  plat::EnsureGuiApplication();
  plat::testing::UiHarness ui;
  NPyTesting::SetTimeLimitOverride(2);
  bool shown = false;
  ui.OnNextModal([&](plat::Dialog&) { shown = true; });
  SUiRun r = RunWithUi(u"x = 0\nwhile True:\n    x += 1\n");
  NPyTesting::SetTimeLimitOverride(0);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(r.ended);
  EXPECT_NE(r.task->GetErrorText().Find(CStr(u"time limit")), -1) << r.task->GetErrorText();
}

// The dialog closed from outside (as a teardown closes every window), with
// neither Stop nor the script's end: the limit still ends the wait.
TEST(PyWaitDialog, TimeLimitHoldsWhenTheDialogIsClosedFromOutside) {
  ASSERT_TRUE(IsPythonUsable());
  plat::EnsureGuiApplication();
  plat::testing::UiHarness ui;
  NPyTesting::SetTimeLimitOverride(2);
  ui.OnNextModal([](plat::Dialog& dlg) { dlg.EndDialog(plat::IDCANCEL); });
  SUiRun r = RunWithUi(u"x = 0\nwhile True:\n    x += 1\n");
  NPyTesting::SetTimeLimitOverride(0);
  EXPECT_FALSE(r.ended);
  EXPECT_EQ(r.task->GetStopReason(), EPyStop::kTimeLimit);
  EXPECT_NE(r.task->GetErrorText().Find(CStr(u"time limit")), -1) << r.task->GetErrorText();
  EXPECT_FALSE(GetPyManager().IsBusy());
}

// A script that ends before the dialog's delay shows no dialog. The delay is
// made far longer than any machine takes for this script (and the start of the
// interpreter), so the verdict does not depend on the machine's speed.
TEST(PyWaitDialog, QuickScriptShowsNoDialog) {
  plat::EnsureGuiApplication();
  plat::testing::UiHarness ui;
  NPyTesting::SetDialogDelayOverride(3600 * 1000);
  SUiRun r = RunWithUi(u"import vqx\nvqx.graph('g').add('c', [1], [2])\n");
  NPyTesting::SetDialogDelayOverride(0);
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.out->GetSize(), 1);
  EXPECT_TRUE(ui.Unscripted().empty());
}

}  // namespace
