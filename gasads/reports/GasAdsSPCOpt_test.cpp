#include "gasads/reports/GasAdsSPCOpt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "gasads/CollectedExclusionTable.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/reports/GasAdsSPCTestSupport.h"
#include "gasads/GasAdsSampleInfo.h"
#include "gasads/PressureTable.h"
#include "gasads/ReportOptionsSubset.h"
#include "gasads/reports/SummaryReport.h"
#include "platform/FileSystem.h"
#include "core/StreamUtil.h"
#include "documents/FileHrx.h"
#include "documents/SubsetFile.h"
#include "reports/framework/ReportDest.h"
#include "reports/output/GraphAxisOptions.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/spc/SPCData.h"
#include "reports/spc/SPCReport.h"
#include "reports/spc/SPCLegacyImport.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCTabularReport.h"

namespace {

constexpr double kAvogadro = 6.02214129e23;
constexpr double kCrossSection = 0.162;  // nm², nitrogen
constexpr double kDensityConversion = 0.0015468;

// A BET isotherm with n_m = 10 cm³/g and C = 100 over the whole branch.
double Bet(double x) { return 10.0 * 100 * x / ((1 - x) * (1 - x + 100 * x)); }

std::string Isotherm(double scale) {
  std::ostringstream s;
  s.precision(12);
  s << "Relative pressure, Quantity adsorbed (cm3/g)\n";
  for (double x : {0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.5, 0.8, 0.95}) s << x << ", " << scale * Bet(x) << "\n";
  // Desorption: the pore volume of that branch is read at 0.95 as well.
  for (double x : {0.95, 0.6, 0.3}) s << x << ", " << scale * (Bet(x) + 5) << "\n";
  return s.str();
}

struct SSampleValues {
  double scale, mass, density, cold, warm;
};


// The family's legacy SPC data file: little-endian fields as the older
// program wrote them.
struct SBytes {
  std::ostringstream os{std::ios::binary};
  template <class T>
  SBytes& put(T v) {
    zad::WriteLE(os, v);
    return *this;
  }
  SBytes& str(const CStr& s) {
    s.Write(os);
    return *this;
  }
  SBytes& record(CDataContainer& c) {
    c.Save(os);
    return *this;
  }
  std::string bytes() const { return os.str(); }
};

class CRawRecord : public CFileHrx {
 public:
  CRawRecord(uint16_t id, std::string body) : id_(id), body_(std::move(body)) {}
  EFMDataID GetTypeId() const override { return id_; }
  uint8_t GetVersion() const override { return 1; }
  void Reset() override {}
  bool Read(std::istream&) override { return true; }
  bool Write(std::ostream& os) override {
    os.write(body_.data(), static_cast<std::streamsize>(body_.size()));
    return static_cast<bool>(os);
  }

 private:
  uint16_t id_;
  std::string body_;
};

// A control chart of ids 101 and 108 over two old sample files.
std::string LegacyControlChart() {
  CReportDest dest;
  CSPCSampleList list;
  list.SetFiles({CFileSpec(u"C:\\lab\\old1.smp"), CFileSpec(u"C:\\lab\\old2.smp")});
  SBytes b;
  b.record(dest).put<int16_t>(3).str(u"a").put<int16_t>(4).str(u"b").put<int16_t>(0).put<int16_t>(1);
  b.put<double>(0.5).put<double>(1.5).record(list).put<uint16_t>(4);
  for (int16_t y : {101, 108, 0}) {
    CGraphAxisOptions axis;
    b.put<int16_t>(y).put<double>(0).put<double>(0).record(axis);
    b.put<uint16_t>(2).put<uint16_t>(1).put<double>(3).put<double>(50).put<double>(18).put<double>(6);
  }
  return b.bytes();
}

class GasAdsSPCTest : public gasspctest::CSampleFolder {
 protected:
  CFileSpec WriteValues(const std::string& name, const SSampleValues& v) {
    const std::string text = Isotherm(v.scale);
    auto s = Make(name, nullptr);
    if (!s) return CFileSpec();
    auto* info = dynamic_cast<CGasAdsSmpInfo*>(s->GetSampleInfo());
    info->SetDescription(CStr::FromUtf8("Lot " + name.substr(1, name.find('.') - 1)));
    info->GetMass().SetSampleMass(v.mass);
    info->GetMass().SetDensity(v.density);
    info->GetUserParameterList()[0].Value = 12.5;
    info->GetUserParameterList()[0].DisplayFlag = 0;
    info->GetUserParameterList()[1].Value = 99;
    info->GetUserParameterList()[1].DisplayFlag = 1;  // not offered: never stored
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    data->GetFreespace().SetEnteredFreeSpace(v.cold, v.warm);
    Import(*s, text.c_str());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    for (ReportID id : {100, 103, 105}) options->SelectReport(id);
    return Write(*s);
  }
  static std::vector<std::shared_ptr<CBaseSPCVariable>> Vars(std::initializer_list<uint16_t> ids) {
    std::vector<std::shared_ptr<CBaseSPCVariable>> out;
    for (uint16_t id : ids) out.push_back(std::make_shared<CGasLibSPCVariable>(id, 760, 0));
    return out;
  }
};

TEST_F(GasAdsSPCTest, ValuesOfThreeSamplesMatchTheirHandComputedOnes) {
  const SSampleValues samples[] = {
      {1.0, 0.25, 2.0, 15.0, 45.0},
      {1.5, 0.5, 2.2, 16.0, 44.0},
      {0.5, 1.0, 0.0, 14.0, 40.0},  // density 0: no particle size
  };
  CGasLibSPCOpt opt(Spec("q.SPC"), nullptr, HRX_NONE);
  int n = 0;
  for (const SSampleValues& v : samples) {
    SCOPED_TRACE(n);
    const CFileSpec file = WriteValues("s" + std::to_string(++n) + ".SMP", v);
    auto r = opt.ComputeSPCData(file, Vars({100, 101, 134, 135, 107, 108, 114, 115, 146, 143, 144, 103, 104}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetText().ToUtf8(), "Lot " + std::to_string(n));
    auto value = [&](uint16_t id) {
      auto [has, x] = r->GetValue(id);
      EXPECT_TRUE(has) << id;
      return x;
    };
    EXPECT_NEAR(value(100), v.mass, 1e-9);
    EXPECT_NEAR(value(101), v.cold, 1e-9);
    EXPECT_EQ(value(134), value(101));
    EXPECT_NEAR(value(135), v.warm, 1e-9);
    // Single point at 0.3: (1 - P) V σ N_A / 22414 (m²/g).
    const double sp = (1 - 0.3) * v.scale * Bet(0.3) * kCrossSection * kAvogadro / 22414.0 / 1e18;
    EXPECT_NEAR(value(107), sp, sp * 1e-6);
    // BET of the scaled isotherm: scale × 10 cm³/g monolayer.
    const double bet = v.scale * 10 * kCrossSection * kAvogadro / 22414.0 / 1e18;
    EXPECT_NEAR(value(108), bet, bet * 1e-3);
    EXPECT_NEAR(value(114), v.scale * Bet(0.95) * kDensityConversion, 1e-6);
    EXPECT_NEAR(value(115), v.scale * (Bet(0.95) + 5) * kDensityConversion, 1e-6);
    const double size = v.density == 0 ? 0 : 6.0 / (value(108) * v.density) * 10000;
    EXPECT_NEAR(value(146), size, size * 1e-9);
    EXPECT_NEAR(value(143), 12.5, 1e-12);
    // The evacuation options of a new sample: rate 5, and 104 the
    // per-minute rate (300), as its label and format say.
    EXPECT_DOUBLE_EQ(value(103), 5.0);
    EXPECT_DOUBLE_EQ(value(104), 300.0);
    EXPECT_FALSE(r->GetValue(144).first) << "a parameter that is not shown is not stored";
    EXPECT_EQ(opt.GetLastComputeCounts().poreVolumes, 1) << "114 and 115 share one computation";
  }
}

TEST_F(GasAdsSPCTest, OnlyWhatTheVariablesNeedIsComputed) {
  const CFileSpec file = WriteValues("a.SMP", {1.0, 0.25, 2.0, 15, 45});
  CGasLibSPCOpt opt(Spec("q.SPC"), nullptr, HRX_NONE);
  auto r = opt.ComputeSPCData(file, Vars({100}));
  EXPECT_EQ(opt.GetLastComputeCounts().reportsComputed, 0);
  EXPECT_EQ(r->GetValues().size(), 1u);

  r = opt.ComputeSPCData(file, Vars({114}));
  EXPECT_EQ(opt.GetLastComputeCounts().poreVolumes, 1);
  EXPECT_EQ(opt.GetLastComputeCounts().reportsComputed, 1) << "the summary only";
  // Ids the family does not know, and a value no report type keeps (the
  // alpha-s third result), store nothing.
  r = opt.ComputeSPCData(file, Vars({137, 200}));
  EXPECT_TRUE(r->IsEmpty());
}

TEST_F(GasAdsSPCTest, TypesReadOnDemandGiveTheValuesOfTheWholeRead) {
  // Every report type ticked, the BET range moved, the third point raised
  // by 5 % and, in the second sample, that point excluded from BET and
  // Langmuir (exclusions are stored after each type's record and applied
  // when the type is read). Every variable of the family, each sample
  // computed with every type read at once and with the types read on
  // demand: the same values to the bit.
  std::string raised = Isotherm(1.0);
  {
    std::istringstream in(raised);
    std::ostringstream out;
    out.precision(12);
    std::string line;
    for (int row = 0; std::getline(in, line); ++row) {
      if (row == 3) line = "0.15, " + std::to_string(1.05 * Bet(0.15));
      out << line << "\n";
    }
    raised = out.str();
  }
  std::vector<CFileSpec> files;
  for (int k = 0; k < 2; ++k) {
    const std::string name = "lazy" + std::to_string(k) + ".SMP";
    auto s = Make(name, nullptr);
    ASSERT_TRUE(s);
    s->GetSampleInfo()->SetDescription(CStr(u"Lot"));
    Import(*s, raised.c_str());
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    ASSERT_TRUE(options);
    CReportListBase* list = options->GetReportList();
    for (uint16_t i = 0; i < list->GetCount(); ++i)
      if (CReportTypeBase* t = list->GetAt(i)) options->SelectReport(t->GetReportListId());
    auto* bet = dynamic_cast<CBETReportType*>(list->FindById(CBETReportType::kListId));
    ASSERT_TRUE(bet);
    bet->SetBETRange(0.08, 0.32);
    if (k == 1) {
      auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
      CPressureTable& rows = data->GetPressTable().Points();
      for (ReportID id : {ReportID{CBETReportType::kListId}, ReportID{104}})
        rows.GetRow(2).SetFlag(static_cast<uint32_t>(rows.GetReportList().IndexOfId(id)), true);
    }
    files.push_back(Write(*s));
  }
  std::vector<uint16_t> ids;
  for (uint16_t id = CGasLibSPCVariable::kFirstId; id <= CGasLibSPCVariable::kLastId; ++id) ids.push_back(id);
  std::vector<std::shared_ptr<CBaseSPCVariable>> vars;
  for (uint16_t id : ids) vars.push_back(std::make_shared<CGasLibSPCVariable>(id, 760, 0));
  CGasLibSPCOpt opt(Spec("q.SPC"), nullptr, HRX_NONE);
  std::vector<double> betAreas;
  for (const CFileSpec& f : files) {
    std::shared_ptr<CSPCData> whole;
    {
      CReportOptionsSubset::CReadTypesOnDemand everyType(false);
      whole = opt.ComputeSPCData(f, vars);
    }
    const std::shared_ptr<CSPCData> onDemand = opt.ComputeSPCData(f, vars);
    ASSERT_TRUE(whole && onDemand);
    EXPECT_GT(whole->GetValues().size(), 20u);
    ASSERT_EQ(whole->GetValues().size(), onDemand->GetValues().size());
    for (const auto& [id, v] : whole->GetValues()) {
      const auto [has, x] = onDemand->GetValue(id);
      ASSERT_TRUE(has) << id;
      EXPECT_EQ(std::memcmp(&v, &x, sizeof(double)), 0) << id << ": " << v << " against " << x;
    }
    EXPECT_TRUE(whole->GetText() == onDemand->GetText());
    // Each variable alone: only the types it needs are read, and it has the
    // value (or none) it has with every type read.
    for (uint16_t id : ids) {
      std::shared_ptr<CSPCData> wholeAlone;
      {
        CReportOptionsSubset::CReadTypesOnDemand everyType(false);
        wholeAlone = opt.ComputeSPCData(f, Vars({id}));
      }
      const std::shared_ptr<CSPCData> alone = opt.ComputeSPCData(f, Vars({id}));
      ASSERT_TRUE(wholeAlone && alone);
      const auto [hadWhole, w] = wholeAlone->GetValue(id);
      const auto [has, x] = alone->GetValue(id);
      ASSERT_EQ(hadWhole, has) << id;
      if (has) {
        EXPECT_EQ(std::memcmp(&w, &x, sizeof(double)), 0) << id << " alone: " << w << " against " << x;
      }
    }
    betAreas.push_back(onDemand->GetValue(108).second);
  }
  // The excluded point counts.
  ASSERT_EQ(betAreas.size(), 2u);
  EXPECT_GT(std::fabs(betAreas[1] - betAreas[0]), 1e-4 * betAreas[0]);

  // Opened under the scope, a sample's types wait until they are asked for.
  {
    CReportOptionsSubset::CReadTypesOnDemand onDemand;
    std::unique_ptr<CCoordSubset> holder(CreateGasAdsSample(files[0], HRX_READER));
    auto* sample = dynamic_cast<CGasAdsSample*>(holder.get());
    ASSERT_TRUE(sample);
    auto* options = dynamic_cast<CReportOptionsBase*>(sample->GetReportOptions());
    const CReportListBase& list = options->GetReports();
    const int32_t betAt = list.IndexOfId(CBETReportType::kListId);
    ASSERT_GE(betAt, 0);
    EXPECT_TRUE(list.IsLoadPending(static_cast<uint16_t>(betAt)));
    ASSERT_TRUE(list.FindById(CBETReportType::kListId));
    EXPECT_FALSE(list.IsLoadPending(static_cast<uint16_t>(betAt)));
    EXPECT_TRUE(list.IsLoadPending(static_cast<uint16_t>(list.IndexOfId(CSummaryReportType::kListId))));
  }
}

TEST_F(GasAdsSPCTest, ATypeReadOnDemandExcludesItsPointsOnceAndLeavesNothingToApplyLater) {
  // The third point excluded from BET, the fourth from the summary.
  auto s = Make("excl.SMP", nullptr);
  ASSERT_TRUE(s);
  Import(*s, Isotherm(1.0).c_str());
  {
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    ASSERT_TRUE(data);
    CPressureTable& rows = data->GetPressTable().Points();
    rows.GetRow(2).SetFlag(static_cast<uint32_t>(rows.GetReportList().IndexOfId(CBETReportType::kListId)), true);
    rows.GetRow(3).SetFlag(static_cast<uint32_t>(rows.GetReportList().IndexOfId(CSummaryReportType::kListId)), true);
  }
  const CFileSpec file = Write(*s);
  s.reset();

  CReportOptionsSubset::CReadTypesOnDemand onDemand;
  std::unique_ptr<CCoordSubset> holder(CreateGasAdsSample(file, HRX_READER));
  auto* sample = dynamic_cast<CGasAdsSample*>(holder.get());
  ASSERT_TRUE(sample);
  auto* data = dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData());
  auto* options = dynamic_cast<CReportOptionsBase*>(sample->GetReportOptions());
  ASSERT_TRUE(data && options);
  CPressureTable& rows = data->GetPressTable().Points();
  const auto bit = [&](ReportID id) { return static_cast<uint32_t>(rows.GetReportList().IndexOfId(id)); };
  const uint32_t betBit = bit(CBETReportType::kListId), summaryBit = bit(CSummaryReportType::kListId);
  const CReportListBase& list = options->GetReports();
  ASSERT_TRUE(list.IsLoadPending(static_cast<uint16_t>(list.IndexOfId(CBETReportType::kListId))));

  // Read when asked for: its exclusions are in the rows, and no other's.
  ASSERT_TRUE(list.FindById(CBETReportType::kListId));
  for (uint16_t i = 0; i < rows.GetCount(); ++i) {
    EXPECT_EQ(rows.GetRow(i).TestFlag(betBit), i == 2) << i;
    EXPECT_EQ(rows.GetRow(i).TestFlag(summaryBit), i == 3) << i;
  }
  // A point taken back in stays in: the read left no exclusions waiting to
  // be applied again.
  rows.GetRow(2).SetFlag(betBit, false);
  ApplyStoredReportExclusions(*sample);
  EXPECT_FALSE(rows.GetRow(2).TestFlag(betBit));
  ASSERT_TRUE(list.FindById(CSummaryReportType::kListId));
  EXPECT_TRUE(rows.GetRow(3).TestFlag(summaryBit));
  EXPECT_FALSE(rows.GetRow(2).TestFlag(betBit));
}

TEST_F(GasAdsSPCTest, DeletedOrNeverAnalysedFileGivesAnEmptyRecordWithoutError) {
  const CFileSpec gone = WriteValues("gone.SMP", {1.0, 0.25, 2.0, 15, 45});
  ASSERT_EQ(plat::RemoveFile(gone.NativePath()), 0);
  const CFileSpec fresh = WriteSample("fresh.SMP", nullptr, SAMPLE_STATUS_NEW);
  CGasLibSPCOpt opt(Spec("q.SPC"), nullptr, HRX_NONE);
  CLogQuietScope quiet;
  for (const CFileSpec& f : {gone, fresh, Spec("nofolder/x.SMP")}) {
    auto r = opt.ComputeSPCData(f, Vars({100, 108}));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->IsEmpty());
    EXPECT_TRUE(r->GetText().IsEmpty());
    EXPECT_TRUE(r->GetFileSpec() == f);
  }
  EXPECT_TRUE(quiet.HeldBack().empty());
}

TEST_F(GasAdsSPCTest, OptionsRecordReadsVersionsOneToFourAndRefusesFive) {
  CGasLibSPCOpt opt(Spec("q.SPC"), nullptr, HRX_NONE);
  opt.GetVarList()->AddVariable(CGasLibSPCVariable(108, 760, 0));
  opt.GetVarList()->AddVariable(CGasLibSPCVariable(135, 760, 0));
  opt.SetLabelPoints(true);
  std::stringstream bytes;
  ASSERT_TRUE(opt.Save(bytes));
  std::string stored = bytes.str();
  ASSERT_EQ(static_cast<uint8_t>(stored[0]), 4);
  for (uint8_t version : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(static_cast<int>(version));
    stored[0] = static_cast<char>(version);
    std::stringstream in(stored);
    CGasLibSPCOpt back(Spec("b.SPC"), nullptr, HRX_NONE);
    const bool ok = back.Load(in);
    EXPECT_EQ(ok, version <= 4);
    if (!ok) continue;
    EXPECT_EQ(back.GetVarList()->GetVariableIds(), opt.GetVarList()->GetVariableIds());
    EXPECT_TRUE(back.IsLabelPoints());
    EXPECT_NE(dynamic_cast<CGasLibSPCVariable*>(back.GetVarList()->FindVariable(135)), nullptr);
  }
}

TEST_F(GasAdsSPCTest, LegacyImportOfAnUnknownPartResetsTheOptions) {
  CGasLibSPCOpt opt(Spec("q.SPC"), nullptr, HRX_NONE);
  opt.GetVarList()->AddVariable(CGasLibSPCVariable(108, 760, 0));
  opt.SetLabelPoints(true);
  EXPECT_FALSE(opt.ImportLegacyPart(2));
  EXPECT_FALSE(opt.IsLabelPoints());
  EXPECT_EQ(opt.GetVarList()->FindVariable(108), nullptr);
}

// The family's legacy control chart becomes an SPC document of its own:
// its variables (a foreign id refused), its sample files and its title.
TEST_F(GasAdsSPCTest, LegacyControlChartOfTheFamilyIsImported) {
  SetSPCDataDir(CFileSpec::FromNative(dir.Path() + "/"));
  ASSERT_TRUE(RegisterGasAdsSPCReports(files.get()));
  {
    const CFileSpec legacy = MakeLegacySPCFileSpec(CGasLibSPCOpt::kFamily);
    CSubsetFile* f = CFileManager::Get()->OpenSubsetFile(nullptr, legacy, HRX_EDIT, false, CSubsetFile::kCreate);
    ASSERT_NE(f, nullptr);
    CRawRecord vars(kOldVarListType, SBytes()
                                         .put<uint8_t>(0)
                                         .put<uint16_t>(3)
                                         .put<uint16_t>(0).put<int16_t>(101).put<double>(0).put<double>(0)
                                         .put<uint16_t>(0).put<int16_t>(108).put<double>(0).put<double>(0)
                                         .put<uint16_t>(0).put<int16_t>(999).put<double>(0).put<double>(0)
                                         .bytes());
    CRawRecord chart(kOldControlType, LegacyControlChart());
    ASSERT_TRUE(f->WriteSubset(vars));
    ASSERT_TRUE(f->WriteSubset(chart));
    ASSERT_TRUE(f->Flush());
    CFileManager::Get()->ReleaseSubsetFile(nullptr, f);
  }
  std::unique_ptr<CCoordSubset> doc(CreateGasAdsSPCOptions(Spec("imported.SPC"), HRX_NONE));
  auto* opt = dynamic_cast<CGasLibSPCOpt*>(doc.get());
  ASSERT_TRUE(opt);
  opt->ImportLegacyFiles(1);
  EXPECT_EQ(opt->GetVarList()->GetVariableIds(), (std::vector<uint16_t>{0, 101, 108}));
  EXPECT_NE(dynamic_cast<CGasLibSPCVariable*>(opt->GetVarList()->FindVariable(108)), nullptr);
  EXPECT_EQ(opt->GetDescription(), CStr(2288u));
  ASSERT_EQ(opt->GetSampleList().GetStoredFiles().size(), 2u);
  auto* graph = dynamic_cast<CSPCGraphSet*>(opt->GetReports().FindById(CSPCGraphSet::kFirstListId));
  ASSERT_TRUE(graph);
  EXPECT_EQ(graph->GetCalcType(), CSPCGraphSet::kControlChart);
  EXPECT_EQ(graph->GetYVariable(0), 101);
  EXPECT_EQ(graph->GetYVariable(1), 108);
  SetSPCDataDir(CFileSpec());
}

// Five MCM-41-like samples in a new gas-adsorption SPC document: the BET
// area followed on a control chart with its mean and 3-sigma limits.
TEST_F(GasAdsSPCTest, ControlChartOfTheBETAreaOverFiveSamples) {
  shell->SetAppFlag(CReportTypeBase::kSpcFlag);  // SPC reports give output in an edition with SPC
  ASSERT_TRUE(RegisterGasAdsSPCReports(files.get()));
  std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
  std::string line, body;
  std::getline(csv, line);
  std::vector<std::pair<std::string, std::string>> points;
  while (std::getline(csv, line)) {
    const size_t a = line.find(','), b = line.find(',', a + 1);
    points.emplace_back(line.substr(0, a), line.substr(b));
    body += line + "\n";
  }
  const double scales[] = {0.96, 1.0, 1.02, 0.98, 1.04};
  std::vector<CFileSpec> samples;
  for (int i = 0; i < 5; ++i) {
    std::ostringstream text;
    text.precision(12);
    text << "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
    std::istringstream rows(body);
    for (std::string row; std::getline(rows, row);) {
      const size_t a = row.find(','), b = row.find(',', a + 1);
      text << row.substr(0, a) << "," << std::stod(row.substr(a + 1, b - a - 1)) * scales[i] << row.substr(b) << "\n";
    }
    const std::string t = text.str();
    samples.push_back(WriteSample("mcm" + std::to_string(i) + ".SMP", t.c_str()));
  }
  std::unique_ptr<CCoordSubset> doc(CreateGasAdsSPCOptions(Spec("mcm.SPC"), HRX_EDIT));
  auto* opt = dynamic_cast<CGasLibSPCOpt*>(doc.get());
  ASSERT_TRUE(opt);
  opt->GetVarList()->AddVariable(CGasLibSPCVariable(108, 760, 0));
  opt->GetSampleList().SetFiles(samples);
  auto* chart = dynamic_cast<CSPCGraphSet*>(opt->GetReports().FindById(CSPCGraphSet::kFirstListId));
  ASSERT_TRUE(chart);
  chart->SetCalcType(CSPCGraphSet::kControlChart);
  chart->SetYVariable(0, 108);
  chart->GetControlData(0).SetCenterKind(CSPCControlData::kCenterMean);
  chart->GetControlData(0).SetLimitKind(CSPCControlData::kLimitSigma);
  chart->GetControlData(0).SetSigmaMultiple(3);
  ASSERT_TRUE(opt->SelectReport(CSPCGraphSet::kFirstListId));

  CLogQuietScope quiet;
  CReportModel model(CStr(u"spc"));
  ASSERT_TRUE(opt->FillReports(model));
  const auto& records = opt->GetData().GetRecords();
  ASSERT_EQ(records.size(), 5u);
  double first = 0;
  for (size_t i = 0; i < 5; ++i) {
    const auto [has, area] = records[i]->GetValue(108);
    ASSERT_TRUE(has) << i;
    if (i == 0) first = area;
    EXPECT_NEAR(area / first, scales[i] / scales[0], 1e-3) << "the BET area scales with the isotherm";
  }
  EXPECT_NEAR(first / scales[0], 359, 5);
  // The chart's page: the five values as one curve, with the mean and the
  // two 3-sigma limits drawn over them.
  bool five = false;
  size_t lines = 0;
  for (auto p = model.GetPagesBegin(); p != model.GetPagesEnd(); ++p)
    for (size_t i = 0; i < (*p)->GetItemCount(); ++i)
      if (auto* g = dynamic_cast<CReportGraphData*>((*p)->GetItem(i))) {
        lines += g->GetLines().size();
        for (const auto& c : g->GetCurves())
          five = five || (c->GetYData() && c->GetYData()->GetCount() == 5);
      }
  EXPECT_TRUE(five);
  EXPECT_EQ(lines, 3u);
}

TEST_F(GasAdsSPCTest, ReportListHoldsTheTableAndTwelveGraphSetsAndTheFactoryUsesIt) {
  EXPECT_FALSE(RegisterGasAdsSPCReports(nullptr));
  ASSERT_TRUE(RegisterGasAdsSPCReports(files.get()));
  auto* list = dynamic_cast<CReportListBase*>(files->GetReportList(CGasLibSPCOpt::kReportListId));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->GetCount(), 13);
  EXPECT_TRUE(dynamic_cast<CSPCTabularReport*>(list->GetAt(0)));
  for (int i = 1; i < 13; ++i) {
    auto* g = dynamic_cast<CSPCGraphSet*>(list->GetAt(i));
    ASSERT_TRUE(g) << i;
    EXPECT_EQ(static_cast<int>(g->GetTypeId()), 582 + i);
  }
  std::unique_ptr<CCoordSubset> doc(CreateGasAdsSPCOptions(Spec("new.SPC"), HRX_NONE));
  auto* opt = dynamic_cast<CGasLibSPCOpt*>(doc.get());
  ASSERT_TRUE(opt);
  EXPECT_EQ(opt->GetTypeId(), 580);
  EXPECT_EQ(opt->GetFamilyCode(), 2);
  EXPECT_EQ(opt->GetReportList()->GetCount(), 13);
}

}  // namespace
