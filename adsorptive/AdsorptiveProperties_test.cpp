// The adsorptive's quantities, its saturation table, its derived properties
// and its reflection description.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/CompressibilityData.h"
#include "adsorptive/StandardAdsorptives.h"
#include "adsorptive/testing/AdsFixtures.h"
#include "core/Meta.h"
#include "models/GasEOS.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using adstest::Bytes;

namespace {

TEST(AdsorptiveQuantities, DefaultsAndLimits) {
  struct Case {
    const CFmtNum& fmt;
    double lo, hi, dflt;
  } cases[] = {
      {ManifoldPressFmt(), 0.01, 7650, 925},     {NonIdealityFmt(), -1, 1, 0.000062},
      {DCFFmt(), 1e-7, 1, 0.0015468},            {AdsorbateCSAreaFmt(), 0.001, 99.999, 0.162},
      {AdsorbateMolWeightFmt(), 2, 1000, 28.01}, {VaporParamCFmt(), -400, 0, 0},
      {VaporTemperatureFmt(), 20, 43, 43},       {MSMZRatioFmt(), 1, 999, 1},
      {MSIntensityFmt(), 0, 9999, 9999},         {PoPressFmt(), 0.1, 999999, 760},
      {PsatTemperatureFmt(), 0, 999, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.fmt.minimum, c.lo);
    EXPECT_EQ(c.fmt.maximum, c.hi);
    EXPECT_EQ(c.fmt.defaultValue, c.dflt);
  }
  EXPECT_EQ(DManifoldPress().GetValue(), 925);
  EXPECT_EQ(IMSIntensity().GetValue(), 9999);
  EXPECT_EQ(DosingModeLabel(kDosingMode4), CStr(3481u));
  EXPECT_EQ(DosingModeLabel(static_cast<EDosingMode>(5)), CStr(10400u));
  EXPECT_EQ(CompressibilityCorrectionLabel(kCorrectionFromFactors), CStr(3484u));
  EXPECT_EQ(VaporPressureRelationLabel(static_cast<EAdsVaporPressureRelation>(2)), CStr(10400u));
}

TEST(PsatVsTDC, DefaultRowsAndBothBodies) {
  CPsatVsTDC t;
  ASSERT_EQ(t.PsatTableSize(), 10u);
  EXPECT_EQ(t.PsatTableTemperature(0), 75.4);
  EXPECT_EQ(t.PsatTablePressure(9), 903.122);
  // Fixtures of 12 stored rows: the first 10 are kept.
  std::vector<std::pair<double, double>> rows;
  for (int i = 0; i < 12; ++i) rows.push_back({500.0 + 20 * i, 75.0 + 0.3 * i});
  struct Case {
    const char* file;
    std::string bytes;
  } cases[] = {{"psat-v2-12rows.bin", adstest::PsatV2(rows)}, {"psat-v1-12rows.bin", adstest::PsatV1(rows)}};
  for (const auto& c : cases) {
    const std::string path = plat::JoinPath(plat::testing::SourceDir(), std::string("tests/data/adsorptive/") + c.file);
    if (std::getenv("ZAD_WRITE_ADS_FIXTURES")) plat::WriteFileAtomic(path, c.bytes);
    std::string stored;
    ASSERT_EQ(plat::ReadFile(path, stored), 0) << c.file;
    EXPECT_EQ(stored, c.bytes) << c.file;
    CPsatVsTDC read;
    auto s = adstest::Stream(stored);
    ASSERT_TRUE(read.Load(s)) << c.file;
    ASSERT_EQ(read.PsatTableSize(), 10u) << c.file;
    EXPECT_EQ(read.PsatTablePressure(3), 560) << c.file;  // x of a point is the pressure
    EXPECT_DOUBLE_EQ(read.PsatTableTemperature(9), 77.7) << c.file;
  }
  // A count past the bytes left fails without reading rows.
  CPsatVsTDC bad;
  auto s = adstest::Stream(Bytes().U8(2).U32(0xFFFFFFFF).F64(1).F64(2).str());
  EXPECT_FALSE(bad.Load(s));
  // Written and read back.
  std::stringstream io(std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(t.Save(io));
  EXPECT_EQ(io.str().size(), 1u + 4 + 160);
  CPsatVsTDC back;
  back.Clear();
  ASSERT_TRUE(back.Load(io));
  EXPECT_TRUE(back == t);
}

TEST(AdsorptiveProperties, DensityConversionFactorToldApart) {
  CAdsorptiveDataSubset rec;
  CAdsorptiveDataSubset::EDCFSource from;
  rec.SetCompressibilityCorrection(true);
  EXPECT_NEAR(rec.GetDensityConversionFactor(77.35, nullptr, &from), 34.67 / 22414, 1e-8);
  EXPECT_EQ(from, CAdsorptiveDataSubset::kDCFEntered);
  // Mode 0 and a source without liquid volume: the 0 says where it came from.
  rec.SetCompressibilityCorrection(false);
  CGasCompressibilityTable empty;
  EXPECT_EQ(rec.GetDensityConversionFactor(77.35, &empty, &from), 0.0);
  EXPECT_EQ(from, CAdsorptiveDataSubset::kDCFNoLiquidVolume);
  CGasEOSCompressibility n2(*CGasEOS::Find("N2"));
  EXPECT_NEAR(rec.GetDensityConversionFactor(77.35, &n2, &from), 34.7516 / 22414, 1e-8);
  EXPECT_EQ(from, CAdsorptiveDataSubset::kDCFFromSource);
  // With a live reference the source wins even in mode 1.
  rec.SetCompressibilityCorrection(true);
  rec.CheckReferenceCompressibility(&n2, 77.35);
  EXPECT_TRUE(rec.HasLiveReference());
  EXPECT_EQ(rec.GetPsatFromTableRef(), 0);
  EXPECT_NEAR(rec.GetDensityConversionFactor(77.35, &n2, &from), 34.7516 / 22414, 1e-8);
  rec.CheckReferenceCompressibility(&n2, 130);  // above Tc: Psat from the table
  EXPECT_EQ(rec.GetPsatFromTableRef(), 1);
  rec.CheckReferenceCompressibility(&n2, 77.35);  // once set, never cleared here
  EXPECT_EQ(rec.GetPsatFromTableRef(), 1);
}

TEST(AdsorptiveProperties, AntoineSaturationPressure) {
  CAdsorptiveDataSubset rec;
  SAdsorptiveData& d = rec.Data();
  d.vaporPressureRelation = kVaporPressureAntoine;
  d.antoineA = DVaporParamA(3.7362);
  d.antoineB = DVaporParamB(264.651);
  d.antoineC = DVaporParamC(-6.788);
  EXPECT_EQ(rec.GetSaturationPressure(77), 0.0);  // both ends 0: outside
  d.antoineTMin = DKelvin2(63.14);
  d.antoineTMax = DKelvin2(126);
  const double bar = std::pow(10.0, 3.7362 - 264.651 / (77 - 6.788));
  EXPECT_NEAR(rec.GetSaturationPressure(77), bar / 0.00133322, 1e-9);
  EXPECT_GT(rec.GetSaturationPressure(63.14), 0);
  EXPECT_GT(rec.GetSaturationPressure(126), 0);
  EXPECT_EQ(rec.GetSaturationPressure(126.01), 0.0);
  d.antoineC = DVaporParamC(-77);
  EXPECT_EQ(rec.GetSaturationPressure(77), 0.0);  // T + C = 0
  d.vaporPressureRelation = kVaporPressureFromData;
  EXPECT_EQ(rec.GetSaturationPressure(77), 0.0);  // no table
}

TEST(AdsorptiveProperties, MainPeakAndManifoldPressure) {
  CAdsorptiveDataSubset rec;
  EXPECT_EQ(rec.GetMainMZRatio().GetValue(), 0);
  rec.Data().massSpectrumMZ = {IMSMZRatio(14), IMSMZRatio(28), IMSMZRatio(29)};
  rec.Data().massSpectrumIntensity = {IMSIntensity(500), IMSIntensity(9000), IMSIntensity(9000)};
  EXPECT_EQ(rec.GetMainMZRatio().GetValue(), 28);
  rec.Data().compressibility.table = BuildCompressibilityTable(*CGasEOS::Find("N2"), 77.35);
  EXPECT_EQ(rec.GetMaxManifoldPressure(0).GetValue(), 925);
  double ps = 0;
  ASSERT_TRUE(rec.GetCompressibilityTable().GetSaturationPressure(ps, 77.35, false));
  EXPECT_NEAR(rec.GetMaxManifoldPressure(77.35).GetValue(), ps * 0.975, 1e-9);
  EXPECT_EQ(rec.GetMaxManifoldPressure(100).GetValue(), 925);  // saturation far above the maximum
  rec.SetCompressibilityCorrection(true);
  EXPECT_EQ(rec.GetMaxManifoldPressure(77).GetValue(), 925);
  EXPECT_EQ(rec.GetActiveGasConcentration().GetValue(), 0);
  rec.Data().activeGasConcentration = DActiveGasPctConc(7);
  EXPECT_EQ(rec.GetActiveGasConcentration().GetValue(), 0);  // not a blend
  rec.Data().isBlend = 1;
  EXPECT_EQ(rec.GetActiveGasConcentration().GetValue(), 7);
}

// The container of the compressibility data is described under its own
// type label; its table, a record without one, under the default text.
TEST(AdsorptiveMeta, CompressibilityContainerCarriesItsTypeLabel) {
  const NMeta::SMemberDesc& d = NMeta::FindMetaData(typeid(CCompressibilityDataContainer));
  ASSERT_TRUE(d.label);
  EXPECT_EQ(d.label(), CStr(3498u));
  EXPECT_FALSE(CStr(3498u).IsEmpty());
  CCompressibilityDataContainer c;
  const NMeta::SMeta top = NMeta::Walk(c);
  ASSERT_EQ(top.members.size(), 2u);
  EXPECT_EQ(top.members[1].label, CStr(3510u));
}

TEST(AdsorptiveMeta, ThirtySevenMembersInOrder) {
  CAdsorptiveDataSubset rec;
  NMeta::SMeta top = NMeta::Walk(rec);
  ASSERT_EQ(top.members.size(), 1u);
  const NMeta::SMeta& data = top.members[0];
  EXPECT_TRUE(data.label.IsEmpty());
  ASSERT_EQ(data.members.size(), 37u);
  const auto& m = data.members;
  EXPECT_EQ(m[0].label, CStr(3464u));
  EXPECT_EQ(m[3].value, u"925");
  EXPECT_EQ(m[5].value, u"6.2e-05");
  EXPECT_EQ(m[6].value, u"0.0015468");
  EXPECT_EQ(m[9].value, u"28.01");
  EXPECT_EQ(m[26].value, u"43");
  EXPECT_EQ(m[5].label, CStr(3484u));
  EXPECT_EQ(m[15].label, CStr(3475u) + u"A");
  EXPECT_EQ(m[21].label, CStr(3476u) + u" (" + CStr(3477u) + u")");
  EXPECT_EQ(m[11].members.size(), 10u);  // the ten default rows
  EXPECT_EQ(m[11].members[0].label, u"1");
  ASSERT_EQ(m[11].members[0].members.size(), 2u);
  EXPECT_EQ(m[11].members[0].members[0].value, u"600.193");
  EXPECT_EQ(m[21].members.size(), 5u);
  EXPECT_EQ(m[21].members[1].label, u"2");
  EXPECT_EQ(m[4].text, CStr(10349u));  // flag 0: "no"
  EXPECT_EQ(m[2].text, CStr(3472u));
  EXPECT_EQ(m[34].members.size(), 4u);
  EXPECT_EQ(m[34].members[0].text, u"0");  // plain numbers, not yes/no
  EXPECT_EQ(m[0].text, CStr(u"\"") + CStr(IDS_NEW_ADSORPTIVE_NAME) + u"\"");
  EXPECT_TRUE(m[28].members.empty());  // no spectrum
  // The compressibility data: its table (eleven values) and the flag.
  ASSERT_EQ(m[22].members.size(), 2u);
  EXPECT_EQ(m[22].members[0].members.size(), 11u);
  EXPECT_EQ(m[22].members[1].text, CStr(10349u));
  SMassSpecTableEntry e;
  e.name = CStr(u"N2");
  e.masses[0] = 28;
  e.intensities[0] = 100;
  rec.Data().massSpecChannels.Append(e);
  rec.Data().massSpectrumMZ = {IMSMZRatio(28), IMSMZRatio(14)};
  rec.Data().dosingMode = static_cast<EDosingMode>(5);
  rec.Data().psatFromTable = 2;
  NMeta::SMeta again = NMeta::Walk(rec);
  EXPECT_EQ(again.members[0].members[2].value, u"5");
  EXPECT_EQ(again.members[0].members[2].text, CStr(10400u));
  EXPECT_EQ(again.members[0].members[4].text, CStr(10348u));
  const auto& channels = again.members[0].members[20];
  ASSERT_EQ(channels.members.size(), 1u);
  EXPECT_EQ(channels.members[0].label, u"1");
  ASSERT_EQ(channels.members[0].members.size(), 3u);  // name, intensities, masses
  EXPECT_EQ(channels.members[0].members[0].value, u"N2");
  EXPECT_EQ(channels.members[0].members[2].members[0].value, u"28");
  const auto& mz = again.members[0].members[28];
  ASSERT_EQ(mz.members.size(), 2u);
  EXPECT_EQ(mz.members[1].label, u"2");
  EXPECT_EQ(mz.members[1].value, u"14");
}

TEST(CompressibilityContainer, CopiesEveryMember) {
  CCompressibilityDataContainer a;
  a.table = adstest::SmallTable();
  a.table.pressureHint_ = 2;
  a.table.temperatureHint_ = 1;
  a.table.name_ = CStr(u"small");
  a.CorrectFreeSpace = 1;
  // Assigned to itself (through an alias) it keeps its rows.
  CCompressibilityDataContainer& self = a;
  a = self;
  EXPECT_EQ(a.table.z_.GetRows(), 3u);
  CCompressibilityDataContainer b;
  b = a;
  EXPECT_TRUE(SameCompressibilityTable(a.table, b.table));
  EXPECT_EQ(b.table.pressureHint_, 2);
  EXPECT_EQ(b.table.name_, u"small");
  EXPECT_EQ(b.CorrectFreeSpace, 1);
  b.table.z_(1, 1) = 0.5;  // the copy's rows alone
  EXPECT_EQ(a.table.z_(1, 1), 0.9998);
  b.Reset();
  EXPECT_EQ(a.table.z_.GetRows(), 3u);
  EXPECT_TRUE(b.table.IsEmpty());
  EXPECT_EQ(b.CorrectFreeSpace, 0);
  std::stringstream io(std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(a.Save(io));
  ASSERT_TRUE(b.Load(io));
  EXPECT_TRUE(SameCompressibilityTable(a.table, b.table));
  EXPECT_EQ(b.CorrectFreeSpace, 1);
}

TEST(MassSpecList, EntriesAndRecord) {
  SMassSpecTableEntry n2;
  n2.name = CStr(u"N2");
  n2.masses[0] = 14;
  n2.intensities[0] = 50;
  n2.masses[1] = 28;
  n2.intensities[1] = 100;
  CMassSpecList list;
  EXPECT_FALSE(list.Append(SMassSpecTableEntry()));  // no name
  SMassSpecTableEntry bad = n2;
  bad.masses[2] = 0;
  bad.intensities[2] = 5;
  EXPECT_FALSE(list.Append(bad));  // an intensity at mass 0
  ASSERT_TRUE(list.AddOrReplace(n2));
  EXPECT_EQ(list.GetAt(0).masses[0], 28);  // sorted by falling intensity
  EXPECT_NEAR(list.GetAt(0).FractionAtMass(28), 100.0 / 150, 1e-12);
  EXPECT_EQ(list.GetAt(0).FractionAtMass(32), 0.0);
  EXPECT_EQ(&list.GetAt(-1), &NMassSpecList::EmptyEntry());
  EXPECT_EQ(&list.GetAt(1), &NMassSpecList::EmptyEntry());
  SMassSpecTableEntry ar;
  ar.name = CStr(u"Ar");
  ar.masses[0] = 40;
  ar.intensities[0] = 100;
  ASSERT_TRUE(list.Append(ar));
  EXPECT_EQ(list.IndexOf(ar), 1);
  EXPECT_TRUE(list.Remove(ar));
  ASSERT_TRUE(list.Append(ar));
  EXPECT_EQ(list.GetCount(), 2);
  std::stringstream io(std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(list.Save(io));
  CMassSpecList back;
  ASSERT_TRUE(back.Load(io));
  ASSERT_EQ(back.GetCount(), 2);
  EXPECT_TRUE(back.GetAt(1) == ar);
  // A count with its top bit set reads as an empty list.
  auto s = adstest::Stream(Bytes().U8(1).I16(-5).str());
  ASSERT_TRUE(back.Load(s));
  EXPECT_EQ(back.GetCount(), 0);
  // A count the bytes left cannot hold fails.
  auto t = adstest::Stream(Bytes().U8(1).I16(30000).str());
  EXPECT_FALSE(back.Load(t));
}

}  // namespace

#include "adsorptive/AdsorptiveReport.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

std::vector<std::pair<CStr, CStr>> Rows(const CReportTableData& t) {
  std::vector<std::pair<CStr, CStr>> rows;
  for (size_t r = 0; r < t.GetColumn(0)->GetData()->GetCount(); ++r)
    rows.push_back({t.GetColumn(0)->GetCellText(r), t.GetColumn(1)->GetCellText(r)});
  return rows;
}

TEST(AdsorptiveReport, RowsFollowTheModelOptions) {
  CReportPageData page(CStr(u"p"));
  SAdsorptiveData d;
  d.Reset();
  d.name = CStr(u"Nitrogen");
  d.mnemonic = CStr(u"N2");
  d.vaporPressureRelation = kVaporPressureAntoine;
  // Entered factors, the saturation table shown.
  CSubsetOptions opt = CSubsetOptions::FromFlags({{8198, true}});
  CReportItem* last = AddAdsorptiveReportTable(d, nullptr, &page, opt, false);
  ASSERT_EQ(page.GetItemCount(), 2u);
  auto* params = dynamic_cast<CReportTableData*>(page.GetItem(0));
  ASSERT_NE(params, nullptr);
  auto rows = Rows(*params);
  ASSERT_GE(rows.size(), 8u);
  EXPECT_EQ(rows[0].first, CStr(3203u));
  EXPECT_EQ(rows[0].second, u"Nitrogen (N2)");
  EXPECT_EQ(rows[1].first, CStr(3225u));  // option 8199 off
  EXPECT_EQ(rows[2].first, CStr(3206u));
  bool factors = false, antoine = false;
  for (const auto& r : rows) {
    factors |= r.first == CStr(3208u);
    antoine |= r.first == CStr(3731u);
  }
  EXPECT_TRUE(factors);
  EXPECT_TRUE(antoine);
  auto* psat = dynamic_cast<CReportTableData*>(last);
  ASSERT_NE(psat, nullptr);
  EXPECT_EQ(psat->GetColumn(0)->GetData()->GetCount(), 10u);
  EXPECT_EQ(psat->GetColumn(0)->GetCellText(9), u"10");
  // Title only: one row.
  CReportPageData other(CStr(u"q"));
  auto* title = dynamic_cast<CReportTableData*>(AddAdsorptiveReportTable(d, nullptr, &other, opt, true));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(Rows(*title).size(), 1u);
  // Compressibility data in use on a model with the reference data: its source.
  d.compressibilityCorrection = kCorrectionFromData;
  d.referenceFluid = CStr(u"C:\\Data\\N2.FLD");
  CReportPageData third(CStr(u"r"));
  auto* src = dynamic_cast<CReportTableData*>(
      AddAdsorptiveReportTable(d, nullptr, &third, CSubsetOptions::FromFlags({{8199, true}}), false));
  ASSERT_NE(src, nullptr);
  bool source = false;
  for (const auto& r : Rows(*src)) source |= r.first == CStr(3231u) && r.second == u"N2.FLD";
  EXPECT_TRUE(source);
}

}  // namespace
