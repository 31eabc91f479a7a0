#include "chemi/dynamic/ui/MSAnlCondEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/MSExperiment.h"
#include "core/Log.h"
#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

namespace {

using namespace NFlowChem;
using E = CMSAnlCondEditor;
using plat::testing::UiHarness;

struct SInjections {
  std::vector<uint32_t> status;
  std::vector<double> volumes;
};

class MSAnlCondEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(FLOWCHEM_SUBSET_SAMPLE, CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 700});
    plat::SetMainWindow(&main);
    ui.Show(main);
  }
  void TearDown() override {
    container.reset();
    plat::SetMainWindow(nullptr);
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  // A sample whose first experiment has `linked` mass-spectrometer
  // experiments, each with the injections given.
  CFlowChemSample* MakeSample(int linked, const SInjections& injections) {
    auto* sample = CreateFlowChemSample(CFileSpec::FromNative(dir.File("ms.SMP")), HRX_EDIT, true);
    EXPECT_TRUE(sample && sample->IsValid());
    CChemLibCollectedData* data = sample->GetChemCollectedData();
    CExperiment* parent = CreateExperiment(data, 0, 0);
    parent->SetDescription(CStr(u"Spectrometer"));
    data->GetExperimentList().Append(parent);
    const std::vector<double> seconds = {0, 1, 2, 3};
    for (int i = 0; i < linked; ++i) {
      CMSExperiment* ms = data->AddLinkedMassSpecExperiment(seconds, {40, 41, 42, 43}, {1e-9, 2e-9, 3e-9, 2e-9}, parent);
      EXPECT_NE(ms, nullptr);
      for (size_t k = 0; k < injections.volumes.size(); ++k)
        ms->SetInjectionVolume(injections.volumes[k], injections.status[k], static_cast<uint32_t>(k));
    }
    return sample;
  }
  // The editor over that sample, in its document window.
  E* Open(CFlowChemSample* sample) {
    container = std::make_unique<CDocumentContainer>(sample, true);
    EXPECT_TRUE(container->Create({0, 0, 700, 500}, &main));
    container->ShowWindow(true);
    auto* editor = new E(container.get(), *sample);
    // Pages made after the window was shown start hidden.
    editor->GetWnd()->ShowWindow(true);
    ui.Process();
    return editor;
  }
  std::vector<CExperiment*> Listed(CFlowChemSample* sample) {
    CChemLibCollectedData* data = sample->GetChemCollectedData();
    return data->GetLinkedExperiments(data->GetExperimentList().GetAt(0))->Items();
  }

  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  UiHarness ui;
  std::unique_ptr<CDocumentContainer> container;
};

TEST_F(MSAnlCondEditorTest, InjectionVolumeAndTypeComeFromTheFirstLinkedExperiment) {
  struct Case {
    SInjections injections;
    double volume;
    E::EInjectType type;
  };
  const Case cases[] = {
      {{{1, 2, 2}, {0.5, 0.7, 0.9}}, 0.7, E::kLoop},   // the first pulse's volume
      {{{0}, {0.3}}, 0.3, E::kPulse},                  // no pulse: the only volume
      {{{1, 1}, {0.4, 0.6}}, DPhysicalInjectionVol().GetValue(), E::kLoop},  // no pulse of two: the default
  };
  for (const Case& c : cases) {
    CFlowChemSample* sample = MakeSample(2, c.injections);
    E* editor = Open(sample);
    EXPECT_DOUBLE_EQ(editor->GetInjectionVolume().GetValue(), c.volume);
    EXPECT_EQ(editor->GetInjectType(), c.type);
    EXPECT_EQ(editor->GetListedCount(), 2u);
    EXPECT_EQ(ui.Check(*editor->GetWnd(), c.type == E::kLoop ? E::IDC_INJECT_LOOP : E::IDC_INJECT_PULSE),
              plat::BST_CHECKED);
    EXPECT_EQ(ui.Text(*editor->GetWnd(), E::IDC_NAME), u"Spectrometer");
    container.reset();
  }
}

TEST_F(MSAnlCondEditorTest, TypeOfPulsesEnablesTheInjectionFieldsAndReachesEveryListedExperiment) {
  CFlowChemSample* sample = MakeSample(3, {{1}, {0.5}});
  const uint16_t firstType = sample->GetChemCollectedData()->GetExperimentList().GetAt(0)->GetExperimentType();
  E* editor = Open(sample);
  plat::Window& w = *editor->GetWnd();
  const int dependent[] = {E::IDC_INJECTION_VOLUME, E::IDC_TEMPERATURE, E::IDC_GAS2, E::IDC_AMBIENT_TEMPERATURE,
                           E::IDC_AMBIENT_PRESSURE, E::IDC_INJECT_LOOP, E::IDC_INJECT_PULSE};
  for (int type : {4, 2, 0, 4}) {
    ui.SelectListItem(w, E::IDC_TYPE, type);
    ui.Process();
    for (int id : dependent) EXPECT_EQ(ui.IsEnabled(w, id), type == 4) << "control " << id << " type " << type;
    for (int id : {E::IDC_NAME, E::IDC_TYPE, E::IDC_GAS1, E::IDC_FLOW_RATE}) EXPECT_TRUE(ui.IsEnabled(w, id));
    for (CExperiment* e : Listed(sample)) EXPECT_EQ(e->GetExperimentType(), type);
  }
  // The first experiment is not one of those the settings apply to.
  EXPECT_EQ(sample->GetChemCollectedData()->GetExperimentList().GetAt(0)->GetExperimentType(), firstType);
}

TEST_F(MSAnlCondEditorTest, InjectTypeSetsEveryLoopVolumesStatusAndAVolumeChangesOnlyTheFirst) {
  CFlowChemSample* sample = MakeSample(2, {{1, 1, 1}, {0.5, 0.7, 0.9}});
  E* editor = Open(sample);
  plat::Window& w = *editor->GetWnd();
  ui.SelectListItem(w, E::IDC_TYPE, 4);
  ui.Process();
  ui.Click(w, E::IDC_INJECT_PULSE);
  ui.Process();
  for (CExperiment* e : Listed(sample)) EXPECT_EQ(e->GetInjectionStatus(), (std::vector<uint32_t>{2, 2, 2}));
  ui.Click(w, E::IDC_INJECT_LOOP);
  ui.Process();
  for (CExperiment* e : Listed(sample)) EXPECT_EQ(e->GetInjectionStatus(), (std::vector<uint32_t>{1, 1, 1}));

  ui.ClearText(w, E::IDC_INJECTION_VOLUME);
  ui.Type(w, E::IDC_INJECTION_VOLUME, u"0.25");
  ui.Tab();
  ui.Process();
  for (CExperiment* e : Listed(sample)) {
    EXPECT_EQ(e->GetLoopVolumes(), (std::vector<double>{0.25, 0.7, 0.9}));
    EXPECT_EQ(e->GetInjectionStatus(), (std::vector<uint32_t>{1, 1, 1}));
  }

  ui.ClearText(w, E::IDC_NAME);
  ui.Type(w, E::IDC_NAME, u"Run 7");
  ui.Tab();
  ui.ClearText(w, E::IDC_FLOW_RATE);
  ui.Type(w, E::IDC_FLOW_RATE, u"0.5");  // mmol/min shown, cm3 STP/min kept
  ui.Tab();
  ui.ClearText(w, E::IDC_AMBIENT_PRESSURE);
  ui.Type(w, E::IDC_AMBIENT_PRESSURE, u"101.3");  // kPa shown, mmHg kept
  ui.Tab();
  ui.Process();
  CChemLibCollectedData* data = sample->GetChemCollectedData();
  EXPECT_EQ(data->GetExperimentList().GetAt(0)->GetDescription(), CStr(u"Run 7"));
  for (CExperiment* e : Listed(sample)) EXPECT_NEAR(e->GetFlowRate().GetValue(), 0.5 * 22.414, 0.01);
  EXPECT_NEAR(data->GetAmbientPressure().GetValue(), 101.3 / 0.133322, 0.5);  // whole mmHg
  EXPECT_TRUE(ui.Grab(w, UiHarness::OutputPath("ms-acquisition-settings.png")));
}

TEST_F(MSAnlCondEditorTest, SampleWithoutMassSpectrometerDataGetsAFormWithoutFields) {
  CFlowChemSample* sample = MakeSample(0, {});
  EXPECT_FALSE(E::AppliesTo(*sample));  // an experiment, none linked to it
  sample->GetChemCollectedData()->RemoveExperiment(0);
  E* editor = Open(sample);
  EXPECT_EQ(editor->GetListedCount(), 0u);
  EXPECT_EQ(editor->FindField(E::IDC_NAME), nullptr);
  container.reset();
  std::unique_ptr<CFlowChemSample> linked(MakeSample(1, {}));
  EXPECT_TRUE(E::AppliesTo(*linked));
  // A breakthrough sample's channels come from its log: no such page.
  linked->SetSubsetOptions({{6158, true}});
  EXPECT_FALSE(E::AppliesTo(*linked));
}

// The temperature field edits the loop temperature of the listed
// experiments, and shows that one when the page opens again (not the
// reflux temperature, which it does not change).
TEST_F(MSAnlCondEditorTest, TemperatureFieldShowsTheLoopTemperatureItEdits) {
  // In the user's temperature unit: degrees Celsius, then kelvin.
  const int32_t saved = UnitSelection_AbsTemp()->GetCurrent();
  for (const auto& [choice, shown] : {std::pair<int32_t, std::u16string>{53, u"37.5"}, {54, u"310.6"}}) {
    UnitSelection_AbsTemp()->Select(choice);
    CFlowChemSample* sample = MakeSample(2, {{0}, {0.3}});
    CExperiment* first = Listed(sample).front();
    first->Recorded().Channel(108) = {{80.0, 80.0}, {0, 3000}};
    for (CExperiment* e : Listed(sample)) dynamic_cast<CMSExperiment*>(e)->SetConstantLoopTemperature(37.5);
    E* editor = Open(sample);
    EXPECT_EQ(ui.Text(*editor->GetWnd(), E::IDC_TEMPERATURE).substr(0, shown.size()), shown)
        << CStr(ui.Text(*editor->GetWnd(), E::IDC_TEMPERATURE)).ToUtf8();
    container.reset();
  }
  UnitSelection_AbsTemp()->Select(saved);
}

}  // namespace
