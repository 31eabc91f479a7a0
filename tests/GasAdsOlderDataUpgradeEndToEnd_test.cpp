// Collected data of older layouts opened as the program opens a sample: the
// collected-data record of the file is replaced by one put together field by
// field in an older layout (the nested points, Po and free-space records are
// those of the sample, written by their own classes), and the sample opened
// through its creator must hold the values the current meaning gives:
// - below version 5 with the non-ideal dose option on, doses become those
//   whose reduction gives the quantities the older computation gave;
// - below version 7 with a corrected calculated free space, the doses get the
//   warm free space's gas once;
// - a pressure table of the oldest layout (no table record) or of table
//   format 1 turns its point selections into report ranges.
// Each is saved in the current layout and reads back unchanged; a sample of
// the current layout saves byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/FreeSpaceOptions.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/reports/GasAdsReportGen.h"
#include "gasads/reports/SummaryReport.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasCollFreespace.h"
#include "gasads/GasCollPoAndT.h"
#include "gasads/GasCollPressTable.h"
#include "gasads/PoTable.h"
#include "gasads/PressureTable.h"
#include "gasads/SampleTubeData.h"
#include "models/FreeSpace.h"
#include "models/GasLaw.h"
#include "models/PoAndT.h"
#include "platform/FileSystem.h"
#include "tests/GasAdsCollectedBytes.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"
#include "tests/RecordBytes.h"

using zadtest::CGasAdsRecordScope;
using zadtest::CProgramSandbox;
using zadtest::CRecordBytes;
using zadtest::Slurp;

using zadtest::FreespaceBytes;
using zadtest::PoAndTBytes;
using zadtest::PointsBytes;
using zadtest::PoSeriesBytes;

namespace {

constexpr uint16_t kCollectedType = 303;
constexpr uint16_t kBetList = 103;

CGasAdsCollectedData* Collected(CGasAdsSample& s) { return dynamic_cast<CGasAdsCollectedData*>(s.GetCollectedData()); }

// The file's model carries the non-ideal dose option, or no option set at all.
void UseDoseOption(bool on) {
  ResetSubsetOptionsForTests();
  if (on)
    RegisterSubsetOptions(CStr(u"Zadoravo"), std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags(
                                                 {{CGasAdsCollectedData::kOptionNonIdealDoses, true}})));
}

std::string RecordOf(const std::string& path, uint16_t type) {
  const CFileSpec spec = CFileSpec::FromNative(path);
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  CRawSubset raw(type);
  return f.ReadSubsetFromFile(raw) ? raw.Bytes() : std::string();
}

bool PutRecord(const std::string& path, uint16_t type, const std::string& bytes) {
  const CFileSpec spec = CFileSpec::FromNative(path);
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
  CRawSubset raw(type);
  raw.SetBytes(bytes);
  if (!f.WriteSubset(raw)) return false;
  f.Flush();
  return true;
}

// A date-time record: nine 16-bit fields of the broken-down time.
CRecordBytes& Time(CRecordBytes& b) {
  for (int16_t f : {0, 30, 10, 5, 3, 98, 0, 94, 0}) b.U16(static_cast<uint16_t>(f));
  return b;
}

// What the older records are made of, taken from a current sample.
struct SParts {
  std::string points, poAndT, freespace;
  uint16_t adsorption = 0;
};

// A collected-data record of version 4 or 6: the common header in its
// unmarked form (data code, mode, 24-byte origin, count, start, end), the
// collected pressure table of the given table format (points record,
// adsorption count, entered type, and for formats 1 and 2 the range
// conversion word), the Po and free-space records, the 62-byte driver name,
// the flag word, the free-space factor, and from version 6 the comment.
std::string CollectedRecord(uint8_t version, const SParts& p, uint8_t tableFormat, uint16_t rangeWord) {
  CRecordBytes b;
  b.U8(version);
  b.U8(0).U16(1).Ansi("Instrument", 24).U16(0);
  Time(b);
  Time(b);
  b.U8(tableFormat).Raw(p.points).U16(p.adsorption).U16(0);
  if (tableFormat <= 2) b.U16(rangeWord);
  b.Raw(p.poAndT).Raw(p.freespace);
  b.Ansi("OskavelDriver", 62).U16(1).F64(0.003);
  if (version >= 6) b.Str(u"");
  return b.Get();
}

// The oldest layout, version 2: no table record, only the points.
std::string OldestRecord(const SParts& p, const std::string& emptyPo) {
  CRecordBytes b;
  b.U8(2);
  b.U16(0).U16(0).F64(0).F64(0);
  Time(b);
  Time(b);
  b.U8(0).U16(1).Ansi("Instrument", 24).U16(0);
  b.Raw(emptyPo).Raw(p.points).U16(p.adsorption);
  return b.Get();
}

struct SFixture {
  CProgramSandbox box;
  std::string folder, sample;
  std::vector<double> doses, pressures;
  uint16_t rows = 0;
};

// A current MCM-41 sample with the BET report selected; freeSpaceType sets
// the analysis conditions' free-space kind.
bool WriteCurrentSample(SFixture& f, uint16_t freeSpaceType) {
  f.folder = f.box.Data();
  plat::MakeDirs(f.folder);
  f.sample = f.folder + "/older.SMP";
  UseDoseOption(false);
  CGasAdsRecordScope records(f.folder);
  std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(f.sample, false) : nullptr;
  if (!s) return false;
  s->SetStatus(1);
  if (CGasAdsRecordScope::ImportMcm41(*s) != 67) return false;
  dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions())->SelectReport(kBetList);
  dynamic_cast<CGasAdsAnalysisCond*>(s->GetAnalysisConditions())->FreeSpace.FreeSpaceType = freeSpaceType;
  const CPressureTable& rows = Collected(*s)->GetPressTable().Points();
  f.rows = rows.GetCount();
  for (uint16_t i = 0; i < f.rows; ++i) {
    f.doses.push_back(rows.GetRow(i).Value(2));
    f.pressures.push_back(rows.GetRow(i).Value(3));
  }
  return s->SaveAs(CFileSpec()) != 0;
}

// The parts of the sample's collected data; edit may change the points
// record's rows first.
SParts PartsOf(const SFixture& f, const std::function<void(CPressureTable&)>& edit = {}) {
  SParts p;
  CGasAdsRecordScope records(f.folder);
  std::unique_ptr<CGasAdsSample> s = records.Open(f.sample, true);
  if (!s) return p;
  CGasAdsCollectedData* data = Collected(*s);
  CPressureTable points(data->GetPressTable().Points());
  if (edit) edit(points);
  p.points = PointsBytes(points);
  p.poAndT = PoAndTBytes(data->GetPoAndT());
  p.freespace = FreespaceBytes(data->GetFreespace());
  p.adsorption = data->GetPressTable().GetAdsorptionCount();
  return p;
}

std::vector<double> DosesOf(CGasAdsSample& s) {
  std::vector<double> d;
  const CPressureTable& rows = Collected(s)->GetPressTable().Points();
  for (uint16_t i = 0; i < rows.GetCount(); ++i) d.push_back(rows.GetRow(i).Value(2));
  return d;
}

TEST(GasAdsOlderDataUpgrade, ACurrentSampleSavesByteForByte) {
  SFixture f;
  ASSERT_TRUE(WriteCurrentSample(f, kFreeSpaceCalculatedCorrection));
  const std::string before = Slurp(f.sample);
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(static_cast<uint8_t>(RecordOf(f.sample, kCollectedType)[0]), CGasAdsCollectedData::kVersion);
  UseDoseOption(true);
  {
    CGasAdsRecordScope records(f.folder);
    std::unique_ptr<CGasAdsSample> s = records.Open(f.sample, false);
    ASSERT_TRUE(s);
    ASSERT_TRUE(Collected(*s)->IsOptionOn(CGasAdsCollectedData::kOptionNonIdealDoses));
    EXPECT_EQ(DosesOf(*s), f.doses);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  EXPECT_TRUE(Slurp(f.sample) == before);
}

TEST(GasAdsOlderDataUpgrade, DosesBelowVersion5TakeTheNonIdealMeaning) {
  SFixture f;
  ASSERT_TRUE(WriteCurrentSample(f, kFreeSpaceMeasured));
  const SParts parts = PartsOf(f);
  ASSERT_FALSE(parts.points.empty());
  ASSERT_TRUE(PutRecord(f.sample, kCollectedType, CollectedRecord(4, parts, 3, 0)));

  // Without the option the doses are read as stored.
  UseDoseOption(false);
  {
    CGasAdsRecordScope records(f.folder);
    std::unique_ptr<CGasAdsSample> s = records.Open(f.sample, true);
    ASSERT_TRUE(s);
    EXPECT_EQ(Collected(*s)->GetStoredVersion(), 4);
    EXPECT_EQ(DosesOf(*s), f.doses);
  }

  UseDoseOption(true);
  std::vector<double> upgraded;
  {
    CGasAdsRecordScope records(f.folder);
    std::unique_ptr<CGasAdsSample> s = records.Open(f.sample, false);
    ASSERT_TRUE(s);
    CGasAdsCollectedData* data = Collected(*s);
    // The quantities the older computation gives from the stored doses.
    std::shared_ptr<CPoAndT> source = data->GetPoAndT().GetTemperatureSource();
    ASSERT_TRUE(source);
    std::shared_ptr<CFreeSpace> fs = data->GetFreeSpaceModel(source.get());
    ASSERT_TRUE(fs);
    CNumVector<double> older;
    QuantityAdsorbedAlpha(older, CNumVector<double>(f.rows, f.doses.data()),
                          CNumVector<double>(f.rows, f.pressures.data()), data->GetSampleMass(), *fs, *source,
                          data->GetNonIdealityFactor(), 0);
    upgraded = DosesOf(*s);
    ASSERT_EQ(upgraded.size(), f.doses.size());
    EXPECT_NE(upgraded, f.doses);
    CGasAdsReportGen gen(*s, nullptr);
    ASSERT_FALSE(gen.GetReportData().empty());
    const GAD& gad = dynamic_cast<GAD&>(*gen.GetReportData().front());
    ASSERT_GE(gad.MainIsotherm().GetCount(), f.rows);
    for (uint16_t i = 0; i < f.rows; ++i)
      EXPECT_NEAR(gad.MainIsotherm().GetRow(i).Value(4), older[i], 1e-9 * std::max(1.0, std::abs(older[i]))) << i;
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  // Saved in the current layout, the upgraded doses read back once.
  EXPECT_EQ(static_cast<uint8_t>(RecordOf(f.sample, kCollectedType)[0]), CGasAdsCollectedData::kVersion);
  {
    CGasAdsRecordScope records(f.folder);
    std::unique_ptr<CGasAdsSample> s = records.Open(f.sample, true);
    ASSERT_TRUE(s);
    EXPECT_EQ(DosesOf(*s), upgraded);
  }
}

TEST(GasAdsOlderDataUpgrade, DosesBelowVersion7GetTheWarmFreeSpaceOfACorrectedCalculation) {
  SFixture f;
  ASSERT_TRUE(WriteCurrentSample(f, kFreeSpaceCalculatedCorrection));
  const SParts parts = PartsOf(f);
  ASSERT_TRUE(PutRecord(f.sample, kCollectedType, CollectedRecord(6, parts, 3, 0)));
  UseDoseOption(true);
  std::vector<double> upgraded;
  {
    CGasAdsRecordScope records(f.folder);
    std::unique_ptr<CGasAdsSample> s = records.Open(f.sample, false);
    ASSERT_TRUE(s);
    CGasAdsCollectedData* data = Collected(*s);
    std::shared_ptr<CPoAndT> source = data->GetPoAndT().GetTemperatureSource();
    ASSERT_TRUE(source);
    std::shared_ptr<CFreeSpace> fs = data->GetFreespace().MakeFreeSpaceForMethod(
        kFreeSpaceCalculatedCorrection, data->GetSampleMass(), data->GetSampleDensity(), data->EffectiveFSFactor(),
        *source);
    ASSERT_TRUE(fs);
    const double warm = fs->GetWarm(true);
    const double k = data->GetNonIdealityFactor();
    upgraded = DosesOf(*s);
    ASSERT_EQ(upgraded.size(), f.doses.size());
    for (uint16_t i = 0; i < f.rows; ++i) {
      const double p = f.pressures[i];
      EXPECT_NEAR(upgraded[i], f.doses[i] + warm * p * (1 + p * k) / 760 * 759 / 760,
                  1e-12 * std::max(1.0, std::abs(upgraded[i])))
          << i;
    }
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  {
    CGasAdsRecordScope records(f.folder);
    std::unique_ptr<CGasAdsSample> s = records.Open(f.sample, true);
    ASSERT_TRUE(s);
    EXPECT_EQ(DosesOf(*s), upgraded);
  }
}

TEST(GasAdsOlderDataUpgrade, PointSelectionsOfOlderTablesBecomeReportRanges) {
  SFixture f;
  ASSERT_TRUE(WriteCurrentSample(f, kFreeSpaceMeasured));
  // Adsorption rows 8 to 12 were the BET points of the older file.
  constexpr uint16_t kFirst = 8, kLast = 12;
  // The summary's marks chose its single-point pore volumes: the last
  // marked row of each branch gives that branch's pressure.
  constexpr uint16_t kSummaryAdsorption = 15;
  int32_t bit = -1, summaryBit = -1;
  uint16_t lastRow = 0;
  std::vector<double> rel;
  const SParts flagged = PartsOf(f, [&](CPressureTable& t) {
    bit = t.GetReportList().IndexOfId(kBetList);
    summaryBit = t.GetReportList().IndexOfId(CSummaryReportType::kListId);
    lastRow = static_cast<uint16_t>(t.GetCount() - 1);
    for (uint16_t r = 0; r < t.GetCount(); ++r) {
      rel.push_back(t.GetRow(r).Value(1));
      t.GetRow(r).SetFlag(static_cast<uint32_t>(bit), r >= kFirst && r <= kLast);
      if (summaryBit >= 0)
        t.GetRow(r).SetFlag(static_cast<uint32_t>(summaryBit), r == 4 || r == kSummaryAdsorption || r == lastRow);
      t.GetRow(r).SetSelected(false);
    }
  });
  ASSERT_GE(bit, 0);
  ASSERT_GE(summaryBit, 0);
  ASSERT_LT(flagged.adsorption, lastRow);
  ASSERT_LT(kSummaryAdsorption, flagged.adsorption);
  ASSERT_GT(rel.size(), kLast + 1u);
  const std::string emptyPoRecord = PoSeriesBytes(PoTable());

  UseDoseOption(false);
  // The oldest layout (no table record) and table format 1 with the
  // conversion word set: the range lies halfway to the rows around them.
  for (const std::string& record : {OldestRecord(flagged, emptyPoRecord), CollectedRecord(4, flagged, 1, 1)}) {
    ASSERT_TRUE(PutRecord(f.sample, kCollectedType, record));
    CGasAdsRecordScope records(f.folder);
    std::unique_ptr<CGasAdsSample> s = records.Open(f.sample, true);
    ASSERT_TRUE(s);
    auto* bet = CGasAdsRecordScope::ReportOf<CBETReportType>(*s, kBetList);
    ASSERT_TRUE(bet);
    const CPressureRange& range = bet->GetPressureRange();
    ASSERT_TRUE(range.IsRelative());
    EXPECT_NEAR(range.GetLower(), (rel[kFirst - 1] + rel[kFirst]) / 2, 1e-12) << record.size();
    EXPECT_NEAR(range.GetUpper(), (rel[kLast] + rel[kLast + 1]) / 2, 1e-12) << record.size();
    auto* summary = CGasAdsRecordScope::ReportOf<CSummaryReportType>(*s, CSummaryReportType::kListId);
    ASSERT_TRUE(summary);
    const uint16_t g = Collected(*s)->GetPressTable().GetDesorptionStart();
    ASSERT_GT(g, kSummaryAdsorption);
    ASSERT_LE(g, lastRow);
    EXPECT_DOUBLE_EQ(summary->GetRangePressure(CSummaryReportType::kRangeAdsorptionVolume), rel[kSummaryAdsorption])
        << record.size();
    EXPECT_DOUBLE_EQ(summary->GetRangePressure(CSummaryReportType::kRangeDesorptionVolume), rel[lastRow])
        << record.size();
  }
  // A new sample that takes the settings of that file takes the ranges its
  // selections give, not the range stored with the file's BET record.
  {
    CGasAdsRecordScope records(f.folder);
    std::unique_ptr<CGasAdsSample> fresh = records.Open(f.folder + "/fresh.SMP", false);
    ASSERT_TRUE(fresh);
    ASSERT_EQ(fresh->GetStatus(), SAMPLE_STATUS_NEW);
    ASSERT_TRUE(fresh->LoadDefinitionFrom(CFileSpec::FromNative(f.sample), false));
    auto* bet = CGasAdsRecordScope::ReportOf<CBETReportType>(*fresh, kBetList);
    ASSERT_TRUE(bet);
    EXPECT_NEAR(bet->GetPressureRange().GetLower(), (rel[kFirst - 1] + rel[kFirst]) / 2, 1e-12);
    EXPECT_NEAR(bet->GetPressureRange().GetUpper(), (rel[kLast] + rel[kLast + 1]) / 2, 1e-12);
  }

  // Table format 1 with the conversion word 0: the rows' selected flags are
  // the report's points as they stand.
  const SParts selected = PartsOf(f, [&](CPressureTable& t) {
    for (uint16_t r = 0; r < t.GetCount(); ++r) {
      t.GetRow(r).SetFlag(static_cast<uint32_t>(bit), false);
      t.GetRow(r).SetSelected(r == 3 || r == 5);
    }
  });
  ASSERT_TRUE(PutRecord(f.sample, kCollectedType, CollectedRecord(4, selected, 1, 0)));
  // A file of that time has no exclusion list after its BET record (nor
  // the editor's view choice after the list: its mark 0x4356 and a byte).
  std::string bet = RecordOf(f.sample, CBETReportType::kTypeId);
  if (bet.size() >= 3 && static_cast<uint8_t>(bet[bet.size() - 3]) == 0x56 &&
      static_cast<uint8_t>(bet[bet.size() - 2]) == 0x43)
    bet.resize(bet.size() - 3);
  ASSERT_GT(bet.size(), 4u + 2u * f.rows);
  uint32_t listed = 0;
  std::memcpy(&listed, bet.data() + bet.size() - 4 - 2 * f.rows, 4);
  ASSERT_EQ(listed, f.rows);
  bet.resize(bet.size() - 4 - 2 * f.rows);
  ASSERT_TRUE(PutRecord(f.sample, CBETReportType::kTypeId, bet));
  std::string saved;
  {
    CGasAdsRecordScope records(f.folder);
    std::unique_ptr<CGasAdsSample> s = records.Open(f.sample, false);
    ASSERT_TRUE(s);
    const CPressureTable& rows = Collected(*s)->GetPressTable().Points();
    for (uint16_t r = 0; r < rows.GetCount(); ++r)
      EXPECT_EQ(rows.GetRow(r).TestFlag(static_cast<uint32_t>(bit)), r == 3 || r == 5) << r;
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  // Written in the current table format, the flags are read as they are.
  const std::string current = RecordOf(f.sample, kCollectedType);
  EXPECT_EQ(static_cast<uint8_t>(current[0]), CGasAdsCollectedData::kVersion);
  {
    CGasAdsRecordScope records(f.folder);
    std::unique_ptr<CGasAdsSample> s = records.Open(f.sample, true);
    ASSERT_TRUE(s);
    EXPECT_EQ(Collected(*s)->GetPressTable().GetStoredVersion(), 3);
    const CPressureTable& rows = Collected(*s)->GetPressTable().Points();
    for (uint16_t r = 0; r < rows.GetCount(); ++r)
      EXPECT_EQ(rows.GetRow(r).TestFlag(static_cast<uint32_t>(bit)), r == 3 || r == 5) << r;
  }
}

}  // namespace

namespace {

// The collected data take the analysis conditions' Po settings whenever
// the sample is opened: with the single Po value of the conditions the
// collected branches split at their turn (a switch the collected record does
// not store), and the entered Po comes from the conditions until the
// collected data store their own.
TEST(GasAdsOlderDataUpgrade, OpenedSamplesGiveTheCollectedDataTheConditions) {
  SFixture f;
  ASSERT_TRUE(WriteCurrentSample(f, kFreeSpaceMeasured));
  {
    CGasAdsRecordScope records(f.folder);
    std::unique_ptr<CGasAdsSample> s = records.Open(f.sample, false);
    ASSERT_TRUE(s);
    EXPECT_EQ(Collected(*s)->GetPressTable().GetBranchSplit(), 0);
    dynamic_cast<CGasAdsAnalysisCond*>(s->GetAnalysisConditions())->PoAndT.PoOption = kPoSingleValue;
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CGasAdsRecordScope records(f.folder);
  std::unique_ptr<CGasAdsSample> s = records.Open(f.sample, true);
  ASSERT_TRUE(s);
  EXPECT_EQ(Collected(*s)->GetPressTable().GetBranchSplit(), 1);
}

}  // namespace
