#include "gasads/reports/SummaryReport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/reports/LegacyReportSelection.h"
#include "gasads/OldReportConverter.h"
#include "gasads/ReportOptionsSubsetTestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

using gasadsreporttest::Fixture;
using gasadsreporttest::LoadFrom;
using gasadsreporttest::Saved;
using S = CSummaryReportType;

namespace {

std::unique_ptr<S> Fresh() {
  auto s = std::make_unique<S>(static_cast<CCoordSubset*>(nullptr));
  s->Reset();
  return s;
}

// The fixtures' pattern (make_fixtures.py): item n on when n is even,
// sections on at odd positions.
bool EvenItem(uint16_t n) { return n % 2 == 0; }

}  // namespace

// Each stored version reads into what the current options hold, and writes
// back as version 11 that reads to the same options.
TEST(SummaryReportType, EveryStoredVersionReadsAndRoundTrips) {
  NLegacyReportSelection::Clear();
  for (int v = 1; v <= 11; ++v) {
    SCOPED_TRACE(v);
    auto s = Fresh();
    ASSERT_TRUE(LoadFrom(*s, Fixture("summary_v" + std::to_string(v) + ".bin")));
    EXPECT_EQ(1, s->GetOutputFlag());
    EXPECT_EQ(1, s->GetSelectedOutputCount());
    if (v == 1) {
      // The legacy table selects nothing: its columns' items go off, the
      // others keep their defaults.
      for (uint16_t n : {1, 2, 3, 4, 9, 5, 10, 13, 6, 11, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24})
        EXPECT_FALSE(s->IsItemOn(n)) << n;
      for (uint16_t n : {0, 7, 8, 12, 15, 25, 30}) EXPECT_TRUE(s->IsItemOn(n)) << n;
      EXPECT_TRUE(s->GetPorosityFlag());
      EXPECT_EQ(0, s->GetSinglePointPressure());
      EXPECT_DOUBLE_EQ(0.95, s->GetAdsorptionVolumePressure());
      EXPECT_DOUBLE_EQ(0.95, s->GetDesorptionVolumePressure());
    } else {
      for (uint16_t n = 0; n <= 24; ++n) {
        if (n != 15) {
          EXPECT_EQ(EvenItem(n), s->IsItemOn(n)) << n;
        }
      }
      EXPECT_EQ(v >= 6, s->IsItemOn(15));
      for (uint16_t n = 25; n <= 30; ++n) EXPECT_EQ(v >= 7 && EvenItem(n), s->IsItemOn(n)) << n;
      // Sections a version does not hold keep the reset's value.
      EXPECT_EQ(v < 3, s->IsSectionOn(S::kFreundlich));
      EXPECT_TRUE(s->IsSectionOn(S::kTemkin));
      EXPECT_TRUE(s->IsSectionOn(S::kDFTPoreSize));
      EXPECT_EQ(v < 4, s->IsSectionOn(S::kDFTSurfaceEnergy));
      EXPECT_EQ(v >= 9, s->IsSectionOn(S::kDFTDualModel));
      EXPECT_EQ(v >= 11, s->GetPorosityFlag());
      // Before version 8 the area, when on, chose its pressure itself.
      EXPECT_DOUBLE_EQ(v >= 8 ? 0.21 : 0.0, s->GetSinglePointPressure());
      EXPECT_DOUBLE_EQ(0.97, s->GetAdsorptionVolumePressure());
      EXPECT_DOUBLE_EQ(0.93, s->GetDesorptionVolumePressure());
      EXPECT_DOUBLE_EQ(s->GetSinglePointPressure(), s->GetRangePressure(S::kRangeSurfaceArea));
      EXPECT_DOUBLE_EQ(0.93, s->GetRangePressure(S::kRangeDesorptionVolume));
      for (int i = 0; i < S::kPassFailCount; ++i) {
        const CSummaryPassFail& t = s->GetPassFail(i);
        EXPECT_EQ(v >= 5, t.IsEnabled()) << i;
        if (v < 5) continue;
        EXPECT_EQ(i * 7, t.GetItem());
        EXPECT_DOUBLE_EQ(1.5 + i, t.LowerLimit().GetValue());
        EXPECT_DOUBLE_EQ(90.0 + i, t.UpperLimit().GetValue());
        EXPECT_EQ(CStr(FormatTextWith(CStr(u"High %d"), i)), t.GetUpperMessage());
      }
    }
    const std::string written = Saved(*s);
    EXPECT_EQ(11, static_cast<uint8_t>(written[0]));
    auto back = Fresh();
    ASSERT_TRUE(LoadFrom(*back, written));
    EXPECT_EQ(written, Saved(*back));
    // (A reset test's limits take item 0's format only when read back.)
    if (v >= 5) {
      for (int i = 0; i < S::kPassFailCount; ++i) EXPECT_TRUE(s->GetPassFail(i) == back->GetPassFail(i)) << i;
    }
    if (v == 11) {
      EXPECT_EQ(Fixture("summary_v11.bin"), written);
    }
  }
}

TEST(SummaryReportType, OldSinglePointPressureFollowsTheAreaFlag) {
  // Version 7 with the item-0 flag off: the old fixed pressure.
  std::string v7 = Fixture("summary_v7.bin");
  const size_t item0 = 1 + 27 + 80 + 8 + 2;  // version, titles, output flag
  ASSERT_EQ(1, v7[item0]);
  v7[item0] = 0;
  auto s = Fresh();
  ASSERT_TRUE(LoadFrom(*s, v7));
  EXPECT_FALSE(s->IsItemOn(0));
  EXPECT_DOUBLE_EQ(0.3, s->GetSinglePointPressure());
}

TEST(SummaryReportType, VersionOneTakesTheLegacySelection) {
  using namespace NLegacyReportSelection;
  Clear();
  SetRecordFlag(kBET, 1);
  SetStaticOption(kBET, 1);
  SetRecordFlag(kTPlot, 1);  // its static option is 0: not selected
  // Left over in the process-wide table, as an earlier sample's record
  // would: the Dubinin selection is read from the sample's own report
  // instance, which this list lacks.
  SetRecordFlag(kDubinin2, 1);
  SetStaticOption(kDubinin2, 1);
  auto s = Fresh();
  s->SelectAllItems(0);
  s->SetOutputFlag(1);
  ASSERT_TRUE(LoadFrom(*s, Fixture("summary_v1.bin")));
  EXPECT_TRUE(s->IsItemOn(1));
  EXPECT_FALSE(s->IsItemOn(18));
  EXPECT_FALSE(s->IsItemOn(19));
  EXPECT_FALSE(s->IsItemOn(16));
  EXPECT_FALSE(s->IsItemOn(3));
  EXPECT_TRUE(s->IsItemOn(0));  // from the reset
  EXPECT_TRUE(s->IsSectionOn(S::kAlphaS));
  Clear();
}

// The BJH types keep their record's summary flag on the instance: the
// selection reads it from the types of the same report list.
TEST(SummaryReportType, LegacySelectionReadsTheBjhFlagOfTheSampleItsOwn) {
  using namespace NLegacyReportSelection;
  Clear();
  CBJHAdReportType written(static_cast<CCoordSubset*>(nullptr));
  written.Reset();
  written.reportFlags[kBJHSummary] = 1;
  const std::string record = Saved(written);
  CReportListBase list;
  list.SetOwnsItems(1);
  auto* ad = new CBJHAdReportType(static_cast<CCoordSubset*>(nullptr));
  auto* des = new CBJHDesReportType(static_cast<CCoordSubset*>(nullptr));
  des->Reset();
  list.Add(ad);
  list.Add(des);
  ASSERT_TRUE(LoadFrom(*ad, record));
  ASSERT_TRUE(ad->GetRecordSummaryFlag());
  ASSERT_FALSE(des->GetRecordSummaryFlag());
  // The version-1 options reader selects the types it names.
  ad->SetStaticOption(true);
  auto s = Fresh();
  s->SelectAllItems(0);
  s->ApplyLegacySelection(&list);
  for (uint16_t n : {5, 10, 13}) EXPECT_TRUE(s->IsItemOn(n)) << n;
  for (uint16_t n : {6, 11, 14}) EXPECT_FALSE(s->IsItemOn(n)) << n;
  // Without the list the BJH columns count as not selected.
  s->ApplyLegacySelection();
  EXPECT_FALSE(s->IsItemOn(5));
  ad->SetStaticOption(false);
  Clear();
}

TEST(SummaryReportType, DamagedOrNewerRecordsFailAndLeaveTheDefaults) {
  const std::string good = Fixture("summary_v11.bin");
  std::string newer = good;
  newer[0] = 12;
  std::string zero = good;
  zero[0] = 0;
  for (const std::string& bad : {newer, zero, good.substr(0, good.size() - 1), good.substr(0, 40)}) {
    auto s = Fresh();
    s->SelectAllItems(0);
    s->SetRangePressure(S::kRangeAdsorptionVolume, 0.5);
    EXPECT_FALSE(LoadFrom(*s, bad)) << bad.size();
    if (bad.size() == good.size()) continue;  // refused before the body
    EXPECT_TRUE(s->IsItemOn(3));
    EXPECT_DOUBLE_EQ(0.95, s->GetAdsorptionVolumePressure());
  }
}

TEST(SummaryReportType, OptionOperations) {
  auto s = Fresh();
  s->SetRangePressure(S::kRangeSurfaceArea, 0.2);
  s->SetRangePressure(S::kRangeAdsorptionVolume, 0.9);
  s->SelectAllItems(0);
  EXPECT_FALSE(s->GetPorosityFlag());
  EXPECT_FALSE(s->IsSectionOn(S::kDFTDualModel));
  EXPECT_FALSE(s->IsItemOn(30));
  EXPECT_EQ(1, s->GetOutputFlag());
  EXPECT_DOUBLE_EQ(0.2, s->GetSinglePointPressure());
  EXPECT_DOUBLE_EQ(0.9, s->GetAdsorptionVolumePressure());

  const std::string none = Saved(*s);
  s->SelectItemsForReportType(111);
  EXPECT_EQ(none, Saved(*s));
  s->SelectItemsForReportType(103);
  EXPECT_TRUE(s->IsItemOn(0));
  EXPECT_TRUE(s->IsItemOn(1));
  s->SelectItemsForReportType(116);
  EXPECT_TRUE(s->IsSectionOn(S::kAlphaS));
  s->SelectItemsForReportType(121);
  for (uint16_t n : {26, 28, 30}) EXPECT_TRUE(s->IsItemOn(n));
  EXPECT_FALSE(s->IsItemOn(25));

  // Range codes: 0 adsorption volume (item 7), 1 desorption (item 8), 2 area
  // (item 0); another code changes nothing and reads the adsorption one.
  struct {
    int code;
    uint16_t item;
  } ranges[] = {{0, 7}, {1, 8}, {2, 0}};
  for (const auto& r : ranges) {
    s->SetRangeEnabled(r.code, false);
    EXPECT_FALSE(s->IsItemOn(r.item));
    s->SetRangeEnabled(r.code, true);
    EXPECT_TRUE(s->IsItemOn(r.item));
    s->SetRangePressure(r.code, 0.1 + r.code / 10.0);
    EXPECT_DOUBLE_EQ(0.1 + r.code / 10.0, s->GetRangePressure(r.code));
  }
  const std::string before = Saved(*s);
  s->SetRangeEnabled(3, false);
  s->SetRangePressure(-1, 0.77);
  EXPECT_EQ(before, Saved(*s));
  EXPECT_DOUBLE_EQ(s->GetRangePressure(0), s->GetRangePressure(7));
  s->ClearSinglePointPressure();
  EXPECT_EQ(0, s->GetSinglePointPressure());
  EXPECT_EQ(0, s->GetRangePressure(S::kRangeSurfaceArea));
  s->SetOutputFlag(0);
  EXPECT_EQ(0, s->GetSelectedOutputCount());
}

TEST(SummaryReportType, OldestSettingsThroughItsConverter) {
  struct {
    const char* fixture;
    std::vector<uint16_t> on, off;
  } cases[] = {
      // BJH on the desorption branch only, single-point volume of neither
      // branch (byte 8334 = 3).
      {"layout1_bjh_desorption.bin", {0, 1, 6, 11, 14}, {2, 3, 4, 9, 5, 10, 13, 7, 8}},
      {"layout1_adsorption_volume.bin", {2, 3, 4, 9, 7}, {0, 1, 5, 6, 8, 13, 14}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    auto s = Fresh();
    std::unique_ptr<COldReportConverter> converter(s->CreateOldSettingsConverter());
    ASSERT_NE(nullptr, converter);
    const std::string block = Fixture(c.fixture);
    converter->ConvertLayout1(nullptr, std::span(reinterpret_cast<const uint8_t*>(block.data()), block.size()));
    for (uint16_t n : c.on) EXPECT_TRUE(s->IsItemOn(n)) << n;
    for (uint16_t n : c.off) EXPECT_FALSE(s->IsItemOn(n)) << n;
  }
  // The later layouts take nothing; the options no old layout knows are off,
  // the newer ones keep their defaults.
  auto s = Fresh();
  std::unique_ptr<COldReportConverter> converter(s->CreateOldSettingsConverter());
  const uint8_t block[91] = {1, 1, 1};
  converter->ConvertLayout2(nullptr, block, nullptr);
  converter->ConvertLayout3(nullptr, block, nullptr);
  for (uint16_t n = 15; n <= 24; ++n) EXPECT_FALSE(s->IsItemOn(n)) << n;
  for (S::ESection sec : {S::kFreundlich, S::kTemkin, S::kAlphaS, S::kDFTPoreSize, S::kDFTSurfaceEnergy})
    EXPECT_FALSE(s->IsSectionOn(sec));
  for (uint16_t n : {0, 1, 14, 25, 30}) EXPECT_TRUE(s->IsItemOn(n)) << n;
  EXPECT_TRUE(s->IsSectionOn(S::kDFTDualModel));
  EXPECT_TRUE(s->GetPorosityFlag());
  // A short record counts its missing bytes as 0.
  converter->ConvertLayout1(nullptr, std::span<const uint8_t>(block, 3));
  EXPECT_FALSE(s->IsItemOn(1));
}

TEST(SummaryReportType, MembersAreDescribedInRecordOrder) {
  auto s = Fresh();
  s->SetRangePressure(S::kRangeSurfaceArea, 0.15);
  NMeta::SMeta m = NMeta::Walk(*s);
  ASSERT_GE(m.members.size(), 40u);
  // The output flag is listed without a value: the first member is item 0.
  EXPECT_EQ(GetOptionLabelFn(0).func(), m.members[0].label);
  EXPECT_NE(std::u16string::npos, m.members[1].value.Std().find(u"0.15"));
  bool passFail = false;
  for (const auto& member : m.members) passFail = passFail || member.label == CStr(8783u);
  EXPECT_TRUE(passFail);
  EXPECT_EQ(CStr(8822u), m.members.back().label);
}
