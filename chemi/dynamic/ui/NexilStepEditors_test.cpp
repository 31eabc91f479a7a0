#include "chemi/dynamic/ui/NexilStepEditors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "chemi/dynamic/program/NexilSequenceSteps.h"
#include "chemi/dynamic/program/NexilServiceTestStep.h"
#include "chemi/dynamic/program/NexilSteps.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "forms/QdComboField.h"
#include "forms/QdFormDialog.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using namespace NFlowNexil;

namespace {

// The first generation's flow and pressure-change dialogs on steps made
// here; the gas lists offer helium and the "no gas" entry.
class NexilStepEditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    AdsorptiveFileCatalog::Instance().Clear();
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::MakeDirs(dir.File("ads"));
    files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
    CAdsorptiveDataSubset he(CFileSpec::FromNative(dir.File("ads/He.ADP")), HRX_EDIT);
    he.SetName(CStr(u"Helium"));
    he.SetMnemonic(CStr(u"He"));
    ASSERT_TRUE(he.SaveAs(CFileSpec()));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 800, 600});
    plat::SetMainWindow(&main);
    InstallNexilStepEditors();
  }
  void TearDown() override {
    plat::SetMainWindow(nullptr);
    AdsorptiveFileCatalog::Instance().Clear();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }
  bool Edit(CChemLibTaskBase& step, const std::function<void(CMessageFormDlg&)>& script, bool editable = true) {
    bool ran = false;
    ui.OnNextModal([&](plat::Dialog& d) {
      auto* form = dynamic_cast<CMessageFormDlg*>(&d);
      ASSERT_NE(form, nullptr);
      ran = true;
      script(*form);
      if (d.IsWindowVisible()) ui.Click(d, 2);
    });
    const bool accepted = step.Edit(SStepEditRequest{nullptr, 0, editable, false, nullptr, -1});
    EXPECT_TRUE(ran);
    return accepted;
  }
  void Choose(CMessageFormDlg& d, int id, const CStr& gas) {
    auto* combo = dynamic_cast<CQdComboBoxField*>(d.FindField(id));
    ASSERT_NE(combo, nullptr);
    const int i = combo->FindStringExact(gas);
    ASSERT_GE(i, 0) << gas.ToUtf8() << " not offered";
    ui.SelectListItem(d, id, i);
    ui.Process();
  }
  void Enter(CMessageFormDlg& d, int id, const char16_t* text) {
    ui.ClearText(d, id);
    ui.Type(d, id, text);
    ui.Focus(d, 2);
    ui.Process();
  }
  static GasDescription Helium() { return GasDescription(CStr(u"Helium"), CStr(u"He"), 1.0, 1000.0); }

  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> files;
  plat::MainFrame main;
  UiHarness ui;
};

// Each rate is open only while its gas flows; the second gas's rate not
// while the flow is given as percentages, and the third gas's second rate
// only with its check box.
TEST_F(NexilStepEditorsTest, FlowRatesOpenWithTheirGases) {
  CFlow step(nullptr);
  step.firstGas = Helium();
  step.secondGas = Helium();
  Edit(step, [&](CMessageFormDlg& d) {
    struct SRow {
      int rate;
      bool open;
    };
    auto expect = [&](std::initializer_list<SRow> rows, const char* when) {
      for (const SRow& r : rows) EXPECT_EQ(ui.IsEnabled(d, r.rate), r.open) << r.rate << " " << when;
    };
    expect({{101, true}, {103, true}, {106, false}, {122, false}}, "opened");
    Choose(d, 105, CStr(u"Helium"));
    expect({{106, true}, {122, false}}, "third gas chosen");
    ui.Click(d, 107);
    ui.Process();
    expect({{122, true}}, "third second rate switched on");
    Choose(d, 105, GasDescription::Default().GetName());
    expect({{106, false}, {122, false}}, "third gas taken away");
    ui.Click(d, 125);
    ui.Process();
    expect({{103, false}, {126, true}, {129, true}}, "percentages");
    Choose(d, 100, GasDescription::Default().GetName());
    expect({{101, false}, {103, false}}, "first gas taken away");
  });
}

// The two percentages always add up to 100: typing one sets the other.
TEST_F(NexilStepEditorsTest, PercentagesMakeUpTheWholeFlow) {
  CFlow step(nullptr);
  step.percentFlag = 1;
  const bool accepted = Edit(step, [&](CMessageFormDlg& d) {
    Enter(d, 126, u"30");
    EXPECT_EQ(ui.Text(d, 129), u"70");
    Enter(d, 129, u"45");
    EXPECT_EQ(ui.Text(d, 126), u"55");
    ui.Click(d, 1);
    ui.Process();
  });
  EXPECT_TRUE(accepted);
  EXPECT_EQ(step.firstPercent.GetValue(), 55);
  EXPECT_EQ(step.secondPercent.GetValue(), 45);
}

// The pressure-change dialog's OK is open even for a program that may not
// change, and it tells the pressure held while the gases flow.
TEST_F(NexilStepEditorsTest, PressureChangeTellsTheFlowingPressure) {
  CChangePressureStep step(nullptr);
  Edit(
      step,
      [&](CMessageFormDlg& d) {
        EXPECT_TRUE(ui.IsEnabled(d, 1));
        const std::u16string text = ui.Text(d, 507);
        EXPECT_NE(text.find(DMFCPressureFlowing(20.0).GetTextWithUnit().Std()), std::u16string::npos)
            << CStr(text).ToUtf8();
      },
      false);
}

// The closing step opens the settings the instrument takes at the end of
// the program; a setting accepted there stays with the closing step when it
// is accepted and is undone when it is cancelled.
TEST_F(NexilStepEditorsTest, ClosingStepEditsTheEndSettings) {
  for (bool accept : {false, true}) {
    CDone step(nullptr);
    step.flagC = 0;
    const uint16_t trap = step.flow.coldTrap;
    bool opened = false;
    const bool accepted = Edit(step, [&](CMessageFormDlg& d) {
      EXPECT_FALSE(ui.IsEnabled(d, 103));
      ui.Click(d, 102);
      ui.Process();
      EXPECT_TRUE(ui.IsEnabled(d, 103)) << "the note follows its check box";
      if (accept) {
        EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("chemi-nexil-done.png")));
      }
      ui.OnNextModal([&](plat::Dialog& flow) {
        opened = true;
        ui.Click(flow, trap == 0 ? 109 : 108);
        ui.Click(flow, 1);
        ui.Process();
      });
      ui.Click(d, 105);
      ui.Process();
      ui.Click(d, accept ? 1 : 2);
      ui.Process();
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(accepted, accept);
    EXPECT_EQ(step.flow.coldTrap != trap, accept);
    EXPECT_EQ(step.flagC != 0, accept);
  }
}

}  // namespace

namespace {

// The service test's number is typed only with its check box, is held to
// three digits and reaches the step when the dialog is accepted.
TEST_F(NexilStepEditorsTest, ServiceTestNumberOpensWithItsCheck) {
  CServiceTest step(nullptr);
  step.checkE = 0;
  step.number = 5;
  const bool accepted = Edit(step, [&](CMessageFormDlg& d) {
    EXPECT_FALSE(ui.IsEnabled(d, 131));
    EXPECT_EQ(ui.Text(d, 131), u"5");
    ui.Click(d, 130);
    ui.Process();
    ASSERT_TRUE(ui.IsEnabled(d, 131));
    Enter(d, 131, u"1000");
    EXPECT_TRUE(d.FindField(131)->HasError() || ui.Text(d, 131).size() <= 3) << "four digits";
    Enter(d, 131, u"42");
    EXPECT_FALSE(d.FindField(131)->HasError());
    ui.Click(d, 1);
    ui.Process();
  });
  EXPECT_TRUE(accepted);
  EXPECT_EQ(1, step.checkE);
  EXPECT_EQ(42, step.number);
}

}  // namespace
