#include "chemi/dynamic/calibration/ui/CalibrationCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/calibration/ui/CalTypeSelectionDlg.h"
#include "chemi/dynamic/calibration/ui/CalibrationEditor.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/QdMenu.h"
#include "platform/Resources.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "tests/FlowChemSampleFile.h"

using plat::testing::UiHarness;

namespace {

class CalibrationFromExperimentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    ResetSubsetOptionsForTests();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    InstallDocumentShell(shell);
    if (!CHrxHub::Get()) hub = std::make_unique<CHrxHub>();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(FLOWCHEM_SUBSET_SAMPLE, CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1200, 800});
    plat::SetMainWindow(&main);
    ui.Show(main);
    mgr = InstallTcdCalibration(CStr(u"Zadoravo"), CFileSpec::FromNative(dir.File("param") + "/"), nullptr);
  }
  void TearDown() override {
    if (frame && frame->Exists()) frame->DestroyWindow();
    ui.Process();
    sample.reset();
    mgr.reset();
    CTCDCalDirMgr::Clear();
    plat::SetMainWindow(nullptr);
    CFileManager::Destroy();
    hub.reset();
    InstallDocumentShell(nullptr);
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  // A saved sample of two loop-injection runs measured on unit 1234.
  bool MakeSample() {
    const CFileSpec spec = CFileSpec::FromNative(dir.File("loop.SMP"));
    {
      std::unique_ptr<CFlowChemSample> s(CreateFlowChemSample(spec, HRX_EDIT, true));
      if (!s || !s->SaveAs(CFileSpec())) return false;
    }
    zadtest::flowchem::SSampleContent c;
    c.experiments = 2;
    c.points = 50;
    c.linkedToFirst = 0;
    c.adjust = [](zadtest::flowchem::SExperiment& e, size_t i) {
      e.type = 0;
      e.channel = u"1234";
      e.useCalibration = 0;
      e.useFitPeaks = 0;
      e.fitSets.clear();
      e.peaks[0].area = 2.0 + static_cast<double>(i);
      e.peaks[1].area = 4.0 + static_cast<double>(i);
    };
    if (!zadtest::flowchem::AddFlowChemData(dir.File("loop.SMP"), c)) return false;
    sample.reset(CreateFlowChemSample(spec, HRX_EDIT, true));
    return sample && sample->IsValid();
  }

  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CHrxHub> hub;
  plat::MainFrame main;
  UiHarness ui;
  std::unique_ptr<CTCDCalDirMgr> mgr;
  std::unique_ptr<CFlowChemSample> sample;
  CTCDCalibrationEditFrame* frame = nullptr;
};

// One experiment of an open sample starts a user calibration of its unit:
// the unit's folder is made below the params folder, the editor holds the
// experiment's two peaks and names the sample as their source.
TEST_F(CalibrationFromExperimentTest, ExperimentStartsACalibrationInItsUnitsFolder) {
  ASSERT_TRUE(MakeSample());
  CExperiment* e = sample->GetChemCollectedData()->GetExperiment(1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(CTCDCalDirMgr::FindDirectory(CStr(u"1234")), nullptr);
  frame = NewCalibrationFromExperiment(e, 2);
  ui.Process();
  ASSERT_NE(frame, nullptr) << (log.shown->empty() ? std::string() : log.shown->back().text);
  CNexilCalibrationDirectory* d = CTCDCalDirMgr::FindDirectory(CStr(u"1234"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetModel(), CStr(u"Zadoravo"));
  plat::FileStat st;
  EXPECT_TRUE(plat::Stat(dir.File("param/Zadoravo-1234"), st) == 0 && st.isDir);
  CNexilCalibrationFile& f = frame->GetEditView()->GetFile();
  EXPECT_EQ(f.GetCalibrationType(), 2);
  EXPECT_EQ(f.GetSerial(), CStr(u"1234"));
  ASSERT_EQ(f.GetPoints().size(), 2u);
  EXPECT_DOUBLE_EQ(f.GetPoints()[0].x, 3.0);
  EXPECT_DOUBLE_EQ(f.GetPoints()[1].x, 5.0);
  ASSERT_EQ(f.GetSourceFiles().size(), 1u);
  EXPECT_EQ(f.GetSourceFiles()[0].GetFileName().CollateNoCase(CStr(u"loop.SMP")), 0);
}

// The instrument of a sample: the mass spectrometer when all its
// experiments with peaks are mass-spectrometer ones, else the serial of
// the first experiment's channel.
TEST_F(CalibrationFromExperimentTest, SerialOfASampleFollowsItsExperimentsWithPeaks) {
  const CFileSpec spec = CFileSpec::FromNative(dir.File("ms.SMP"));
  {
    std::unique_ptr<CFlowChemSample> s(CreateFlowChemSample(spec, HRX_EDIT, true));
    ASSERT_TRUE(s && s->SaveAs(CFileSpec()));
  }
  zadtest::flowchem::SSampleContent c;
  c.experiments = 1;
  c.linkedToFirst = 1;
  c.adjust = [](zadtest::flowchem::SExperiment& e, size_t) {
    e.peaks.clear();
    e.useFitPeaks = 0;
    e.fitSets.clear();
    e.channel = u"1234";
  };
  ASSERT_TRUE(zadtest::flowchem::AddFlowChemData(dir.File("ms.SMP"), c));
  sample.reset(CreateFlowChemSample(spec, HRX_READER, true));
  ASSERT_TRUE(sample && sample->IsValid());
  CChemLibCollectedData* d = sample->GetChemCollectedData();
  ASSERT_EQ(d->GetExperiment(0)->GetPeakCount(), 0);
  EXPECT_TRUE(IsMassSpecSample(sample.get()));
  EXPECT_EQ(GetCalibrationSerial(sample.get()), CStr(u"MASS"));
}

// The type dialog follows the sample's options: no vapour option (6152)
// gives the gas-or-user dialog, vapour alone the three-kind dialog, vapour
// with planned gas levels (6148) the four-kind dialog; mass-spectrometer
// data always the three-kind one.
TEST_F(CalibrationFromExperimentTest, TypeDialogFollowsTheSampleOptions) {
  ASSERT_TRUE(MakeSample());
  const CFileSpec spec = CFileSpec::FromNative(dir.File("loop.SMP"));
  struct SCase {
    std::vector<std::pair<int, bool>> flags;
    bool massSpec;
    int templateId;
  };
  const SCase cases[] = {
      {{}, false, CCalTypeNoVapor::IDD},
      {{{6152, true}}, false, CCalTypeNexilxx::IDD},
      {{{6152, true}, {6148, true}}, false, CCalTypeVaporPulseFlow::IDD},
      {{{6152, true}, {6148, true}}, true, CCalTypeNexilxx::IDD},
  };
  for (const SCase& c : cases) {
    ResetSubsetOptionsForTests();
    RegisterSubsetOptions(CStr(u"Zadoravo"), std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags(c.flags)));
    sample.reset();
    std::shared_ptr<CFlowChemSample> s(CreateFlowChemSample(spec, HRX_READER, true));
    ASSERT_TRUE(s && s->IsValid());
    CExperimentList out(false);
    auto dlg = CreateCalTypeDialog({s}, &out, c.massSpec);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetResourceId(), c.templateId) << c.flags.size() << " " << c.massSpec;
  }
}

// The type dialog lists the sample's experiments with a box each: a user
// calibration's experiments ticked enable OK, and OK hands them over.
TEST_F(CalibrationFromExperimentTest, TypeDialogListsExperimentsToTick) {
  ASSERT_TRUE(MakeSample());
  std::shared_ptr<CFlowChemSample> s(CreateFlowChemSample(CFileSpec::FromNative(dir.File("loop.SMP")), HRX_READER, true));
  ASSERT_TRUE(s && s->IsValid());
  sample.reset();
  CExperimentList out(false);
  auto dlg = CreateCalTypeDialog({s}, &out, false);
  ASSERT_NE(dlg, nullptr);
  bool okBefore = true, okAfter = false;
  int checkable = -2;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto* list = dynamic_cast<plat::ListBox*>(ui.Control(d, CCalTypeSelectionBaseDlg::IDC_EXPERIMENTS));
    ASSERT_NE(list, nullptr);
    checkable = plat::GetListCheck(*list, 0);
    ui.Grab(d, UiHarness::OutputPath("flowchem-calibration-type.png"));
    okBefore = ui.IsEnabled(d, plat::IDOK);
    ASSERT_TRUE(plat::SimulateListCheckToggle(*list, 0));
    ui.Process();
    okAfter = ui.IsEnabled(d, plat::IDOK);
    ui.Click(d, plat::IDOK);
  });
  EXPECT_EQ(dlg->DoModal(), plat::IDOK);
  EXPECT_EQ(checkable, 0) << "the experiment has a box, not ticked";
  EXPECT_FALSE(okBefore);
  EXPECT_TRUE(okAfter);
  EXPECT_EQ(out.GetCount(), 1u);
}

// Only the experiments of the chosen kind can be ticked: the others are
// greyed and take no click, and choosing another kind greys the first and
// takes back their ticks.
TEST_F(CalibrationFromExperimentTest, TypeDialogGreysExperimentsOfOtherKinds) {
  const CFileSpec spec = CFileSpec::FromNative(dir.File("mixed.SMP"));
  {
    std::unique_ptr<CFlowChemSample> s(CreateFlowChemSample(spec, HRX_EDIT, true));
    ASSERT_TRUE(s && s->SaveAs(CFileSpec()));
  }
  zadtest::flowchem::SSampleContent c;
  c.experiments = 2;
  c.points = 50;
  c.linkedToFirst = 0;
  c.adjust = [](zadtest::flowchem::SExperiment& e, size_t i) {
    e.type = i == 0 ? 0 : 6;  // a user run, a gas calibration
    e.channel = u"1234";
    e.useCalibration = 0;
  };
  ASSERT_TRUE(zadtest::flowchem::AddFlowChemData(dir.File("mixed.SMP"), c));
  std::shared_ptr<CFlowChemSample> s(CreateFlowChemSample(spec, HRX_READER, true));
  ASSERT_TRUE(s && s->IsValid());
  CExperimentList out(false);
  auto dlg = CreateCalTypeDialog({s}, &out, false);
  ASSERT_NE(dlg, nullptr);
  ASSERT_EQ(dlg->GetResourceId(), CCalTypeNoVapor::IDD);
  struct SSeen {
    bool userEnabled = false, gasEnabled = true, gasClickTaken = true;
    bool afterUserEnabled = true, afterGasEnabled = false, userTickDropped = false, gasTicked = false;
  } seen;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto* list = dynamic_cast<plat::ListBox*>(ui.Control(d, CCalTypeSelectionBaseDlg::IDC_EXPERIMENTS));
    ASSERT_NE(list, nullptr);
    seen.userEnabled = plat::IsListItemEnabled(*list, 0);
    seen.gasEnabled = plat::IsListItemEnabled(*list, 1);
    seen.gasClickTaken = plat::SimulateListCheckToggle(*list, 1);
    ASSERT_TRUE(plat::SimulateListCheckToggle(*list, 0));
    ui.Process();
    // The gas kind.
    ui.Click(d, 107);
    ui.Process();
    seen.afterUserEnabled = plat::IsListItemEnabled(*list, 0);
    seen.afterGasEnabled = plat::IsListItemEnabled(*list, 1);
    seen.userTickDropped = plat::GetListCheck(*list, 0) == 0 && !ui.IsEnabled(d, plat::IDOK);
    seen.gasTicked = plat::SimulateListCheckToggle(*list, 1);
    ui.Process();
    ui.Click(d, plat::IDOK);
  });
  EXPECT_EQ(dlg->DoModal(), plat::IDOK);
  EXPECT_TRUE(seen.userEnabled);
  EXPECT_FALSE(seen.gasEnabled);
  EXPECT_FALSE(seen.gasClickTaken);
  EXPECT_FALSE(seen.afterUserEnabled);
  EXPECT_TRUE(seen.afterGasEnabled);
  EXPECT_TRUE(seen.userTickDropped);
  EXPECT_TRUE(seen.gasTicked);
  ASSERT_EQ(out.GetCount(), 1u);
  EXPECT_EQ(out.GetAt(0)->GetExperimentType(), 6);
}

// The menu when it opens: without calibrations only New is offered; with
// one all five are; while a unit with calibrations is being edited, New
// is not.
TEST_F(CalibrationFromExperimentTest, MenuOffersWhatTheCalibrationsAllow) {
  CQdMenu menu;
  ASSERT_TRUE(menu.LoadMenu(plat::Resources().Define("IDR_MAINFRAME", 128)));
  mgr.reset();
  mgr = InstallTcdCalibration(CStr(u"Zadoravo"), CFileSpec::FromNative(dir.File("param") + "/"), &menu);
  auto enabled = [&menu] {
    menu.FireMenuInit(nullptr, 0, 0, nullptr);
    std::string s;
    for (int id = 12010; id <= 12014; ++id) s += menu.IsItemEnabled(id) ? '1' : '0';
    return s;
  };
  EXPECT_EQ(enabled(), "01000");
  CNexilCalibrationDirectory* d = CTCDCalDirMgr::GetDirectory(CStr(u"1234"), true);
  ASSERT_NE(d, nullptr);
  auto file = d->CreateCalibrationFile(2, false);
  ASSERT_TRUE(file);
  file->GetDate() = CReportDateTime::Now();
  ASSERT_TRUE(file->SaveToOwnFile());
  d->Refresh();
  EXPECT_EQ(enabled(), "10111");
  d->OnEditorClosed();
  EXPECT_EQ(enabled(), "11111");
  file.reset();
  mgr.reset();  // its registrations go with it: the menu opens without it
  menu.FireMenuInit(nullptr, 0, 0, nullptr);
}

// Without an experiment nothing opens and the user is told.
TEST_F(CalibrationFromExperimentTest, NoExperimentSaysSoAndOpensNothing) {
  EXPECT_EQ(NewCalibrationFromExperiment(nullptr, 2), nullptr);
  EXPECT_TRUE(seltest::Contains(*log.shown, CStr(22800u).ToUtf8()));
}

}  // namespace
