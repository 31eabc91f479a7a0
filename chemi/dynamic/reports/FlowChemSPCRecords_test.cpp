// The SPC records of flow-chemisorption samples the program wrote: the tree
// of sample, experiment and peak records, the peaks' values read through
// their links, the peak limit, the values left unset where no calculation
// gives one, the report types computed only when chosen, and each record's
// values from its own experiment's result and its own sample's metal row.
#include "chemi/dynamic/reports/FlowChemSPCRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "adsorptive/Material.h"
#include "chemi/dynamic/reports/ActiveSurfacePeakCalc.h"
#include "chemi/dynamic/reports/BETRpt.h"
#include "chemi/dynamic/reports/FlowChemReportTypes.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "models/BETCalculation.h"
#include "chemi/dynamic/reports/LoopCalRpt.h"
#include "models/ActiveSurfaceCalc.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/NexilReportQuantities.h"
#include "chemi/dynamic/reports/FlowChemSPCVarList.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "reports/spc/testing/SPCTestFamily.h"
#include "tests/FlowChemRecordBytes.h"
#include "tests/FlowChemSampleFile.h"

namespace {

namespace fc = zadtest::flowchem;
using Vars = std::vector<std::shared_ptr<CBaseSPCVariable>>;

std::shared_ptr<CBaseSPCVariable> Var(uint16_t id, double parameter = 0) {
  return std::make_shared<spctest::CTestVariable>(id, parameter);
}

// Peak k of experiment i: distinct areas, heights, volumes and temperatures.
fc::SPeak PeakOf(size_t i, size_t k) {
  fc::SPeak p;
  p.start = static_cast<uint32_t>(60000 * (2 * k + 1));
  p.stop = p.start + 30000;
  p.center = p.start + 15000;
  p.area = 10.0 * static_cast<double>(i + 1) + static_cast<double>(k);
  p.maxHeight = -(1.5 + static_cast<double>(k));  // an inverted signal reads as its magnitude
  p.quantity = 0.1 * static_cast<double>(k + 1);
  p.retT = 100 + 10.0 * static_cast<double>(k);
  p.startT = 90, p.stopT = 120, p.ramp = 10;
  return p;
}

class FlowChemSPCRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_FLOWCHEM_SAMPLE, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterFlowChemReportTypes(*fs, Spec("default.SMP")));
    // A model whose experiments take the entered concentration of their gas
    // and that offers the BET report.
    auto o = std::make_shared<CSubsetOptions>();
    o->Flags()[6145] = 1;
    o->Flags()[6156] = 1;
    o->Flags()[6157] = 1;
    RegisterSubsetOptions(CStr(u"Zadoravo"), o);
    SelectSubsetOptions(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetMaterialRecordForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }

  // A sample saved by the program with its mass, then its experiments
  // written in; without experiments it stays a new sample (status 8).
  CFileSpec Sample(const std::string& name, double mass, fc::SSampleContent content) {
    {
      std::unique_ptr<CFlowChemSample> s(CreateFlowChemSample(Spec(name), HRX_EDIT, true));
      if (!s || !s->IsValid()) {
        ADD_FAILURE() << "sample not made";
        return CFileSpec();
      }
      s->GetSampleInfo()->SetDescription(CStr(u"Pt on alumina"));
      s->GetSampleInfo()->GetMass().SetSampleMass(mass);
      if (!sampleMetals.empty()) {
        auto* info = dynamic_cast<NFlowChem::CSampleInfo*>(s->GetSampleInfo());
        MetalTable table;
        std::istringstream is(fc::MetalTable(sampleMetals), std::ios::binary);
        if (!info || !table.Load(is)) {
          ADD_FAILURE() << "metal table not set";
          return CFileSpec();
        }
        info->SetMetalTable(table);
      }
      EXPECT_TRUE(s->SaveAs(CFileSpec()));
    }
    content.linkedToFirst = 0;
    if (content.experiments > 0) {
      EXPECT_TRUE(fc::AddFlowChemData(dir.File(name), content));
    }
    return Spec(name);
  }
  // Experiments of the given type with three peaks from their peak table.
  CFileSpec PeakSample(const std::string& name, double mass, std::vector<uint16_t> types) {
    fc::SSampleContent c;
    c.experiments = types.size();
    c.points = 100;
    c.adjust = [types](fc::SExperiment& e, size_t i) {
      e.type = types[i];
      e.useFitPeaks = 0;
      e.fitSets.clear();
      e.peaks.clear();
      for (size_t k = 0; k < 3; ++k) e.peaks.push_back(PeakOf(i, k));
    };
    return Sample(name, mass, c);
  }

  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  // The metal table of the next sample's information (empty: the built-in one).
  std::vector<fc::SMetal> sampleMetals;
};

// Sample, experiment and peak records: which are kept and what each holds or
// reads through its links.
TEST_F(FlowChemSPCRecordsTest, PeaksReadTheSampleThroughTheirLinks) {
  const CFileSpec file = PeakSample("two.SMP", 0.25, {4, 4});
  const auto records = NFlowChemSPC::MakeSampleRecords(file, {Var(100), Var(113)});
  // One sample record, no experiment records (nothing of their own), six peaks.
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[0]->GetLink(), nullptr);
  EXPECT_EQ(records[0]->GetValues().size(), 1u);
  EXPECT_DOUBLE_EQ(records[0]->GetValue(100).second, 0.25);
  EXPECT_EQ(records[0]->GetText(), CStr(u"Pt on alumina"));
  for (size_t j = 0; j < 6; ++j) {
    const CSPCData& peak = *records[1 + j];
    const size_t i = j / 3, k = j % 3;
    ASSERT_NE(peak.GetLink(), nullptr) << j;
    // Linked to its experiment record, which is linked to the sample's.
    EXPECT_EQ(peak.GetLink()->GetLink(), records[0]) << j;
    EXPECT_TRUE(peak.GetLink()->IsEmpty()) << j;
    EXPECT_EQ(peak.GetValues().size(), 1u) << j;
    EXPECT_DOUBLE_EQ(peak.GetValue(113).second, PeakOf(i, k).area) << j;
    const auto mass = peak.GetValue(100);
    EXPECT_TRUE(mass.first) << j;
    EXPECT_DOUBLE_EQ(mass.second, 0.25) << j;
    EXPECT_EQ(peak.GetFileSpec().GetStem(), file.GetStem()) << j;
    EXPECT_EQ(peak.GetText().ToUtf8().substr(0, 3), std::to_string(i + 1) + ": ") << j;
  }
  // Nothing of the BET report was asked for: it was not computed.
  EXPECT_TRUE(NFlowChemSPC::LastSourcesRun().empty());
}

TEST_F(FlowChemSPCRecordsTest, PeakLimitTakesTheSmallestParameter) {
  const CFileSpec file = PeakSample("limit.SMP", 1, {4, 4});
  struct Case {
    const char* what;
    Vars vars;
    size_t peaksPerExperiment;
  } cases[] = {
      {"no limit", {Var(113)}, 3},
      {"limit 2", {Var(113), Var(110, 2)}, 2},
      {"limit 0", {Var(113), Var(110, 0)}, 0},
      {"limit above the count", {Var(113), Var(110, 10)}, 3},
      {"two limits, the smaller wins", {Var(110, 3), Var(113), Var(110, 1)}, 1},
  };
  for (const Case& c : cases) {
    const auto records = NFlowChemSPC::MakeSampleRecords(file, c.vars);
    // Only peak records hold anything here: the sample has no 100.
    ASSERT_EQ(records.size(), 2 * c.peaksPerExperiment) << c.what;
    for (size_t j = 0; j < records.size(); ++j)
      EXPECT_DOUBLE_EQ(records[j]->GetValue(113).second, PeakOf(j / c.peaksPerExperiment, j % c.peaksPerExperiment).area)
          << c.what;
  }
}

// The peak values that are set only under their conditions: the detector
// maximum not for experiments of type 6, the volume per gram not for a
// sample without mass.
TEST_F(FlowChemSPCRecordsTest, ConditionalPeakValuesStayUnset) {
  const Vars vars{Var(111), Var(112), Var(114), Var(115), Var(118), Var(119), Var(120), Var(121), Var(122), Var(123)};
  struct Case {
    const char* what;
    double mass;
    uint16_t type;
    bool has114, has115;
  } cases[] = {
      {"pulse experiment, 0.5 g", 0.5, 4, true, true},
      {"type 6", 0.5, 6, false, true},
      {"no mass", 0, 4, true, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const CFileSpec file = PeakSample("cond" + std::to_string(++n) + ".SMP", c.mass, {c.type});
    const auto records = NFlowChemSPC::MakeSampleRecords(file, vars);
    ASSERT_EQ(records.size(), 3u) << c.what;
    for (size_t k = 0; k < 3; ++k) {
      const CSPCData& r = *records[k];
      const fc::SPeak p = PeakOf(0, k);
      EXPECT_DOUBLE_EQ(r.GetValue(111).second, static_cast<double>(k + 1)) << c.what;
      EXPECT_DOUBLE_EQ(r.GetValue(112).second, p.retT) << c.what;
      EXPECT_EQ(r.GetValue(114).first, c.has114) << c.what;
      if (c.has114) {
        EXPECT_DOUBLE_EQ(r.GetValue(114).second, -p.maxHeight) << c.what;
      }
      EXPECT_EQ(r.GetValue(115).first, c.has115) << c.what;
      if (c.has115) {
        EXPECT_DOUBLE_EQ(r.GetValue(115).second, p.quantity / c.mass) << c.what;
      }
      EXPECT_DOUBLE_EQ(r.GetValue(119).second, p.startT) << c.what;
      EXPECT_DOUBLE_EQ(r.GetValue(120).second, p.stopT) << c.what;
      EXPECT_DOUBLE_EQ(r.GetValue(122).second, p.start / 60000.0) << c.what;
      EXPECT_DOUBLE_EQ(r.GetValue(123).second, p.stop / 60000.0) << c.what;
    }
  }
}

// Flowing-gas experiments: the BET values of each experiment's single
// point go into that experiment's record; the BET report runs only then.
TEST_F(FlowChemSPCRecordsTest, SinglePointBETValuesPerExperiment) {
  fc::SSampleContent c;
  c.experiments = 3;
  c.adjust = [](fc::SExperiment& e, size_t i) {
    e.type = 3;
    e.loopFlow = 0;
    e.vapourName = "None";
    e.vapourMnemonic = "";
    e.conc = 5.0 * static_cast<double>(i + 1);
    e.ambP = 760, e.sat = 760, e.satSet = 1;
    e.csArea = 0.162;
    e.fitSets.front().peaks.front().quantity = 0.2 + 0.1 * static_cast<double>(i);
  };
  const CFileSpec file = Sample("bet.SMP", 0, c);
  const Vars vars{Var(145), Var(146), Var(148), Var(150), Var(151), Var(152)};
  const auto records = NFlowChemSPC::MakeSampleRecords(file, vars);
  EXPECT_EQ(NFlowChemSPC::LastSourcesRun(), std::set<int>{NFlowChemSPC::kGroupBET});
  // Single-point mode: no regression, so the sample record holds nothing.
  ASSERT_EQ(records.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const CSPCData& r = *records[i];
    const double x = 0.05 * static_cast<double>(i + 1), v = 0.1 + 0.1 * static_cast<double>(i + 1);
    EXPECT_NE(r.GetLink(), nullptr);
    EXPECT_NEAR(r.GetValue(145).second, x, 1e-12) << i;
    EXPECT_NEAR(r.GetValue(146).second, v, 1e-12) << i;
    EXPECT_DOUBLE_EQ(r.GetValue(148).second, 760) << i;
    EXPECT_DOUBLE_EQ(r.GetValue(150).second, 0.162) << i;
    EXPECT_NEAR(r.GetValue(151).second, (1 - x) * v, 1e-12) << i;
    EXPECT_NEAR(r.GetValue(152).second, (1 - x) * v * 0.162 * 6.02214129e23 / 2.2414e22, 1e-9) << i;
  }
}

TEST_F(FlowChemSPCRecordsTest, MissingUnreadableOrNewSamplesGiveNoRecords) {
  const Vars vars{Var(100), Var(113)};
  EXPECT_TRUE(NFlowChemSPC::MakeSampleRecords(Spec("gone.SMP"), vars).empty());
  EXPECT_TRUE(NFlowChemSPC::MakeSampleRecords(CFileSpec::FromNative(dir.File("nofolder/x.SMP")), vars).empty());
  // A sample never analysed (status 8).
  EXPECT_TRUE(NFlowChemSPC::MakeSampleRecords(Sample("new.SMP", 1, fc::SSampleContent{0}), vars).empty());
  // Not a sample file at all.
  {
    std::ofstream junk(dir.File("junk.SMP"), std::ios::binary);
    junk << std::string(300, 'x');
  }
  CLogQuietScope quiet;
  EXPECT_TRUE(NFlowChemSPC::MakeSampleRecords(Spec("junk.SMP"), vars).empty());
}

// The peak values of the pulse and loop-calibration results: every
// experiment's peaks take the result of their own experiment, not the first
// result of its kind, so the second pulse experiment shows its own uptakes
// and the second loop calibration its own loop volume.
TEST_F(FlowChemSPCRecordsTest, PeaksTakeTheirOwnExperimentsResult) {
  constexpr double kT0 = 273.1499938964844;
  // Pulse, loop, pulse, loop: a result's place in its report's list is not
  // its experiment's.
  const std::vector<uint16_t> types{4, 8, 4, 8};
  // The calibrated peak volumes of the pulse experiments, the last peak
  // saturated; the loop volume and entered ambient conditions of the loops.
  const double volumes[4][3] = {{0.02, 0.05, 0.08}, {}, {0.01, 0.06, 0.12}, {}};
  struct SLoop {
    double volume, temperature, pressure;
  } const loops[4] = {{}, {0.5, 22.5, 745}, {}, {0.75, 30.0, 700}};
  const double mass = 0.5;

  fc::SSampleContent c;
  c.experiments = types.size();
  c.points = 3600;  // six minutes of recording, past the last peak
  // A pulse experiment's injections: one before each peak (at 1.25, 3.25
  // and 5.25 minutes), none before the first that left no peak.
  c.events = [&types](size_t i) -> fc::StatusEvents {
    if (types[i] != 4) return {};
    return {{1, 30000}, {1, 150000}, {1, 270000}};
  };
  c.adjust = [&](fc::SExperiment& e, size_t i) {
    e.type = types[i];
    e.useFitPeaks = 0;
    e.fitSets.clear();
    e.peaks.clear();
    for (size_t k = 0; k < 3; ++k) {
      fc::SPeak p = PeakOf(i, k);
      if (types[i] == 4) p.quantity = volumes[i][k];
      e.peaks.push_back(p);
    }
    if (types[i] == 8) {
      e.loopVolumes = {loops[i].volume};
      e.ambT = loops[i].temperature, e.ambTSet = 1;
      e.ambP = loops[i].pressure, e.ambPSet = 1;
    }
  };
  const CFileSpec file = Sample("own.SMP", mass, c);
  const auto records = NFlowChemSPC::MakeSampleRecords(file, {Var(116), Var(117), Var(124), Var(125)});
  EXPECT_EQ(NFlowChemSPC::LastSourcesRun(), (std::set<int>{NFlowChemSPC::kGroupLoop, NFlowChemSPC::kGroupPulse}));
  // Only the peaks hold values: three per experiment, in experiment order.
  ASSERT_EQ(records.size(), 12u);
  for (size_t i = 0; i < types.size(); ++i) {
    double cumulative = 0;
    for (size_t k = 0; k < 3; ++k) {
      const CSPCData& r = *records[3 * i + k];
      const std::string at = "experiment " + std::to_string(i + 1) + " peak " + std::to_string(k + 1);
      EXPECT_EQ(r.GetText().ToUtf8().substr(0, 3), std::to_string(i + 1) + ": ") << at;
      if (types[i] == 4) {
        // Not dominated by its first peak: each peak's uptake is what it fell
        // short of the saturated last peak, per gram.
        const double uptake = std::max(0.0, volumes[i][2] - volumes[i][k]) / mass;
        cumulative += uptake;
        EXPECT_NEAR(r.GetValue(116).second, uptake, 1e-12) << at;
        EXPECT_NEAR(r.GetValue(117).second, cumulative, 1e-12) << at;
        // The loop volume of its injection: the record's 0.5 and 0.25 cm3,
        // then the default 1 cm3.
        const double injected[] = {0.5, 0.25, 1.0};
        EXPECT_DOUBLE_EQ(r.GetValue(124).second, injected[k]) << at;
        EXPECT_FALSE(r.GetValue(125).first) << at;
      } else {
        const SLoop& l = loops[i];
        EXPECT_DOUBLE_EQ(r.GetValue(124).second, l.volume) << at;
        const double stp = l.volume * kT0 / (l.temperature + kT0) * l.pressure / 760;
        EXPECT_NEAR(r.GetValue(125).second, stp, 1e-12 * stp) << at;
        EXPECT_FALSE(r.GetValue(116).first) << at;
        EXPECT_FALSE(r.GetValue(117).first) << at;
      }
    }
  }
}

// The metal row of ids 127 to 131 is the sample's own: two samples loaded
// with different amounts of the same metal show each its own loading in one
// run over both, not the metal library's. A result of two metals has no
// single row; a metal the library does not know has its row in the
// sample's table.
TEST_F(FlowChemSPCRecordsTest, MetalRowFromEachSamplesOwnTable) {
  fc::SMetal light;  // platinum, 1 % of the sample, fully reduced
  fc::SMetal heavy;
  heavy.percent = 2.5, heavy.reduced = 60, heavy.oxygen = 2;
  fc::SMetal palladium;
  palladium.name = u"Palladium";
  palladium.weight = 106.42, palladium.area = 0.0787, palladium.density = 12.0, palladium.percent = 0.5;
  fc::SMetal own;
  own.name = u"Catalyst metal X";
  own.weight = 150.5, own.percent = 4, own.reduced = 80, own.atoms = 2, own.oxygen = 3;
  struct Case {
    const char* what;
    std::vector<fc::SMetal> metals;
    bool row;
  } const cases[] = {
      {"1 % platinum", {light}, true},
      {"2.5 % platinum, 60 % reduced", {heavy}, true},
      {"platinum and palladium", {light, palladium}, false},
      {"a metal of the sample's own naming", {own}, true},
  };
  // The program's metal library knows platinum with a loading of its own,
  // which no sample's row may take.
  CMaterial* library = CreateMaterialRecord(CFileSpec::FromNative(dir.Path() + "/"));
  ASSERT_NE(library, nullptr);
  MetalTable& known = library->Metals().table;
  const uint16_t pt = known.FindMetal(CStr(u"Platinum"));
  ASSERT_NE(pt, MetalTable::kNotFound);
  known.At(pt).percentOfSample.SetValue(7.5);
  known.At(pt).percentReduced.SetValue(50);
  ASSERT_EQ(known.FindMetal(own.name.c_str()), MetalTable::kNotFound);
  // All samples first, then their records in one run, then the values: no
  // sample's table may stand in for another's.
  std::vector<CFileSpec> files;
  for (const Case& c : cases) {
    sampleMetals = c.metals;
    files.push_back(PeakSample("metal" + std::to_string(files.size() + 1) + ".SMP", 0.5, {4}));
  }
  const Vars vars{Var(127), Var(128), Var(129), Var(130), Var(131), Var(132)};
  std::vector<std::vector<std::shared_ptr<CSPCData>>> built;
  for (const CFileSpec& f : files) built.push_back(NFlowChemSPC::MakeSampleRecords(f, vars));
  for (size_t j = 0; j < files.size(); ++j) {
    const Case& c = cases[j];
    // One experiment record; every result here has a metal record (132).
    ASSERT_EQ(built[j].size(), 1u) << c.what;
    const CSPCData& r = *built[j][0];
    EXPECT_TRUE(r.GetValue(132).first) << c.what;
    for (uint16_t id = 127; id <= 131; ++id) EXPECT_EQ(r.GetValue(id).first, c.row) << c.what << " " << id;
    if (!c.row) continue;
    const fc::SMetal& m = c.metals.front();
    EXPECT_DOUBLE_EQ(r.GetValue(127).second, m.percent) << c.what;
    EXPECT_DOUBLE_EQ(r.GetValue(128).second, m.reduced) << c.what;
    EXPECT_DOUBLE_EQ(r.GetValue(129).second, m.atoms) << c.what;
    EXPECT_DOUBLE_EQ(r.GetValue(130).second, m.oxygen) << c.what;
    EXPECT_DOUBLE_EQ(r.GetValue(131).second, m.weight) << c.what;
  }
}

// The loop-calibration values of an experiment and its peaks: the volumes
// only where none of their divisors is 0, 273.15 in the stored form for a
// missing ambient temperature.
TEST(FlowChemSPCLoopValues, VolumesOnlyWithoutAZeroDivisor) {
  constexpr double kT0 = 273.1499938964844;
  struct Case {
    const char* what;
    double t1, calArea;
    bool volumes;
  } cases[] = {
      {"measured", 295.0, 2.0, true},
      {"no ambient temperature", 0.0, 2.0, false},
      {"no calibration area", 295.0, 0.0, false},
  };
  for (const Case& c : cases) {
    SLoopCalInput in;
    in.peakAnalysis = true;
    in.ambientPressure = 745;
    in.ambientTemperature = c.t1;
    in.loopTemperature = 310;
    in.volumes = {0.5};
    for (int k = 0; k < 6; ++k) in.peaks.push_back({1.0 * k, 1.0 * k + 0.5, k < 3 ? -c.calArea : 3.0});
    const CLoopCalCalc calc(in, SExperimentHeading());
    const auto v = NFlowChemSPC::LoopExperimentValues(calc);
    EXPECT_DOUBLE_EQ(v.at(103), 310 - kT0) << c.what;
    if (c.t1 == 0) {
      EXPECT_EQ(v.at(104), 273.1499938964844) << c.what;
    } else {
      EXPECT_DOUBLE_EQ(v.at(104), c.t1 - kT0) << c.what;
    }
    EXPECT_DOUBLE_EQ(v.at(105), 745) << c.what;
    EXPECT_DOUBLE_EQ(v.at(106), c.calArea) << c.what;
    EXPECT_DOUBLE_EQ(v.at(107), 3.0) << c.what;
    ASSERT_EQ(v.count(108) + v.count(109), c.volumes ? 2u : 0u) << c.what;
    if (c.volumes) {
      const double loop = 0.5 * (3.0 / c.calArea) * (310 / c.t1) * (745 / calc.GetLoopPressure());
      EXPECT_NEAR(v.at(109), loop, 1e-12 * loop) << c.what;
      EXPECT_NEAR(v.at(108), loop * kT0 / 310, 1e-12 * loop) << c.what;
    }
    for (const double x : {v.count(108) ? v.at(108) : 0.0, v.count(109) ? v.at(109) : 0.0})
      EXPECT_TRUE(std::isfinite(x)) << c.what;
    // Each of the six peaks has the loop's volume, and at standard
    // conditions only with an ambient temperature; beyond them nothing.
    for (size_t k = 0; k < 7; ++k) {
      const auto p = NFlowChemSPC::LoopPeakValues(calc, k);
      EXPECT_EQ(p.count(124), k < 6 ? 1u : 0u) << c.what << " " << k;
      EXPECT_EQ(p.count(125), k < 6 && c.t1 != 0 ? 1u : 0u) << c.what << " " << k;
      if (p.count(125)) {
        EXPECT_DOUBLE_EQ(p.at(125), 0.5 * kT0 / c.t1 * 745 / 760) << c.what;
      }
    }
  }
}

TEST(FlowChemSPCHeatValues, OneUsablePointGivesZerosAndMoreTheFit) {
  const CDynamicHeatCalc one({{500, 10}, {0, 5}, {510, -1}});
  for (const auto& [id, value] : NFlowChemSPC::HeatValues(one)) EXPECT_EQ(value, 0) << id;
  EXPECT_EQ(NFlowChemSPC::HeatValues(one).size(), 7u);
  const CDynamicHeatCalc three({{500, 5}, {512, 10}, {525, 20}});
  const auto v = NFlowChemSPC::HeatValues(three);
  EXPECT_EQ(v.at(153), three.GetHeat());
  EXPECT_EQ(v.at(155), three.GetSlope());
  EXPECT_EQ(v.at(157), three.GetIntercept());
  EXPECT_EQ(v.at(159), three.GetCorrelationCoefficient());
  EXPECT_GT(v.at(153), 0);
  // The Kissinger slope and intercept of the statistics: one decimal,
  // twelve places.
  for (uint16_t id : {155, 156, 157, 158}) {
    const CFmtNum& fmt = CFlowChemSPCVariable::FormatOf(id);
    EXPECT_EQ(&fmt, &NexilGeneric1Fmt()) << id;
    const std::string shown = fmt.Format(v.at(id)).ToUtf8();
    EXPECT_EQ(shown.size(), 12u) << id << " '" << shown << "'";
    EXPECT_EQ(shown.find('.'), shown.size() - 2) << id << " '" << shown << "'";
  }
}

}  // namespace

namespace {

namespace fcb = zadtest::flowchem;

// A calibrated pulse experiment: four peaks after four injections, the
// sample saturated from the third on.
std::unique_ptr<CExperiment> FourPulseExperiment() {
  fcb::SExperiment s;
  s.type = 4;
  s.useFitPeaks = 0;
  s.fitSets.clear();
  s.useCalibration = 1;
  s.vapourName = "None";
  s.vapourMnemonic = "";
  s.peaks.clear();
  const double peaks[4][2] = {{1.5, 0.02}, {2.5, 0.05}, {3.5, 0.08}, {4.5, 0.08}};
  for (const auto& [minute, volume] : peaks) {
    fcb::SPeak k;
    const auto ms = static_cast<uint32_t>(minute * 60000);
    k.start = ms - 6000;
    k.center = ms;
    k.stop = ms + 6000;
    k.area = volume * 10;
    k.quantity = volume;
    k.retT = 35;
    s.peaks.push_back(k);
  }
  auto e = std::make_unique<CExperiment>();
  std::istringstream is(fcb::Experiment(s, 28), std::ios::binary);
  EXPECT_TRUE(e->Load(is));
  for (double t : {1, 2, 3, 4}) {
    e->Recorded().statusCodes.push_back(1);
    e->Recorded().statusTimes.push_back(static_cast<uint32_t>(t * 60000));
  }
  return e;
}

std::shared_ptr<const MetalTable> Metals(const std::vector<fcb::SMetal>& metals) {
  auto t = std::make_shared<MetalTable>();
  std::istringstream is(fcb::MetalTable(metals), std::ios::binary);
  EXPECT_TRUE(t->Load(is));
  return t;
}

}  // namespace

// The pulse values of an experiment: the metal row only for a result of one
// metal, the metal record's factors and the metal results only when there
// is one, and the per-peak uptakes only when every peak has its
// point.
TEST(FlowChemSPCPulseValues, MetalRowRecordAndPeakPoints) {
  fcb::SMetal platinum;
  fcb::SMetal palladium;
  palladium.name = u"Palladium";
  palladium.weight = 106.42;
  palladium.area = 0.0787;
  palladium.density = 12.0;
  palladium.percent = 0.5;
  fcb::SMetal unloaded;
  unloaded.percent = 0;
  struct Case {
    const char* what;
    std::vector<fcb::SMetal> metals;
    bool row, record;
  } cases[] = {
      {"one metal", {platinum}, true, true},
      {"two metals", {platinum, palladium}, false, true},
      {"no loading", {unloaded}, false, false},
  };
  auto e = FourPulseExperiment();
  for (const Case& c : cases) {
    const CActiveSurfacePeakCalc calc(*e, 0, nullptr, Metals(c.metals), CStr(u"Hydrogen"), 0, 1, 0.5);
    const auto v = NFlowChemSPC::PulseExperimentValues(calc, 4);
    EXPECT_EQ(v.at(126), 4) << c.what;
    for (uint16_t id = 127; id <= 131; ++id) EXPECT_EQ(v.count(id), c.row ? 1u : 0u) << c.what << " " << id;
    if (c.row) {
      EXPECT_EQ(v.at(127), 1.0);
      EXPECT_EQ(v.at(128), 100);
      EXPECT_EQ(v.at(129), 1);
      EXPECT_EQ(v.at(130), 0);
      EXPECT_EQ(v.at(131), 195.09);
    }
    for (uint16_t id = 132; id <= 134; ++id) EXPECT_EQ(v.count(id), c.record ? 1u : 0u) << c.what << " " << id;
    if (c.record) {
      EXPECT_EQ(v.at(132), calc.GetActiveSurfaceCalc()->GetStoichiometry()) << c.what;
      EXPECT_EQ(v.at(133), calc.GetActiveSurfaceCalc()->GetCrossSection()) << c.what;
      EXPECT_EQ(v.at(134), calc.GetActiveSurfaceCalc()->GetDensity()) << c.what;
      EXPECT_GT(v.at(139), 0) << c.what;
    } else {
      // No loading, no metal record: the metal results are 0.
      for (uint16_t id : {139, 140, 141, 142, 143, 160}) {
        ASSERT_EQ(v.count(id), 1u) << c.what << " " << id;
        EXPECT_EQ(v.at(id), 0.0) << c.what << " " << id;
      }
    }
    EXPECT_EQ(v.at(135), calc.GetLoopTemperature()) << c.what;
    EXPECT_EQ(v.at(136), calc.GetPressure()) << c.what;
    EXPECT_EQ(v.at(137), calc.GetInjectionVolumeStp()) << c.what;
    EXPECT_NEAR(v.at(138), 0.18, 1e-12) << c.what;
    if (!c.record) continue;
    EXPECT_EQ(v.at(139), calc.GetDispersion()) << c.what;
    EXPECT_EQ(v.at(142), calc.GetCrystalliteSizeFactor6()) << c.what;
    EXPECT_EQ(v.at(160), v.at(139) / 100) << c.what;
  }
  const CActiveSurfacePeakCalc calc(*e, 0, nullptr, Metals({platinum}), CStr(u"Hydrogen"), 0, 1, 0.5);
  double sum = 0;
  for (size_t k = 0; k < 4; ++k) {
    const auto p = NFlowChemSPC::PulsePeakValues(calc, k, 4);
    sum += p.at(116);
    EXPECT_EQ(p.at(116), calc.GetPoints()[k].uptake) << k;
    EXPECT_NEAR(p.at(117), sum, 1e-12) << k;
  }
  EXPECT_NEAR(sum, 0.18, 1e-12);
  // A peak count the result does not match leaves the peaks without values.
  EXPECT_TRUE(NFlowChemSPC::PulsePeakValues(calc, 0, 5).empty());
  EXPECT_TRUE(NFlowChemSPC::PulsePeakValues(calc, 4, 4).empty());
}

// The sample record's BET values come from the regression over all
// experiments: its monolayer volume and area whatever its status, zeros
// from the shared default calculation when there is no regression, and
// nothing when no experiment gave a point.
TEST(FlowChemSPCSampleBET, FitValuesWhateverTheStatusAndZerosWithoutAFit) {
  const CExperimentList none(false);
  const CSelectedExperiments selection;
  CMultiExpBETCalc calc(none, selection, nullptr, 1.0);
  EXPECT_TRUE(NFlowChemSPC::SampleBETValues(calc).empty());

  auto point = [](double x, double v) {
    SBETPoint p;
    p.relativePressure = x;
    p.quantity = v;
    return p;
  };
  calc.ambientPressure = 745, calc.saturationPressure = 760, calc.crossSection = 0.162;
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> points;  // relative pressure, quantity (cm3/g)
    bool regression;
  } cases[] = {
      {"computed", {{0.05, 0.80}, {0.10, 0.92}, {0.20, 1.10}}, true},
      {"one point: too few for a line", {{0.10, 0.92}}, true},
      {"no regression object", {{0.05, 0.80}, {0.10, 0.92}}, false},
  };
  for (const Case& c : cases) {
    calc.points.clear();
    CNumBETData in;
    for (const auto& [x, v] : c.points) {
      calc.points.push_back(point(x, v));
      in.relativePressures.Append(x);
      in.quantities.Append(v);
      in.flags.Append(short{7});
    }
    in.crossSection = calc.crossSection;
    calc.regression = c.regression ? std::make_shared<CNumBETCalculation>(in) : nullptr;
    const auto v = NFlowChemSPC::SampleBETValues(calc);
    ASSERT_EQ(v.size(), 5u) << c.what;
    EXPECT_EQ(v.at(148), 745) << c.what;
    EXPECT_EQ(v.at(149), 760) << c.what;
    EXPECT_EQ(v.at(150), 0.162) << c.what;
    double vm = 0, area = 0;
    if (c.points.size() >= 2 && c.regression) {
      // Least squares of x / ((1 - x) v) against x, from the points.
      double sx = 0, sy = 0, sxx = 0, sxy = 0;
      const double n = static_cast<double>(c.points.size());
      for (const auto& [x, q] : c.points) {
        const double y = x / ((1 - x) * q);
        sx += x, sy += y, sxx += x * x, sxy += x * y;
      }
      const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), intercept = (sy - slope * sx) / n;
      vm = 1 / (slope + intercept);
      area = 0.162 * 6.02214129e23 / ((slope + intercept) * 2.2414e22);
    }
    EXPECT_NEAR(v.at(151), vm, 1e-9 * (1 + vm)) << c.what;
    EXPECT_NEAR(v.at(152), area, 1e-9 * (1 + area)) << c.what;
  }
}
