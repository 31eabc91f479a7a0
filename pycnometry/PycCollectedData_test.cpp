#include "pycnometry/PycCollectedData.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SeqFileSegment.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "tests/PycRecordBytes.h"

using NPyc::CCollectedDataZiri;
using NPyc::LegacyCellSizeName;
using NPyc::SEquilibrationSet;
using NPyc::SPycCalibration;
using NPyc::SPycPartVolume;
using NPyc::kExcludeByInstrument;
using NPyc::kExcludedByUser;
using NPyc::kIncludedByUser;
using pyctest::CollectedBytes;
using pyctest::CRecordBytes;
using pyctest::Listed;
using pyctest::SCollectedValues;

namespace {

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::stringstream is = samptest::Stream(bytes);
  return c.Load(is);
}

std::string Saved(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

// The common part as the documents layer writes it (its own tests check it).
std::string Header() {
  CCollectedDataZiri c;
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.CollectedDataBase::Write(os));
  return os.str();
}

// What a record read from version v holds, in the current form.
SCollectedValues AsRead(uint8_t v, SCollectedValues d) {
  if (v < 7) {
    d.network = 0;
    d.p0.clear();
    d.rp0.clear();
    const SPycCalibration cal;
    const double c[6] = {cal.cellVolumeForward, cal.expansionVolumeForward, cal.cellVolumeReverse,
                         cal.expansionVolumeReverse, cal.temperature, cal.thermalExpansion};
    std::copy(c, c + 6, d.calibration);
    const SPycPartVolume part;
    d.cup[0] = d.insert[0] = part.volume;
    d.cup[1] = d.insert[1] = part.temperature;
    d.cup[2] = d.insert[2] = part.thermalExpansion;
  }
  if (v < 8) {
    d.vt = d.at;
    d.rvt = d.rat;
  }
  if (v < 9) d.cupName = d.insertName = u"";
  if (v < 5) {
    const int n = static_cast<int>(d.cellSize);
    for (int i = 0; i < 3; ++i) d.names[i] = LegacyCellSizeName(n, i).Std();
    d.insertCount = n == 1 ? 2 : 3;
  }
  if (v < 4) d.p1EquilCount = 0;
  if (v < 2) {
    d.states.assign(d.excluded.size(), 0);
    d.rstates.assign(d.rexcluded.size(), 0);
  }
  if (v < 3) d.reverseFill = d.cellSize < 10 || d.cellSize > 350 ? 1 : 0;
  if (v < 6) d.equilKindState = v >= 4 ? 1 : 0;
  return d;
}

class PycCollectedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(PycCollectedTest, EveryStoredVersionReadsWithItsRulesAndRewritesAsVersionNine) {
  const std::string header = Header();
  struct SCase {
    uint8_t version;
    float cellSize;
  };
  const SCase cases[] = {{1, 10}, {2, 1}, {2, 100}, {3, 10}, {4, 1}, {4, 10}, {5, 10}, {6, 10}, {7, 10}, {8, 10}, {9, 10}};
  for (const SCase& k : cases) {
    SCOPED_TRACE(testing::Message() << "version " << int(k.version) << " cell " << k.cellSize);
    SCollectedValues stored;
    stored.cellSize = k.cellSize;
    CCollectedDataZiri c;
    ASSERT_TRUE(LoadFrom(c, CollectedBytes(k.version, header, stored)));
    const SCollectedValues want = AsRead(k.version, stored);
    EXPECT_EQ(c.IsNetworkResult(), want.network != 0);
    EXPECT_EQ(Listed(c.GetP0Pressures()), want.p0);
    EXPECT_EQ(Listed(c.GetValveBlockTemps()), want.vt);
    EXPECT_EQ(Listed(c.GetExcludeStates()), want.states);
    EXPECT_EQ(Listed(c.GetRepeatExcludeStates()), want.rstates);
    EXPECT_EQ(c.IsReverseFill(), want.reverseFill != 0);
    EXPECT_EQ(c.GetInsertCount(), want.insertCount);
    EXPECT_EQ(c.GetP1EquilCount(), want.p1EquilCount);
    EXPECT_EQ(c.GetEquilKindState(), want.equilKindState);
    EXPECT_EQ(c.GetCup().name, CStr(want.cupName));
    // Rewritten: version 9 with all 35 fields, and read back the same.
    const std::string current = Saved(c);
    EXPECT_EQ(current, CollectedBytes(9, header, want));
    CCollectedDataZiri again;
    ASSERT_TRUE(LoadFrom(again, current));
    EXPECT_EQ(pyctest::MetaDump(again), pyctest::MetaDump(c));
    EXPECT_EQ(again.GetCalibration(), c.GetCalibration());
    EXPECT_EQ(again.GetInsertPart(), c.GetInsertPart());
  }
  // The smallest instrument's older data: two insert choices, the first "None".
  SCollectedValues small;
  small.cellSize = 1;
  CCollectedDataZiri c;
  ASSERT_TRUE(LoadFrom(c, CollectedBytes(4, header, small)));
  EXPECT_EQ(c.GetInsertCount(), 2);
  EXPECT_EQ(c.GetInsert(0).name, CStr(u"None"));
  EXPECT_TRUE(c.GetInsert(2).name.IsEmpty());
}

TEST_F(PycCollectedTest, ImpossibleCountsFailAtOnceAndLeaveTheListAlone) {
  const std::string header = Header();
  const std::string good = CollectedBytes(9, header);
  // Offset of the expansion series' first count in the version-9 form.
  size_t at = 1 + header.size() + 2 + 2 + 2 + 4 + 2 + 2 + 48;
  {
    CRecordBytes names;
    for (const auto& n : SCollectedValues().names) names.Str(n);
    at += names.Size() + 2;
  }
  uint32_t three = 0;
  std::memcpy(&three, good.data() + at, 4);
  ASSERT_EQ(three, 3u);
  for (uint32_t n : {1000000000u, 1000u, 999u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(n);
    std::string bad = good;
    std::memcpy(bad.data() + at, &n, 4);
    CCollectedDataZiri c;
    c.SetExpansionCycle(1, 2, 0, 20, 20, 5, 0, 0);
    EXPECT_FALSE(LoadFrom(c, bad));
  }
  // Short anywhere: a failure, never a partial record taken as good.
  for (size_t cut : {good.size() - 1, good.size() - 20, at + 6, size_t(10)}) {
    CCollectedDataZiri c;
    EXPECT_FALSE(LoadFrom(c, good.substr(0, cut))) << cut;
  }
}

TEST_F(PycCollectedTest, CyclesAppendInOrderAndUserDecisionsStay) {
  CCollectedDataZiri c;
  c.SetExpansionCycle(20, 10, 0, 22, 22, 60, 0, 0);
  ASSERT_EQ(c.GetCycleCount(), 1u);
  EXPECT_EQ(c.GetExcludeStates()[0], kExcludeByInstrument);
  c.SetExpansionCycle(20, 10, 0, 22, 22, 60, 0, 5);    // beyond the end
  c.SetExpansionCycle(20, 10, 0, 22, 22, 60, 0, 999);  // past the last cycle
  EXPECT_EQ(c.GetCycleCount(), 1u);
  c.SetUserExclusion(0, true);
  c.SetExpansionCycle(21, 11, 0, 22, 22, 60, 0, 0);  // the instrument says included
  EXPECT_EQ(c.GetExcludedFlags()[0], 1);
  EXPECT_EQ(c.GetExcludeStates()[0], kExcludedByUser);
  EXPECT_FLOAT_EQ(c.GetP1Pressures()[0], 21);
  for (uint32_t n : {c.GetP2Pressures().GetCount(), c.GetP0Pressures().GetCount(),
                     c.GetAnalysisBlockTemps().GetCount(), c.GetValveBlockTemps().GetCount(),
                     c.GetCycleTimes().GetCount(), c.GetExcludedFlags().GetCount(), c.GetExcludeStates().GetCount()})
    EXPECT_EQ(n, 1u);
}

// Observers hear of every stored or re-decided cycle, nothing of ignored
// ones, nothing while the record holds its notifications, and a full table
// or a second attach of the same observer is refused.
TEST_F(PycCollectedTest, ObserversAreToldOfEachCycleChangeUnlessHeld) {
  struct SCounter : NPyc::CCollectedDataObserver {
    int told = 0;
    uint32_t cycles = 0;
    void OnCollectedDataChanged(const CCollectedDataZiri& d) override {
      ++told;
      cycles = d.GetCycleCount();
    }
  };
  CCollectedDataZiri c;
  SCounter a, b;
  ASSERT_TRUE(c.AttachObserver(&a));
  EXPECT_FALSE(c.AttachObserver(&a));
  ASSERT_TRUE(c.AttachObserver(&b));
  c.SetExpansionCycle(20, 10, 0, 22, 22, 60, 0, 0);
  EXPECT_EQ(a.told, 1);
  EXPECT_EQ(a.cycles, 1u);
  EXPECT_EQ(b.told, 1);
  c.SetExpansionCycle(20, 10, 0, 22, 22, 60, 0, 4);  // beyond the end: ignored
  c.SetRepeatCycle(20, 10, 0, 22, 22, 60, 0, 999);
  EXPECT_EQ(a.told, 1);
  c.SetUserExclusion(0, true);
  c.SetRepeatCycle(20, 10, 0, 22, 22, 60, 0, 0);
  EXPECT_EQ(a.told, 3);
  c.SetHoldNotify(true);
  c.SetExpansionCycle(21, 10, 0, 22, 22, 60, 0, 1);
  c.NotifyChange();
  EXPECT_EQ(a.told, 3);
  c.SetHoldNotify(false);
  c.NotifyChange();
  EXPECT_EQ(a.told, 4);
  EXPECT_EQ(a.cycles, 2u);
  c.DetachObserver(&b);
  c.SetExpansionCycle(22, 10, 0, 22, 22, 60, 0, 2);
  EXPECT_EQ(a.told, 5);
  EXPECT_EQ(b.told, 4);  // nothing after its detach
  SCounter more[4];
  for (SCounter& m : more) EXPECT_TRUE(c.AttachObserver(&m));
  SCounter sixth;
  EXPECT_FALSE(c.AttachObserver(&sixth));
}

TEST_F(PycCollectedTest, MergeKeepsTheUsersExclusions) {
  CCollectedDataZiri file, mine;
  for (uint16_t i = 0; i < 3; ++i) {
    file.SetExpansionCycle(20.f + i, 10, 0, 22, 22, 60, 0, i);
    mine.SetExpansionCycle(25.f + i, 11, 0, 22, 22, 60, 0, i);
  }
  mine.SetUserExclusion(0, true);   // file state 1, mine 2: stays excluded
  file.SetUserExclusion(1, false);  // file state 3, mine 1: included by the user
  mine.MergeFromFile(file);
  EXPECT_EQ(Listed(mine.GetExcludeStates()),
            (std::vector<uint8_t>{kExcludedByUser, kIncludedByUser, kExcludeByInstrument}));
  EXPECT_EQ(Listed(mine.GetExcludedFlags()), (std::vector<uint8_t>{1, 0, 0}));
  EXPECT_FLOAT_EQ(mine.GetP1Pressures()[0], 20);  // the measured values are the file's

  // This copy read from data without states (0 each): the file's states
  // are taken, and a cycle the instrument excluded stays excluded.
  CCollectedDataZiri older, instrument;
  ASSERT_TRUE(LoadFrom(older, CollectedBytes(1, Header(), SCollectedValues())));
  for (uint16_t i = 0; i < 3; ++i) instrument.SetExpansionCycle(20, 10, 0, 22, 22, 60, i == 1 ? 1 : 0, i);
  older.MergeFromFile(instrument);
  EXPECT_EQ(Listed(older.GetExcludeStates()), std::vector<uint8_t>(3, kExcludeByInstrument));
  EXPECT_EQ(Listed(older.GetExcludedFlags()), (std::vector<uint8_t>{0, 1, 0}));
}

// A new record offers no insert choice and no cycle; Reset keeps the lists
// and the calibration and offers three inserts.
TEST_F(PycCollectedTest, ANewRecordAndAResetOneHoldTheirStartingValues) {
  CCollectedDataZiri c;
  EXPECT_EQ(c.GetInsertChoice(), (std::pair<uint16_t, uint16_t>{0, 0}));
  EXPECT_EQ(c.GetCycleCount(), 0u);
  EXPECT_EQ(c.GetEquilKindState(), 2);
  EXPECT_EQ(c.GetCalibration(), SPycCalibration());
  EXPECT_DOUBLE_EQ(c.GetInsert(2).cellVolume, 1.0);
  c.SetExpansionCycle(20, 10, 0, 22, 22, 60, 0, 0);
  c.SetCalibration({9, 9, 9, 9, 25, 0}, {}, {});
  c.SetInsertChoice(1, 2);
  c.Reset();
  EXPECT_EQ(c.GetInsertChoice(), (std::pair<uint16_t, uint16_t>{3, 0}));
  EXPECT_EQ(c.GetCycleCount(), 1u);
  EXPECT_DOUBLE_EQ(c.GetCalibration().temperature, 25);
}

// The merge takes the file's P1, P2, analysis-block temperatures and times of
// both series and the file's repeat flags; the zero readings, valve-block
// temperatures and the repeat series' states stay this record's, also when
// the file holds more cycles than this record.
TEST_F(PycCollectedTest, MergeTakesTheFilesMeasuredListsAndKeepsTheRest) {
  CCollectedDataZiri file, mine;
  for (uint16_t i = 0; i < 4; ++i) {
    file.SetExpansionCycle(20, 10, 0.5f, 22, 30, 60, 0, i);
    file.SetRepeatCycle(19, 9, 0.4f, 21, 29, 70, i == 1 ? 1 : 0, i);
  }
  for (uint16_t i = 0; i < 3; ++i) {
    mine.SetExpansionCycle(25, 11, 0.25f, 23, 31, 90, 0, i);
    mine.SetRepeatCycle(24, 12, 0.2f, 24, 32, 95, 0, i);
  }
  mine.SetUserRepeatExclusion(2, true);
  mine.MergeFromFile(file);
  EXPECT_EQ(Listed(mine.GetP1Pressures()), std::vector<float>(4, 20));
  EXPECT_EQ(Listed(mine.GetP2Pressures()), std::vector<float>(4, 10));
  EXPECT_EQ(Listed(mine.GetAnalysisBlockTemps()), std::vector<float>(4, 22));
  EXPECT_EQ(Listed(mine.GetCycleTimes()), std::vector<uint32_t>(4, 60));
  EXPECT_EQ(Listed(mine.GetP0Pressures()), std::vector<float>(3, 0.25f));
  EXPECT_EQ(Listed(mine.GetValveBlockTemps()), std::vector<float>(3, 31));
  EXPECT_EQ(Listed(mine.GetExcludeStates()), std::vector<uint8_t>(4, kExcludeByInstrument));
  EXPECT_EQ(Listed(mine.GetRepeatP1Pressures()), std::vector<float>(4, 19));
  EXPECT_EQ(Listed(mine.GetRepeatP2Pressures()), std::vector<float>(4, 9));
  EXPECT_EQ(Listed(mine.GetRepeatAnalysisBlockTemps()), std::vector<float>(4, 21));
  EXPECT_EQ(Listed(mine.GetRepeatCycleTimes()), std::vector<uint32_t>(4, 70));
  EXPECT_EQ(Listed(mine.GetRepeatExcludedFlags()), (std::vector<uint8_t>{0, 1, 0, 0}));
  EXPECT_EQ(Listed(mine.GetRepeatP0Pressures()), std::vector<float>(3, 0.2f));
  EXPECT_EQ(Listed(mine.GetRepeatValveBlockTemps()), std::vector<float>(3, 32));
  EXPECT_EQ(Listed(mine.GetRepeatExcludeStates()), (std::vector<uint8_t>{0, 0, kExcludedByUser}));
  // The gauge lists and the volumes read only where the lists agree.
  EXPECT_EQ(mine.GetP1List().GetCount(), 4u);
  EXPECT_EQ(mine.ComputeCycleVolumes(CStr(u"Helium")).GetCount(), 3u);
}

// Gauge lists subtract P0 only for a network result whose P0 list has the
// length of the pressures; the volumes need all four lists.
TEST_F(PycCollectedTest, GaugeListsAndVolumesReadOnlyListsThatAgree) {
  const std::string header = Header();
  SCollectedValues v;
  CCollectedDataZiri c;
  ASSERT_TRUE(LoadFrom(c, CollectedBytes(9, header, v)));
  EXPECT_EQ(Listed(c.GetP1List()), (std::vector<float>{19.6f - 0.1f, 19.4f - 0.2f, 19.5f - 0.15f}));
  EXPECT_EQ(Listed(c.GetP2List()), (std::vector<float>{10.2f - 0.1f, 10.1f - 0.2f, 10.15f - 0.15f}));
  EXPECT_EQ(Listed(c.GetRepeatP1List()), (std::vector<float>{18.0f - 0.3f, 18.2f - 0.4f}));
  EXPECT_EQ(Listed(c.GetRepeatP2List()), (std::vector<float>{9.0f - 0.3f, 9.1f - 0.4f}));
  EXPECT_EQ(c.ComputeCycleVolumes(CStr(u"Helium")).GetCount(), 3u);

  SCollectedValues shortZero = v;
  shortZero.p0 = {0.1f, 0.2f};
  ASSERT_TRUE(LoadFrom(c, CollectedBytes(9, header, shortZero)));
  EXPECT_EQ(Listed(c.GetP1List()), v.p1);
  EXPECT_EQ(Listed(c.GetP2List()), v.p2);
  EXPECT_EQ(c.ComputeCycleVolumes(CStr(u"Helium")).GetCount(), 2u);

  SCollectedValues older = v;
  older.network = 0;
  ASSERT_TRUE(LoadFrom(c, CollectedBytes(9, header, older)));
  EXPECT_EQ(Listed(c.GetP1List()), v.p1);
  ASSERT_TRUE(LoadFrom(c, CollectedBytes(6, header, older)));
  EXPECT_TRUE(c.GetP0Pressures().IsEmpty());
  EXPECT_TRUE(c.ComputeCycleVolumes(CStr(u"Helium")).IsEmpty());
  EXPECT_TRUE(c.ComputeRepeatVolumes(CStr(u"Helium")).IsEmpty());
}

// Equilibration pressures of a cycle the series lacks are taken with the
// first pressure as P1, no P0 and 22 °C: the volumes of a cycle stored so.
TEST_F(PycCollectedTest, EquilibrationVolumesOfAMissingCycleUseTheFirstPressureNoZeroAndRoomTemperature) {
  const SPycCalibration chambers{10.1, 8.1, 10.2, 8.2, 21.0, 1.5e-5};
  CCollectedDataZiri missing, stored;
  for (CCollectedDataZiri* d : {&missing, &stored}) {
    d->SetNetworkResult();
    d->SetCalibration(chambers, {}, {});
  }
  missing.SetExpansionCycle(19.0f, 10.0f, 0.3f, 25.0f, 25.0f, 60, 0, 0);
  stored.SetExpansionCycle(20.5f, 10.0f, 0.0f, 22.0f, 22.0f, 60, 0, 0);
  const CNumVector<float> pressures{20.5f, 12.0f, 11.5f};
  const CNumVector<double> got = missing.ComputeEquilibrationVolumes(CStr(u"Helium"), 4, pressures);
  const CNumVector<double> want = stored.ComputeEquilibrationVolumes(CStr(u"Helium"), 0, pressures);
  ASSERT_EQ(got.GetCount(), 3u);
  ASSERT_EQ(want.GetCount(), 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(got[i], want[i]);
  // Within the series the cycle's own P1, P0 and temperature count.
  const CNumVector<double> own = missing.ComputeEquilibrationVolumes(CStr(u"Helium"), 0, pressures);
  EXPECT_NE(own[1], got[1]);
  EXPECT_TRUE(missing.ComputeEquilibrationVolumes(CStr(u"Helium"), 0, {}).IsEmpty());
}

// The highest cycle a set is stored for is 999, one past a series' last.
TEST_F(PycCollectedTest, EquilibrationSetsAreKeptUpToCycle999) {
  doctest::CTestRecord sample(Spec("edge.smp"), HRX_EDIT, SUBSET_PYC_SAMPLE);
  CCollectedDataZiri c(&sample);
  ASSERT_TRUE(sample.SaveAs(CFileSpec()));
  const struct {
    uint16_t cycle;
    bool kept;
  } cases[] = {{998, true}, {999, true}, {1000, false}, {65535, false}};
  // Observers hear of every stored set and of no refused one.
  struct SCounter : NPyc::CCollectedDataObserver {
    int told = 0;
    void OnCollectedDataChanged(const CCollectedDataZiri&) override { ++told; }
  } observer;
  ASSERT_TRUE(c.AttachObserver(&observer));
  int stored = 0;
  for (const auto& k : cases) {
    EXPECT_EQ(c.AddEquilibrationSet(k.cycle, 7, 2, {10.5f}), k.kept) << k.cycle;
    if (k.kept) ++stored;
    EXPECT_EQ(observer.told, stored) << k.cycle;
  }
  c.DetachObserver(&observer);
  auto stream = c.OpenEquilibrationStream();
  std::vector<uint16_t> read;
  for (SEquilibrationSet s = CCollectedDataZiri::ReadNextEquilibrationSet(stream, 2); s.valid;
       s = CCollectedDataZiri::ReadNextEquilibrationSet(stream, 2))
    read.push_back(s.cycle);
  EXPECT_EQ(read, (std::vector<uint16_t>{998, 999}));
  EXPECT_EQ(c.GetP2EquilCount(), 2);
}

TEST_F(PycCollectedTest, EquilibrationSetsGoToOneSegmentAndTooLargeOnesAreRefused) {
  doctest::CTestRecord sample(Spec("s.smp"), HRX_EDIT, SUBSET_PYC_SAMPLE);
  CCollectedDataZiri c(&sample);
  ASSERT_TRUE(sample.SaveAs(CFileSpec()));
  EXPECT_FALSE(c.HasEquilibrationStream());
  // Refused without a trace: too many pressures, the cycle past the last,
  // an unknown kind, nothing at all.
  EXPECT_FALSE(c.AddEquilibrationSet(0, 10, 1, std::vector<float>(70000, 19.5f)));
  EXPECT_FALSE(c.AddEquilibrationSet(1000, 10, 1, {19.5f}));
  EXPECT_FALSE(c.AddEquilibrationSet(0, 10, 3, {19.5f}));
  EXPECT_FALSE(c.AddEquilibrationSet(0, 10, 2, {}));
  EXPECT_FALSE(c.HasEquilibrationStream());
  EXPECT_EQ(c.GetP1EquilCount() + c.GetP2EquilCount(), 0);
  EXPECT_EQ(c.GetEquilKindState(), 2);

  ASSERT_TRUE(c.AddEquilibrationSet(0, 60, 1, {19.9f, 19.7f, 19.6f}));
  const uint16_t id = c.GetEquilSegmentId();
  EXPECT_NE(id, 0);
  ASSERT_TRUE(c.AddEquilibrationSet(0, 61, 2, {10.3f, 10.2f}));
  ASSERT_TRUE(c.AddEquilibrationSet(1, 120, 1, {19.8f}));
  ASSERT_TRUE(c.AddEquilibrationSet(1, 121, 2, {10.25f, 10.2f, 10.19f}));
  ASSERT_TRUE(c.AddEquilibrationSet(2, 180, 2, std::vector<float>(65535, 10.1f)));
  EXPECT_FALSE(c.AddEquilibrationSet(3, 240, 2, std::vector<float>(70000, 10.0f)));
  EXPECT_EQ(c.GetEquilSegmentId(), id);
  EXPECT_EQ(c.GetP1EquilCount(), 2);
  EXPECT_EQ(c.GetP2EquilCount(), 3);

  auto stream = c.OpenEquilibrationStream();
  ASSERT_TRUE(stream);
  SEquilibrationSet a = CCollectedDataZiri::ReadNextEquilibrationSet(stream, 2);
  SEquilibrationSet b = CCollectedDataZiri::ReadNextEquilibrationSet(stream, 2);
  SEquilibrationSet big = CCollectedDataZiri::ReadNextEquilibrationSet(stream, 2);
  SEquilibrationSet end = CCollectedDataZiri::ReadNextEquilibrationSet(stream, 2);
  ASSERT_TRUE(a.valid && b.valid && big.valid);
  EXPECT_EQ(a.time, 61u);
  EXPECT_EQ(a.pressures, (std::vector<float>{10.3f, 10.2f}));
  EXPECT_EQ(b.cycle, 1);
  EXPECT_EQ(b.pressures.size(), 3u);
  EXPECT_EQ(big.pressures.size(), 65535u);
  EXPECT_FALSE(end.valid);
}

// The equilibration stream's bytes, laid by hand as the file holds them:
// u16 cycle, u32 time, u16 kind, u16 count, then f32 pressures, each field
// little-endian whatever the machine's byte order. What the program appends
// is exactly that, and such bytes read back as the sets they are.
TEST_F(PycCollectedTest, TheEquilibrationStreamIsLittleEndianFieldByField) {
  doctest::CTestRecord sample(Spec("le.smp"), HRX_EDIT, SUBSET_PYC_SAMPLE);
  CCollectedDataZiri c(&sample);
  ASSERT_TRUE(sample.SaveAs(CFileSpec()));
  ASSERT_TRUE(c.AddEquilibrationSet(3, 0x01020304u, 2, {1.5f, -2.25f}));
  // 1.5 is 0x3FC00000 and -2.25 0xC0100000 in IEEE single precision.
  const unsigned char laid[] = {0x03, 0x00,                    // cycle 3
                                0x04, 0x03, 0x02, 0x01,        // time
                                0x02, 0x00,                    // kind 2
                                0x02, 0x00,                    // two pressures
                                0x00, 0x00, 0xC0, 0x3F,        // 1.5
                                0x00, 0x00, 0x10, 0xC0};       // -2.25
  const std::string expected(reinterpret_cast<const char*>(laid), sizeof laid);
  {
    auto stream = c.OpenEquilibrationStream();
    ASSERT_TRUE(stream);
    ASSERT_EQ(stream->GetLength(), expected.size());
    std::string got(expected.size(), '\0');
    ASSERT_EQ(stream->Read(got.data(), static_cast<uint32_t>(got.size())), SEG_OPEN);
    EXPECT_EQ(got, expected);
  }
  // A set of kind 1 appended by hand after it: 0x0102 at 0x0A0B0C0D, one
  // pressure 0x41200000 (10).
  const unsigned char second[] = {0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x20, 0x41};
  {
    auto append = sample.GetSubsetFile()->OpenAppendSegment(&sample, c.GetEquilSegmentId());
    ASSERT_TRUE(append && append->IsOpen());
    ASSERT_EQ(append->Write(second, sizeof second), SEG_OPEN);
  }
  auto stream = c.OpenEquilibrationStream();
  const SEquilibrationSet p2 = CCollectedDataZiri::ReadNextEquilibrationSet(stream, 2);
  ASSERT_TRUE(p2.valid);
  EXPECT_EQ(p2.cycle, 3);
  EXPECT_EQ(p2.time, 0x01020304u);
  EXPECT_EQ(p2.pressures, (std::vector<float>{1.5f, -2.25f}));
  stream = c.OpenEquilibrationStream();
  const SEquilibrationSet p1 = CCollectedDataZiri::ReadNextEquilibrationSet(stream, 1);
  ASSERT_TRUE(p1.valid);
  EXPECT_EQ(p1.cycle, 0x0102);
  EXPECT_EQ(p1.time, 0x0A0B0C0Du);
  EXPECT_EQ(p1.pressures, (std::vector<float>{10.0f}));
}

// A stored series longer than the program measures is still read whole:
// only a count past what any record holds, or past the bytes there are,
// fails.
TEST_F(PycCollectedTest, ALongStoredSeriesReadsWhole) {
  SCollectedValues d;
  const size_t n = 1500;
  d.p1.assign(n, 19.5f);
  d.p2.assign(n, 10.2f);
  d.p0.assign(n, 0.1f);
  d.at.assign(n, 22.5f);
  d.vt.assign(n, 30.0f);
  d.times.assign(n, 60);
  d.excluded.assign(n, 0);
  d.states.assign(n, 1);
  CCollectedDataZiri c;
  ASSERT_TRUE(LoadFrom(c, CollectedBytes(9, Header(), d)));
  EXPECT_EQ(c.GetCycleCount(), n);
  EXPECT_EQ(c.GetCycleTimes().GetCount(), n);
}

// A cycle appended to stored data whose lists differ in length grows each
// list by one: a list longer than the pressures keeps what it holds past
// them, a shorter one is filled up to the new cycle.
TEST_F(PycCollectedTest, AnAppendedCycleGrowsEveryListByOne) {
  SCollectedValues d;
  d.p2 = {10.2f, 10.1f, 10.15f, 10.3f, 10.4f};  // two values past the pressures
  d.times = {125, 250, 375, 500};
  d.p0.clear();  // no zero readings at all
  CCollectedDataZiri c;
  ASSERT_TRUE(LoadFrom(c, CollectedBytes(9, Header(), d)));
  c.SetExpansionCycle(19.9f, 9.9f, 0.05f, 23, 31, 600, 0, 3);
  ASSERT_EQ(c.GetCycleCount(), 4u);
  EXPECT_EQ(Listed(c.GetP2Pressures()), (std::vector<float>{10.2f, 10.1f, 10.15f, 9.9f, 10.4f, 0.0f}));
  EXPECT_EQ(Listed(c.GetCycleTimes()), (std::vector<uint32_t>{125, 250, 375, 600, 0}));
  EXPECT_EQ(Listed(c.GetP0Pressures()), (std::vector<float>{0, 0, 0, 0.05f}));
  EXPECT_EQ(Listed(c.GetExcludeStates()), (std::vector<uint8_t>{1, 1, 3, kExcludeByInstrument}));
}

// Two holders of one file. The editing window (state 3) that a holder
// following the analysis refuses merges: the file's measured cycles, the
// editor's own exclusion decisions, the data code as the letter it prints
// as. Written records are read back from the file.
TEST_F(PycCollectedTest, ARefusedEditorMergesTheFilesCyclesWithItsOwnDecisions) {
  const CFileSpec file = Spec("two.smp");
  {
    CCollectedDataZiri analysis(file, HRX_HOLDER);
    for (uint16_t i = 0; i < 3; ++i) analysis.SetExpansionCycle(20.f + i, 10, 0, 22, 22, 60, i == 1 ? 1 : 0, i);
    analysis.SetDataCode(3);
    ASSERT_EQ(analysis.CCoordSubset::WriteToFile(analysis.GetSubsetFile()), 1);
    analysis.GetSubsetFile()->Store();
  }
  CCollectedDataZiri editor(file, HRX_EDIT);
  ASSERT_EQ(editor.GetCycleCount(), 3u);
  editor.SetUserExclusion(0, true);
  editor.SetUserExclusion(1, false);
  {
    // The analysis goes on meanwhile: a fourth cycle is in the file.
    CCollectedDataZiri follower(file, HRX_DEGAS_ATTACH);
    ASSERT_EQ(follower.GetCycleCount(), 3u);
    follower.SetExpansionCycle(23, 10, 0, 22, 22, 60, 0, 3);
    ASSERT_EQ(follower.CCoordSubset::WriteToFile(follower.GetSubsetFile()), 1);
    ASSERT_EQ(editor.WriteToFile(editor.GetSubsetFile()), 1);
    editor.GetSubsetFile()->Store();
  }
  CCollectedDataZiri back(file, HRX_READER);
  ASSERT_TRUE(back.ReadFromHub());
  EXPECT_EQ(Listed(back.GetP1Pressures()), (std::vector<float>{20, 21, 22, 23}));
  EXPECT_EQ(Listed(back.GetExcludeStates()),
            (std::vector<uint8_t>{kExcludedByUser, kIncludedByUser, kExcludeByInstrument, kExcludeByInstrument}));
  EXPECT_EQ(Listed(back.GetExcludedFlags()), (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(back.GetDataCode(), 'D');
}

// What a refused holder writes, by its state: one that follows the analysis
// (4) writes its cycles and the editor reads them; one that made the file
// (5) stores what the file holds; an editing copy of another kind (7)
// writes nothing and says so; a report's holder (6) has nothing to write.
TEST_F(PycCollectedTest, ARefusedHolderWritesByItsState) {
  const struct {
    EHrxState state;
    int answer;
    float fileP1;    // the first cycle's P1 in the file afterwards
    float ownP1;     // and in the writing holder's memory
  } cases[] = {{HRX_DEGAS_ATTACH, 1, 30, 30}, {HRX_DEGAS_CREATE, 1, 20, 20}, {HRX_EDIT_OTHER, 0, 20, 30},
               {HRX_REPORT, 1, 20, 30}};
  int round = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "state " << int(k.state));
    const CFileSpec file = Spec(("state" + std::to_string(round++) + ".smp").c_str());
    {
      CCollectedDataZiri first(file, HRX_HOLDER);
      first.SetExpansionCycle(20, 10, 0, 22, 22, 60, 0, 0);
      ASSERT_EQ(first.CCoordSubset::WriteToFile(first.GetSubsetFile()), 1);
      first.GetSubsetFile()->Store();
    }
    // A second holder in the refusing range keeps the writer from writing all.
    CCollectedDataZiri other(file, k.state == HRX_DEGAS_ATTACH ? HRX_EDIT : HRX_DEGAS_ATTACH);
    CCollectedDataZiri writer(file, k.state);
    ASSERT_EQ(writer.GetHubState(), k.state);
    writer.SetExpansionCycle(30, 10, 0, 22, 22, 60, 0, 0);
    EXPECT_EQ(writer.WriteToFile(writer.GetSubsetFile()), k.answer);
    writer.GetSubsetFile()->Store();
    EXPECT_FLOAT_EQ(writer.GetP1Pressures()[0], k.ownP1);
    // The file's bytes, not what a holder shows.
    CCollectedDataZiri back(file, HRX_READER);
    ASSERT_TRUE(back.ReadFromHub());
    ASSERT_EQ(back.GetCycleCount(), 1u);
    EXPECT_FLOAT_EQ(back.GetP1Pressures()[0], k.fileP1);
    // The editor that refused a follower's write read what the follower wrote.
    if (k.state == HRX_DEGAS_ATTACH) {
      EXPECT_FLOAT_EQ(other.GetP1Pressures()[0], 30);
    }
  }
}
