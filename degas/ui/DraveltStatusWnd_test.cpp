#include "degas/ui/DraveltStatusWnd.h"

#include <gtest/gtest.h>

#include "core/FormatText.h"
#include "core/UnitSelection.h"
#include "core/UnitSelectionChangeNotify.h"
#include "core/UnitTypes.h"
#include "degas/DraveltChainControl.h"
#include "degas/DraveltSampleArray.h"
#include "degas/testing/DegasTestSupport.h"
#include "degas/ui/DraveltStart.h"
#include "degas/ui/DraveltUnitsMenu.h"
#include "documents/HrxHub.h"
#include "documents/SampleLog.h"
#include "gasads/DraveltSampleGas.h"
#include "gasads/GasAdsSample.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/MainFrame.h"

namespace {

using zadtest::CDegasSimulator;

class DraveltWindowsTest : public degastest::CDegasFamilyTest {
 protected:
  void SetUp() override {
    CDegasFamilyTest::SetUp();
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1000, 760});
    plat::SetMainWindow(&main);
    SDraveltWindows w;
    w.createStatusWindow = [](CDravelt& unit, bool toFront) { return CreateDraveltStatusWindow(unit, toFront); };
    SetDraveltWindows(w);
  }
  void TearDown() override {
    chain.reset();
    SetDraveltWindows({});
    plat::SetMainWindow(nullptr);
    CDegasFamilyTest::TearDown();
  }
  CDravelt& Unit(CDegasSimulator& sim) {
    SDraveltLineConfig c;
    c.comPort = 4;
    c.devices = 1;
    c.devicePath = sim.DevicePath();
    chain = std::make_unique<CDraveltChainControl>(family, c, CFileSpec::FromNative(dir.File("hardware") + "/"));
    chain->BuildUnits();
    return *chain->GetUnits()[0];
  }
  static std::string Text(CShowDraveltStatusDlg& view, int id) {
    plat::Window* w = view.GetDlgItem(id);
    return w ? CStr(w->GetWindowText().c_str()).ToUtf8() : "(none)";
  }
  static bool Enabled(CShowDraveltStatusDlg& view, int id) {
    plat::Window* w = view.GetDlgItem(id);
    return w && w->IsWindowEnabled();
  }

  plat::MainFrame main;
  CGasAdsDraveltChain family{1500, CStr()};
  std::unique_ptr<CDraveltChainControl> chain;
};

TEST_F(DraveltWindowsTest, StatusWindowFollowsTheUnitAndAsksBeforeCancelling) {
  auto temperatureUnit = UnitSelection_AbsTemp();
  const int32_t before = temperatureUnit->GetCurrent();
  temperatureUnit->Select(53);  // degrees Celsius
  MakeSample("running.SMP", {{150, 10, 60}});
  CDegasSimulator sim;
  sim.Unit(0).status = "0 0CIM0:0 0CIM0:120 150OD0RM0:0 0CIM0:0 0CIM0:0 0CIM0:";
  CDravelt& unit = Unit(sim);
  auto linked = std::shared_ptr<CDraveltSample>(family.CreateSample());
  ASSERT_TRUE(linked->AttachSampleFile(Spec("running.SMP")));
  unit.GetSettings().SetPortSample(2, linked);
  Run(2500, sim);
  ASSERT_EQ(unit.GetIdentityState(), CDravelt::kIdentified);
  // The first identification with a running port opened the window.
  auto* frame = dynamic_cast<CShowDraveltStatusFrame*>(unit.GetStatusWindow());
  ASSERT_TRUE(frame);
  CShowDraveltStatusDlg& view = *frame->GetView();
  EXPECT_NE(frame->GetWindowText().find(u"Line 4, Serial Number 4711"), std::u16string::npos);
  // Port 1 without a sample: no skip or cancel; port 3 runs with its valve open.
  EXPECT_FALSE(Enabled(view, IDC_DRAVELT_SKIP + 0));
  EXPECT_FALSE(Enabled(view, IDC_DRAVELT_CANCEL + 0));
  EXPECT_TRUE(Enabled(view, IDC_DRAVELT_CANCEL + 2));
  EXPECT_NE(Text(view, IDC_DRAVELT_SAMPLE + 2).find("running.SMP"), std::string::npos);
  EXPECT_EQ(Text(view, IDC_DRAVELT_VALVE_STATE + 2), CStr(IDS_DRAVELT_VALVE_OPEN).ToUtf8());
  EXPECT_EQ(Text(view, IDC_DRAVELT_VALVE + 2), CStr(IDS_DRAVELT_CLOSE_VALVE).ToUtf8());
  EXPECT_EQ(Text(view, IDC_DRAVELT_VALVE_STATE + 0), CStr(IDS_DRAVELT_VALVE_CLOSED).ToUtf8());
  EXPECT_NE(Text(view, IDC_DRAVELT_TEMPERATURE + 2).find("120"), std::string::npos) << Text(view, IDC_DRAVELT_TEMPERATURE + 2);
  EXPECT_NE(Text(view, IDC_DRAVELT_STATUS + 2).find("Step 1 of 1"), std::string::npos) << Text(view, IDC_DRAVELT_STATUS + 2);

  // No to the question: nothing sent; yes: the Cancel goes out.
  sim.Forget();
  log_->answer = 1;
  view.OnCancel(2);
  view.OnSkip(2);
  Run(1500, sim);
  EXPECT_EQ(sim.Count("CAN2"), 0);
  EXPECT_EQ(sim.Count("SKP2"), 0);
  log_->answer = 0;
  view.OnCancel(2);
  Run(1500, sim);
  EXPECT_EQ(sim.Count("CAN2"), 1);

  // The unit's readings move the window.
  sim.Unit(0).status = "0 0CIM0:0 0CIM0:133 150CD0RM0:0 0CIM0:0 0CIM0:0 0CIM0:";
  Run(1500, sim);
  EXPECT_NE(Text(view, IDC_DRAVELT_TEMPERATURE + 2).find("133"), std::string::npos);
  EXPECT_EQ(Text(view, IDC_DRAVELT_VALVE_STATE + 2), CStr(IDS_DRAVELT_VALVE_CLOSED).ToUtf8());

  // Another temperature unit chosen: the temperatures are shown again in it.
  temperatureUnit->Select(54);  // kelvin
  NotifyUnitSelectionChange();
  EXPECT_NE(Text(view, IDC_DRAVELT_TEMPERATURE + 2).find("406"), std::string::npos) << Text(view, IDC_DRAVELT_TEMPERATURE + 2);
  temperatureUnit->Select(before);

  // The window closed while its question waits: nothing is sent, and the
  // window goes after the answer.
  log_->whileShown = [&] {
    log_->whileShown = nullptr;
    frame->Close();
  };
  sim.Forget();
  view.OnCancel(2);
  EXPECT_EQ(unit.GetStatusWindow(), nullptr);
  EXPECT_TRUE(frame->Exists());
  plat::ProcessPendingEvents();
  plat::ProcessPendingEvents();
  Run(1500, sim);
  EXPECT_EQ(sim.Count("CAN2"), 0);
  unit.ShowStatusWindow();
  frame = dynamic_cast<CShowDraveltStatusFrame*>(unit.GetStatusWindow());
  ASSERT_TRUE(frame);

  // The line gone: closing the valve reaches nothing, and the sample's log
  // does not say the valve was closed.
  sim.Unit(0).status = "0 0CIM0:0 0CIM0:133 150OD0RM0:0 0CIM0:0 0CIM0:0 0CIM0:";
  Run(1500, sim);
  ASSERT_EQ(Text(*frame->GetView(), IDC_DRAVELT_VALVE_STATE + 2), CStr(IDS_DRAVELT_VALVE_OPEN).ToUtf8());
  unit.DetachProtocol();
  frame->GetView()->OnValve(2);
  const std::string closed = FormatTextWith(CStr(IDS_DRAVELT_LOG_VALVE_CLOSED), 3).ToUtf8();
  auto& gas = static_cast<CDraveltSampleGas&>(*linked);
  ASSERT_TRUE(gas.GetSample() && gas.GetSample()->GetSampleLog());
  for (const CSampleLogItem& item : gas.GetSample()->GetSampleLog()->GetItems())
    EXPECT_NE(item.GetText().ToUtf8(), closed);

  // Closing the window: the unit forgets it.
  frame->Close();
  EXPECT_EQ(unit.GetStatusWindow(), nullptr);
}

// A unit that first answers while the user works in another window: the
// status window it opens for its run comes up beneath that window, which
// keeps the front through the unit's readings, a new step, an alarm and a
// reconnect. Only the user's Status command brings it to the front.
TEST_F(DraveltWindowsTest, TheStatusWindowTheProgramOpensStaysBehindTheWindowWorkedIn) {
  MakeSample("behind.SMP", {{150, 10, 60}});
  auto temperatureUnit = UnitSelection_AbsTemp();
  const int32_t unitBefore = temperatureUnit->GetCurrent();
  temperatureUnit->Select(53);  // degrees Celsius
  main.ShowWindow(true);
  plat::ChildFrame work;
  ASSERT_TRUE(work.Create(main, u"Sample being edited", {300, 0, 900, 500}));
  work.ShowFrame(true);
  ASSERT_TRUE(work.IsActiveFrame());
  CDegasSimulator sim;
  const std::string idle4 = "0 0CIM0:0 0CIM0:0 0CIM0:0 0CIM0:";
  sim.Unit(0).status = "0 0CIM0:120 150OD0RM0:" + idle4;
  CDravelt& unit = Unit(sim);
  auto linked = std::shared_ptr<CDraveltSample>(family.CreateSample());
  ASSERT_TRUE(linked->AttachSampleFile(Spec("behind.SMP")));
  unit.GetSettings().SetPortSample(1, linked);
  Run(2500, sim);
  ASSERT_EQ(unit.GetIdentityState(), CDravelt::kIdentified);
  auto* frame = dynamic_cast<CShowDraveltStatusFrame*>(unit.GetStatusWindow());
  ASSERT_TRUE(frame);
  CShowDraveltStatusDlg& view = *frame->GetView();
  EXPECT_TRUE(frame->IsFrameVisible());
  EXPECT_FALSE(frame->IsActiveFrame());
  EXPECT_TRUE(work.IsActiveFrame());

  struct Step {
    const char* name;
    std::string status;
    bool silent;
    int ms;
  };
  const Step steps[] = {
      {"new readings", "0 0CIM0:133 150CD0RM0:" + idle4, false, 1500},
      {"soaking", "0 0CIM0:150 150CD0S21M0:" + idle4, false, 1500},
      {"an alarm", "0 0CIM0:150 150OD0S20MT260 300 17:" + idle4, false, 1500},
      {"the line silent until the reconnect", "", true, 42000},
      {"heard again", "0 0CIM0:151 150CD0S21M0:" + idle4, false, 45000},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.name);
    sim.Unit(0).silent = st.silent;
    if (!st.status.empty()) sim.Unit(0).status = st.status;
    const int before = chain->GetTimeoutCount();
    Run(st.ms, sim, 200);
    if (st.silent) {
      EXPECT_GT(chain->GetTimeoutCount(), before);
    }
    EXPECT_EQ(unit.GetStatusWindow(), frame);
    EXPECT_FALSE(frame->IsActiveFrame());
    EXPECT_TRUE(work.IsActiveFrame());
  }
  EXPECT_NE(Text(view, IDC_DRAVELT_TEMPERATURE + 1).find("151"), std::string::npos) << Text(view, IDC_DRAVELT_TEMPERATURE + 1);
  EXPECT_EQ(ShownCount("temperature alarm"), 1) << ::testing::PrintToString(Shown());

  // The user's command.
  unit.ShowStatusWindow();
  EXPECT_TRUE(frame->IsActiveFrame());
  EXPECT_FALSE(work.IsActiveFrame());
  work.DestroyWindow();
  temperatureUnit->Select(unitBefore);
}

TEST_F(DraveltWindowsTest, StartDialogGivesFilesToPortsFromTheChosenOneUpward) {
  for (const char* n : {"a.SMP", "b.SMP", "c.SMP", "d.SMP", "e.SMP", "f.SMP", "run.SMP"}) MakeSample(n, {{150, 10, 60}});
  std::array<SDraveltStartEntry, 6> entries;
  for (int p = 0; p < 6; ++p) {
    entries[p].sample = std::shared_ptr<CDraveltSample>(family.CreateSample());
    entries[p].conditions = std::make_shared<CDegasCond>(Spec(std::to_string(p + 1) + ".DEG"), HRX_EDIT, DEGAS_COND_TYPE_ID);
  }
  ASSERT_TRUE(entries[3].sample->AttachSampleFile(Spec("run.SMP")));
  entries[3].alreadyRunning = true;
  CDraveltStart dialog(&main, entries, CStr(u"Start"));
  ASSERT_TRUE(dialog.CreateModeless(&main));
  EXPECT_TRUE(dialog.IsLocked(3));
  EXPECT_FALSE(dialog.GetDlgItem(IDC_DRAVELT_START_CHOOSE + 30)->IsWindowEnabled());
  EXPECT_NE(dialog.GetDlgItem(IDC_DRAVELT_START_SAMPLE + 30)->GetWindowText().find(u"run.SMP"), std::u16string::npos);
  EXPECT_FALSE(dialog.GetDlgItem(1)->IsWindowEnabled());
  // Seven files for five free ports: the message, nothing chosen.
  std::vector<CFileSpec> seven(7, Spec("a.SMP"));
  dialog.TakeFiles(0, seven);
  for (int p = 0; p < 6; ++p) EXPECT_FALSE(dialog.IsChosen(p));
  int refusals = 0;
  for (const auto& l : *logged_) refusals += l.find("5 ports are free") != std::string::npos ? 1 : 0;
  EXPECT_EQ(refusals, 1) << ::testing::PrintToString(*logged_);
  dialog.TakeFiles(0, {Spec("a.SMP"), Spec("b.SMP"), Spec("c.SMP")});
  EXPECT_TRUE(dialog.IsChosen(0) && dialog.IsChosen(1) && dialog.IsChosen(2));
  EXPECT_FALSE(dialog.IsChosen(4));
  EXPECT_TRUE(dialog.GetDlgItem(1)->IsWindowEnabled());
  EXPECT_NE(dialog.GetDlgItem(IDC_DRAVELT_START_SAMPLE + 10)->GetWindowText().find(u"b.SMP"), std::u16string::npos);
  dialog.OnRemove(1);
  EXPECT_FALSE(dialog.IsChosen(1));
  EXPECT_TRUE(dialog.GetDlgItem(IDC_DRAVELT_START_SAMPLE + 10)->GetWindowText().empty());
  EXPECT_FALSE(entries[1].sample->HasSample());
  dialog.DestroyWindow();

  // Files handed on past the running port go to the free ports after it:
  // every chosen sample gets a port, and the running one keeps its own.
  CDraveltStart again(&main, entries, CStr(u"Start"));
  ASSERT_TRUE(again.CreateModeless(&main));
  logged_->clear();
  again.TakeFiles(2, {Spec("d.SMP"), Spec("e.SMP"), Spec("f.SMP")});
  EXPECT_TRUE(logged_->empty()) << ::testing::PrintToString(*logged_);
  EXPECT_TRUE(again.IsChosen(2));
  EXPECT_FALSE(again.IsChosen(3));
  EXPECT_TRUE(again.IsChosen(4));
  EXPECT_TRUE(again.IsChosen(5));
  EXPECT_NE(again.GetDlgItem(IDC_DRAVELT_START_SAMPLE + 40)->GetWindowText().find(u"e.SMP"), std::u16string::npos);
  EXPECT_NE(again.GetDlgItem(IDC_DRAVELT_START_SAMPLE + 50)->GetWindowText().find(u"f.SMP"), std::u16string::npos);
  EXPECT_NE(again.GetDlgItem(IDC_DRAVELT_START_SAMPLE + 30)->GetWindowText().find(u"run.SMP"), std::u16string::npos);
  // More files than free ports from there upward: said, nothing taken.
  again.TakeFiles(4, {Spec("a.SMP"), Spec("b.SMP"), Spec("c.SMP")});
  int tooMany = 0;
  for (const auto& l : *logged_) tooMany += l.find("2 ports are free") != std::string::npos ? 1 : 0;
  EXPECT_EQ(tooMany, 1) << ::testing::PrintToString(*logged_);
  EXPECT_NE(again.GetDlgItem(IDC_DRAVELT_START_SAMPLE + 40)->GetWindowText().find(u"e.SMP"), std::u16string::npos);
  again.DestroyWindow();
}

}  // namespace

// Replies that cannot be read: the window stops showing the last states as
// if they held, and shows them again once the unit reads again.
TEST_F(DraveltWindowsTest, UnreadableRepliesBlankTheStatusesUntilTheUnitReadsAgain) {
  MakeSample("ramping.SMP", {{150, 10, 60}});
  CDegasSimulator sim;
  const std::string good = "0 0CIM0:0 0CIM0:120 150OD0RM0:0 0CIM0:0 0CIM0:0 0CIM0:";
  sim.Unit(0).status = good;
  CDravelt& unit = Unit(sim);
  auto linked = std::shared_ptr<CDraveltSample>(family.CreateSample());
  ASSERT_TRUE(linked->AttachSampleFile(Spec("ramping.SMP")));
  unit.GetSettings().SetPortSample(2, linked);
  Run(2500, sim);
  auto* frame = dynamic_cast<CShowDraveltStatusFrame*>(unit.GetStatusWindow());
  ASSERT_TRUE(frame);
  CShowDraveltStatusDlg& view = *frame->GetView();
  const std::string ramping = Text(view, IDC_DRAVELT_STATUS + 2);
  ASSERT_NE(ramping.find("Step 1 of 1"), std::string::npos) << ramping;
  // The rate carries its unit once.
  EXPECT_EQ(ramping.find("/min/min"), std::string::npos) << ramping;
  sim.Unit(0).status = "0 0CIM0:bad";
  Run(3000, sim);
  EXPECT_EQ(Text(view, IDC_DRAVELT_STATUS + 2), CStr(CDravelt::IDS_PORT_UNREADABLE).ToUtf8());
  EXPECT_EQ(ShownCount("cannot be read"), 1);
  sim.Unit(0).status = good;
  Run(2000, sim);
  EXPECT_EQ(Text(view, IDC_DRAVELT_STATUS + 2), ramping);
  // The line falls silent: after the watchdog's period every port says the
  // line is lost instead of "ramping"; heard again, the states come back.
  sim.Unit(0).silent = true;
  for (int ms = 0; ms <= 41000 && chain->GetTimeoutCount() < 1; ms += 200) Run(200, sim, 200);
  ASSERT_EQ(chain->GetTimeoutCount(), 1);
  for (int port = 0; port < 6; ++port)
    EXPECT_EQ(Text(view, IDC_DRAVELT_STATUS + port), CStr(CDravelt::IDS_PORT_LINE_LOST).ToUtf8()) << port;
  sim.Unit(0).silent = false;
  for (int ms = 0; ms <= 45000 && Text(view, IDC_DRAVELT_STATUS + 2) != ramping; ms += 200) Run(200, sim, 200);
  EXPECT_EQ(Text(view, IDC_DRAVELT_STATUS + 2), ramping);
  EXPECT_EQ(Text(view, IDC_DRAVELT_STATUS + 0), CStr(CDravelt::IDS_PORT_IDLE).ToUtf8());
}

// A line that falls silent while a run is on: the window marks its readings
// as the last ones read, refuses the port's commands with the reason before
// asking anything, and the run's sample log records the loss and the return.
// The reconnects say nothing about the unit's model; only the final give-up
// is shown, once, and recorded in the sample's log too.
TEST_F(DraveltWindowsTest, ALostLineMarksItsReadingsRefusesCommandsAndIsRecordedInTheSampleLog) {
  MakeSample("lost.SMP", {{150, 10, 60}});
  CDegasSimulator sim;
  const std::string good = "0 0CIM0:0 0CIM0:90 150OD0RM0:0 0CIM0:0 0CIM0:0 0CIM0:";
  sim.Unit(0).status = good;
  CDravelt& unit = Unit(sim);
  auto linked = std::shared_ptr<CDraveltSample>(family.CreateSample());
  ASSERT_TRUE(linked->AttachSampleFile(Spec("lost.SMP")));
  linked->StartDegas(*linked->GetDegasConditions());
  unit.GetSettings().SetPortSample(2, linked);
  Run(2500, sim);
  ASSERT_EQ(Reopen("lost.SMP")->GetStatus(), CDraveltSampleGas::kStatusDegassing);
  auto* frame = dynamic_cast<CShowDraveltStatusFrame*>(unit.GetStatusWindow());
  ASSERT_TRUE(frame);
  CShowDraveltStatusDlg& view = *frame->GetView();
  const std::string live = Text(view, IDC_DRAVELT_TEMPERATURE + 2);
  ASSERT_FALSE(live.empty()) << live;
  ASSERT_EQ(live.find("last read"), std::string::npos) << live;
  auto logCount = [&](unsigned id) {
    auto& gas = static_cast<CDraveltSampleGas&>(*linked);
    int n = 0;
    if (gas.GetSample() && gas.GetSample()->GetSampleLog())
      for (const CSampleLogItem& item : gas.GetSample()->GetSampleLog()->GetItems())
        n += item.GetText() == CStr(id) ? 1 : 0;
    return n;
  };

  sim.Unit(0).silent = true;
  for (int ms = 0; ms <= 41000 && chain->GetTimeoutCount() < 1; ms += 200) Run(200, sim, 200);
  ASSERT_EQ(chain->GetTimeoutCount(), 1);
  const std::string stale = Text(view, IDC_DRAVELT_TEMPERATURE + 2);
  EXPECT_NE(stale.find(live), std::string::npos) << stale;
  EXPECT_NE(stale.find("(last read)"), std::string::npos) << stale;
  EXPECT_NE(Text(view, IDC_DRAVELT_VALVE_STATE + 2).find("(last read)"), std::string::npos);
  EXPECT_EQ(logCount(CDravelt::IDS_LOG_LINE_LOST), 1);

  // Skip Step on the lost line: told why, not asked, nothing queued.
  shown_->clear();
  sim.Forget();
  view.OnSkip(2);
  view.OnCancel(2);
  ASSERT_EQ(Shown().size(), 2u) << ::testing::PrintToString(Shown());
  EXPECT_EQ(Shown()[0], unit.LineLostText().ToUtf8());
  EXPECT_NE(Shown()[0].find("the command was not sent"), std::string::npos);
  EXPECT_EQ(ShownCount("Skip the current step"), 0);

  // Two more silent periods: reconnects that say nothing of the model.
  for (int ms = 0; ms <= 90000 && chain->GetTimeoutCount() < 3; ms += 200) Run(200, sim, 200);
  ASSERT_EQ(chain->GetTimeoutCount(), 3);
  EXPECT_EQ(ShownCount("did not report its model"), 0) << ::testing::PrintToString(Shown());
  // Back before the last attempt: live readings, one entry for the return.
  sim.Unit(0).silent = false;
  for (int ms = 0; ms <= 45000 && chain->GetTimeoutCount() != 0; ms += 200) Run(200, sim, 200);
  ASSERT_EQ(chain->GetTimeoutCount(), 0);
  Run(2000, sim);
  EXPECT_EQ(Text(view, IDC_DRAVELT_TEMPERATURE + 2), live);
  EXPECT_EQ(logCount(CDravelt::IDS_LOG_LINE_LOST), 1);
  EXPECT_EQ(logCount(CDravelt::IDS_LOG_LINE_BACK), 1);
  EXPECT_EQ(sim.Count("SKP2"), 0);
  EXPECT_EQ(sim.Count("CAN2"), 0);
  EXPECT_EQ(ShownCount("did not report its model"), 0) << ::testing::PrintToString(Shown());

  // Silent for good: the give-up is shown once and written into the log.
  sim.Unit(0).silent = true;
  for (int ms = 0; ms <= 200000 && !chain->IsGivenUp(); ms += 500) Run(500, sim, 500);
  ASSERT_TRUE(chain->IsGivenUp());
  Run(1000, sim);
  EXPECT_EQ(ShownCount("no longer answer"), 1) << ::testing::PrintToString(Shown());
  EXPECT_EQ(ShownCount("did not report its model"), 0) << ::testing::PrintToString(Shown());
  EXPECT_EQ(logCount(CDravelt::IDS_LOG_LINE_LOST), 2);
  EXPECT_EQ(logCount(CDravelt::IDS_LOG_GIVEN_UP), 1);
  EXPECT_TRUE(unit.IsLineLost());
  // No longer called degassing: unfinished in its file, as a restart finds
  // it, and kept on its port for that restart.
  EXPECT_EQ(Reopen("lost.SMP")->GetStatus(), CDraveltSampleGas::kStatusUnfinished);
  EXPECT_EQ(unit.GetPortSample(2), linked);
  EXPECT_EQ(logCount(CDravelt::IDS_LOG_GIVEN_UP), 1);
}
