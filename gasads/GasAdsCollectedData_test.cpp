#include "gasads/GasAdsCollectedData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/Log.h"
#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/testing/AdsFixtureCatalog.h"
#include "adsorptive/testing/AdsFixtures.h"
#include "documents/testing/SampleTestSupport.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsCollectedDataTestSupport.h"
#include "gasads/GasAdsTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/GasAdsCollectedBytes.h"

using cdtest::CReducible;
using cdtest::SSetup;
using samptest::Bytes;

namespace {

template <class T>
std::string Saved(T& record) {
  std::ostringstream os(std::ios::binary);
  record.Save(os);
  return os.str();
}

// A record with every stored member away from its default.
void FillDistinct(CGasAdsCollectedData& d) {
  d.SetDataCode(20);
  d.SetMode(3);
  d.SetDriverName(CStr(u"Driver 7"));
  d.SetOrigin(CStr(u"SN 0042"));
  d.SetComment(CStr(u"comment"));
  d.SetStartTime(1600000000);
  d.SetEndTime(1600003600);
  d.GetPressTable().FillFromLists({1, 2, 3}, {0.1, 0.2, 0.15}, {5, 6, 5.5}, {7, 8, 7.5}, 1);
  d.GetPoAndT().EnteredPo = DPoPress(755.5);
  d.GetFreespace().enteredCold = DFreespaceVolume(44.5);
  d.SetFSFactor(0.0042);
  d.SetNonidealityCorrection(0.25);
  d.SetCompressibilityData(CStr(u"note"), d.GetCompressibilityData());
  d.GetCompressibilityData().CorrectFreeSpace = 1;
  CNumMatrix<double> s(3, 2);
  for (uint32_t i = 0; i < 3; ++i)
    for (uint32_t j = 0; j < 2; ++j) s(i, j) = 10.0 * i + j;
  d.SetMassSpectrometerData({28, 32}, s);
  d.GetScanData().SetSegmentId(2003);
}

void ExpectDistinct(CGasAdsCollectedData& d, int v) {
  SCOPED_TRACE(v);
  EXPECT_EQ(d.GetRowCount(), 3);
  EXPECT_EQ(d.GetAdsorptionPointCount(), 2);
  EXPECT_EQ(d.GetPressTable().Points().GetRow(1).Value(2), 8);
  EXPECT_EQ(d.GetPoAndT().EnteredPo.GetValue(), 755.5);
  EXPECT_EQ(d.GetFreespace().enteredCold.GetValue(), 44.5);
  EXPECT_EQ(d.GetDriverName(), CStr(u"Driver 7"));
  EXPECT_EQ(d.GetOrigin(), CStr(u"SN 0042"));
}

// The body of a stored version, built field by field from the values of a
// record: the header, the collected table, Po and free space from their
// layouts; then the fields each version adds.
std::string OlderBody(CGasAdsCollectedData& src, int v, bool legacyNote = false) {
  Bytes b;
  b.U8(static_cast<uint8_t>(v));
  b.Blob(zadtest::CollectedHeaderBytes(src));
  b.Blob(zadtest::CollPressTableBytes(src.GetPressTable()));
  b.Blob(zadtest::PoAndTBytes(src.GetPoAndT())).Blob(zadtest::FreespaceBytes(src.GetFreespace()));
  if (v < 13) {
    if (v >= 11) b.Str(src.GetDriverName());
    else b.Ansi(src.GetDriverName(), 62);
    b.U16(1);
  }
  if (v >= 4) b.F64(src.GetFSFactor());
  if (v >= 8) b.F64(src.GetNonidealityCorrection());
  if (v < 13 && v >= 6) b.Str(src.GetComment());
  if (v >= 10) b.Str(src.GetCompressibilityNote());
  if (v == 9 && legacyNote) {
    const std::string note = "old note";
    b.U32(0x05765768).U32(static_cast<uint32_t>(note.size())).Blob(note).U8(0);
  }
  if (v >= 10 || (v == 9 && !legacyNote)) {
    const CNumMatrix<double>& s = src.GetSignals();
    b.U32(s.GetRows()).U32(s.GetColumns());
    for (uint32_t i = 0; i < s.GetRows(); ++i)
      for (uint32_t j = 0; j < s.GetColumns(); ++j) b.F64(s(i, j));
    b.U32(static_cast<uint32_t>(src.GetMasses().size()));
    for (double m : src.GetMasses()) b.F64(m);
  }
  // The compressibility table's own record is that of the gas model.
  if (v >= 12) b.Blob(Saved(src.GetCompressibilityData()));
  if (v >= 14) b.U8(1).U16(src.GetScanData().GetSegmentId());
  return b.str();
}

TEST(GasAdsCollectedData, CurrentBodyKeepsEveryMember) {
  CGasAdsCollectedData src;
  FillDistinct(src);
  const std::string bytes = Saved(src);
  EXPECT_EQ(OlderBody(src, 14), bytes);  // written as the layout says
  CGasAdsCollectedData back;
  auto s = samptest::Stream(bytes);
  ASSERT_TRUE(back.Load(s));
  ExpectDistinct(back, 14);
  EXPECT_EQ(back.GetFSFactor(), 0.0042);
  EXPECT_EQ(back.GetNonidealityCorrection(), 0.25);
  EXPECT_EQ(back.GetCompressibilityNote(), CStr(u"note"));
  EXPECT_EQ(back.GetCompressibilityData().CorrectFreeSpace, 1);
  EXPECT_EQ(back.GetMasses(), (std::vector<double>{28, 32}));
  ASSERT_EQ(back.GetSignals().GetRows(), 3u);
  EXPECT_EQ(back.GetSignals()(2, 1), 21);
  EXPECT_EQ(back.GetScanData().GetSegmentId(), 2003);
  EXPECT_EQ(back.GetComment(), CStr(u"comment"));
  // What was read is written again as read.
  const std::string again = Saved(back);
  CGasAdsCollectedData third;
  auto s2 = samptest::Stream(again);
  ASSERT_TRUE(third.Load(s2));
  EXPECT_EQ(Saved(third), again);
}

TEST(GasAdsCollectedData, EveryOlderVersionReads) {
  CGasAdsCollectedData::ForgetProfileValues();
  for (int v = 3; v <= 13; ++v) {
    CGasAdsCollectedData src;
    FillDistinct(src);
    CGasAdsCollectedData back;
    auto s = samptest::Stream(OlderBody(src, v));
    ASSERT_TRUE(back.Load(s)) << v;
    ExpectDistinct(back, v);
    // Before version 4 the factor, before 8 the correction come from the
    // profile (defaults 0.003 and 0 without one).
    EXPECT_EQ(back.GetFSFactor(), v >= 4 ? 0.0042 : 0.003) << v;
    EXPECT_EQ(back.GetNonidealityCorrection(), v >= 8 ? 0.25 : 0.0) << v;
    EXPECT_EQ(back.GetComment(), CStr(v >= 6 ? u"comment" : u"")) << v;
    EXPECT_EQ(back.GetMasses().size(), v >= 9 ? 2u : 0u) << v;
    EXPECT_EQ(back.GetCompressibilityNote(), CStr(v >= 10 ? u"note" : u"")) << v;
    EXPECT_EQ(back.GetScanData().GetSegmentId(), 0) << v;
  }
  // Version 9 whose note is in the older text form has no signals after it.
  CGasAdsCollectedData src;
  FillDistinct(src);
  CGasAdsCollectedData back;
  auto s = samptest::Stream(OlderBody(src, 9, true));
  ASSERT_TRUE(back.Load(s));
  EXPECT_EQ(back.GetCompressibilityNote(), CStr(u"old note"));
  EXPECT_TRUE(back.GetMasses().empty());
  EXPECT_EQ(back.GetSignals().GetRows(), 0u);
}

TEST(GasAdsCollectedData, LegacyLayoutOfVersionsOneAndTwo) {
  // The Po table and the rows record from their own layouts.
  std::vector<zadtest::SRowBytes> rows;
  const double p[] = {10, 50, 200, 150, 60};
  for (double x : p) rows.push_back(zadtest::Row(x, x / 1000, 0, static_cast<uint16_t>(x / 10)));
  PoTable po;
  po.Add(PoPoint{758, 3});
  for (int v = 1; v <= 2; ++v) {
    SCOPED_TRACE(v);
    Bytes b;
    CTimeDate start, end;
    start.FromTime(1500000000);
    end.FromTime(1500007200);
    b.U8(static_cast<uint8_t>(v)).U16(0).U16(2).F64(33.5).F64(12.5).Time(start).Time(end).U8(19).U16(4);
    b.Ansi(CStr(u"Origin"), 24).U16(5).Blob(zadtest::PoSeriesBytes(po));
    b.Blob(zadtest::PressureTableBytes(rows));
    if (v == 2) b.U16(2);
    CGasAdsCollectedData d;
    auto s = samptest::Stream(b.str());
    ASSERT_TRUE(d.Load(s));
    EXPECT_EQ(d.GetRowCount(), 5);
    // Version 1 counts up to the last row at or above the highest pressure.
    EXPECT_EQ(d.GetAdsorptionPointCount(), v == 2 ? 2 : 3);
    EXPECT_EQ(d.GetDataCode(), 19);
    EXPECT_EQ(d.GetMode(), 4);
    EXPECT_EQ(d.GetOrigin(), CStr(u"Origin"));
    EXPECT_EQ(d.GetStartTime().ToTime(), 1500000000);
    EXPECT_EQ(d.GetFlagWord(), 1);
    EXPECT_EQ(d.GetFSFactor(), 0.003);
    EXPECT_EQ(d.GetNonidealityCorrection(), 0.0);
    EXPECT_EQ(d.GetEndTime().ToTime(), 1500007200);
    EXPECT_EQ(d.GetCount(), 5);
    // The free-space word goes to both words of the free space.
    EXPECT_EQ(d.GetFreespace().wordA, 2);
    EXPECT_EQ(d.GetFreespace().wordB, 2);
    EXPECT_EQ(d.GetFreespace().enteredCold.GetValue(), 33.5);
    EXPECT_EQ(d.GetFreespace().enteredWarm.GetValue(), 12.5);
    ASSERT_EQ(d.GetPoAndT().Series1.GetCount(), 1u);
    EXPECT_EQ(d.GetPoAndT().Series1.GetRow(0).po, 758);
    EXPECT_EQ(d.GetPoAndT().Series1.GetRow(0).minutes, 3);
    const CPressureTable& read = d.GetPressTable().Points();
    ASSERT_EQ(read.GetCount(), 5);
    EXPECT_EQ(read.GetRow(2).Value(0), 200);
    EXPECT_EQ(read.GetRow(4).Value(1), 0.06);
    EXPECT_EQ(read.GetRow(3).minutes, 15);
    // Written back as the current version, the record reads the same.
    const std::string current = Saved(d);
    EXPECT_EQ(static_cast<uint8_t>(current[0]), 14);
    CGasAdsCollectedData again;
    auto s2 = samptest::Stream(current);
    ASSERT_TRUE(again.Load(s2));
    EXPECT_EQ(current, Saved(again));
    EXPECT_EQ(again.GetAdsorptionPointCount(), d.GetAdsorptionPointCount());
  }
}

TEST(GasAdsCollectedData, DamagedSignalCountsFailBeforeAnythingIsAllocated) {
  CGasAdsCollectedData src;
  FillDistinct(src);
  std::string good = Saved(src);
  // The signal matrix follows the compressibility note.
  const std::string tail = Saved(src.GetCompressibilityData()) + Saved(src.GetScanData());
  const size_t matrixBytes = 8 + 3 * 2 * 8 + 4 + 2 * 8;
  const size_t rowsAt = good.size() - tail.size() - matrixBytes;
  struct Case {
    const char* what;
    uint32_t rows, columns;
  } cases[] = {
      {"rows above the limit", 357913942u, 1},
      {"columns above the limit", 1, 536870912u},
      {"largest rows, more doubles than bytes", 357913941u, 1},
      {"rows x columns past the bytes left", 1000, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bad = good;
    std::memcpy(&bad[rowsAt], &c.rows, 4);
    std::memcpy(&bad[rowsAt + 4], &c.columns, 4);
    CGasAdsCollectedData d;
    auto s = samptest::Stream(bad);
    EXPECT_FALSE(d.Load(s));
    EXPECT_EQ(d.GetRowCount(), 0);  // reset, nothing half-read kept
  }
  // Every truncation of the body fails without a crash.
  for (size_t cut = 1; cut < good.size(); cut += 7) {
    CGasAdsCollectedData d;
    auto s = samptest::Stream(good.substr(0, cut));
    EXPECT_FALSE(d.Load(s)) << cut;
  }
}

TEST(GasAdsCollectedData, SignalRowsWithoutColumnsAreBoundedByTheTableRows) {
  // Such rows take no bytes in the record: only the table's row limit bounds them.
  for (uint32_t rows : {65535u, 65536u, 357913941u}) {
    SCOPED_TRACE(rows);
    CGasAdsCollectedData src;
    FillDistinct(src);
    CNumMatrix<double> empty;
    empty.Resize(rows <= 65535u ? rows : 1, 0);
    src.SetMassSpectrometerData({28.0}, std::move(empty));
    std::string bytes = Saved(src);
    if (rows > 65535u) {
      const size_t rowsAt =
          bytes.size() - Saved(src.GetCompressibilityData()).size() - Saved(src.GetScanData()).size() - 8 - 4 - 8;
      uint32_t stored = 0;
      std::memcpy(&stored, &bytes[rowsAt], 4);
      ASSERT_EQ(stored, 1u);
      std::memcpy(&bytes[rowsAt], &rows, 4);
    }
    CGasAdsCollectedData back;
    auto s = samptest::Stream(bytes);
    EXPECT_EQ(back.Load(s), rows <= 65535u);
    if (rows <= 65535u) { EXPECT_EQ(back.GetSignals().GetRows(), rows); }
  }
}

class CollectedDataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CGasAdsCollectedData::ForgetProfileValues();
  }
  void TearDown() override {
    CFileManager::Destroy();
    CGasAdsCollectedData::SetProfileFile(CFileSpec());
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  static std::string FileBytes(const CFileSpec& f) {
    std::ifstream in(f.NativePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  plat::testing::TempDir dir;
};

// Writes a body whose signal rows are given.
class CDamagingData : public CGasAdsCollectedData {
 public:
  CDamagingData(const CFileSpec& path, EHrxState mode, uint32_t rows) : CGasAdsCollectedData(path, mode), rows_(rows) {}
  bool Write(std::ostream& os) override {
    std::ostringstream body(std::ios::binary);
    CGasAdsCollectedData::Write(body);
    std::string b = body.str();
    const size_t tail = Saved(GetCompressibilityData()).size() + Saved(GetScanData()).size() + 12;
    std::memcpy(&b[b.size() - tail], &rows_, 4);
    os.write(b.data(), static_cast<std::streamsize>(b.size()));
    return os.good();
  }

 private:
  uint32_t rows_;
};

TEST_F(CollectedDataFile, ADamagedMatrixFailsTheReadAndLeavesTheFileAlone) {
  {
    CDamagingData writer(Spec("bad.smp"), HRX_EDIT, 357913942u);
    ASSERT_TRUE(writer.IsValid());
    writer.GetPressTable().FillFromLists({1, 2}, {0.1, 0.2}, {5, 6}, {7, 8}, 1);
    ASSERT_EQ(writer.CCoordSubset::WriteToFile(writer.GetSubsetFile()), 1);
    writer.GetSubsetFile()->Store();
  }
  const std::string before = FileBytes(Spec("bad.smp"));
  CGasAdsCollectedData reader(Spec("bad.smp"), HRX_READER);
  EXPECT_EQ(reader.ReadFromFile(reader.GetSubsetFile()), 0);
  EXPECT_EQ(reader.GetRowCount(), 0);
  EXPECT_EQ(FileBytes(Spec("bad.smp")), before);
}

TEST_F(CollectedDataFile, VersionsNineToElevenTakeTheirCompressibilityFromItsOwnRecord) {
  CGasAdsCollectedData src;
  FillDistinct(src);
  struct Case {
    int version;
    bool withRecord;
    bool ok;
  } cases[] = {{10, true, true}, {10, false, false}, {12, false, true}, {8, false, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    std::vector<adstest::SRaw> records;
    if (c.withRecord) records = adstest::SplitLayout(CGasAdsCollectedData::kCompressibilitySubset, 18, 3);
    records.push_back({303, static_cast<uint8_t>(c.version), OlderBody(src, c.version).substr(1)});
    const std::string path = dir.File(("c" + std::to_string(n++) + ".smp").c_str());
    ASSERT_TRUE(adstest::WriteFixtureFile(path, records, {}));
    CGasAdsCollectedData reader(CFileSpec::FromNative(path), HRX_READER);
    EXPECT_EQ(reader.ReadFromFile(reader.GetSubsetFile()) != 0, c.ok);
    if (c.withRecord) { EXPECT_FALSE(reader.GetCompressibilityData().table.IsEmpty()); }
    if (c.version < 9) { EXPECT_TRUE(reader.GetCompressibilityData().table.IsEmpty()); }
  }
}

TEST_F(CollectedDataFile, ProfileSettingsDecideTheFactors) {
  struct Case {
    const char* profile;
    double fsFactor, nonideality;     // effective for stored 0.0042 / 0.25
    double profileFS, profileNonideality;
  } cases[] = {
      {"", 0.0042, 0.25, 0.003, 0},
      {"[Private]\nFSFactor=0.005\nNonidealityCorrection=0.5\n", 0.0042, 0.25, 0.005, 0.5},
      {"[Testing]\nOverrideFSFactor=1\n[Private]\nFSFactor=0.005\nNonidealityCorrection=0.5\n", 0.005, 0.5, 0.005,
       0.5},
      {"[Testing]\nDisableFSFactor=1\nOverrideFSFactor=1\n[Private]\nFSFactor=0.005\n", 0, 0, 0, 0},
      {"[Testing]\nDisableFSFactor=1\n[Private]\nFSFactor=0.005\n", 0.0042, 0.25, 0, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    const std::string name = "p" + std::to_string(n++) + ".ini";
    {
      std::ofstream(dir.File(name.c_str())) << c.profile;
    }
    CGasAdsCollectedData::SetProfileFile(Spec(name.c_str()));
    EXPECT_EQ(CGasAdsCollectedData::EffectiveFSFactor(0.0042), c.fsFactor);
    EXPECT_EQ(CGasAdsCollectedData::EffectiveNonidealityCorrection(0.25), c.nonideality);
    EXPECT_EQ(CGasAdsCollectedData::GetProfileFSFactor(), c.profileFS);
    EXPECT_EQ(CGasAdsCollectedData::GetProfileNonidealityCorrection(), c.profileNonideality);
    // A reset takes the profile values; a version-3 body too.
    CGasAdsCollectedData d;
    d.Reset();
    EXPECT_EQ(d.GetFSFactor(), c.profileFS);
    CGasAdsCollectedData src;
    FillDistinct(src);
    CGasAdsCollectedData v3;
    auto s = samptest::Stream(OlderBody(src, 3));
    ASSERT_TRUE(v3.Load(s));
    EXPECT_EQ(v3.GetFSFactor(), c.profileFS);
    EXPECT_EQ(v3.GetNonidealityCorrection(), c.profileNonideality);
  }
}

TEST_F(CollectedDataFile, WithoutAFileTheProgramsProfileIsRead) {
  auto shell = std::make_shared<CDocumentShell>();
  shell->WriteProfileString(CStr(u"Private"), CStr(u"FSFactor"), CStr(u"0.0061"));
  shell->WriteProfileString(CStr(u"Testing"), CStr(u"OverrideFSFactor"), CStr(u"1"));
  InstallDocumentShell(shell);
  CGasAdsCollectedData::SetProfileFile(CFileSpec());
  EXPECT_EQ(CGasAdsCollectedData::GetProfileFSFactor(), 0.0061);
  EXPECT_EQ(CGasAdsCollectedData::EffectiveFSFactor(0.0042), 0.0061);
  EXPECT_EQ(CGasAdsCollectedData::GetProfileNonidealityCorrection(), 0.0);
  InstallDocumentShell(nullptr);
  CGasAdsCollectedData::ForgetProfileValues();
}

TEST_F(CollectedDataFile, WriterByHubState) {
  // A plain holder writes itself; the copy in the file reads it back.
  {
    CGasAdsCollectedData d(Spec("w.smp"), HRX_HOLDER);
    FillDistinct(d);
    ASSERT_EQ(d.WriteCollected(d.GetSubsetFile()), 1);
    d.GetSubsetFile()->Store();
  }
  CGasAdsCollectedData copy(Spec("w.smp"), HRX_READER);
  ASSERT_TRUE(copy.ReadFromHub());
  ExpectDistinct(copy, 14);
  // An editing copy takes over the file's base fields and writes only when a
  // merge changed something.
  CGasAdsCollectedData editor(Spec("w.smp"), HRX_EDIT);
  editor.SetOrigin(CStr(u"mine"));
  EXPECT_EQ(editor.WriteCollected(editor.GetSubsetFile()), 1);
  EXPECT_EQ(editor.GetOrigin(), CStr(u"SN 0042"));
  EXPECT_EQ(editor.GetRowCount(), 3);
}

TEST_F(CollectedDataFile, AnAttachedWriterKeepsTheFilesPoOptions) {
  {
    CGasAdsCollectedData d(Spec("a.smp"), HRX_HOLDER);
    FillDistinct(d);
    d.GetPoAndT().PoOption = kPoMeasured;
    ASSERT_EQ(d.WriteCollected(d.GetSubsetFile()), 1);
    d.GetSubsetFile()->Store();
  }
  CGasAdsCollectedData attached(Spec("a.smp"), HRX_DEGAS_ATTACH);
  FillDistinct(attached);
  attached.SetOrigin(CStr(u"analysis"));
  ASSERT_EQ(attached.WriteCollected(attached.GetSubsetFile()), 1);
  EXPECT_EQ(attached.GetPoAndT().PoOption, kPoMeasured);
  CGasAdsCollectedData back(Spec("a.smp"), HRX_READER);
  ASSERT_TRUE(back.ReadFromHub());
  EXPECT_EQ(back.GetOrigin(), CStr(u"analysis"));
}

// ---------------------------------------------------------------------------
// Reduction

struct CNoSample : CGadSampleSource {
  CFileSpec GetFileSpec() const override { return CFileSpec(); }
  CStr GetDescription() const override { return CStr(); }
  CReportOptionsBase* GetReportOptions() const override { return nullptr; }
  const CReportListBase* GetReportList() const override { return nullptr; }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
};

TEST(GasAdsCollectedDataReduction, AReportRunLeavesTheStoredRowsAlone) {
  CReducible r;
  std::vector<double> p, rel, q, d;
  for (int i = 0; i < 12; ++i) {
    p.push_back(7.6 * (i + 1));
    rel.push_back(0);  // wrong on purpose: stored columns are what was read
    q.push_back(0);
    d.push_back(40.0 + 3 * i);
  }
  r.data.GetPressTable().FillFromLists(p, rel, q, d, 11);
  const std::string stored = Saved(r.data);
  CNoSample source;
  GAD gad(source);
  EXPECT_EQ(r.data.FillGAD(gad), 0);
  EXPECT_NEAR(gad.MainIsotherm().GetRow(3).Value(1), 7.6 * 4 / 760, 1e-15);
  EXPECT_NE(gad.MainIsotherm().GetRow(3).Value(4), 0);
  // Po of 0 now: every relative pressure of the data set is 0 and code 3;
  // the stored rows keep what they held.
  r.data.GetPoAndT().EnteredPo = DPoPress(0);
  EXPECT_EQ(r.data.FillGAD(gad), CGasAdsCollectedData::kFillNoPo);
  EXPECT_EQ(gad.MainIsotherm().GetRow(3).Value(1), 0);
  r.data.GetPoAndT().EnteredPo = DPoPress(760);
  EXPECT_EQ(Saved(r.data), stored);
}

TEST(GasAdsCollectedDataReduction, SmoothingChangesTheDataSetOnly) {
  CReportListBase none;
  CGasAdsReportOpt options(none, nullptr, false);
  options.SetOptionFlag(1);  // smoothing on
  CReducible r;
  r.data.SetReportOptions(&options);
  // A noisy low-pressure region (relative pressures up to 0.1) and a plateau.
  std::vector<double> p, zero, d;
  for (int i = 0; i < 40; ++i) {
    p.push_back(0.5 + 1.9 * i + ((i % 2) ? 0.3 : -0.3));
    d.push_back(20 + 60.0 * i / 40);
  }
  for (int i = 0; i < 6; ++i) {
    p.push_back(150 + 100.0 * i);
    d.push_back(95 + i);
  }
  zero.assign(p.size(), 0.0);
  r.data.GetPressTable().FillFromLists(p, zero, zero, d, static_cast<uint16_t>(p.size() - 1));
  const std::string stored = Saved(r.data);
  CNoSample source;
  GAD gad(source);
  EXPECT_EQ(r.data.FillGAD(gad), 0);
  int moved = 0;
  for (uint16_t i = 0; i < 40; ++i) moved += gad.MainIsotherm().GetRow(i).Value(3) != p[i];
  EXPECT_GT(moved, 20);
  EXPECT_EQ(Saved(r.data), stored);
  // Too few points to smooth: code 2, the pressures as measured.
  r.data.GetPressTable().FillFromLists({10, 20, 30}, {0, 0, 0}, {0, 0, 0}, {40, 50, 60}, 2);
  EXPECT_EQ(r.data.FillGAD(gad), CGasAdsCollectedData::kFillSmoothing);
  EXPECT_EQ(gad.MainIsotherm().GetRow(1).Value(3), 20);
}

TEST(GasAdsCollectedDataReduction, APoOfZeroStopsTheRelativePressuresThere) {
  CReducible r;
  CGasCollPoAndT& p = r.data.GetPoAndT();
  p.PoOption = kPoMeasured;
  for (uint16_t m = 0; m < 10; ++m) p.Series1.Add(PoPoint{m < 5 ? 750.0 + m : 0.0, m});
  std::vector<double> pr, zero(10, 0.0), d;
  for (int i = 0; i < 10; ++i) {
    pr.push_back(10.0 * (i + 1));
    d.push_back(30.0 + i);
  }
  CGasCollPressTable& t = r.data.GetPressTable();
  t.FillFromLists(pr, zero, zero, d, 9);
  for (uint16_t i = 0; i < 10; ++i) t.Points().GetRow(i).minutes = i;
  CNoSample source;
  GAD gad(source);
  EXPECT_EQ(r.data.FillGAD(gad), CGasAdsCollectedData::kFillNoPo);
  for (uint16_t i = 0; i < 10; ++i) {
    const double rel = gad.MainIsotherm().GetRow(i).Value(1);
    if (i < 5) { EXPECT_DOUBLE_EQ(rel, 10.0 * (i + 1) / (750.0 + i)) << i; }
    else EXPECT_EQ(rel, 0) << i;
  }
  EXPECT_FALSE(r.data.GetFillGADErrorText(3).IsEmpty());
  EXPECT_FALSE(r.data.GetFillGADErrorText(1).IsEmpty());
  EXPECT_FALSE(r.data.GetFillGADErrorText(2).IsEmpty());
  EXPECT_TRUE(r.data.GetFillGADErrorText(5).IsEmpty());
}

// A free space calculated from the sample's volume needs the temperature of
// each zone. Without one (0) that zone's free space would be 0 and its gas
// counted as adsorbed: the reduction computes no quantities and says why.
TEST(GasAdsCollectedDataReduction, ACalculatedFreeSpaceWithoutATemperatureIsReported) {
  CSampleTubeData tube;
  tube.TubeType = 1;
  tube.WarmFreeSpace = DFreespaceVolume(20);
  tube.ColdFreeSpace = DFreespaceVolume(50);
  const struct {
    const char* what;
    double bath, ambient;
    int code;
  } cases[] = {
      {"both temperatures", 77.355, 298.15, CGasAdsCollectedData::kFillOk},
      {"no bath temperature", 0, 298.15, CGasAdsCollectedData::kFillNoFreeSpace},
      {"no ambient temperature", 77.355, 0, CGasAdsCollectedData::kFillNoFreeSpace},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SSetup s;
    s.method = kFreeSpaceCalculated;
    s.options = {{1050, true}};  // the record's own ambient temperature
    CReducible r(s);
    r.data.GetFreespace().SetSampleTubeLink(&tube);
    r.data.GetPoAndT().BathTemperature = DBathTemp(c.bath);
    r.data.GetPoAndT().AmbientTemperature = DAmbientTemperature(c.ambient);
    std::vector<double> p, rel, q, d;
    for (int i = 0; i < 6; ++i) {
      p.push_back(50.0 * (i + 1));
      rel.push_back(0);
      q.push_back(7.0);  // the stored quantities, kept when nothing is computed
      d.push_back(40.0 + 20 * i);
    }
    r.data.GetPressTable().FillFromLists(p, rel, q, d, 5);
    CNoSample source;
    GAD gad(source);
    ASSERT_EQ(r.data.FillGAD(gad), c.code);
    for (uint16_t i = 0; i < 6; ++i) {
      const double quantity = gad.MainIsotherm().GetRow(i).Value(4);
      if (c.code == CGasAdsCollectedData::kFillOk) EXPECT_NE(quantity, 7.0) << i;
      else EXPECT_EQ(quantity, 7.0) << i;
    }
    const CStr text = r.data.GetFillGADErrorText(c.code);
    EXPECT_EQ(text.IsEmpty(), c.code == CGasAdsCollectedData::kFillOk) << text.ToUtf8();
    if (c.code != CGasAdsCollectedData::kFillOk) {
      EXPECT_NE(text.ToUtf8().find("free space"), std::string::npos) << text.ToUtf8();
      // The doses of an import are not made from it either.
      std::vector<double> doses;
      EXPECT_FALSE(r.data.ComputeDoses(doses, p, q, std::vector<uint32_t>(6, 0),
                                       *r.data.GetPoAndT().GetTemperatureSource()));
    }
  }
}

TEST(GasAdsCollectedDataReduction, AFurtherRiseAfterTheValleyBecomesASeries) {
  CReducible r;
  // Up to 0.9 in 5 rows (a = 5), down to 0.1 in 4, up again in 3.
  const double rel[] = {0.1, 0.3, 0.5, 0.7, 0.9, 0.7, 0.5, 0.3, 0.1, 0.3, 0.5, 0.7};
  std::vector<double> p, zero(12, 0.0), d(12, 50.0);
  for (double x : rel) p.push_back(x * 760);
  r.data.GetPressTable().FillFromLists(p, zero, zero, d, 4);
  CNoSample source;
  GAD gad(source);
  EXPECT_EQ(r.data.FillGAD(gad), 0);
  EXPECT_EQ(gad.adsorptionCount, 5);
  EXPECT_EQ(gad.MainIsotherm().GetCount(), 9);  // ends at the valley
  EXPECT_EQ(gad.desorptionCount, 5);            // 9 - 5, and the shared top
  EXPECT_EQ(gad.AllRows().GetCount(), 12);
  EXPECT_GE(gad.SeriesPeaks().size(), 2u);

  size_t peak = 99, valley = 99;
  std::vector<double> v(rel, rel + 12);
  CGasAdsCollectedData::FindBranchTurns(v, 0, true, peak, valley);
  EXPECT_EQ(peak, 4u);
  EXPECT_EQ(valley, 8u);
  CGasAdsCollectedData::FindBranchTurns(v, 4, false, peak, valley);
  EXPECT_EQ(valley, 8u);
  EXPECT_EQ(peak, 11u);
  peak = valley = 77;
  CGasAdsCollectedData::FindBranchTurns({}, 0, true, peak, valley);
  EXPECT_EQ(peak, 77u);  // nothing for no values
}

}  // namespace

// Gas data from the reference library tell the adsorptive so: it takes the
// library's values from then on, and its saturation pressure from its own
// table where the library gives none at the analysis temperature.
TEST(GasAdsCollectedData, ReferenceLibraryGasDataMarkTheAdsorptive) {
  CGasAdsCollectedData data;
  CAdsorptiveDataSubset adsorptive;
  adsorptive.SetMnemonic(CStr(u"N2"));
  ASSERT_FALSE(adsorptive.HasLiveReference());
  ASSERT_EQ(adsorptive.GetPsatFromTableRef(), 0);
  EXPECT_FALSE(data.UseRefPropCompressibility(adsorptive));  // no library here: no saturation pressure
  EXPECT_TRUE(adsorptive.HasLiveReference());
  EXPECT_EQ(adsorptive.GetPsatFromTableRef(), 1);
}
