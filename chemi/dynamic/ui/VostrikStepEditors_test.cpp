#include "chemi/dynamic/ui/VostrikStepEditors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "chemi/dynamic/program/VostrikSteps.h"
#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/QdComboField.h"
#include "forms/QdFormDialog.h"
#include "forms/QdNumericEditField.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlAutomation.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using namespace NFlowVostrik;

namespace {

// The step dialogs of the single-instrument family, opened on steps made
// here, with the gases of a small adsorptive folder: helium and hydrogen
// (controller factor 1), argon (1.4), two blends and a vapour.
class VostrikStepEditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    // Flows typed and shown in cm3 STP/min, the unit the steps keep.
    amountUnit = UnitSelection_GasAdsorbed()->GetCurrent();
    UnitSelection_GasAdsorbed()->Select(27);
    AdsorptiveFileCatalog::Instance().Clear();
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::MakeDirs(dir.File("ads"));
    files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
    Write("He.ADP", u"Helium", u"He", 1.0);
    Write("H2.ADP", u"Hydrogen", u"H2", 1.0);
    Write("Ar.ADP", u"Argon", u"Ar", 1.4);
    Write("H2Ar.ADP", u"10% H2 in Ar", u"H2Ar", 1.4, true);
    Write("O2He.ADP", u"5% O2 in He", u"O2He", 1.0, true);
    Write("H2O.ADP", u"Water", u"H2O", 0.9, false, kDosingVapor);
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 800, 600});
    plat::SetMainWindow(&main);
    InstallVostrikStepEditors();
  }
  void TearDown() override {
    UnitSelection_GasAdsorbed()->Select(amountUnit);
    plat::SetMainWindow(nullptr);
    AdsorptiveFileCatalog::Instance().Clear();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }
  void Write(const std::string& file, const char16_t* name, const char16_t* mnemonic, double mfc, bool blend = false,
             EDosingMode mode = kDosingNormal) {
    CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File("ads/" + file)), HRX_EDIT);
    f.SetName(CStr(name));
    f.SetMnemonic(CStr(mnemonic));
    f.Data().mfcConstant.SetValue(mfc);
    if (blend) {
      f.Data().isBlend = 1;
      f.Data().activeGas = CStr(u"Active");
      f.Data().balanceGas = CStr(u"Balance");
      f.Data().activeGasConcentration.SetValue(10);
    }
    f.SetDosingMode(mode);
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  // Opens the step's dialog; the script runs on it and ends it. Answers
  // what Edit answered.
  bool Edit(CChemLibTaskBase& step, const std::function<void(CMessageFormDlg&)>& script, bool editable = true,
            int ownerTemplate = 0, bool justInserted = false) {
    bool ran = false;
    ui.OnNextModal([&](plat::Dialog& d) {
      auto* form = dynamic_cast<CMessageFormDlg*>(&d);
      ASSERT_NE(form, nullptr);
      ran = true;
      script(*form);
      if (d.IsWindowVisible()) ui.Click(d, 2);
    });
    const bool accepted = step.Edit(SStepEditRequest{nullptr, ownerTemplate, editable, justInserted, nullptr, -1});
    EXPECT_TRUE(ran);
    return accepted;
  }
  void Choose(CMessageFormDlg& d, int id, const char16_t* gas) {
    auto* combo = dynamic_cast<CQdComboBoxField*>(d.FindField(id));
    ASSERT_NE(combo, nullptr);
    const int i = combo->FindStringExact(CStr(gas));
    ASSERT_GE(i, 0) << CStr(gas).ToUtf8() << " not offered";
    ui.SelectListItem(d, id, i);
    ui.Process();
  }
  // Types a value and leaves the field, which stores it.
  void Enter(CMessageFormDlg& d, int id, const char16_t* text) {
    ui.ClearText(d, id);
    ui.Type(d, id, text);
    ui.Focus(d, 2);
    ui.Process();
  }
  static CQdNumericEditField<double>* Numeric(CMessageFormDlg& d, int id) {
    return dynamic_cast<CQdNumericEditField<double>*>(d.FindField(id));
  }
  static bool InError(CMessageFormDlg& d, int id) { return d.FindField(id) && d.FindField(id)->HasError(); }
  static std::string Status(CMessageFormDlg& d) { return CStr(d.GetStatusBar().GetSimpleText()).ToUtf8(); }
  // What a field in error tells when it has the focus.
  static std::string Why(CMessageFormDlg& d, int id) {
    return d.FindField(id) ? d.FindField(id)->GetErrorText().ToUtf8() : std::string();
  }
  static std::string Text(unsigned id) { return CStr(id).ToUtf8(); }
  // The range a numeric field accepts, probed at its ends.
  static void ExpectRange(CMessageFormDlg& d, int id, double lower, double upper, const std::string& what) {
    CQdNumericEditField<double>* f = Numeric(d, id);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->RangeCheck(lower)) << what;
    EXPECT_TRUE(f->RangeCheck(upper)) << what;
    EXPECT_FALSE(f->RangeCheck(lower - 0.05)) << what;
    EXPECT_FALSE(f->RangeCheck(upper + 0.05)) << what;
  }

  plat::testing::TempDir dir;
  decltype(UnitSelection_GasAdsorbed()->GetCurrent()) amountUnit{};
  std::unique_ptr<CFileSubsystem> files;
  plat::MainFrame main;
  UiHarness ui;
};

// The gas calibration follows its gases as they are chosen: the combos in
// error and the status text while a gas is missing, equal or both are
// blends; the flow field open with the first gas up to 200 times its
// controller factor, the concentration with the second and capped by the
// flow; accepted with two different gases.
TEST_F(VostrikStepEditorsTest, GasCalibrationFollowsItsGasesAndFlow) {
  CGasCalStep step(nullptr);
  step.flowRate = DFlowRateChemL(0.0);
  const bool accepted = Edit(step, [&](CMessageFormDlg& d) {
    EXPECT_TRUE(InError(d, 101));
    EXPECT_TRUE(InError(d, 112));
    EXPECT_EQ(Why(d, 101), Text(22714));
    EXPECT_EQ(Why(d, 112), Text(22714));
    EXPECT_FALSE(ui.IsEnabled(d, 102));
    EXPECT_FALSE(ui.IsEnabled(d, 192));
    // The least flow leaves nearly the whole concentration range.
    EXPECT_TRUE(Numeric(d, 192)->RangeCheck(99.9));
    EXPECT_FALSE(Numeric(d, 192)->RangeCheck(100.1));

    struct SCase {
      const char16_t* first;
      const char16_t* second;
      bool firstError, secondError;
      unsigned why;  // what the second combo tells (0: no error)
      double flowMax;
      bool concentrationOpen;
    } cases[] = {
        {u"Helium", nullptr, false, true, 22714, 200.0, false},
        {nullptr, u"Helium", true, true, 22716, 200.0, true},
        {u"10% H2 in Ar", u"5% O2 in He", true, true, 22715, 280.0, true},
        {u"Argon", u"10% H2 in Ar", false, false, 0, 280.0, true},
        {u"Hydrogen", nullptr, false, false, 0, 200.0, true},
    };
    for (const SCase& c : cases) {
      const std::string what = CStr(c.first ? c.first : u"-").ToUtf8() + " / " +
                               CStr(c.second ? c.second : u"-").ToUtf8();
      if (c.first) Choose(d, 101, c.first);
      if (c.second) Choose(d, 112, c.second);
      EXPECT_EQ(InError(d, 101), c.firstError) << what;
      EXPECT_EQ(InError(d, 112), c.secondError) << what;
      EXPECT_EQ(Why(d, 112), c.why ? Text(c.why) : std::string()) << what;
      if (c.why && c.second) {
        EXPECT_EQ(Status(d), Text(c.why)) << what;
      }
      EXPECT_TRUE(ui.IsEnabled(d, 102)) << what;
      EXPECT_EQ(ui.IsEnabled(d, 192), c.concentrationOpen) << what;
      ExpectRange(d, 102, 0.01, c.flowMax, what);
    }
    // The blend cannot be richer than the carrier flow lets it be.
    Enter(d, 102, u"20");
    ExpectRange(d, 192, 1.0, 50.0, "flow 20");
    Enter(d, 192, u"60");
    EXPECT_FALSE(d.GetDlgItem(1)->IsWindowEnabled()) << "60 % at 20 accepted";
    Enter(d, 192, u"40");
    EXPECT_TRUE(d.GetDlgItem(1)->IsWindowEnabled());
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("chemi-vostrik-gascal.png")));
    ui.Click(d, 1);
    ui.Process();
  });
  EXPECT_TRUE(accepted);
  EXPECT_EQ(step.firstGas.GetMnemonic(), CStr(u"H2"));
  EXPECT_EQ(step.secondGas.GetMnemonic(), CStr(u"H2Ar"));
  EXPECT_DOUBLE_EQ(step.flowRate.GetValue(), 20.0);
  EXPECT_DOUBLE_EQ(step.concentration.GetValue(), 40.0);
}

// A gas kept outside the adsorptive folder (a standard gas of the program)
// is reached from the gas list's browse entry: the file chosen in the file
// dialog becomes the step's gas and an entry of the list.
TEST_F(VostrikStepEditorsTest, GasListBrowsesToAGasFileKeptElsewhere) {
  plat::MakeDirs(dir.File("standard"));
  const std::string co = dir.File("standard/CO.ADP");
  {
    CAdsorptiveDataSubset f(CFileSpec::FromNative(co), HRX_EDIT);
    f.SetName(CStr(u"Carbon monoxide"));
    f.SetMnemonic(CStr(u"CO"));
    f.Data().mfcConstant.SetValue(1.0);
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  seltest::SLogHandles log = seltest::InstallRecordingLog();
  // The program's own files, as the program registers their kind.
  files->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 8));
  CGasCalStep step(nullptr);
  bool asked = false;
  const bool accepted = Edit(step, [&](CMessageFormDlg& d) {
    Choose(d, 112, u"10% H2 in Ar");
    auto* combo = dynamic_cast<CComboAddBrowseCtrl*>(d.FindField(101));
    ASSERT_NE(combo, nullptr);
    const int browse = combo->FindStringExact(combo->GetBrowseEntryText());
    ASSERT_GE(browse, 0) << "no browse entry";
    EXPECT_LT(combo->FindStringExact(CStr(u"Carbon monoxide")), 0);
    ui.OnNextModal([&](plat::Dialog& files) {
      auto* fd = dynamic_cast<plat::FileDialog*>(&files);
      asked = fd != nullptr;
      if (fd) {
        fd->GetDlgItem(plat::IDC_FD_NAME)->SetWindowText(CFileSpec::FromNative(co).GetFullPath().Std());
        fd->Accept();
      }
      if (!files.IsEnded()) {
        std::string boxes;
        for (const auto& t : *log.shown) boxes += t.text + "; ";
        ADD_FAILURE() << "left open: " << CStr(files.GetWindowText()).ToUtf8() << " " << boxes;
        files.EndDialog(plat::IDCANCEL);
      }
    });
    ui.SelectListItem(d, 101, browse);
    ui.Process();
    EXPECT_TRUE(asked);
    EXPECT_GE(combo->FindStringExact(CStr(u"Carbon monoxide")), 0);
    EXPECT_GE(combo->FindStringExact(combo->GetBrowseEntryText()), 0) << "the browse entry stays last";
    EXPECT_FALSE(InError(d, 101));
    EXPECT_TRUE(ui.IsEnabled(d, 102));
    Enter(d, 102, u"20");
    Enter(d, 192, u"40");
    EXPECT_TRUE(d.GetDlgItem(1)->IsWindowEnabled()) << Status(d);
    ui.Click(d, 1);
    ui.Process();
  });
  EXPECT_TRUE(accepted);
  EXPECT_EQ(step.firstGas.GetMnemonic(), CStr(u"CO"));
  EXPECT_EQ(step.firstGas.GetName(), CStr(u"Carbon monoxide"));
}

// A gas list offers the plain gases and blends of the folder, never a vapour.
TEST_F(VostrikStepEditorsTest, GasListsOfferPlainGasesAndBlendsButNoVapour) {
  CGasFlowStep step(nullptr);
  Edit(step, [&](CMessageFormDlg& d) {
    for (int id : {101, 112}) {
      const auto entries = plat::GetControlEntries(*d.GetDlgItem(id));
      for (const char16_t* gas : {u"Helium", u"Hydrogen", u"Argon", u"10% H2 in Ar"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), std::u16string(gas)), entries.end())
            << CStr(gas).ToUtf8() << " missing from " << id;
      EXPECT_EQ(std::find(entries.begin(), entries.end(), std::u16string(u"Water")), entries.end()) << id;
    }
  });
}

// The loop calibration refuses a missing gas, a flow that shows as zero and
// an injection count outside 3-10; the flow field opens with the first gas.
TEST_F(VostrikStepEditorsTest, LoopCalibrationRefusesMissingGasZeroFlowAndBadCounts) {
  CLoopCalStep step(nullptr);
  EXPECT_EQ(step.injectionCount, 3);
  step.firstFlowRate = DFlowRateChemL(0.0);
  const bool accepted = Edit(step, [&](CMessageFormDlg& d) {
    EXPECT_FALSE(ui.IsEnabled(d, 102));
    EXPECT_EQ(Why(d, 101), Text(22714));
    Choose(d, 101, u"Argon");
    EXPECT_TRUE(ui.IsEnabled(d, 102));
    EXPECT_FALSE(InError(d, 101));
    EXPECT_TRUE(InError(d, 112));
    ExpectRange(d, 102, 0.01, 280.0, "argon");
    Choose(d, 112, u"Helium");
    EXPECT_FALSE(InError(d, 112));
    // Both gases, but no flow yet.
    ui.Click(d, 1);
    ui.Process();
    EXPECT_TRUE(d.IsWindowVisible()) << "accepted without a flow";
    Enter(d, 102, u"25");
    for (const char16_t* count : {u"2", u"11"}) {
      Enter(d, 196, count);
      EXPECT_FALSE(d.GetDlgItem(1)->IsWindowEnabled()) << CStr(count).ToUtf8() << " injections accepted";
    }
    Enter(d, 196, u"10");
    ui.Click(d, 1);
    ui.Process();
    EXPECT_FALSE(d.IsWindowVisible());
  });
  EXPECT_TRUE(accepted);
  EXPECT_EQ(step.injectionCount, 10);
  EXPECT_DOUBLE_EQ(step.firstFlowRate.GetValue(), 25.0);
}

// The termination keeps the detector on only while a first gas flows at a
// positive rate: no gas or a zero flow clears it and closes its check box
// and the filament temperature.
TEST_F(VostrikStepEditorsTest, TerminationDetectorNeedsAFlowingFirstGas) {
  CTerminationStep step(nullptr);
  step.detectorOn = 1;
  step.firstFlowRate = DFlowRateChemL(15.0);
  Edit(step, [&](CMessageFormDlg& d) {
    EXPECT_EQ(ui.Check(d, 218), 0) << "no first gas: the detector is off";
    EXPECT_FALSE(ui.IsEnabled(d, 218));
    EXPECT_FALSE(ui.IsEnabled(d, 146));
    EXPECT_FALSE(ui.IsEnabled(d, 102));
    Choose(d, 101, u"Helium");
    EXPECT_TRUE(ui.IsEnabled(d, 102));
    EXPECT_TRUE(ui.IsEnabled(d, 218));
    ExpectRange(d, 102, 0.0, 200.0, "helium");
    ui.Click(d, 218);
    ui.Process();
    EXPECT_TRUE(ui.IsEnabled(d, 146));
    Enter(d, 102, u"0");
    EXPECT_EQ(ui.Check(d, 218), 0) << "a zero flow keeps the detector on";
    EXPECT_FALSE(ui.IsEnabled(d, 218));
    EXPECT_FALSE(ui.IsEnabled(d, 146));
    Enter(d, 102, u"12");
    EXPECT_TRUE(ui.IsEnabled(d, 218));
    ui.Click(d, 218);
    ui.Process();
    ui.Click(d, 1);
    ui.Process();
  });
  EXPECT_EQ(step.detectorOn, 1);
  EXPECT_DOUBLE_EQ(step.firstFlowRate.GetValue(), 12.0);
}

// A blending gas flow: opening it sets the second flow to the share of the
// mix percentage, opens the third valve and closes the loop; the first
// flow's range keeps the second gas's controller within its own; missing
// gases are errors only while blending.
TEST_F(VostrikStepEditorsTest, GasFlowBlendRangesAndValves) {
  struct SCase {
    double mix;
    double lower, upper;
    const char16_t* flow;  // one within the range
  } cases[] = {{50.0, 0.2, 20.0, u"10"}, {0.0, 19.8, 1980.0, u"100"}, {80.0, 0.05, 5.0, u"4"}};
  for (const SCase& c : cases) {
    CGasFlowStep step(nullptr);
    step.blending = 1;
    step.mixPercentage = DGasMixPercent(c.mix);
    step.firstFlowRate = DFlowRateChemL(10.0);
    step.loopValve = 1;
    Edit(step, [&](CMessageFormDlg& d) {
      EXPECT_TRUE(InError(d, 101));
      EXPECT_TRUE(InError(d, 112));
      EXPECT_EQ(Why(d, 101), Text(22714));
      Choose(d, 101, u"Argon");
      Choose(d, 112, u"Hydrogen");
      EXPECT_FALSE(InError(d, 101));
      EXPECT_FALSE(InError(d, 112));
      const std::string what = "mix " + std::to_string(c.mix);
      CQdNumericEditField<double>* f = Numeric(d, 102);
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(f->RangeCheck(c.lower)) << what;
      EXPECT_TRUE(f->RangeCheck(c.upper)) << what;
      EXPECT_FALSE(f->RangeCheck(c.lower - 0.02)) << what;
      EXPECT_FALSE(f->RangeCheck(c.upper + 0.02)) << what;
      // The stored 10 lies outside the narrower ranges: OK waits for a flow within.
      EXPECT_EQ(ui.IsEnabled(d, 1), f->RangeCheck(10.0)) << what;
      Enter(d, 102, c.flow);
      EXPECT_TRUE(ui.IsEnabled(d, 1)) << what;
      ui.Click(d, 1);
      ui.Process();
    });
    EXPECT_EQ(step.thirdValve, 1);
    EXPECT_EQ(step.loopValve, 0);
    if (c.mix == 50.0) {
      EXPECT_DOUBLE_EQ(step.secondFlowRate.GetValue(), 10.0);
    }
  }
  // Without a blend the first gas's controller sets the range and nothing
  // is an error.
  CGasFlowStep plain(nullptr);
  Edit(plain, [&](CMessageFormDlg& d) {
    EXPECT_FALSE(InError(d, 101));
    EXPECT_FALSE(InError(d, 112));
    EXPECT_FALSE(ui.IsEnabled(d, 102));
    Choose(d, 101, u"Helium");
    EXPECT_TRUE(ui.IsEnabled(d, 102));
    ExpectRange(d, 102, 0.0, 200.0, "helium");
  });
}

// The flow ramp's flow opens only with a gas, up to 200 times its factor.
TEST_F(VostrikStepEditorsTest, FlowRampFlowOpensWithItsGas) {
  CFlowRampStep step(nullptr);
  Edit(step, [&](CMessageFormDlg& d) {
    EXPECT_FALSE(ui.IsEnabled(d, 102));
    EXPECT_TRUE(ui.IsVisible(d, 105));
    Choose(d, 101, u"Argon");
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("chemi-vostrik-flowramp.png")));
    EXPECT_TRUE(ui.IsEnabled(d, 102));
    ExpectRange(d, 102, 0.0, 280.0, "argon");
  });
}

// Opened from a sample's conditions without edit rights, a calibration
// lets only its label change, OK opening once it is typed in; a step opened read-only
// elsewhere offers nothing but Cancel.
TEST_F(VostrikStepEditorsTest, NameOnlyAndReadOnlyDialogs) {
  CGasCalStep step(nullptr);
  step.firstGas = GasDescription(CStr(u"Helium"), CStr(u"He"), 1.0, 1000.0);
  step.secondGas = GasDescription(CStr(u"Argon"), CStr(u"Ar"), 1.4, 1000.0);
  const bool accepted = Edit(
      step,
      [&](CMessageFormDlg& d) {
        EXPECT_TRUE(ui.IsEnabled(d, 100));
        EXPECT_FALSE(ui.IsEnabled(d, 1));
        EXPECT_TRUE(ui.IsEnabled(d, 2));
        for (int id : {101, 102, 112, 192, 501, 146}) EXPECT_FALSE(ui.IsEnabled(d, id)) << id;
        ui.Type(d, 100, u"Before reduction");
        EXPECT_TRUE(ui.IsEnabled(d, 1)) << "a new label can be kept";
        ui.Click(d, 1);
        ui.Process();
      },
      false, 21089);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(step.label, CStr(u"Before reduction"));
  CLoopCalStep loop(nullptr);
  Edit(
      loop,
      [&](CMessageFormDlg& d) {
        for (int id : {100, 101, 102, 112, 501, 146, 195, 196, 1}) EXPECT_FALSE(ui.IsEnabled(d, id)) << id;
        EXPECT_TRUE(ui.IsEnabled(d, 2));
      },
      false, 0);
}

}  // namespace
