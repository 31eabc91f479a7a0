#include "chemi/dynamic/ui/AnalysisCondEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/program/FlowChemAnalysisConditions.h"
#include "chemi/dynamic/program/TvorAnalysisSteps.h"
#include "chemi/dynamic/program/TvorCalibrationSteps.h"
#include "chemi/dynamic/program/TvorExperimentStep.h"
#include "chemi/dynamic/program/TvorInstrumentSettingsStep.h"
#include "chemi/dynamic/program/TvorMarkerSteps.h"
#include "chemi/dynamic/program/TvorTrapRegenerationStep.h"
#include "chemi/dynamic/program/NexilCalibrationSteps.h"
#include "chemi/dynamic/program/NexilExperimentStep.h"
#include "chemi/dynamic/program/VostrikSteps.h"
#include "chemi/dynamic/ui/StoParamEditor.h"
#include "chemi/dynamic/ui/SynopsisField.h"
#include "chemi/dynamic/ui/TrapRegenerationTableEditor.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "forms/ColoredListField.h"
#include "forms/QdFormDialog.h"
#include "forms/QdNumericEditField.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlAutomation.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using namespace NFlowTvor;
using Sub = CChemLibAnalysisCondSubEditor;

namespace {

constexpr int kVkUp = 0x26;

// The tests' shell, whose program runs in service mode while they say so.
struct CServiceModeTestShell : seltest::CShell {
  bool IsServiceMode() override { return service; }
  bool service = false;
};

class AnalysisCondEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    log = seltest::InstallRecordingLog();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    InstallDocumentShell(shell);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(0, CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(NFlowChem::CAnalysisConditions::kTypeId, CStr(u"Zadoravo Dynamic Chemi"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1100, 800});
    plat::SetMainWindow(&main);
    InstallAnalysisCondEditor();
    ui.Show(main);
  }
  void TearDown() override {
    container.reset();
    CDocumentContainer::SetPageProvider(nullptr);
    plat::SetMainWindow(nullptr);
    fs.reset();
    g_pFileSubsystem = nullptr;
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  // A new Tvor program of the given model in the document window.
  void Open(uint16_t model, int experiments = 0, const char16_t* instrument = u"Tvor") {
    auto doc = NFlowChem::CAnalysisConditions::Create(CFileSpec::FromNative(dir.File("prog.ANC")), HRX_EDIT,
                                                      CStr(instrument));
    ASSERT_TRUE(doc && doc->IsValid());
    doc->SetModel(model);
    for (const auto& p : *doc->GetPrototypeList()) p->SetModel(model);
    doc->ApplyModelToSteps();
    for (int i = 0; i < experiments; ++i)
      doc->GetTaskList()->InsertAt(std::make_shared<CExperimentStep>(doc.get(), std::shared_ptr<MetalTable>()), 0);
    record = doc.get();
    container = std::make_unique<CDocumentContainer>(doc.release(), true);
    ASSERT_TRUE(container->Create({0, 0, 760, 560}, &main));
    container->ShowWindow(true);
    ui.Process();
    ASSERT_FALSE(container->GetPages().empty());
    page = dynamic_cast<CChemLibAnalysisCondEditor*>(container->GetPages().front());
    ASSERT_NE(page, nullptr);
    sub = page->GetSubEditor();
  }
  // Inserts the step type of that name before the selected row; the step's
  // dialog (when it has one) is accepted or cancelled.
  void Insert(const std::u16string& name, bool accept = true, const std::string& shot = std::string()) {
    ui.OnNextModal([this, name](plat::Dialog& d) {
      const auto entries = plat::GetControlEntries(*d.GetDlgItem(CAvailableTaskDlg::IDC_LIST));
      bool found = false;
      for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == name) {
          ui.SelectListItem(d, CAvailableTaskDlg::IDC_LIST, static_cast<int>(i));
          found = true;
        }
      EXPECT_TRUE(found) << CStr(name).ToUtf8() << " not offered";
      ui.Click(d, found ? 1 : 2);
    });
    ui.OnNextModal([this, accept, shot](plat::Dialog& d) {
      if (!shot.empty()) {
        EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath(shot)));
      }
      ui.Click(d, accept ? 1 : 2);
      ui.Process();
      if (d.IsWindowVisible()) {
        auto* form = dynamic_cast<CMessageFormDlg*>(&d);
        ADD_FAILURE() << "the step dialog stayed open: "
                      << (form ? CStr(form->GetStatusBar().GetSimpleText()).ToUtf8() : std::string());
        ui.Click(d, 2);
      }
    });
    ui.Click(*page, Sub::IDC_INSERT);
    ui.Process();
  }
  std::vector<std::u16string> Rows() { return plat::GetControlEntries(*page->GetDlgItem(Sub::IDC_LIST)); }
  CChemLibTaskList& List() { return *record->GetTaskList(); }

  plat::testing::TempDir dir;
  std::shared_ptr<CServiceModeTestShell> shell = std::make_shared<CServiceModeTestShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  UiHarness ui;
  std::unique_ptr<CDocumentContainer> container;
  NFlowChem::CAnalysisConditions* record = nullptr;  // the container's
  CChemLibAnalysisCondEditor* page = nullptr;
  Sub* sub = nullptr;
};

// A program built through the editor: an experiment, a start-recording
// marker that brings its stop marker, a dose; the rows numbered per
// experiment, the closing step bare; a cancelled dialog inserts nothing;
// Ctrl+Up moves the dose above the stop marker.
TEST_F(AnalysisCondEditorTest, StepsInsertedNumberedAndMoved) {
  Open(kTvor);
  ASSERT_EQ(Rows(), (std::vector<std::u16string>{u"Closing settings"}));
  Insert(u"Experiment");
  ASSERT_EQ(List().GetCount(), 2);
  EXPECT_EQ(List().GetItem(0)->GetTypeCode(), kCodeExperiment);
  // The closing row is selected again: the marker goes before it.
  sub->SelectRow(1);
  Insert(u"Start recording");
  ASSERT_EQ(List().GetCount(), 4);
  EXPECT_EQ(List().GetItem(2)->GetTypeCode(), kCodeStopRecord);
  sub->SelectRow(3);
  Insert(u"Dose", false);
  EXPECT_EQ(List().GetCount(), 4) << "a cancelled dialog leaves no step";
  sub->SelectRow(3);
  Insert(u"Dose");
  ASSERT_EQ(List().GetCount(), 5);
  const std::vector<std::u16string> rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].substr(0, 5), u" 1.01");
  EXPECT_EQ(rows[1].substr(0, 5), u" 1.02");
  EXPECT_EQ(rows[4], u"Closing settings");
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("chemi-step-program.png")));

  // Ctrl+Up on the dose (row 3): it goes above the stop marker.
  sub->SelectRow(3);
  EXPECT_EQ(sub->GetListField()->VKeyToItem(kVkUp, 3, true), -2);
  ui.Process();
  EXPECT_EQ(List().GetItem(2)->GetTypeCode(), kCodeDose);
  EXPECT_EQ(List().GetItem(3)->GetTypeCode(), kCodeStopRecord);
  EXPECT_TRUE(page->IsModified());
}

// A hundred experiments: a hundred-and-first is refused with the message and
// the program stays as it was.
TEST_F(AnalysisCondEditorTest, HundredAndFirstExperimentRefused) {
  Open(kTvor, 100);
  ASSERT_EQ(List().GetCount(), 101);
  sub->SelectRow(100);
  ui.OnNextModal([this](plat::Dialog& d) {
    const auto entries = plat::GetControlEntries(*d.GetDlgItem(CAvailableTaskDlg::IDC_LIST));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0], u"Experiment");
    ui.SelectListItem(d, CAvailableTaskDlg::IDC_LIST, 0);
    ui.Click(d, 1);
  });
  ui.Click(*page, Sub::IDC_INSERT);
  ui.Process();
  EXPECT_EQ(List().GetCount(), 101);
  ASSERT_EQ(log.shown->size(), 1u);
  EXPECT_EQ(log.shown->front().text, "A program holds at most 100 experiments.");
}

// The selected row lies past the end of the list (the list shrank behind
// the window): the insertion ends at its message, nothing is made or edited.
TEST_F(AnalysisCondEditorTest, InsertPastTheListEndsAtTheMessage) {
  Open(kTvor, 2);
  sub->SelectRow(2);
  List().RemoveAt(0);
  List().RemoveAt(0);
  sub->InsertStep();
  ui.Process();
  EXPECT_EQ(List().GetCount(), 1);
  ASSERT_EQ(log.shown->size(), 1u);
  EXPECT_EQ(log.shown->front().text, CStr(3315u).ToUtf8());
  EXPECT_TRUE(ui.Unscripted().empty()) << "no step dialog opened";
}

// Each model's step dialogs open on their forms and accept their defaults.
TEST_F(AnalysisCondEditorTest, StepDialogsOfEveryModelAccept) {
  for (uint16_t model : {kNovk, kRuvk, kTvor}) {
    Open(model);
    for (const char16_t* name : {u"Experiment", u"Instrument settings", u"Trap regeneration"}) {
      sub->SelectRow(List().GetCount() - 1);
      const int before = List().GetCount();
      const bool settings = CStr(name) == CStr(u"Instrument settings");
      Insert(name, true, settings ? "chemi-step-settings-" + std::to_string(model) + ".png" : std::string());
      EXPECT_EQ(List().GetCount(), before + 1) << "model " << model << " " << CStr(name).ToUtf8();
    }
    EXPECT_TRUE(ui.Unscripted().empty());
    container.reset();
    ui.Process();
  }
}

// The instrument settings of the zone model open each flow with its gas,
// the second flows with the separate-flow check, the sample temperature
// and rate with temperature control, the filament temperature with the
// filament; the reflux temperatures show only with the reflux. A program
// that may not change shows them all closed.
TEST_F(AnalysisCondEditorTest, InstrumentSettingsFollowTheirGasesAndSwitches) {
  Open(kTvor);
  auto* closing = dynamic_cast<CInstrumentSettingsStep*>(List().GetItem(0));
  ASSERT_NE(closing, nullptr);
  closing->primaryGas = GasDescription(CStr(u"Helium"), CStr(u"He"), 1.0, 1000.0);
  closing->separateFlag = 0;
  closing->tempControlState = 1;
  closing->filamentFlag = 0;
  closing->refluxFlag = 1;
  struct SState {
    int id;
    bool enabled;
  };
  auto expect = [this](plat::Dialog& d, std::initializer_list<SState> states, const char* when) {
    for (const SState& st : states) EXPECT_EQ(ui.IsEnabled(d, st.id), st.enabled) << st.id << " " << when;
  };
  sub->SelectRow(0);
  ui.OnNextModal([&](plat::Dialog& d) {
    expect(d, {{102, true}, {140, true}, {120, false}, {113, false}, {117, false}, {173, false}, {176, false},
               {146, false}},
           "opened");
    EXPECT_TRUE(ui.IsVisible(d, 161));
    ui.Click(d, 140);
    ui.Process();
    expect(d, {{120, true}}, "separate flow on");
    ui.Click(d, 170);
    ui.Process();
    expect(d, {{173, true}, {176, true}}, "temperature controlled");
    ui.Click(d, 218);
    ui.Process();
    expect(d, {{146, true}}, "filament on");
    ui.Click(d, 182);
    ui.Process();
    EXPECT_FALSE(ui.IsVisible(d, 161));
    EXPECT_FALSE(ui.IsVisible(d, 164));
    ui.Click(d, 1);
    ui.Process();
  });
  ui.Click(*page, Sub::IDC_EDIT);
  ui.Process();
  EXPECT_EQ(closing->separateFlag, 1);
  EXPECT_EQ(closing->tempControlState, 0);
  EXPECT_EQ(closing->filamentFlag, 1);
  EXPECT_EQ(closing->refluxFlag, 0);

  sub->SetReadOnly(true);
  sub->SelectRow(0);
  ui.OnNextModal([&](plat::Dialog& d) {
    expect(d, {{101, false}, {102, false}, {140, false}, {170, false}, {218, false}, {1, false}, {2, true}},
           "read-only");
    ui.Click(d, 2);
  });
  ui.Click(*page, Sub::IDC_EDIT);
  ui.Process();
  EXPECT_TRUE(ui.Unscripted().empty());
}

// A program of model word 3 (read from an older body) shows the general
// template: its fields beyond the three models' are bound, so what is typed
// there is kept. A blend position of the Ruvk model leaves only Cancel and
// the blend buttons until another position is chosen.
TEST_F(AnalysisCondEditorTest, InstrumentSettingsOfModelThreeKeepTheirFieldsAndRefuseRuvkBlends) {
  Open(3);
  auto* closing = dynamic_cast<CInstrumentSettingsStep*>(List().GetItem(0));
  ASSERT_NE(closing, nullptr);
  ASSERT_EQ(closing->GetModel(), 3);
  closing->primaryGas = GasDescription(CStr(u"Helium"), CStr(u"He"), 1.0, 1000.0);
  closing->blendValve = 2;
  sub->SelectRow(0);
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_FALSE(ui.IsEnabled(d, 102)) << "blend 3 outside Ruvk";
    EXPECT_FALSE(ui.IsEnabled(d, 189));
    EXPECT_TRUE(ui.IsEnabled(d, 2));
    EXPECT_TRUE(ui.IsEnabled(d, 127));
    ui.Click(d, 127);
    ui.Process();
    EXPECT_TRUE(ui.IsEnabled(d, 102)) << "blend 1 again";
    ASSERT_TRUE(ui.IsEnabled(d, 189));
    ui.ClearText(d, 189);
    ui.Type(d, 189, u"120");
    ui.Click(d, 1);
    ui.Process();
  });
  ui.Click(*page, Sub::IDC_EDIT);
  ui.Process();
  EXPECT_EQ(closing->blendValve, 0);
  EXPECT_DOUBLE_EQ(closing->zoneTemp.GetValue(), 120);
  EXPECT_TRUE(ui.Unscripted().empty());
}

// The three-model family's gas calibration: the gas that brings the
// active gas and the flows limit the target concentration; a missing gas,
// the same gas twice or two blends keep both combos in error and OK closed.
TEST_F(AnalysisCondEditorTest, TvorGasCalibrationLimitsItsTarget) {
  const GasDescription helium(CStr(u"Helium"), CStr(u"He"), 1.0, 1000.0);
  auto blend = [](const char16_t* name, const char16_t* mnemonic, double percent) {
    GasDescription g(CStr(name), CStr(mnemonic), 1.0, 1000.0);
    g.SetBlend(DActiveGasPctConc(percent), CStr(u"Hydrogen"), CStr(u"Argon"));
    return g;
  };
  const double m20 = DFlowRate20().GetFmt().maximum;
  struct SCase {
    const char* what;
    uint16_t model;
    GasDescription primary, loop;
    double upper;  // the highest target accepted; 0: the pair is refused
  } cases[] = {
      {"blend in the loop", kTvor, helium, blend(u"10% H2 in Ar", u"H2Ar", 10), 10.0},
      {"blend as primary", kTvor, blend(u"10% H2 in Ar", u"H2Ar", 10), helium, 10.0},
      {"blend in the loop, loop flow beside the primary flow", kNovk, helium, blend(u"10% H2 in Ar", u"H2Ar", 10),
       100.0 * 0.1 * m20 / (m20 + 20.0)},
      {"same gas", kTvor, helium, helium, 0},
      {"two blends", kTvor, blend(u"10% H2 in Ar", u"H2Ar", 10), blend(u"5% H2 in Ar", u"H2Ar5", 5), 0},
      {"no loop gas", kTvor, helium, GasDescription::Default(), 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CGasCalStep step(nullptr);
    step.SetModel(c.model);
    step.c.primaryGas = c.primary;
    step.c.loopGas = c.loop;
    step.c.primaryFlow = DFlowRate100(20.0);
    step.target = DActiveGasPctConc(1.0);
    ui.OnNextModal([&](plat::Dialog& d) {
      auto* form = dynamic_cast<CMessageFormDlg*>(&d);
      ASSERT_NE(form, nullptr);
      auto* target = dynamic_cast<CQdNumericEditField<double>*>(form->FindField(192));
      ASSERT_NE(target, nullptr);
      const bool refused = c.upper == 0;
      EXPECT_EQ(form->FindField(101)->HasError(), refused);
      EXPECT_EQ(form->FindField(112)->HasError(), refused);
      EXPECT_EQ(ui.IsEnabled(d, 1), !refused);
      if (!refused) {
        EXPECT_TRUE(target->RangeCheck(c.upper - 0.01)) << c.upper;
        EXPECT_FALSE(target->RangeCheck(c.upper + 0.01)) << c.upper;
      }
      ui.Click(d, 2);
    });
    step.Edit(SStepEditRequest{nullptr, 0, true, false, nullptr, -1});
    ui.Process();
  }
  EXPECT_TRUE(ui.Unscripted().empty());
}

// The three-model family's dose and wait: only the value of the chosen
// kind of wait is typed, and the pulse note goes with the pulse.
TEST_F(AnalysisCondEditorTest, TvorDoseAndWaitOpenTheValueOfTheirChoice) {
  struct SClick {
    int button;
    std::vector<int> open, closed;
  };
  auto run = [this](CChemLibTaskBase& step, const std::vector<SClick>& clicks) {
    ui.OnNextModal([&](plat::Dialog& d) {
      for (const SClick& c : clicks) {
        if (c.button) ui.Click(d, c.button);
        ui.Process();
        for (int id : c.open) EXPECT_TRUE(ui.IsEnabled(d, id)) << id << " after " << c.button;
        for (int id : c.closed) EXPECT_FALSE(ui.IsEnabled(d, id)) << id << " after " << c.button;
      }
      ui.Click(d, 2);
    });
    step.Edit(SStepEditRequest{nullptr, 0, true, false, nullptr, -1});
    ui.Process();
  };
  CDoseStep dose(nullptr);
  dose.SetModel(kTvor);
  dose.injectionType = 0;
  dose.waitAfterInject = 0;
  run(dose, {{0, {119}, {120, 121, 122}},
             {117, {120}, {119, 121}},
             {118, {121}, {119, 120}},
             {124, {122}, {}},
             {123, {}, {122}}});
  CWaitStep wait(nullptr);
  wait.SetModel(kTvor);
  wait.waitType = 0;
  run(wait, {{0, {122}, {120, 123}}, {116, {120}, {122, 123}}, {118, {123}, {120, 122}}, {117, {}, {120, 122, 123}}});
  EXPECT_TRUE(ui.Unscripted().empty());
}

// The zone model's experiment: the vapour gas list shows only with the
// vapour check; the experiment type that runs in the bath has the bath
// temperature instead of both.
TEST_F(AnalysisCondEditorTest, TvorExperimentShowsTheVaporGasWithItsCheck) {
  CExperimentStep step(nullptr, std::shared_ptr<MetalTable>());
  step.SetModel(kTvor);
  step.vaporFlag = 0;
  step.type = 0;
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_TRUE(ui.IsVisible(d, 103));
    EXPECT_FALSE(ui.IsVisible(d, 217));
    EXPECT_FALSE(ui.IsVisible(d, 117));
    ui.Click(d, 103);
    ui.Process();
    EXPECT_TRUE(ui.IsVisible(d, 217)) << "the vapour is chosen with its check";
    ui.SelectListItem(d, 101, 3);
    ui.Process();
    EXPECT_FALSE(ui.IsVisible(d, 103));
    EXPECT_FALSE(ui.IsVisible(d, 217));
    EXPECT_TRUE(ui.IsVisible(d, 117));
    ui.Click(d, 2);
  });
  step.Edit(SStepEditRequest{nullptr, 0, true, false, nullptr, -1});
  ui.Process();
  EXPECT_TRUE(ui.Unscripted().empty());
}

// The trap regeneration's flow is set only once its gas is chosen; without
// a gas its list is in error and OK closed.
TEST_F(AnalysisCondEditorTest, TrapRegenerationFlowWaitsForItsGas) {
  for (bool withGas : {false, true}) {
    CTrapRegenerationStep step(nullptr);
    step.SetModel(kTvor);
    step.gas = withGas ? GasDescription(CStr(u"Helium"), CStr(u"He"), 1.0, 1000.0) : GasDescription::Default();
    ui.OnNextModal([&](plat::Dialog& d) {
      auto* form = dynamic_cast<CMessageFormDlg*>(&d);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(ui.IsEnabled(d, 102), withGas);
      EXPECT_EQ(form->FindField(101)->HasError(), !withGas);
      EXPECT_EQ(ui.IsEnabled(d, 1), withGas);
      ui.Click(d, 2);
    });
    step.Edit(SStepEditRequest{nullptr, 0, true, false, nullptr, -1});
    ui.Process();
  }
  EXPECT_TRUE(ui.Unscripted().empty());
}

// The single-instrument family's dose and wait dialogs: each hold time shows
// its unit, and the syringe note reads only while the syringe is chosen.
TEST_F(AnalysisCondEditorTest, VostrikDoseAndWaitShowTheirHoldTimeUnits) {
  const std::u16string minutes = DHoldTime().GetUnits().GetLabel().Std();
  ASSERT_FALSE(minutes.empty());
  NFlowVostrik::CDoseStep dose(nullptr);
  ui.OnNextModal([&](plat::Dialog& d) {
    for (int id : {128, 127, 126}) EXPECT_EQ(ui.Text(d, id), minutes) << id;
    EXPECT_FALSE(ui.IsEnabled(d, 122));
    ui.Click(d, 124);
    ui.Process();
    EXPECT_TRUE(ui.IsEnabled(d, 122));
    ui.Click(d, 2);
  });
  dose.Edit(SStepEditRequest{nullptr, 0, true, false, nullptr, -1});
  ui.Process();
  NFlowVostrik::CWaitStep wait(nullptr);
  ui.OnNextModal([&](plat::Dialog& d) {
    for (int id : {113, 114}) EXPECT_EQ(ui.Text(d, id), minutes) << id;
    ui.Click(d, 2);
  });
  wait.Edit(SStepEditRequest{nullptr, 0, true, false, nullptr, -1});
  ui.Process();
  EXPECT_TRUE(ui.Unscripted().empty());
}

// The single-instrument family: a new program holds its termination step;
// an experiment and one step of every kind that may follow it are inserted
// through their dialogs (start markers with their stop markers); the
// program reads back through the family's prototypes byte for byte.
TEST_F(AnalysisCondEditorTest, VostrikStepsInsertedThroughTheirDialogs) {
  namespace V = NFlowVostrik;
  Open(3, 0, u"Dobz Dynamic Chemi");
  ASSERT_EQ(List().GetCount(), 1);
  ASSERT_EQ(List().GetItem(0)->GetTypeCode(), V::kCodeTermination);
  Insert(u"Experiment");
  ASSERT_EQ(List().GetCount(), 2);
  EXPECT_EQ(List().GetItem(0)->GetTypeCode(), V::kCodeExperiment);
  for (const char16_t* name : {u"Flow ramp", u"Gas flow", u"Set detector", u"Set valves", u"Dose", u"Set trigger",
                               u"Temperature ramp", u"Wait", u"Start recording", u"Start repeat"}) {
    sub->SelectRow(List().GetCount() - 1);
    const int before = List().GetCount();
    const bool marker = CStr(name).Find(CStr(u"Start")) == 0;
    Insert(name, true, CStr(name) == CStr(u"Gas flow") ? "chemi-vostrik-gasflow.png" : std::string());
    EXPECT_EQ(List().GetCount(), before + (marker ? 2 : 1)) << CStr(name).ToUtf8();
  }
  EXPECT_EQ(List().GetItem(List().GetCount() - 1)->GetTypeCode(), V::kCodeTermination);
  EXPECT_EQ(List().GetItem(List().GetCount() - 2)->GetTypeCode(), V::kCodeStopRepeat);
  EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath("chemi-vostrik-program.png")));
  // The detector cannot stay on after the program while no first gas flows.
  auto* termination = dynamic_cast<V::CTerminationStep*>(List().GetItem(List().GetCount() - 1));
  ASSERT_NE(termination, nullptr);
  termination->detectorOn = 1;
  sub->SelectRow(List().GetCount() - 1);
  ui.OnNextModal([this](plat::Dialog& d) { ui.Click(d, 1); });
  ui.Click(*page, Sub::IDC_EDIT);
  ui.Process();
  EXPECT_EQ(termination->detectorOn, 0);
  EXPECT_TRUE(ui.Unscripted().empty());
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(List().Save(os));
  CChemLibTaskList again(nullptr, CreatePrototypeListForCode(4, nullptr, nullptr));
  std::istringstream is(os.str(), std::ios::binary);
  ASSERT_TRUE(again.Load(is));
  std::ostringstream back(std::ios::binary);
  ASSERT_TRUE(again.Save(back));
  EXPECT_TRUE(back.str() == os.str());
  EXPECT_EQ(again.GetCount(), List().GetCount());
}

// The first generation, with and without the pressure-change variant: a
// new program holds its closing step; a new experiment and one step of
// every kind that may follow it are inserted through their dialogs; the
// program reads back byte for byte.
TEST_F(AnalysisCondEditorTest, NexilStepsInsertedThroughTheirDialogs) {
  namespace N = NFlowNexil;
  for (const char16_t* instrument : {u"Zorp", u"Jevk Zadoravo"}) {
    const bool pressure = CStr(instrument) != CStr(u"Zorp");
    Open(3, 0, instrument);
    ASSERT_EQ(List().GetCount(), 1);
    ASSERT_EQ(List().GetItem(0)->GetTypeCode(), N::kCodeDone);
    Insert(u"New experiment");
    ASSERT_EQ(List().GetCount(), 2);
    std::vector<const char16_t*> names = {u"Zone temperatures", u"Flow", u"Output", u"Temperature ramp", u"Dose",
                                          u"Wait", u"Valves", u"Start recording", u"Start repeat"};
    if (pressure) names.push_back(u"Change pressure");
    for (const char16_t* name : names) {
      sub->SelectRow(List().GetCount() - 1);
      const int before = List().GetCount();
      const bool marker = CStr(name).Find(CStr(u"Start")) == 0;
      Insert(name, true, CStr(name) == CStr(u"Flow") ? std::string("chemi-nexil-flow-") + (pressure ? "p" : "n") + ".png"
                                                      : std::string());
      EXPECT_EQ(List().GetCount(), before + (marker ? 2 : 1)) << CStr(name).ToUtf8();
    }
    // The ramp dialog's control 114 shows only with document option 6154.
    for (int i = 0; i < List().GetCount(); ++i)
      if (List().GetItem(i)->GetTypeCode() == N::kCodeTempRamp) sub->SelectRow(i);
    bool shown = true;
    ui.OnNextModal([this, &shown](plat::Dialog& d) {
      plat::Window* control = d.GetDlgItem(114);
      shown = control && control->IsWindowVisible();
      ui.Click(d, 2);
    });
    ui.Click(*page, Sub::IDC_EDIT);
    ui.Process();
    EXPECT_FALSE(shown);
    // The service test is offered only while the program runs in service mode.
    shell->service = true;
    sub->SelectRow(List().GetCount() - 1);
    const int before = List().GetCount();
    Insert(u"Service test", true, pressure ? std::string() : "chemi-nexil-service.png");
    shell->service = false;
    EXPECT_EQ(List().GetCount(), before + 1);
    EXPECT_EQ(List().GetItem(List().GetCount() - 2)->GetTypeCode(), N::kCodeServiceTest);
    for (int i = 0; i <= List().GetCount(); ++i)
      EXPECT_FALSE(record->GetPrototypeList()->FindByTypeCode(N::kCodeServiceTest)->IsValidAtPosition(List(), i));
    // Calibrations open their own block in front of the closing step; in
    // service mode the service test is then refused after them.
    std::vector<const char16_t*> calibrations = {u"Loop calibration"};
    if (!pressure) calibrations.insert(calibrations.end(), {u"Vapor calibration", u"Gas-level calibration"});
    for (const char16_t* name : calibrations) {
      sub->SelectRow(List().GetCount() - 1);
      const int count = List().GetCount();
      Insert(name);
      EXPECT_EQ(List().GetCount(), count + 1) << CStr(name).ToUtf8();
      EXPECT_TRUE(List().GetItem(List().GetCount() - 2)->StartsExperiment());
    }
    shell->service = true;
    EXPECT_FALSE(record->GetPrototypeList()->FindByTypeCode(N::kCodeServiceTest)->IsValidAtPosition(
        List(), List().GetCount() - 1));
    shell->service = false;
    EXPECT_EQ(List().GetItem(List().GetCount() - 1)->GetTypeCode(), N::kCodeDone);
    EXPECT_TRUE(ui.Grab(*container, UiHarness::OutputPath(std::string("chemi-nexil-program-") + (pressure ? "p" : "n") +
                                                          ".png")));
    EXPECT_TRUE(ui.Unscripted().empty());
    std::ostringstream os(std::ios::binary);
    ASSERT_TRUE(List().Save(os));
    CChemLibTaskList again(nullptr, CreatePrototypeListForCode(pressure ? 3 : 0, nullptr, nullptr));
    std::istringstream is(os.str(), std::ios::binary);
    ASSERT_TRUE(again.Load(is));
    std::ostringstream back(std::ios::binary);
    ASSERT_TRUE(again.Save(back));
    EXPECT_TRUE(back.str() == os.str());
    container.reset();
    ui.Process();
  }
}

// The first generation's new experiment: the selection lists offer the
// model's entries, the flow button edits the settings the experiment starts
// with (kept on OK, put back when the experiment's dialog is cancelled),
// and the stoichiometry button works only for the type that uses metals,
// on the experiment's own table; a calibration's preparation flow is kept
// or put back with the calibration.
TEST_F(AnalysisCondEditorTest, NexilExperimentEditsItsEmbeddedSettings) {
  namespace N = NFlowNexil;
  Open(3, 0, u"Zorp");
  Insert(u"New experiment");
  auto* step = dynamic_cast<N::CNewExperiment*>(List().GetItem(0));
  ASSERT_NE(step, nullptr);
  // A rate is typed only for a gas that flows.
  step->flow.firstGas = GasDescription(CStr(u"Helium"), CStr(u"He"), 1.0, 1000.0);
  const uint16_t rate = step->flow.firstRate.GetValue();
  auto editFlow = [this](bool acceptExperiment) {
    sub->SelectRow(0);
    ui.OnNextModal([this, acceptExperiment](plat::Dialog& d) {
      EXPECT_EQ(plat::GetControlEntries(*d.GetDlgItem(103)).size(), 47u);
      EXPECT_EQ(plat::GetControlEntries(*d.GetDlgItem(105)).size(), 47u);
      EXPECT_FALSE(ui.IsEnabled(d, 113));
      if (acceptExperiment) {
        EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("chemi-nexil-experiment.png")));
      }
      ui.OnNextModal([this](plat::Dialog& flow) {
        ui.ClearText(flow, 101);
        ui.Type(flow, 101, u"25");
        ui.Click(flow, 1);
        ui.Process();
      });
      ui.Click(d, 107);
      ui.Process();
      ui.Click(d, acceptExperiment ? 1 : 2);
      ui.Process();
    });
    ui.Click(*page, Sub::IDC_EDIT);
    ui.Process();
  };
  editFlow(false);
  EXPECT_EQ(step->flow.firstRate.GetValue(), rate);
  editFlow(true);
  EXPECT_EQ(step->flow.firstRate.GetValue(), 25);

  // The metals' type: the stoichiometry editor opens on the experiment's
  // metals; cancelled, it leaves them as they were.
  step->experimentType = N::CNewExperiment::kMetalType;
  Metal platinum;
  platinum.name = CStr(u"Platinum");
  step->metals.Append(platinum);
  std::ostringstream metals(std::ios::binary);
  ASSERT_TRUE(step->metals.Save(metals));
  std::u16string title;
  sub->SelectRow(0);
  ui.OnNextModal([this, &title](plat::Dialog& d) {
    EXPECT_TRUE(ui.IsEnabled(d, 113));
    ui.OnNextModal([this, &title](plat::Dialog& sto) {
      title = sto.GetWindowText();
      ui.Click(sto, 2);
      ui.Process();
    });
    ui.Click(d, 113);
    ui.Process();
    ui.Click(d, 1);
    ui.Process();
  });
  ui.Click(*page, Sub::IDC_EDIT);
  ui.Process();
  EXPECT_NE(CStr(title).Find(step->metals.GetAt(0).name), -1) << CStr(title).ToUtf8();
  std::ostringstream again(std::ios::binary);
  ASSERT_TRUE(step->metals.Save(again));
  EXPECT_TRUE(again.str() == metals.str());

  // A calibration's preparation flow: its rate kept with the calibration
  // on OK, put back with it on Cancel.
  sub->SelectRow(List().GetCount() - 1);
  Insert(u"Loop calibration");
  const int at = List().GetCount() - 2;
  auto* loop = dynamic_cast<N::CLoopCal*>(List().GetItem(at));
  ASSERT_NE(loop, nullptr);
  auto prepare = [this, at](bool accept) {
    sub->SelectRow(at);
    ui.OnNextModal([this, accept](plat::Dialog& d) {
      ui.OnNextModal([this](plat::Dialog& flow) {
        ui.ClearText(flow, 101);
        ui.Type(flow, 101, u"33");
        ui.Click(flow, 1);
        ui.Process();
      });
      ui.Click(d, 104);
      ui.Process();
      ui.Click(d, accept ? 1 : 2);
      ui.Process();
    });
    ui.Click(*page, Sub::IDC_EDIT);
    ui.Process();
  };
  const uint16_t prepared = loop->flow.firstRate.GetValue();
  prepare(false);
  EXPECT_EQ(loop->flow.firstRate.GetValue(), prepared);
  prepare(true);
  EXPECT_EQ(loop->flow.firstRate.GetValue(), 33);
  EXPECT_TRUE(ui.Unscripted().empty());
}

// The trap regeneration's program in its grid: appending copies the last
// segment, a sixth is refused, OK keeps the rows; Reset brings back the
// default program, and Cancel the rows the step had.
TEST_F(AnalysisCondEditorTest, TrapRegenerationProgramEditedInItsGrid) {
  Open(kTvor);
  Insert(u"Trap regeneration", true);
  auto* step = dynamic_cast<CTrapRegenerationStep*>(List().GetItem(0));
  ASSERT_NE(step, nullptr);
  ASSERT_EQ(step->table.GetCount(), 3);
  auto edit = [this](const std::vector<int>& buttons, bool accept, const std::string& shot) {
    sub->SelectRow(0);
    ui.OnNextModal([this, buttons, accept, shot](plat::Dialog& d) {
      // A cell of the grid is chosen first, as the row buttons act on it.
      ui.Focus(d, CTrapRegenerationTableEditor::IDC_GRID);
      ui.Process();
      for (int b : buttons) {
        ui.Click(d, b);
        ui.Process();
      }
      if (!shot.empty()) {
        EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath(shot)));
      }
      ui.Click(d, accept ? 1 : 2);
      ui.Process();
    });
    ui.Click(*page, Sub::IDC_EDIT);
    ui.Process();
  };
  using E = CTrapRegenerationTableEditor;
  edit({E::IDC_APPEND, E::IDC_APPEND, E::IDC_APPEND}, true, "chemi-tvor-regeneration.png");
  ASSERT_EQ(step->table.GetCount(), 5);
  for (int r : {2, 3, 4}) {
    EXPECT_DOUBLE_EQ(step->table.Row(r).temperature.GetValue(), 25) << r;
    EXPECT_DOUBLE_EQ(step->table.Row(r).rate.GetValue(), 20) << r;
    EXPECT_DOUBLE_EQ(step->table.Row(r).time.GetValue(), 10) << r;
  }
  edit({E::IDC_RESET}, false, std::string());
  EXPECT_EQ(step->table.GetCount(), 5);
  edit({E::IDC_RESET}, true, std::string());
  EXPECT_EQ(step->table.GetCount(), 3);
  EXPECT_DOUBLE_EQ(step->table.Row(1).temperature.GetValue(), 400);
  EXPECT_TRUE(ui.Unscripted().empty());
}

// A cell typed out of range (a target of 2000 °C) turns red; the prompt of
// its column, shown while the cell has the focus, says what is allowed.
TEST(TrapRegenerationColumns, PromptsGiveTheAllowedRange) {
  const CTrapRegenerationTable::SRow row;
  using E = CTrapRegenerationTableEditor;
  const CQdNumericColumnInfo t(1, CStr(), CStr(E::IDS_TEMPERATURE + 1), row.temperature.GetFmt());
  EXPECT_EQ(t.GetUnitText().ToUtf8(), "Target temperature, 20.0 to 400.0 °C");
  const CQdNumericColumnInfo r(2, CStr(), CStr(E::IDS_RATE + 1), row.rate.GetFmt());
  EXPECT_EQ(r.GetUnitText().ToUtf8(), "Heating rate, 1 to 20 " + row.rate.GetFmt().units.GetLabel().Trim().ToUtf8());
  const CQdNumericColumnInfo h(3, CStr(), CStr(E::IDS_TIME + 1), row.time.GetFmt());
  EXPECT_EQ(h.GetUnitText().ToUtf8(), "Hold time, 0 to 10000 min");
}

// A step edited through Edit: Cancel puts back what the step held, OK keeps
// the typed text.
TEST_F(AnalysisCondEditorTest, EditCancelledRestoresTheStep) {
  Open(kTvor, 1);
  sub->SelectRow(1);
  Insert(u"Wait");
  ASSERT_EQ(List().GetItem(1)->GetTypeCode(), kCodeWait);
  auto* wait = dynamic_cast<CWaitStep*>(List().GetItem(1));
  ASSERT_NE(wait, nullptr);
  const CStr before = wait->text;
  for (const bool accept : {false, true}) {
    sub->SelectRow(1);
    ui.OnNextModal([this, accept](plat::Dialog& d) {
      ui.Click(d, 116);  // the wait for a message opens its text
      ui.Type(d, 120, u"Open the valve");
      ui.Click(d, accept ? 1 : 2);
    });
    ui.Click(*page, Sub::IDC_EDIT);
    ui.Process();
    EXPECT_EQ(wait->text, accept ? CStr(u"Open the valve") : before) << accept;
  }
}

// A program that may not be changed: every step's dialog of both older
// families opens with OK disabled, and closing it changes no byte of the
// program. An edit cancelled in an editable program gives the step back.
TEST_F(AnalysisCondEditorTest, StepDialogsOfAProgramThatMayNotChangeOpenWithOKDisabled) {
  for (const char16_t* instrument : {u"Dobz Dynamic Chemi", u"Jevk Zadoravo"}) {
    SCOPED_TRACE(CStr(instrument).ToUtf8());
    const bool nexil = CStr(instrument) != CStr(u"Dobz Dynamic Chemi");
    Open(3, 0, instrument);
    Insert(nexil ? u"New experiment" : u"Experiment");
    for (const char16_t* name : {u"Wait", u"Dose", u"Temperature ramp"}) {
      sub->SelectRow(List().GetCount() - 1);
      Insert(name);
    }
    std::ostringstream before(std::ios::binary);
    ASSERT_TRUE(List().Save(before));
    if (nexil) {
      // The wait typed over and cancelled.
      for (int i = 0; i < List().GetCount(); ++i)
        if (List().GetItem(i)->GetTypeCode() == NFlowNexil::kCodeWait) sub->SelectRow(i);
      ui.OnNextModal([this](plat::Dialog& d) {
        ui.Type(d, 107, u"7.5");
        ui.Click(d, 2);
      });
      ui.Click(*page, Sub::IDC_EDIT);
      ui.Process();
      std::ostringstream after(std::ios::binary);
      ASSERT_TRUE(List().Save(after));
      EXPECT_TRUE(after.str() == before.str()) << "Cancel gives the step back";
    }
    sub->SetReadOnly(true);
    int opened = 0;
    for (int i = 0; i < List().GetCount(); ++i) {
      if (!List().GetItem(i)->HasEditor()) continue;
      sub->SelectRow(i);
      bool okEnabled = true;
      ui.OnNextModal([this, &okEnabled, &opened](plat::Dialog& d) {
        ++opened;
        plat::Window* ok = d.GetDlgItem(1);
        okEnabled = ok && ok->IsWindowEnabled();
        ui.Click(d, 2);
      });
      ui.Click(*page, Sub::IDC_EDIT);
      ui.Process();
      EXPECT_FALSE(okEnabled) << "step " << i << " code " << List().GetItem(i)->GetTypeCode();
    }
    EXPECT_GE(opened, 4);
    std::ostringstream after(std::ios::binary);
    ASSERT_TRUE(List().Save(after));
    EXPECT_TRUE(after.str() == before.str());
    EXPECT_TRUE(ui.Unscripted().empty());
    container.reset();
    ui.Process();
  }
}

// A value outside its limits keeps OK disabled until the field is right
// again; Cancel then leaves the step as it was.
TEST_F(AnalysisCondEditorTest, VostrikRampKeepsOKDisabledWhileAFieldIsInError) {
  Open(3, 0, u"Dobz Dynamic Chemi");
  Insert(u"Experiment");
  sub->SelectRow(List().GetCount() - 1);
  Insert(u"Temperature ramp");
  int ramp = -1;
  for (int i = 0; i < List().GetCount(); ++i)
    if (List().GetItem(i)->GetTypeCode() == NFlowVostrik::kCodeTempRamp) ramp = i;
  ASSERT_GE(ramp, 0);
  std::ostringstream before(std::ios::binary);
  ASSERT_TRUE(List().Save(before));
  sub->SelectRow(ramp);
  std::vector<std::string> acceptedBad;
  bool goodEnabled = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    // Above and below the limits, not a number, nothing.
    for (const char16_t* t : {u"99999", u"-500", u"abc", u""}) {
      ui.ClearText(d, 103);
      ui.Type(d, 103, t);
      ui.Process();
      if (d.GetDlgItem(1)->IsWindowEnabled()) acceptedBad.push_back(CStr(t).ToUtf8());
    }
    ui.ClearText(d, 103);
    ui.Type(d, 103, u"300");
    ui.Process();
    goodEnabled = d.GetDlgItem(1)->IsWindowEnabled();
    ui.Click(d, 2);
  });
  ui.Click(*page, Sub::IDC_EDIT);
  ui.Process();
  EXPECT_TRUE(acceptedBad.empty()) << ::testing::PrintToString(acceptedBad);
  EXPECT_TRUE(goodEnabled);
  std::ostringstream after(std::ios::binary);
  ASSERT_TRUE(List().Save(after));
  EXPECT_TRUE(after.str() == before.str());
}

// The check of the steps against the model names each step the model lacks.
TEST_F(AnalysisCondEditorTest, ModelCheckNamesTheStepsTheModelLacks) {
  Open(kNovk, 1);
  auto* experiment = dynamic_cast<CExperimentStep*>(List().GetItem(0));
  ASSERT_NE(experiment, nullptr);
  EXPECT_TRUE(sub->CheckStepsForModel());
  EXPECT_EQ(sub->GetModelCheckDialog(), nullptr);
  experiment->vaporFlag = 1;
  EXPECT_FALSE(sub->CheckStepsForModel());
  // The steps are listed in a window beside the editor, which stays usable.
  EXPECT_TRUE(log.shown->empty());
  CQdPostErrorDlg* shown = sub->GetModelCheckDialog();
  ASSERT_NE(shown, nullptr);
  ui.Process();
  EXPECT_TRUE(shown->IsWindowVisible());
  const std::u16string text = ui.Text(*shown, CQdPostErrorDlg::kMessageId);
  EXPECT_NE(text.find(u"1.01: the vapor settings need model Tvor."), std::u16string::npos) << CStr(text).ToUtf8();
  EXPECT_NE(text.find(u"Checked up to"), std::u16string::npos) << CStr(text).ToUtf8();
  EXPECT_TRUE(ui.Grab(*shown, UiHarness::OutputPath("model-check.png")));
  EXPECT_TRUE(ui.IsEnabled(*page, Sub::IDC_INSERT));
  ui.Click(*shown, plat::IDOK);
  ui.Process();
  EXPECT_EQ(sub->GetModelCheckDialog(), nullptr);

  // The data loaded again are checked again, and nothing is left to save.
  ASSERT_FALSE(page->IsModified());
  page->UpdateFields();
  ui.Process();
  ASSERT_NE(sub->GetModelCheckDialog(), nullptr) << "the check after a reload";
  EXPECT_FALSE(page->IsModified());
  // Once the step suits the model, the next check closes the window.
  experiment->vaporFlag = 0;
  EXPECT_TRUE(sub->CheckStepsForModel());
  ui.Process();
  EXPECT_EQ(sub->GetModelCheckDialog(), nullptr);
  EXPECT_TRUE(ui.Unscripted().empty());
}

// The steps a running analysis has passed, and the one it runs, cannot be
// changed: the list field says which rows those are.
TEST_F(AnalysisCondEditorTest, StepsTheAnalysisPassedStayAsTheyAre) {
  Open(kNovk, 2);
  auto* field = sub->GetListField();
  ASSERT_NE(field, nullptr);
  field->SetPosition(0, 0);
  sub->RefreshList(0);
  ASSERT_EQ(field->GetLastFixedLine(), 0);
  struct Case {
    int row;
    bool change;
  } cases[] = {{0, false}, {1, true}};
  for (const Case& c : cases) {
    sub->SelectRow(c.row);
    EXPECT_EQ(c.change, ui.IsEnabled(*page, Sub::IDC_INSERT)) << c.row;
    EXPECT_EQ(c.change, ui.IsEnabled(*page, Sub::IDC_REMOVE)) << c.row;
    EXPECT_EQ(c.change, ui.IsEnabled(*page, Sub::IDC_IMPORT)) << c.row;
    EXPECT_EQ(c.change, ui.IsVisible(*page, Sub::IDC_CHANGEABLE)) << c.row;
    EXPECT_TRUE(ui.IsEnabled(*page, Sub::IDC_EDIT)) << c.row;
    EXPECT_EQ(ui.Text(*page, Sub::IDC_EDIT), CStr(c.change ? Sub::IDS_EDIT : Sub::IDS_VIEW).Std()) << c.row;
  }
}

}  // namespace

namespace {

// A saved program of the named instrument holding an experiment and the
// named steps after it, made through that family's prototypes.
void WriteProgram(const std::string& path, const char16_t* instrument, std::initializer_list<const char16_t*> names) {
  auto doc = NFlowChem::CAnalysisConditions::Create(CFileSpec::FromNative(path), HRX_EDIT, CStr(instrument));
  ASSERT_TRUE(doc && doc->IsValid());
  CChemLibTaskList& list = *doc->GetTaskList();
  for (const char16_t* name : names)
    for (const auto& p : *doc->GetPrototypeList())
      if (p->GetNameId() == CStr(name)) {
        list.InsertAt(std::shared_ptr<CChemLibTaskBase>(p->CreateNew(doc.get())), list.GetCount() - 1);
        break;
      }
  ASSERT_EQ(list.GetCount(), static_cast<int>(names.size()) + 1);
  ASSERT_TRUE(doc->SaveAs(CFileSpec()));
}

std::vector<uint16_t> Codes(const CChemLibTaskList& list) {
  std::vector<uint16_t> codes;
  for (const auto& s : list) codes.push_back(s->GetTypeCode());
  return codes;
}

}  // namespace

// Steps of another family's program are refused with a message naming
// them and the program stays as it was, so it is saved and opens again;
// a program of the same family is taken whole but its closing step.
TEST_F(AnalysisCondEditorTest, ImportRefusesStepsOfAnotherFamily) {
  // The program's own files, as the running program knows them.
  fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo Dynamic Chemi"), 1));
  WriteProgram(dir.File("single.ANC"), u"Dobz Dynamic Chemi", {u"Experiment", u"Wait"});
  WriteProgram(dir.File("same.ANC"), u"Tvor", {u"Experiment", u"Wait"});
  Open(kTvor, 1);
  const std::vector<uint16_t> before = Codes(List());
  sub->SelectRow(0);
  ui.AnswerNextFileDialog(CStr::FromUtf8(dir.File("single.ANC")).Std());
  ui.Click(*page, Sub::IDC_IMPORT);
  ui.Process();
  // (The empty test folder may first be reported as missing.)
  ASSERT_FALSE(log.shown->empty());
  const std::string text = log.shown->back().text;
  EXPECT_NE(text.find("nothing was imported"), std::string::npos) << text;
  EXPECT_NE(text.find("Experiment"), std::string::npos) << text;
  EXPECT_NE(text.find("Wait"), std::string::npos) << text;
  EXPECT_EQ(Codes(List()), before);
  ASSERT_TRUE(record->SaveAs(CFileSpec()));
  {
    auto again = record->OpenConditionsFile(CFileSpec::FromNative(dir.File("prog.ANC")), HRX_READER);
    ASSERT_TRUE(again && again->IsValid() && again->GetTaskList());
    EXPECT_EQ(Codes(*again->GetTaskList()), before);
  }

  sub->SelectRow(0);
  log.shown->clear();
  ui.AnswerNextFileDialog(CStr::FromUtf8(dir.File("same.ANC")).Std());
  ui.Click(*page, Sub::IDC_IMPORT);
  ui.Process();
  for (const auto& m : *log.shown)
    EXPECT_EQ(m.text.find("nothing was imported"), std::string::npos) << "a program of the family is taken";
  EXPECT_EQ(Codes(List()), (std::vector<uint16_t>{kCodeExperiment, kCodeWait, kCodeExperiment, kCodeClosingSettings}));
  EXPECT_TRUE(ui.Unscripted().empty());
}

// Only the count of the chosen repeat type can be typed into; the zone
// temperature of the calibrations is shown only on the model that has it.
TEST_F(AnalysisCondEditorTest, RepeatCountsFollowTheirTypeAndZoneFollowsTheModel) {
  Open(kTvor, 1);
  sub->SelectRow(1);
  ui.OnNextModal([this](plat::Dialog& d) {
    const auto e = plat::GetControlEntries(*d.GetDlgItem(CAvailableTaskDlg::IDC_LIST));
    int found = -1;
    for (size_t i = 0; i < e.size(); ++i)
      if (e[i] == u"Start repeat") found = static_cast<int>(i);
    EXPECT_GE(found, 0);
    if (found >= 0) ui.SelectListItem(d, CAvailableTaskDlg::IDC_LIST, found);
    ui.Click(d, found >= 0 ? 1 : 2);
  });
  struct Case {
    int radio;
    std::vector<bool> enabled;  // counts 104, 106, 108, 110
  };
  const Case cases[] = {{100, {true, false, false, false}},
                        {101, {false, true, false, false}},
                        {102, {false, false, true, false}},
                        {103, {false, false, false, true}}};
  ui.OnNextModal([this, &cases](plat::Dialog& d) {
    for (const Case& c : cases) {
      ui.Click(d, c.radio);
      ui.Process();
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d.GetDlgItem(104 + 2 * i)->IsWindowEnabled(), c.enabled[static_cast<size_t>(i)])
            << "radio " << c.radio << " count " << i;
    }
    ui.Click(d, 102);
    ui.ClearText(d, 108);
    ui.Type(d, 108, u"10");
    ui.Click(d, 1);
    ui.Process();
    if (d.IsWindowVisible()) {
      auto* form = dynamic_cast<CMessageFormDlg*>(&d);
      ADD_FAILURE() << "OK refused: " << (form ? CStr(form->GetStatusBar().GetSimpleText()).ToUtf8() : std::string());
      ui.Click(d, 2);
    }
  });
  ui.Click(*page, Sub::IDC_INSERT);
  ui.Process();
  auto* repeat = dynamic_cast<CStartRepeatStep*>(List().GetItem(1));
  ASSERT_NE(repeat, nullptr);
  EXPECT_EQ(repeat->repeatType, 2);
  EXPECT_EQ(repeat->counts[2].GetValue(), 10);
  container.reset();
  ui.Process();

  for (uint16_t model : {kNovk, kRuvk, kTvor}) {
    Open(model);
    for (const char16_t* name : {u"Gas calibration", u"Loop calibration"}) {
      bool shown = false;
      ui.OnNextModal([this, name](plat::Dialog& d) {
        const auto e = plat::GetControlEntries(*d.GetDlgItem(CAvailableTaskDlg::IDC_LIST));
        bool found = false;
        for (size_t i = 0; i < e.size(); ++i)
          if (e[i] == name) {
            ui.SelectListItem(d, CAvailableTaskDlg::IDC_LIST, static_cast<int>(i));
            found = true;
          }
        EXPECT_TRUE(found) << CStr(name).ToUtf8();
        ui.Click(d, found ? 1 : 2);
      });
      ui.OnNextModal([this, &shown](plat::Dialog& d) {
        shown = d.GetDlgItem(189) && d.GetDlgItem(189)->IsWindowVisible();
        ui.Click(d, 2);
      });
      sub->SelectRow(0);
      ui.Click(*page, Sub::IDC_INSERT);
      ui.Process();
      EXPECT_EQ(shown, model == kTvor) << "model " << model << " " << CStr(name).ToUtf8();
    }
    EXPECT_TRUE(ui.Unscripted().empty());
    container.reset();
    ui.Process();
  }
}

// The model choice of the model with the zone is offered only in service
// mode, however the program came to run in it.
TEST_F(AnalysisCondEditorTest, ModelChoiceFollowsServiceMode) {
  for (bool service : {false, true}) {
    shell->service = service;
    Open(kTvor);
    EXPECT_EQ(ui.IsVisible(*page, Sub::IDC_MODEL), service);
    container.reset();
    ui.Process();
  }
  shell->service = false;
  Open(kNovk);
  EXPECT_TRUE(ui.IsVisible(*page, Sub::IDC_MODEL));
}

// The gas-level calibration's second rate exists only where the model has
// no pressure-change option (6147); there its controls are hidden.
TEST_F(AnalysisCondEditorTest, GasLevelSecondRateHiddenWithThePressureChange) {
  for (bool pressure : {false, true}) {
    if (pressure)
      RegisterSubsetOptions(CStr(u"Zorp"), std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags({{6147, true}})));
    Open(3, 0, u"Zorp");
    ASSERT_EQ(record->GetSubsetOptions().IsOn(6147), pressure);
    std::vector<bool> shown;
    ui.OnNextModal([this](plat::Dialog& d) {
      const auto e = plat::GetControlEntries(*d.GetDlgItem(CAvailableTaskDlg::IDC_LIST));
      int found = -1;
      for (size_t i = 0; i < e.size(); ++i)
        if (e[i] == u"Gas-level calibration") found = static_cast<int>(i);
      EXPECT_GE(found, 0);
      if (found >= 0) ui.SelectListItem(d, CAvailableTaskDlg::IDC_LIST, found);
      ui.Click(d, found >= 0 ? 1 : 2);
    });
    ui.OnNextModal([this, &shown](plat::Dialog& d) {
      for (int id : {104, 105, 109, 110}) shown.push_back(d.GetDlgItem(id) && d.GetDlgItem(id)->IsWindowVisible());
      ui.Click(d, 2);
    });
    sub->SelectRow(0);
    ui.Click(*page, Sub::IDC_INSERT);
    ui.Process();
    EXPECT_EQ(shown, std::vector<bool>(4, !pressure)) << "option 6147 " << pressure;
    EXPECT_TRUE(ui.Unscripted().empty());
    container.reset();
    ui.Process();
  }
}

// The Baseline button edits the program's baseline options: a confirmed
// change marks the page changed, Cancel keeps the value.
TEST_F(AnalysisCondEditorTest, BaselineButtonEditsTheProgramsBaselineOptions) {
  Open(kTvor);
  CBaselineOptions& options = record->GetBaselineSubset().GetOptions();
  const double before = options.GetDurationReturn().GetValue();
  ui.OnNextModal([this](plat::Dialog& d) {
    ui.ClearText(d, 105);
    ui.Type(d, 105, u"7.5");
    ui.Click(d, 2);
  });
  ui.Click(*page, CChemLibAnalysisCondEditor::IDC_BASELINE);
  ui.Process();
  EXPECT_DOUBLE_EQ(options.GetDurationReturn().GetValue(), before);
  page->SetModified(false);
  ui.OnNextModal([this](plat::Dialog& d) {
    ui.ClearText(d, 105);
    ui.Type(d, 105, u"7.5");
    ui.Click(d, 1);
  });
  ui.Click(*page, CChemLibAnalysisCondEditor::IDC_BASELINE);
  ui.Process();
  EXPECT_DOUBLE_EQ(options.GetDurationReturn().GetValue(), 7.5);
  EXPECT_TRUE(page->IsModified());
  EXPECT_TRUE(ui.Unscripted().empty());
}

// The program of a sample that was analysed can only be viewed; that of a
// new sample stays editable.
TEST_F(AnalysisCondEditorTest, AnalysedSamplesProgramIsReadOnly) {
  UseFlowChemAnalysisConditions();
  CFileManager::Get()->RegisterAppName(SUBSET_FLOWCHEM_SAMPLE, CStr(u"Zadoravo Dynamic Chemi"));
  for (SampleStatus status : {SampleStatus(8), SampleStatus(4), SampleStatus(1)}) {
    auto* sample = CreateFlowChemSample(CFileSpec::FromNative(dir.File("s" + std::to_string(status) + ".SMP")), HRX_EDIT, true);
    ASSERT_TRUE(sample && sample->IsValid());
    sample->SetStatus(status);
    auto* cond = dynamic_cast<CChemLibAnalysisConditions*>(sample->GetAnalysisConditions());
    ASSERT_NE(cond, nullptr);
    container = std::make_unique<CDocumentContainer>(sample, true);
    ASSERT_TRUE(container->Create({0, 0, 760, 560}, &main));
    auto* view = new CChemLibAnalysisCondEditor(cond->GetEditorTemplateId(), *cond, container.get());
    EXPECT_EQ(view->GetSubEditor()->IsReadOnly(), status != 8) << "status " << status;
    container.reset();
    ui.Process();
  }
}

// A sample of a model with the tube choice (option 6147) that was analysed,
// or is being analysed, opens its program with the tube buttons greyed: a
// click keeps the tube it ran in, and neither a later notice of another
// status, nor making the program editable, nor a refresh of the page
// lifts the lock. A new sample's buttons take the click.
TEST_F(AnalysisCondEditorTest, AnalysedSamplesTubeIsLockedFromTheOpening) {
  UseFlowChemAnalysisConditions();
  CFileManager::Get()->RegisterAppName(SUBSET_FLOWCHEM_SAMPLE, CStr(u"Zadoravo Dynamic Chemi"));
  RegisterFlowChemModelOptions(CStr(u"Jevk"));
  SelectSubsetOptions(CStr(u"Jevk"));
  for (SampleStatus status : {SampleStatus(8), SampleStatus(1), SampleStatus(2), SampleStatus(4)}) {
    SCOPED_TRACE("status " + std::to_string(status));
    auto* sample = CreateFlowChemSample(CFileSpec::FromNative(dir.File("t" + std::to_string(status) + ".SMP")), HRX_EDIT, true);
    ASSERT_TRUE(sample && sample->IsValid());
    auto* cond = dynamic_cast<CChemLibAnalysisConditions*>(sample->GetAnalysisConditions());
    ASSERT_NE(cond, nullptr);
    ASSERT_TRUE(cond->GetSubsetOptions().IsOn(6147));
    cond->SetSampleTube(2);  // the first tube
    sample->SetStatus(status);
    container = std::make_unique<CDocumentContainer>(sample, true);
    ASSERT_TRUE(container->Create({0, 0, 760, 560}, &main));
    container->ShowWindow(true);
    ASSERT_TRUE(CFlowChemSample::GetSettingsPages().conditions(*sample, container.get()));
    auto* view = dynamic_cast<CChemLibAnalysisCondEditor*>(container->GetPages().back());
    ASSERT_NE(view, nullptr);
    container->ActivatePage(static_cast<int>(container->GetPages().size()) - 1, false);
    ui.Process();
    const bool locked = status != 8;
    ASSERT_TRUE(ui.IsVisible(*view, Sub::IDC_TUBE_SECOND));
    EXPECT_EQ(ui.IsEnabled(*view, Sub::IDC_TUBE_FIRST), !locked);
    EXPECT_EQ(ui.IsEnabled(*view, Sub::IDC_TUBE_SECOND), !locked);
    ui.Click(*view, Sub::IDC_TUBE_SECOND);
    EXPECT_EQ(cond->GetSampleTube(), locked ? 2 : 1);
    EXPECT_EQ(view->IsModified(), !locked);
    if (locked) {
      view->OnEditDisableNotify(view->GetKey(), 8);
      view->GetSubEditor()->SetReadOnly(false);
      container->RefreshAll();
      ui.Process();
      EXPECT_TRUE(view->GetSubEditor()->IsReadOnly());
      EXPECT_FALSE(ui.IsEnabled(*view, Sub::IDC_TUBE_FIRST));
      EXPECT_FALSE(ui.IsEnabled(*view, Sub::IDC_TUBE_SECOND));
      ui.Click(*view, Sub::IDC_TUBE_SECOND);
      EXPECT_EQ(cond->GetSampleTube(), 2);
    }
    container.reset();
    ui.Process();
  }
}

// A new sample's program belongs to no instrument model: its page says so
// and lists the family's conditions files; choosing one gives the sample
// that file's steps and model, so the steps can be edited, and the saved
// sample opens again with the same steps.
TEST_F(AnalysisCondEditorTest, NewSampleTakesItsProgramFromAConditionsFile) {
  UseFlowChemAnalysisConditions();
  fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo Dynamic Chemi"), 1));
  CFileManager::Get()->RegisterAppName(SUBSET_FLOWCHEM_SAMPLE, CStr(u"Zadoravo Dynamic Chemi"));
  fs->GetFileTypeDirectoryInfo(1).SetDirectory(CFileSpec::FromNative(dir.Path() + "/").GetFolder());
  WriteProgram(dir.File("pulse.ANC"), u"Tvor", {u"Experiment", u"Wait"});
  const std::string path = dir.File("new.SMP");
  auto* sample = CreateFlowChemSample(CFileSpec::FromNative(path), HRX_EDIT, true);
  ASSERT_TRUE(sample && sample->IsValid());
  auto* cond = dynamic_cast<NFlowChem::CAnalysisConditions*>(sample->GetAnalysisConditions());
  ASSERT_NE(cond, nullptr);
  EXPECT_EQ(GetModelCode(*cond), 6);
  container = std::make_unique<CDocumentContainer>(sample, true);
  ASSERT_TRUE(container->Create({0, 0, 760, 560}, &main));
  container->ShowWindow(true);
  auto* view = new CChemLibAnalysisCondEditor(cond->GetEditorTemplateId(), *cond, container.get());
  ui.Process();
  sub = view->GetSubEditor();
  sub->SelectRow(0);
  EXPECT_FALSE(ui.IsEnabled(*view, Sub::IDC_INSERT));
  EXPECT_EQ(CStr(ui.Text(*view, Sub::IDC_DESCRIPTION)), CStr(Sub::IDS_NO_FAMILY));

  const auto entries = plat::GetControlEntries(*view->GetDlgItem(CChemLibAnalysisCondEditor::IDC_FILE));
  int at = -1;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == u"pulse") at = static_cast<int>(i);
  ASSERT_GE(at, 0) << "the conditions file is not offered";
  ui.SelectListItem(*view, CChemLibAnalysisCondEditor::IDC_FILE, at);
  ui.Process();
  const std::vector<uint16_t> taken{kCodeExperiment, kCodeWait, kCodeClosingSettings};
  EXPECT_EQ(Codes(*cond->GetTaskList()), taken);
  EXPECT_EQ(GetModelCode(*cond), 5);
  sub->SelectRow(0);
  EXPECT_TRUE(ui.IsEnabled(*view, Sub::IDC_INSERT));
  EXPECT_TRUE(ui.IsEnabled(*view, Sub::IDC_REMOVE));
  EXPECT_TRUE(view->IsModified());
  for (const auto& m : *log.shown) ADD_FAILURE() << "unexpected message: " << m.text;

  ASSERT_TRUE(sample->SaveAs(CFileSpec()));
  container.reset();
  ui.Process();
  std::unique_ptr<CFlowChemSample> again(CreateFlowChemSample(CFileSpec::FromNative(path), HRX_EDIT, true));
  ASSERT_TRUE(again && again->IsValid());
  auto* read = dynamic_cast<CChemLibAnalysisConditions*>(again->GetAnalysisConditions());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(Codes(*read->GetTaskList()), taken);
  EXPECT_EQ(GetModelCode(*read), 5);
}

// The dose and wait steps of the first generation open their own baseline
// options; the wait's button only where the wait ends on the signal.
TEST_F(AnalysisCondEditorTest, DoseAndWaitOpenTheirBaselineOptions) {
  namespace N = NFlowNexil;
  Open(0, 0, u"Zorp");
  Insert(u"New experiment");
  int baselineDialogs = 0;
  auto answerBaseline = [&] {
    ui.OnNextModal([&](plat::Dialog& d) {
      ++baselineDialogs;
      EXPECT_NE(d.GetDlgItem(1), nullptr);
      ui.Click(d, 2);
    });
  };
  sub->SelectRow(List().GetCount() - 1);
  ui.OnNextModal([this](plat::Dialog& d) {
    const auto entries = plat::GetControlEntries(*d.GetDlgItem(CAvailableTaskDlg::IDC_LIST));
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == u"Wait") ui.SelectListItem(d, CAvailableTaskDlg::IDC_LIST, static_cast<int>(i));
    ui.Click(d, 1);
  });
  ui.OnNextModal([&](plat::Dialog& d) {
    // The wait type of a new step, then each type clicked.
    EXPECT_TRUE(ui.IsEnabled(d, 112)) << "a new wait waits for a stable baseline";
    for (int radio : {103, 104, 105, 102}) {
      ui.Click(d, radio);
      EXPECT_TRUE(ui.IsEnabled(d, 112)) << "wait type " << radio - 100;
    }
    answerBaseline();
    ui.Click(d, 112);
    ui.Click(d, 101);
    EXPECT_FALSE(ui.IsEnabled(d, 112)) << "wait type 1";
    ui.Click(d, 1);
  });
  ui.Click(*page, Sub::IDC_INSERT);
  ui.Process();
  EXPECT_EQ(baselineDialogs, 1);
  ASSERT_EQ(List().GetItem(1)->GetTypeCode(), N::kCodeWait);

  sub->SelectRow(List().GetCount() - 1);
  ui.OnNextModal([this](plat::Dialog& d) {
    const auto entries = plat::GetControlEntries(*d.GetDlgItem(CAvailableTaskDlg::IDC_LIST));
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == u"Dose") ui.SelectListItem(d, CAvailableTaskDlg::IDC_LIST, static_cast<int>(i));
    ui.Click(d, 1);
  });
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_TRUE(ui.IsEnabled(d, 109));
    ui.Click(d, 102);
    EXPECT_FALSE(ui.IsEnabled(d, 109)) << "a vapour injection greys the wait";
    EXPECT_FALSE(ui.IsEnabled(d, 111));
    ui.Click(d, 100);
    EXPECT_TRUE(ui.IsEnabled(d, 110));
    answerBaseline();
    ui.Click(d, 115);
    ui.Click(d, 1);
  });
  ui.Click(*page, Sub::IDC_INSERT);
  ui.Process();
  EXPECT_EQ(baselineDialogs, 2);
  EXPECT_TRUE(ui.Unscripted().empty());
}

// The vapour calibration marks each gas still to be chosen, holds the loop
// flow to the range of its model, keeps each end temperature above its
// start and binds the record flag to the step's byte; the first controller
// of the zero-MFC step is numbered on model Ruvk.
TEST_F(AnalysisCondEditorTest, TvorVaporCalibrationMarksItsGasesAndOrdersItsRanges) {
  const GasDescription helium(CStr(u"Helium"), CStr(u"He"), 1.0, 1000.0);
  const GasDescription argon(CStr(u"Argon"), CStr(u"Ar"), 1.4, 1000.0);
  CVaporCalStep step(nullptr, 1);
  step.SetModel(kTvor);
  step.c.primaryGas = helium;
  step.c.loopGas = argon;
  step.c.primaryFlow = DFlowRate100(20.0);
  step.loopFlow.flow100 = DFlowRate100(30.0);
  step.recordFlag = 1;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto* form = dynamic_cast<CMessageFormDlg*>(&d);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->FindField(101)->HasError());
    EXPECT_FALSE(form->FindField(112)->HasError());
    EXPECT_TRUE(form->FindField(217)->HasError()) << "no vapour gas chosen";
    EXPECT_EQ(CStr(form->GetStatusBar().GetSimpleText()), CStr(22714u));
    ui.Click(d, 2);
  });
  EXPECT_FALSE(step.Edit(SStepEditRequest{nullptr, 0, true, false, nullptr, -1}));
  ui.Process();

  step.vaporGas = helium;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto* form = dynamic_cast<CMessageFormDlg*>(&d);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->FindField(217)->HasError());
    auto* loop = dynamic_cast<CQdNumericEditField<double>*>(form->FindField(113));
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->RangeCheck(DFlowRate100().GetFmt().maximum));
    EXPECT_FALSE(loop->RangeCheck(DFlowRate100().GetFmt().maximum + 1));
    // An end below its start is marked, not moved.
    ui.ClearText(d, 149);
    ui.Type(d, 149, u"60");
    ui.ClearText(d, 152);
    ui.Type(d, 152, u"50");
    ui.Tab();
    ui.Process();
    EXPECT_TRUE(form->FindField(152)->HasError() || form->FindField(149)->HasError());
    ui.ClearText(d, 152);
    ui.Type(d, 152, u"70");
    ui.Tab();
    ui.Process();
    EXPECT_FALSE(form->FindField(152)->HasError());
    EXPECT_FALSE(form->FindField(149)->HasError());
    EXPECT_EQ(plat::BST_CHECKED, ui.Check(d, 183));
    ui.Click(d, 183);
    ui.Process();
    EXPECT_TRUE(ui.Grab(d, UiHarness::OutputPath("tvor-vapor-calibration.png")));
    ui.Click(d, 1);
    ui.Process();
    if (d.IsWindowVisible()) {
      ADD_FAILURE() << "refused: " << CStr(form->GetStatusBar().GetSimpleText()).ToUtf8();
      ui.Click(d, 2);
    }
  });
  EXPECT_TRUE(step.Edit(SStepEditRequest{nullptr, 0, true, false, nullptr, -1}));
  ui.Process();
  EXPECT_EQ(0, step.recordFlag);
  EXPECT_DOUBLE_EQ(60, step.refluxStart.GetValue());
  EXPECT_DOUBLE_EQ(70, step.refluxEnd.GetValue());
  EXPECT_DOUBLE_EQ(30, step.loopFlow.flow20.GetValue()) << "the two ranges kept equal";

  // Cancelled, the flag is what it was.
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Click(d, 183);
    ui.Click(d, 2);
  });
  EXPECT_FALSE(step.Edit(SStepEditRequest{nullptr, 0, true, false, nullptr, -1}));
  EXPECT_EQ(0, step.recordFlag);

  for (uint16_t model : {kNovk, kRuvk}) {
    CZeroMFCStep zero(nullptr);
    zero.SetModel(model);
    ui.OnNextModal([&](plat::Dialog& d) {
      EXPECT_EQ(ui.Text(d, 100), model == kRuvk ? std::u16string(u"MFC 1") : std::u16string(u"Primary MFC"));
      EXPECT_EQ(ui.IsVisible(d, 101), model == kRuvk);
      ui.Click(d, 2);
    });
    zero.Edit(SStepEditRequest{nullptr, 0, true, false, nullptr, -1});
    ui.Process();
  }
  EXPECT_TRUE(ui.Unscripted().empty());
}
