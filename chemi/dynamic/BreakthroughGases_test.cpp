// The gases of a breakthrough analysis built from the adsorptive files: a
// pure gas, a blend with a further component, names that match no file,
// the share of every gas at each recorded mass-to-charge ratio, and the
// stored form of a gas record.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/StandardAdsorptives.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/ExperimentSeries.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/MSExperiment.h"
#include "chemi/dynamic/SelectiveAdsData.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/RecordBytes.h"

namespace {

using NFlowChem::CWelkarComponent;
using NFlowChem::CWelkarGasInfo;

struct SAdp {
  const char16_t* mnemonic;
  const char16_t* name;
  std::vector<std::pair<int, int>> spectrum;  // m/z, intensity
};

class BreakthroughGasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(FLOWCHEM_SUBSET_SAMPLE, CStr(u"Zadoravo"));
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::MakeDirs(dir.File("ads"));
    files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
    const SAdp adsorptives[] = {
        {u"He", u"Helium", {{4, 100}}},
        {u"Ar", u"Argon", {{40, 100}, {20, 12}}},
        {u"CO2", u"Carbon dioxide", {{12, 9}, {44, 100}, {28, 10}}},
        {u"N2", u"Nitrogen", {{28, 100}, {14, 7}}},
        {u"H2O", u"Water", {}},
    };
    for (const SAdp& a : adsorptives) Write(a);
  }
  void TearDown() override {
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  void Write(const SAdp& a) {
    CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File("ads/" + CStr(a.mnemonic).ToUtf8() + ".ADP")), HRX_EDIT);
    BuildStandardAdsorptive(CStr(a.mnemonic), f.Data());
    f.SetMnemonic(CStr(a.mnemonic));
    f.SetName(CStr(a.name));
    f.Data().massSpectrumMZ.clear();
    f.Data().massSpectrumIntensity.clear();
    for (const auto& [mz, in] : a.spectrum) {
      f.Data().massSpectrumMZ.push_back(IMSMZRatio(static_cast<short>(mz)));
      f.Data().massSpectrumIntensity.push_back(IMSIntensity(static_cast<short>(in)));
    }
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  static std::unique_ptr<CAdsorptiveDataSubset> Blend(double active, double further, const char16_t* furtherName) {
    auto b = std::make_unique<CAdsorptiveDataSubset>();
    SAdsorptiveData& d = b->Data();
    d.name = CStr(u"CO2 in He");
    d.mnemonic = CStr(u"CO2He");
    d.isBlend = 1;
    d.balanceGas = CStr(u"Helium");
    d.activeGas = CStr(u"Carbon dioxide");
    d.activeGasConcentration.SetValue(active);
    d.extraComponentUsed.resize(4, 0);
    d.extraComponentName.resize(4);
    d.extraComponentConcentration.resize(4);
    d.extraComponentUsed[0] = 1;
    d.extraComponentName[0] = CStr(furtherName);
    d.extraComponentConcentration[0].SetValue(further);
    return b;
  }
  static std::vector<std::tuple<std::string, double, int>> Parts(const CWelkarGasInfo& g) {
    std::vector<std::tuple<std::string, double, int>> out;
    for (const CWelkarComponent& c : g.components) out.emplace_back(c.name.ToUtf8(), c.percentage, c.massToCharge);
    return out;
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> files;
};

TEST_F(BreakthroughGasesTest, ComponentsFromTheAdsorptiveFiles) {
  using P = std::vector<std::tuple<std::string, double, int>>;
  const std::vector<NFlowChem::SAdsorptiveListEntry> listing = NFlowChem::ListAdsorptiveFiles();
  ASSERT_EQ(listing.size(), 5u);
  EXPECT_EQ(NFlowChem::FindAdsorptiveMnemonic(CStr(u"Carbon dioxide")), CStr(u"CO2"));
  EXPECT_EQ(NFlowChem::FindAdsorptiveMnemonic(CStr(u"FIC04")), CStr(u"FIC04"));

  // A pure gas: its mnemonic at 100 %, at the ratio of its strongest peak;
  // an empty spectrum gives ratio 0.
  std::unique_ptr<CAdsorptiveDataSubset> co2 = OpenAdsorptiveFile(CStr(u"CO2"));
  ASSERT_TRUE(co2);
  CWelkarGasInfo pure = CWelkarGasInfo::FromAdsorptive(listing, *co2);
  EXPECT_EQ(pure.name, CStr(u"Carbon dioxide"));
  EXPECT_EQ(Parts(pure), (P{{"CO2", 100.0, 44}}));
  EXPECT_EQ(Parts(CWelkarGasInfo::FromAdsorptive(listing, *OpenAdsorptiveFile(CStr(u"H2O")))), (P{{"H2O", 100.0, 0}}));

  // A blend of 10 % with a further component of 5 %: the balance gas keeps
  // what the others leave.
  EXPECT_EQ(Parts(CWelkarGasInfo::FromAdsorptive(listing, *Blend(10, 5, u"Argon"))),
            (P{{"He", 85.0, 4}, {"CO2", 10.0, 44}, {"Ar", 5.0, 40}}));
  // A component no file is named for is left out, the shares as they were.
  EXPECT_EQ(Parts(CWelkarGasInfo::FromAdsorptive(listing, *Blend(10, 5, u"Xenon"))),
            (P{{"He", 85.0, 4}, {"CO2", 10.0, 44}}));

  // A reset gas keeps its one placeholder.
  CWelkarGasInfo reset = pure;
  reset.Reset();
  EXPECT_EQ(Parts(reset), (P{{"Gas 1", 100.0, 0}}));
}

// The vapour's saturation pressure comes from the adsorptive file that
// names it, at the temperature in kelvin; a temperature outside the file's
// range gives 0 and a message the user sees, with the vapour and the
// temperature; a vapour no file names gives 0 and a log line.
TEST_F(BreakthroughGasesTest, VaporSaturationPressureFromItsAdsorptiveFile) {
  {
    CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File("ads/Vap.ADP")), HRX_EDIT);
    BuildStandardAdsorptive(CStr(u"H2O"), f.Data());
    f.SetMnemonic(CStr(u"Vap"));
    f.SetName(CStr(u"Test vapour"));
    SAdsorptiveData& d = f.Data();
    d.vaporPressureRelation = kVaporPressureAntoine;
    d.antoineA.SetValue(5.0);
    d.antoineB.SetValue(1700.0);
    d.antoineC.SetValue(-40.0);
    d.antoineTMin.SetValue(273.0);
    d.antoineTMax.SetValue(373.0);
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  }
  ResetLogFrontEndForTests();
  const double T = 25.0 + static_cast<double>(273.15f);
  EXPECT_NEAR(GetVaporSaturationPressure(25.0, CStr(u"Vap"), false),
              std::pow(10.0, 5.0 - 1700.0 / (T - 40.0)) / 0.00133322, 1e-9);
  EXPECT_TRUE(LogStartupQueue().empty());

  EXPECT_EQ(GetVaporSaturationPressure(150.0, CStr(u"Vap"), true), 0.0);
  ASSERT_EQ(LogStartupQueue().size(), 1u);
  const SLogEntry& shown = LogStartupQueue().front();
  EXPECT_EQ(shown.kind, 3);
  EXPECT_NE(shown.text.ToUtf8().find("Vap"), std::string::npos) << shown.text.ToUtf8();
  EXPECT_NE(shown.text.ToUtf8().find("150"), std::string::npos) << shown.text.ToUtf8();

  ResetLogFrontEndForTests();
  EXPECT_EQ(GetVaporSaturationPressure(25.0, CStr(u"NoSuchVapour"), true), 0.0);
  ASSERT_EQ(LogStartupQueue().size(), 1u);
  EXPECT_EQ(LogStartupQueue().front().kind, 1);
}

// Gases rebuilt from the names a log gives, against the ratios recorded:
// each linked experiment gets the share of every gas at its ratio.
TEST_F(BreakthroughGasesTest, GasesFromNamesAndTheSharesOfTheRecordedChannels) {
  const CFileSpec spec = CFileSpec::FromNative(dir.File("bt.SMP"));
  std::unique_ptr<CFlowChemSample> s(CreateFlowChemSample(spec, HRX_EDIT, true));
  ASSERT_TRUE(s);
  s->SetSubsetOptions({{6158, true}});
  CChemLibCollectedData& d = *s->GetChemCollectedData();
  CExperiment* parent = d.GetExperimentList().GetAt(0);
  if (!parent) {
    d.GetExperimentList().Append(new CExperiment(&d, 0, false));
    parent = d.GetExperimentList().GetAt(0);
  }
  ASSERT_TRUE(parent);
  std::vector<CMSExperiment*> linked;
  for (uint32_t mz : {44u, 28u, 4u, 18u}) {
    CMSExperiment* ms = d.AddLinkedMassSpecExperiment({0, 1, 2}, {}, {1, 2, 3}, parent);
    ASSERT_TRUE(ms);
    SBreakthroughSeries series;
    series.times = {0, 1000, 2000};
    series.carrierFlow = {10, 10, 10};
    series.massToCharge = mz;
    ms->SetBreakthroughData(series);
    linked.push_back(ms);
  }
  // By name and by mnemonic; one at a ratio nobody recorded (argon, 40),
  // one no file stands for.
  d.SetGases({CStr(u"Carbon dioxide"), CStr(u"N2"), CStr(u"Argon"), CStr(u"FIC04")}, {44, 28, 4, 18});
  const std::vector<CWelkarGasInfo>& g = d.GetGasInfos();
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[0].name, CStr(u"Carbon dioxide"));
  EXPECT_EQ(g[1].name, CStr(u"Nitrogen"));
  ASSERT_EQ(g[1].components.size(), 1u);
  EXPECT_EQ(g[1].components[0].massToCharge, 28);
  EXPECT_EQ(g[2].name, CStr(u"Argon")) << "the name of the data is kept";
  EXPECT_EQ(g[3].name, CStr(u"FIC04"));
  for (const CWelkarGasInfo* x : {&g[2], &g[3]})
    for (const CWelkarComponent& c : x->components) EXPECT_NE(c.massToCharge, 40);
  const std::array<double, 6> at44 = linked[0]->GetComponentPercent();
  const std::array<double, 6> at28 = linked[1]->GetComponentPercent();
  EXPECT_DOUBLE_EQ(at44[0], 100.0);
  EXPECT_DOUBLE_EQ(at44[1], 0.0);
  EXPECT_DOUBLE_EQ(at28[0], 0.0);
  EXPECT_DOUBLE_EQ(at28[1], 100.0);
  EXPECT_DOUBLE_EQ(linked[2]->GetComponentPercent()[0], 0.0);

  // One gas bound to a blend: the shares follow.
  d.SetGasInfo(0, *Blend(30, 0, u"Argon"));
  EXPECT_DOUBLE_EQ(linked[0]->GetComponentPercent()[0], 30.0);
  EXPECT_DOUBLE_EQ(linked[2]->GetComponentPercent()[0], 70.0);
  d.SetGasInfo(9, *Blend(30, 0, u"Argon"));  // past the gases: nothing
  EXPECT_EQ(d.GetGasInfos().size(), 4u);

  // Its records 970 + n, one per gas, saved with the sample.
  ASSERT_TRUE(d.GetSelectiveAdsData(1));
  EXPECT_EQ(d.GetSelectiveAdsData(1)->GetTypeId(), 971);
  EXPECT_EQ(d.GetSelectiveAdsData(1)->GetMnemonic(), CStr(u"N2"));
  EXPECT_EQ(d.GetSelectiveAdsData(1)->GetStatusMask(), 0);
  EXPECT_FALSE(d.GetSelectiveAdsData(4));
}

// The stored gas: name, u32 count, the components with their version byte.
TEST(BreakthroughGasRecord, BytesOfAGasAndItsComponents) {
  zadtest::CRecordBytes b;
  b.U8(1).Str(u"CO in He").U32(2);
  b.U8(1).Str(u"CO").F64(10.0).U16(28);
  b.U8(1).Str(u"He").F64(90.0).U16(4);
  const std::string bytes = b.Get();
  CWelkarGasInfo g;
  std::istringstream is(bytes, std::ios::binary);
  ASSERT_TRUE(g.Load(is));
  EXPECT_EQ(g.name, CStr(u"CO in He"));
  ASSERT_EQ(g.components.size(), 2u);
  EXPECT_EQ(g.components[1].name, CStr(u"He"));
  EXPECT_DOUBLE_EQ(g.components[1].percentage, 90.0);
  EXPECT_EQ(g.components[0].massToCharge, 28);
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(g.Save(os));
  EXPECT_TRUE(os.str() == bytes);
  // No components stored: none read.
  zadtest::CRecordBytes none;
  none.U8(1).Str(u"Empty").U32(0);
  std::istringstream is2(none.Get(), std::ios::binary);
  CWelkarGasInfo e;
  ASSERT_TRUE(e.Load(is2));
  EXPECT_TRUE(e.components.empty());
  // A record cut in a component fails (and a load starts the gas afresh);
  // the body read keeps what came before the cut and empty components
  // after it.
  std::istringstream cut(bytes.substr(0, bytes.size() - 3), std::ios::binary);
  CWelkarGasInfo c;
  EXPECT_FALSE(c.Load(cut));
  zadtest::CRecordBytes three;
  three.Str(u"CO in He").U32(3);
  three.U8(1).Str(u"CO").F64(10.0).U16(28);
  std::istringstream body(three.Get(), std::ios::binary);
  EXPECT_FALSE(c.Read(body));
  ASSERT_EQ(c.components.size(), 3u);
  EXPECT_EQ(c.components[0].name, CStr(u"CO"));
  EXPECT_EQ(c.components[0].massToCharge, 28);
  EXPECT_DOUBLE_EQ(c.components[2].percentage, 0.0);
  EXPECT_EQ(c.components[2].massToCharge, 1);
}

}  // namespace
