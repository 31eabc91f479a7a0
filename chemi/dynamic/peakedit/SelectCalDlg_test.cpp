#include "chemi/dynamic/peakedit/SelectCalDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "chemi/dynamic/FlowChemSample.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "platform/testing/TestSupport.h"

namespace {

using Rules = CSelectCalDlg::SFieldRules;

TEST(SelectCalDlg, TypesOfferedForEachExperimentType) {
  struct SCase {
    uint16_t edited;
    bool option6157;
    std::vector<uint16_t> offered;
  } const cases[] = {
      {0, false, {0, 4, 5}},  {4, true, {0, 3, 4, 5}}, {5, false, {0, 4, 5}},
      // Desorption and oxidation are listed under their own names, so the
      // box shows the run's type.
      {1, false, {0, 1, 4, 5}}, {2, true, {0, 2, 3, 4, 5}},
      // Without option 6157 type 3 is not offered, not even to a run of it.
      {3, false, {0, 4, 5}},  {3, true, {0, 3, 4, 5}},
      // A calibration run keeps its own type.
      {6, true, {6}},         {7, false, {7}},         {8, false, {8}},       {11, true, {11}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.edited);
    EXPECT_EQ(CSelectCalDlg::TypeList(c.edited, c.option6157), c.offered);
    EXPECT_EQ(CSelectCalDlg::IsCalibrationType(c.edited), c.offered.size() == 1);
    if (c.edited != 3 || c.option6157) {
      EXPECT_NE(std::find(c.offered.begin(), c.offered.end(), c.edited), c.offered.end());
    }
  }
  // Type 0 is offered under its own entry text, the others under their
  // type names.
  EXPECT_EQ(CSelectCalDlg::TypeEntryText(0), CStr(22086u));
  for (uint16_t t : {1, 2, 3, 4, 5, 6, 11}) EXPECT_EQ(CSelectCalDlg::TypeEntryText(t), CStr(21421u + 2u * t)) << t;
}

// Which values the type leaves open: the injection volume for pulses and
// vapour-pulse calibrations (unless the instrument has no valve of its
// own), the ambient temperature for loop calibrations and pulses, the
// pressure wherever gas is dosed by volume, the concentration where the
// gases mix (and for loop doses of one gas of no named share, which may be
// a blend), saturation pressure and cross-section for surface area only.
TEST(SelectCalDlg, FieldsEachTypeLeavesOpen) {
  struct SCase {
    uint16_t type;
    bool vapour;
    int gas;
    bool model2;
    bool injection, temperature, pressure, concentration, surface;
    bool doses = false;
  } const cases[] = {
      {0, false, 0, false, false, false, false, true, false},
      {0, false, 3, false, false, false, false, false, false},
      {3, false, 1, false, false, false, false, true, true},
      {4, false, 5, false, true, true, true, true, false},
      {4, false, 5, true, false, true, true, true, false},
      {4, true, 2, false, false, false, true, false, false},
      {5, false, 0, false, false, false, false, false, false},
      {5, false, 3, false, false, false, false, false, false},
      {5, false, 3, false, false, false, false, true, false, true},
      {0, false, 3, false, false, false, false, true, false, true},
      {5, true, 2, false, false, false, true, false, false, true},
      {6, false, 0, false, false, false, false, true, false},
      {7, false, 6, false, true, false, true, false, false},
      {8, false, 6, false, false, true, true, false, false},
      {11, false, 6, false, false, false, true, false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " vapour " << c.vapour << " gas " << c.gas << " doses "
                                      << c.doses);
    const Rules r = CSelectCalDlg::RulesFor(c.type, c.vapour, c.gas, c.model2, c.doses);
    EXPECT_EQ(r.injectionVolume, c.injection);
    EXPECT_EQ(r.ambientTemperature, c.temperature);
    EXPECT_EQ(r.ambientPressure, c.pressure);
    EXPECT_EQ(r.concentration, c.concentration);
    EXPECT_EQ(r.saturationAndCrossSection, c.surface);
  }
}

// The analysis gas is a vapour experiment's, offered for the types that
// dose it, where the instrument doses vapour by pulses or its analysis
// conditions handle the gas in mode 2.
TEST(SelectCalDlg, AnalysisGasOfVapourExperimentsOnly) {
  struct SCase {
    uint16_t type;
    bool vapour;
    uint16_t mode;
    bool option6145, offered;
  } const cases[] = {
      {0, true, 0, true, true},   {4, true, 3, true, true},   {7, true, 1, true, true},  {11, true, 0, true, true},
      {3, true, 0, true, false},  {6, true, 2, true, false},  {8, true, 2, true, false}, {4, false, 2, true, false},
      {4, true, 0, false, false}, {4, true, 3, false, false},
      // Mode 2 offers it without the vapour-pulse option.
      {4, true, 2, false, true},  {5, true, 2, false, true},  {3, true, 2, false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " vapour " << c.vapour << " mode " << c.mode
                                      << " 6145 " << c.option6145);
    EXPECT_EQ(CSelectCalDlg::OffersAnalysisGas(c.type, c.vapour, c.mode, c.option6145), c.offered);
  }
}

// The sample's instrument model decides whether the injection volume and
// the gas can be chosen: only a flow-chemisorption sample of model code 2
// (the model name "Jevk") has no valve of its own.
TEST(SelectCalDlg, ModelTwoFromTheSamplesInstrumentModel) {
  plat::testing::TempDir dir;
  struct SCase {
    const char16_t* appName;
    bool model2;
  } const cases[] = {{u"Jevk", true}, {u"Zorp", false}, {u"Jevk Zadoravo", false}, {u"Tvor", false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(CStr(c.appName).ToUtf8());
    ResetSampleTypesForTests();
    auto fs = std::make_unique<CFileSubsystem>(CStr(c.appName));
    CFileManager::Get()->RegisterAppName(SUBSET_FLOWCHEM_SAMPLE, CStr(c.appName));
    {
      std::unique_ptr<CFlowChemSample> s(
          CreateFlowChemSample(CFileSpec::FromNative(dir.File("model.SMP")), HRX_EDIT, true));
      ASSERT_TRUE(s && s->IsValid());
      ASSERT_NE(s->GetChemCollectedData(), nullptr);
      EXPECT_EQ(CSelectCalDlg::IsModelTwoSample(s->GetChemCollectedData()), c.model2);
    }
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
  }
  ResetSampleTypesForTests();
  EXPECT_FALSE(CSelectCalDlg::IsModelTwoSample(nullptr));
}

// A gas experiment offers the gas whose uptake it counts: the loop gas of
// a pulse, the carrier of a flowing mixture. Without it an imported pulse
// counted carbon monoxide with hydrogen's stoichiometry. Vapour
// experiments keep their own rule and calibration runs no choice.
TEST(SelectCalDlg, UptakeGasOfGasExperiments) {
  struct SCase {
    uint16_t type;
    bool vapour;
    int selection;
    int slot;
    bool offered;
  } const cases[] = {
      {4, false, 1, 2, true},  {0, false, 0, 1, true},  {5, false, 4, 1, true},  {3, false, 1, 2, true},
      {0, false, 3, 0, false}, {0, false, 5, 0, false}, {4, true, 2, 0, false},  {6, false, 0, 1, false},
      {8, false, 1, 2, false}, {7, false, 2, 0, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " selection " << c.selection);
    EXPECT_EQ(CSelectCalDlg::UptakeGasSlot(c.selection), c.slot);
    EXPECT_EQ(CSelectCalDlg::OffersUptakeGas(c.type, c.vapour, c.selection), c.offered);
  }
}

}  // namespace
