#include "gasads/GasAdsAnalysisCond.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <set>
#include <typeinfo>

#include "core/Meta.h"
#include "documents/FAttrGroup.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "gasads/GasAdsAnalysisCondTestSupport.h"
#include "gasads/GasAdsReportList.h"
#include "gasads/GasCollFreespace.h"
#include "gasads/GasCollPoAndT.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"

using namespace anlcondtest;
using samptest::Bytes;

namespace {

// The nested records every stored version carries, with values a test can
// tell from the defaults.
struct SNested {
  SNested() : table(GetGasAdsReportList()) {
    prep.EvacuationRatePerMinute = 420;
    prep.TimedTestDuration = 77;
    free.FreeSpaceType = kFreeSpaceEntered;
    equil.SetSingleInterval(33);
    equil.SetMethodWords(1, 25);
    backfill.GasName = CStr(u"Ar");
    backfill.BackfillOption = 0;
    CPressureData a, b;
    a.ValueRef(1) = 0.1;
    b.ValueRef(1) = 0.2;
    table.Add(a);
    table.Add(b);
    table.SetPressureMode(1);  // read back as relative whatever it says
    pressure.RelativeTolerance = 2.5;
    po.PoOption = kPoMeasured;
  }
  CGasAdsAnalysisPrep prep;
  CGasAdsFreespace free;
  CGasAdsAnalysisEquil equil;
  CGasAdsAnalysisBackf backfill;
  CPressureTable table;
  CGasAdsPressureOpt pressure;
  CGasAdsDoseOpt dose;
  PoAndTDC po;
};

const char* const kLongDescription = "Alumina pellets, degassed overnight at 300 C, batch 17";  // 54 bytes

// The stored conditions of version v.
std::string Conditions(uint8_t v, SNested& n) {
  Bytes b;
  b.U8(v);
  if (v >= 9) b.Str(CStr(u"Silica"));
  else if (v >= 2) b.Ansi(CStr(u"Silica"), 41);
  else b.Ansi(CStr(kLongDescription), 60);
  if (v >= 5) {
    b.U16(1);
    for (CDataContainer* c : std::initializer_list<CDataContainer*>{&n.prep, &n.free, &n.equil, &n.backfill, &n.table,
                                                                     &n.pressure, &n.dose, &n.po})
      b.Blob(Saved(*c));
    if (v >= 8) b.U16(1);
    if (v >= 11) b.U16(1);
    if (v == 6) b.U16(3).F64(250).U16(20).U16(0xFFFF);
    return b.str();
  }
  // The oldest layout: A..K, a byte (v3+), the gas word, two switches (v3+).
  b.U16(8).U16(1).F64(12).F64(3).F64(4).U16(300).U16(1).F64(15).U16(1).U16(200).F64(1.5);
  if (v >= 3) b.U8(0);
  b.U16(0);
  if (v >= 3) b.U16(0).U16(1);
  for (CDataContainer* c : std::initializer_list<CDataContainer*>{&n.table, &n.free, &n.pressure, &n.po})
    b.Blob(Saved(*c));
  return b.str();
}

void WriteRecords(const CFileSpec& path, const std::vector<std::pair<uint16_t, std::string>>& blocks) {
  CSubsetFile f(path, CHrxKey(0, path), CSubsetFile::kCreate);
  for (const auto& [id, bytes] : blocks) {
    CRawSubset raw(id);
    raw.SetBytes(bytes);
    ASSERT_TRUE(f.WriteSubset(raw));
  }
  f.SetAttribute(FATTR_KIND, CStr(u"AnlCond"));
  f.Flush();
}

std::set<uint16_t> Ids(const CFileSpec& path) {
  CSubsetFile f(path, CHrxKey(0, path), CSubsetFile::kReadOnly);
  std::set<uint16_t> ids;
  f.GetSubsetIds(ids);
  return ids;
}

CStr Attribute(const CFileSpec& path, uint16_t id) {
  CSubsetFile f(path, CHrxKey(0, path), CSubsetFile::kReadOnly);
  return f.GetAttribute(id);
}

std::string FileBytes(const std::string& path) {
  std::string s;
  plat::ReadFile(path, s);
  return s;
}

// Runs body in a child process; its exit code is body's answer (0 = true).
int InChild(const std::function<void()>& limits, const std::function<bool()>& body) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    limits();
    _exit(body() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// An older instrument's record image with little-endian fields put in it.
struct SImage {
  explicit SImage(size_t n) : bytes(n, 0) {}
  SImage& Text(size_t at, const char* s) {
    std::memcpy(bytes.data() + at, s, std::strlen(s));
    return *this;
  }
  SImage& U8(size_t at, uint8_t v) {
    bytes[at] = v;
    return *this;
  }
  SImage& U16(size_t at, int v) {
    bytes[at] = static_cast<uint8_t>(v & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    return *this;
  }
  SImage& F32(size_t at, float v) {
    std::memcpy(bytes.data() + at, &v, 4);
    return *this;
  }
  SImage& Points(size_t countAt, size_t firstAt, std::initializer_list<float> values) {
    U16(countAt, static_cast<int>(values.size()));
    size_t at = firstAt;
    for (float v : values) F32(at, v), at += 4;
    return *this;
  }
  std::vector<uint8_t> bytes;
};

std::vector<double> Rows(const CGasAdsAnalysisCond& c) {
  std::vector<double> out;
  for (uint16_t i = 0; i < c.PressureTable.GetCount(); ++i) out.push_back(c.PressureTable.GetRow(i).Value(1));
  return out;
}

void ExpectRows(const std::vector<double>& expected, const CGasAdsAnalysisCond& c) {
  const std::vector<double> got = Rows(c);
  ASSERT_EQ(expected.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(expected[i], got[i], 1e-6) << i;
}

class GasAdsAnalysisCondTest : public CRecordTest {
 protected:
  std::unique_ptr<CGasAdsAnalysisCond> Open(const char* name) {
    return std::make_unique<CGasAdsAnalysisCond>(Spec(name), HRX_EDIT);
  }
};

}  // namespace

TEST_F(GasAdsAnalysisCondTest, ANewRecordHoldsTheDefaults) {
  auto c = Open("new.ANC");
  ASSERT_TRUE(c->IsValid());
  EXPECT_EQ(CStr(2628u), c->Description);
  EXPECT_EQ(CGasAdsAnalysisCond::AtTargetPressures, c->IsoCollectType);
  EXPECT_EQ(0, c->OptionSwitch1);
  EXPECT_EQ(0, c->OptionSwitch2);
  ExpectRows({1e-9}, *c);
  EXPECT_EQ(0, c->PressureTable.GetPressureMode());
  EXPECT_EQ(SUBSET_ADSORPTIVE_FILE, c->AnalysisAdsorptive->GetTypeId());
  EXPECT_EQ(SUBSET_PREP_BACKFILL_ADSORPTIVE, c->PrepBackfillAdsorptive->GetTypeId());
  EXPECT_EQ(SUBSET_PSAT_ADSORPTIVE, c->PsatAdsorptive->GetTypeId());
  EXPECT_EQ(SUBSET_TERM_BACKFILL_ADSORPTIVE, c->TermBackfillAdsorptive->GetTypeId());
  EXPECT_EQ(c->TermBackfillAdsorptive.get(), c->Backfill.GetBackfillAdsorptive());
  EXPECT_EQ(c->PrepBackfillAdsorptive.get(), c->Preparation.GetBackfillAdsorptive());
  EXPECT_EQ(c->PsatAdsorptive.get(), c->PoAndT.GetPsatAdsorptive());
  EXPECT_DOUBLE_EQ(0.0, c->GetLowPressureDose());
  EXPECT_EQ(5466u, c->GetEditorTemplateId());
}

// Every stored body version: the description block, the switches, the
// tails of versions 5 and 6, the oldest layout's settings in the records
// that took them over, and relative pressures after every read.
TEST_F(GasAdsAnalysisCondTest, EveryStoredVersionReads) {
  struct Case {
    uint8_t v;
    uint16_t switch1, switch2, collect, method, methodValue;
    double ratePerMinute;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 0, 10, 300},  {2, 0, 0, 0, 0, 10, 300},  {3, 0, 0, 0, 0, 10, 300}, {4, 0, 0, 0, 0, 10, 300},
      {5, 0, 0, 1, 0, 10, 300},  {6, 0, 0, 1, 3, 20, 250},  {7, 0, 0, 1, 1, 25, 420}, {8, 1, 0, 1, 1, 25, 420},
      {9, 1, 0, 1, 1, 25, 420},  {10, 1, 0, 1, 1, 25, 420}, {11, 1, 1, 1, 1, 25, 420},
  };
  auto c = Open("c.ANC");
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.v));
    SNested n;
    c->InitNew();
    ASSERT_TRUE(LoadFrom(*c, Conditions(k.v, n)));
    EXPECT_EQ(k.v == 1 ? CStr(kLongDescription) : CStr(u"Silica"), c->Description);
    EXPECT_EQ(k.switch1, c->OptionSwitch1);
    EXPECT_EQ(k.switch2, c->OptionSwitch2);
    EXPECT_EQ(k.collect, c->IsoCollectType);
    EXPECT_EQ(k.method, c->Equilibration.AnalysisMethod);
    EXPECT_EQ(k.methodValue, c->Equilibration.MethodValue);
    EXPECT_DOUBLE_EQ(k.ratePerMinute, c->Preparation.EvacuationRatePerMinute);
    ExpectRows({0.1, 0.2}, *c);
    EXPECT_EQ(0, c->PressureTable.GetPressureMode());
    EXPECT_EQ(kFreeSpaceEntered, c->FreeSpace.FreeSpaceType);
    EXPECT_EQ(kPoMeasured, c->PoAndT.PoOption);
    if (k.v <= 4) {
      EXPECT_EQ(1, c->Equilibration.RowCount);
      EXPECT_EQ(8, c->Equilibration.Rows[0].interval);
      EXPECT_EQ(300, c->Equilibration.HighPressureDelay);
      EXPECT_EQ(1, c->PressureOptions.VolumeIncrementOn);
      EXPECT_DOUBLE_EQ(12, c->PressureOptions.MaxVolumeIncrement);
      EXPECT_DOUBLE_EQ(3, c->PressureOptions.RelativeTolerance);
      EXPECT_DOUBLE_EQ(4, c->PressureOptions.AbsoluteTolerance);
      EXPECT_DOUBLE_EQ(15, c->Preparation.UnrestrictedFromPressure);
      EXPECT_EQ(200, c->Preparation.TimedTestDuration);
      EXPECT_DOUBLE_EQ(1.5, c->Preparation.EvacuationTime);
      EXPECT_EQ(CStr(u"He"), c->Backfill.GasName);
      // Version 2 has no backfill switches: the reset's 1 and 1 stay.
      EXPECT_EQ(k.v >= 3 ? 0 : 1, c->Backfill.BackfillOption);
      EXPECT_EQ(1, c->Backfill.BackfillEnabled);
    } else {
      EXPECT_EQ(33, c->Equilibration.Rows[0].interval);
      EXPECT_EQ(77, c->Preparation.TimedTestDuration);
      EXPECT_EQ(CStr(u"Ar"), c->Backfill.GasName);
      EXPECT_DOUBLE_EQ(2.5, c->PressureOptions.RelativeTolerance);
    }
    // Written as version 11 and read back the same.
    const std::string saved = Saved(*c);
    EXPECT_EQ(11, saved[0]);
    auto back = Open("back.ANC");
    ASSERT_TRUE(LoadFrom(*back, saved));
    EXPECT_EQ(saved, Saved(*back));
  }
}

// A damaged body yields the defaults; the newest version and past it are
// refused before any field is read.
TEST_F(GasAdsAnalysisCondTest, ADamagedBodyLeavesTheDefaults) {
  SNested n;
  const std::string v11 = Conditions(11, n);
  auto c = Open("c.ANC");
  for (size_t cut : {size_t(3), size_t(40), v11.size() - 1}) {
    SCOPED_TRACE(cut);
    c->Description = CStr(u"changed");
    EXPECT_FALSE(LoadFrom(*c, v11.substr(0, cut)));
    EXPECT_EQ(CStr(2628u), c->Description);
    ExpectRows({1e-9}, *c);
    EXPECT_EQ(0, c->PoAndT.PoOption);
  }
  EXPECT_FALSE(LoadFrom(*c, Bytes().U8(12).Blob(v11.substr(1)).str()));
  EXPECT_FALSE(LoadFrom(*c, Bytes().U8(0).str()));
}

// A file of body version 9 opens without gas records and is saved as
// version 11 with them; a version-10 file without one fails to open and
// the record holds its defaults.
TEST_F(GasAdsAnalysisCondTest, GasRecordsFromVersionTen) {
  SNested n;
  WriteRecords(Spec("v9.ANC"), {{302, Conditions(9, n)}});
  {
    auto c = Open("v9.ANC");
    ASSERT_TRUE(c->IsValid());
    EXPECT_EQ(CStr(u"Silica"), c->Description);
    c->TermBackfillAdsorptive->SetMnemonic(CStr(u"He"));
    ASSERT_TRUE(c->SaveAs(CFileSpec()));
  }
  const std::set<uint16_t> ids = Ids(Spec("v9.ANC"));
  for (uint16_t id : {302, 320, 334, 335, 336}) EXPECT_EQ(1u, ids.count(id)) << id;
  EXPECT_EQ(CStr(u"Zadoravo"), Attribute(Spec("v9.ANC"), FATTR_APP_NAME));
  EXPECT_EQ(CStr(u"V01.00"), Attribute(Spec("v9.ANC"), FATTR_VERSION));
  EXPECT_EQ(CStr(u"AnlCond"), Attribute(Spec("v9.ANC"), FATTR_KIND));
  EXPECT_EQ(CStr(u"Silica"), Attribute(Spec("v9.ANC"), FATTR_SAMPLE_ID));
  std::string first;
  {
    auto c = Open("v9.ANC");
    first = Saved(*c);
    EXPECT_EQ(11, first[0]);
    EXPECT_EQ(CStr(u"Silica"), c->Description);
    EXPECT_EQ(CStr(u"He"), c->TermBackfillAdsorptive->GetMnemonic());
    ASSERT_TRUE(c->SaveAs(CFileSpec()));
  }
  const std::string bytes = FileBytes(dir.File("v9.ANC"));
  {
    auto c = Open("v9.ANC");
    EXPECT_EQ(first, Saved(*c));
  }
  // Opening alone leaves the file as it was.
  EXPECT_EQ(bytes, FileBytes(dir.File("v9.ANC")));

  // The same records without the saturation-pressure gas, as version 10.
  std::vector<std::pair<uint16_t, std::string>> blocks;
  {
    CSubsetFile f(Spec("v9.ANC"), CHrxKey(0, Spec("v9.ANC")), CSubsetFile::kReadOnly);
    for (uint16_t id : {320, 334, 335}) {
      CRawSubset raw(id);
      ASSERT_TRUE(f.ReadSubsetFromFile(raw));
      blocks.push_back({id, raw.Bytes()});
    }
  }
  blocks.push_back({302, Conditions(10, n)});
  WriteRecords(Spec("v10.ANC"), blocks);
  auto c = std::make_unique<CGasAdsAnalysisCond>(Spec("v10.ANC"), HRX_EDIT);
  EXPECT_EQ(0, c->ReadFromFile(c->GetSubsetFile()));
  EXPECT_EQ(CStr(2628u), c->Description);
  ExpectRows({1e-9}, *c);
}

// A save that fails leaves the old file byte for byte and answers 0: a
// folder the user may not write, and a write cut short by the file-size
// limit.
TEST_F(GasAdsAnalysisCondTest, AFailedSaveLeavesTheOldFile) {
  SNested n;
  WriteRecords(Spec("keep.ANC"), {{302, Conditions(11, n)}});
  WriteRecords(Spec("other.ANC"), {{302, Conditions(9, n)}});
  {
    auto c = Open("keep.ANC");
    ASSERT_TRUE(c->SaveAs(CFileSpec()));
  }
  const std::string keep = FileBytes(dir.File("keep.ANC"));
  const std::string other = FileBytes(dir.File("other.ANC"));
  // Opens keep.ANC, then (after the hook) saves a larger description in
  // place or over other.ANC.
  auto change = [this](const char* target, const std::function<void()>& beforeSave) {
    CFileManager::Destroy();
    CFileManager::Create(CStr(u"Zadoravo"));
    auto c = Open("keep.ANC");
    if (!c->IsValid()) return false;
    c->Description = CStr::FromUtf8(std::string(200 * 1024, 'd'));
    beforeSave();
    return c->SaveAs(target ? Spec(target) : CFileSpec()) == 0;
  };
  for (const char* target : {static_cast<const char*>(nullptr), "other.ANC"}) {
    SCOPED_TRACE(target ? target : "in place");
    const int limited = InChild(
        [&] {
          std::signal(SIGXFSZ, SIG_IGN);
          const rlim_t limit = std::max(keep.size(), other.size()) + 4096;
          rlimit lim{limit, limit};
          setrlimit(RLIMIT_FSIZE, &lim);
        },
        [&] { return change(target, [] {}); });
    EXPECT_EQ(0, limited);
    EXPECT_EQ(keep, FileBytes(dir.File("keep.ANC")));
    EXPECT_EQ(other, FileBytes(dir.File("other.ANC")));
  }
  // Saved over a file of a folder the user may not write.
  const int readOnly = InChild([] {}, [&] {
    return change("other.ANC", [&] {
      chmod(dir.Path().c_str(), 0555);
      // The superuser writes anywhere: the save runs as an ordinary user.
      if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
    });
  });
  chmod(dir.Path().c_str(), 0755);
  EXPECT_EQ(0, readOnly);
  EXPECT_EQ(keep, FileBytes(dir.File("keep.ANC")));
  EXPECT_EQ(other, FileBytes(dir.File("other.ANC")));
}

// Inside a sample the record writes only its body and the gas records.
TEST_F(GasAdsAnalysisCondTest, NestedInASampleFile) {
  auto sample = Owner({});
  {
    CGasAdsAnalysisCond c(sample.get());
    c.Description = CStr(u"Nested");
    c.OptionSwitch2 = 1;
    ASSERT_EQ(1, c.WriteToFile(sample->GetSubsetFile()));
  }
  CGasAdsAnalysisCond again(sample.get());
  EXPECT_EQ(CStr(u"Nested"), again.Description);
  EXPECT_EQ(1, again.OptionSwitch2);
  EXPECT_EQ(&again, sample->FindChild(302));
  EXPECT_EQ(again.AnalysisAdsorptive.get(), again.FindChild(320));
}

// A sample whose conditions an older program stored is saved with the
// current body and the gas records, and reopens unchanged.
TEST_F(GasAdsAnalysisCondTest, ASampleSavesOlderConditionsAsTheCurrentVersion) {
  CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  ResetGasAdsRecordFactories();
  InstallGasAdsRecords();
  auto open = [this] {
    return std::unique_ptr<CGasAdsSample>(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("s.SMP"), HRX_EDIT)));
  };
  {
    auto s = open();
    ASSERT_TRUE(s->IsValid());
    ASSERT_NE(nullptr, dynamic_cast<CGasAdsAnalysisCond*>(s->GetAnalysisConditions()));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  SNested n;
  {
    CSubsetFile f(Spec("s.SMP"), CHrxKey(0, Spec("s.SMP")), CSubsetFile::kReadWrite);
    CRawSubset raw(302);
    raw.SetBytes(Conditions(5, n));
    ASSERT_TRUE(f.WriteSubset(raw));
    f.Flush();
  }
  std::string first;
  {
    auto s = open();
    ASSERT_TRUE(s->IsValid());
    auto* c = dynamic_cast<CGasAdsAnalysisCond*>(s->GetAnalysisConditions());
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(CStr(u"Silica"), c->Description);
    EXPECT_EQ(CGasAdsAnalysisCond::ByDosing, c->IsoCollectType);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
    first = Saved(*c);
  }
  const std::set<uint16_t> ids = Ids(Spec("s.SMP"));
  for (uint16_t id : {302, 320, 334, 335, 336}) EXPECT_EQ(1u, ids.count(id)) << id;
  {
    auto s = open();
    auto* c = dynamic_cast<CGasAdsAnalysisCond*>(s->GetAnalysisConditions());
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(11, c->GetStoredVersion());
    EXPECT_EQ(first, Saved(*c));
  }
  ResetGasAdsRecordFactories();
}

TEST_F(GasAdsAnalysisCondTest, QueriesOfReportsAndControlCharts) {
  auto plain = Owner({});
  CGasAdsAnalysisCond c(plain.get());
  c.PressureOptions.LowPressureDoseOn = 1;
  c.PressureOptions.LowPressureDose = 0.3;
  EXPECT_DOUBLE_EQ(0.3, c.GetLowPressureDose());
  c.PressureOptions.LowPressureRangeOn = 1;
  c.PressureOptions.LowPressureRangeDose = 0.7;
  EXPECT_DOUBLE_EQ(0.7, c.GetLowPressureDose());
  c.Equilibration.SetSingleInterval(45);
  uint16_t lo = 0, hi = 0;
  c.GetEquilibrationIntervalRange(lo, hi);
  EXPECT_EQ(45, lo);
  EXPECT_EQ(45, hi);

  auto rows = Owner({{1046, true}}, "rows.smp");
  CGasAdsAnalysisCond r(rows.get());
  r.PressureTable.RemoveAll();
  for (uint16_t t : {20, 8, 60}) {
    CPressureData row;
    row.equilibrationInterval = UIEquilibrationInterval(t);
    row.doseIncrement = DDoseIncrement(t / 10.0);
    r.PressureTable.Add(row);
  }
  r.GetEquilibrationIntervalRange(lo, hi);
  EXPECT_EQ(8, lo);
  EXPECT_EQ(60, hi);
  EXPECT_DOUBLE_EQ(2.0, r.GetLowPressureDose());
  EXPECT_EQ(5459u, r.GetEditorTemplateId());
}

// The reflection lists the members under their labels, in order; the
// option records are described by their own members.
TEST_F(GasAdsAnalysisCondTest, ReflectionOfTheRecordAndItsOptions) {
  RegisterGasAdsAnalysisCondMeta();
  auto owner = Owner({});
  CGasAdsAnalysisCond c(owner.get());
  c.Description = CStr(u"Reflected");
  c.Preparation.ElevatorOperation = 3;
  c.Equilibration.Rows[1] = {9, 0.4};
  const NMeta::SMeta m = NMeta::Walk(c);
  ASSERT_EQ(16u, m.members.size());
  const unsigned labels[] = {3464, 8679, 8691, 8692, 8693, 8694, 8695, 8696,
                             8697, 8680, 8681, 8682, 3468, 8683, 8684, 8685};
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(CStr(labels[i]), m.members[i].label) << i;
  EXPECT_EQ(CStr(u"Reflected"), m.members[0].value);
  const NMeta::SMeta& prep = m.members[2];
  ASSERT_EQ(16u, prep.members.size());
  EXPECT_EQ(CStr(10400u), prep.members[15].text);
  EXPECT_EQ(CStr(u"3"), prep.members[15].value);
  const NMeta::SMeta& equil = m.members[4];
  ASSERT_EQ(5u, equil.members.size());
  EXPECT_FALSE(equil.members[1].members.empty());
  EXPECT_EQ(3u, m.members[5].members.size());  // backfill
  EXPECT_EQ(12u, m.members[7].members.size());  // pressure options
  EXPECT_EQ(6u, m.members[8].members.size());   // dose options
}

// ---------------------------------------------------------------------------
// Older instruments' records

TEST_F(GasAdsAnalysisCondTest, SiRecordsKeepTheRunAndSayWhatWasDropped) {
  SImage img(0x100);
  img.Text(0, "SI sample").U8(0x19, 1).U8(0x1A, 1).U16(0x1B, 90).U16(0x1D, 12).F32(0x1F, 4).F32(0x23, 6);
  img.F32(0x2E, 0.05f).U8(0x27, 1).U16(0x28, 30).F32(0x2A, 750);
  img.Points(0x57, 0x59, {0.1f, 0.05f, 0.2f, 0.9f, 0.8f, 0.85f, 0.3f});
  auto owner = Owner({});
  CGasAdsAnalysisCond c(owner.get());
  CStr message(u"Read. ");
  EXPECT_TRUE(c.SetFromSiRecord(img.bytes, 760, true, 0, 0, 0, message));
  ExpectRows({0.05, 0.2, 0.9, 0.8, 0.3}, c);
  EXPECT_EQ(CStr(u"Read. ") + CStr(1791u), message);
  EXPECT_EQ(CStr(u"SI sample"), c.Description);
  EXPECT_EQ(12, c.Equilibration.Rows[0].interval);
  EXPECT_EQ(1, c.PressureOptions.LowPressureDoseOn);
  EXPECT_NEAR(0.05, c.PressureOptions.LowPressureDose, 1e-7);
  EXPECT_EQ(1, c.Preparation.UnrestrictedEvacuation);
  EXPECT_EQ(90, c.Preparation.TimedTestDuration);
  EXPECT_DOUBLE_EQ(10.0, c.Preparation.UnrestrictedFromPressure);
  EXPECT_EQ(kPoMeasured, c.PoAndT.PoOption);
  EXPECT_DOUBLE_EQ(750, c.PoAndT.GetPoPress());
  EXPECT_DOUBLE_EQ(77.15, c.PoAndT.BathTemperature);
  EXPECT_EQ(CStr(u"N2"), c.Backfill.GasName);
  EXPECT_EQ(0, c.PressureTable.GetPressureMode());

  // A rising run keeps every point and says nothing; absolute points are
  // divided by the caller's Po; data kind 4 takes Po option 2 and the
  // outgas step.
  img.Points(0x57, 0x59, {76, 380, 722});
  CStr quiet;
  EXPECT_TRUE(c.SetFromSiRecord(img.bytes, 760, false, 4, 0, 1, quiet));
  ExpectRows({0.1, 0.5, 0.95}, c);
  EXPECT_TRUE(quiet.IsEmpty());
  EXPECT_EQ(kPoFromPsatGas, c.PoAndT.PoOption);
  EXPECT_EQ(1, c.FreeSpace.Type0Option);
  EXPECT_DOUBLE_EQ(0.25, c.FreeSpace.EvacuationTime);
  EXPECT_EQ(1, c.FreeSpace.OutgasEnabled);
  EXPECT_DOUBLE_EQ(30, c.FreeSpace.OutgasDuration);
}

// Stored counts of -3 and 30,000, and records cut short: the fields inside
// the image are taken, none outside it, and the record is said damaged.
TEST_F(GasAdsAnalysisCondTest, DamagedCountsAreRefusedOrCut) {
  auto owner = Owner({});
  CGasAdsAnalysisCond c(owner.get());
  struct Case {
    const char* name;
    size_t countAt, firstAt, size, rowsWhenCut;
    std::function<bool(const std::vector<uint8_t>&)> fill;
  };
  CStr message;
  const Case cases[] = {
      {"SI", 0x57, 0x59, 0x80, 6, [&](const std::vector<uint8_t>& b) { return c.SetFromSiRecord(b, 760, true, 0, 0, 0, message); }},
      {"SK", 0x58, 0x5A, 0x80, 9, [&](const std::vector<uint8_t>& b) { return c.SetFromSkRecord(b, 760, true, 3); }},
      {"SM", 0x73, 0x75, 0x90, 6, [&](const std::vector<uint8_t>& b) { return c.SetFromSmRecord(b, 760, true, 3, 0, 0); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SImage img(k.size);
    img.Points(k.countAt, k.firstAt, {0.1f, 0.2f, 0.3f});
    EXPECT_TRUE(k.fill(img.bytes));
    ExpectRows({0.1, 0.2, 0.3}, c);
    img.U16(k.countAt, -3);
    EXPECT_FALSE(k.fill(img.bytes));
    EXPECT_EQ(0, c.PressureTable.GetCount());
    img.U16(k.countAt, 30000);
    EXPECT_FALSE(k.fill(img.bytes));
    // Cut to the image: the SI run then starts at the first zero.
    EXPECT_EQ(k.rowsWhenCut, c.PressureTable.GetCount());
    // Cut inside the settings: what is there is read, the rest is 0.
    std::vector<uint8_t> cut(img.bytes.begin(), img.bytes.begin() + 0x20);
    EXPECT_FALSE(k.fill(cut));
    EXPECT_EQ(0, c.PressureTable.GetCount());
    EXPECT_FALSE(k.fill({}));
  }
}

TEST_F(GasAdsAnalysisCondTest, SkAndSmRecords) {
  auto owner = Owner({});
  CGasAdsAnalysisCond c(owner.get());
  SImage sk(0x80);
  sk.Text(0, "SK sample").U8(0x19, 0).U8(0x1A, 1).U16(0x1B, 150).U16(0x1D, 9).F32(0x1F, 2).F32(0x23, 3);
  sk.U8(0x27, 1).U16(0x28, 45).F32(0x2A, 740).U8(0x3E, 1).Points(0x58, 0x5A, {74, 370});
  // Without the caller's Po the record's own Po divides the points.
  EXPECT_TRUE(c.SetFromSkRecord(sk.bytes, 0, false, 3));
  ExpectRows({0.1, 0.5}, c);
  EXPECT_EQ(kPoEntered, c.PoAndT.PoOption);
  EXPECT_EQ(45, c.PoAndT.PoMeasurementInterval.GetValue());
  EXPECT_EQ(0, c.FreeSpace.Type0Option);
  EXPECT_EQ(1, c.FreeSpace.OutgasEnabled);
  EXPECT_DOUBLE_EQ(2, c.PressureOptions.AbsoluteTolerance);
  EXPECT_DOUBLE_EQ(3, c.PressureOptions.RelativeTolerance);
  EXPECT_EQ(0, c.PressureOptions.LowPressureRangeOn);
  EXPECT_EQ(150, c.Preparation.TimedTestDuration);

  SImage sm(0x90);
  sm.Text(0, "SM sample").F32(0x19, 2.5f).U8(0x1D, 1).F32(0x1E, 8).U8(0x22, 0xFF).U16(0x23, 60).U16(0x25, 15);
  sm.F32(0x27, 87.3f).F32(0x2C, 0.4f).U8(0x30, 1).U16(0x31, 20).F32(0x33, 755).U16(0x37, 14).F32(0x39, 1).F32(0x3D, 2);
  sm.F32(0x41, 0.5f).F32(0x45, 9).U8(0x49, 0).F32(0x4A, 12).F32(0x4E, 0).F32(0x52, 0.75f).Points(0x73, 0x75, {0.3f});
  EXPECT_TRUE(c.SetFromSmRecord(sm.bytes, 760, true, 3, 0, 0));
  ExpectRows({0.3}, c);
  EXPECT_EQ(CStr(u"SM sample"), c.Description);
  EXPECT_NEAR(87.3, c.PoAndT.BathTemperature, 1e-5);
  EXPECT_EQ(kPoMeasured, c.PoAndT.PoOption);
  EXPECT_EQ(1, c.PressureOptions.LowPressureRangeOn);
  EXPECT_NEAR(0.4, c.PressureOptions.LowPressureRangeDose, 1e-7);
  EXPECT_DOUBLE_EQ(9, c.PressureOptions.RangeUpperBound);
  EXPECT_EQ(kFreeSpaceEntered, c.FreeSpace.FreeSpaceType);
  EXPECT_DOUBLE_EQ(12, c.FreeSpace.FreespaceVolume1);
  EXPECT_DOUBLE_EQ(45, c.FreeSpace.FreespaceVolume2);  // a stored 0 is not taken
  EXPECT_EQ(-1, c.FreeSpace.OutgasEnabled);
  EXPECT_DOUBLE_EQ(2.5, c.Preparation.EvacuationTime);
  EXPECT_EQ(14, c.Equilibration.Rows[0].interval);
}

TEST_F(GasAdsAnalysisCondTest, MgdImagesAndImportedRecords) {
  auto owner = Owner({});
  CGasAdsAnalysisCond c(owner.get());
  SImage mgd(0x2150);
  mgd.F32(0x100, 3.5f).U16(0x205A, 25).F32(0x214C, 745);
  mgd.Points(0x112, 0x116, {0.05f, 0.1f, 0.3f});
  // The second list's first slot is not a point.
  mgd.Points(0x10B6, 0x10B8, {9.0f, 0.2f, 0.1f});
  c.Description = CStr(u"old");
  EXPECT_TRUE(c.SetFromMgdImage(mgd.bytes));
  ExpectRows({0.05, 0.1, 0.3, 0.2, 0.1}, c);
  EXPECT_EQ(CStr(2628u), c.Description);
  EXPECT_DOUBLE_EQ(3.5, c.Preparation.EvacuationTime);
  EXPECT_EQ(25, c.Equilibration.Rows[0].interval);
  EXPECT_DOUBLE_EQ(745, c.PoAndT.GetPoPress());
  // No points stored: the new record's target stays.
  SImage none(0x2150);
  EXPECT_TRUE(c.SetFromMgdImage(none.bytes));
  ExpectRows({1e-9}, c);
  // Counts of -3 and 30,000 and a short image.
  mgd.U16(0x112, -3);
  EXPECT_FALSE(c.SetFromMgdImage(mgd.bytes));
  ExpectRows({0.2, 0.1}, c);
  mgd.U16(0x112, 30000);
  EXPECT_FALSE(c.SetFromMgdImage(mgd.bytes));
  EXPECT_EQ(1000 + 2, c.PressureTable.GetCount());
  std::vector<uint8_t> cut(mgd.bytes.begin(), mgd.bytes.begin() + 0x200);
  EXPECT_FALSE(c.SetFromMgdImage(cut));
  EXPECT_EQ((0x200 - 0x116) / 4, c.PressureTable.GetCount());

  SImportedConditions rec{11.5, 33.25, 752, 87.0};
  c.SetFromImportedRecord(rec);
  EXPECT_DOUBLE_EQ(11.5, c.FreeSpace.FreespaceVolume1);
  EXPECT_DOUBLE_EQ(33.25, c.FreeSpace.FreespaceVolume2);
  EXPECT_DOUBLE_EQ(752, c.PoAndT.GetPoPress());
  EXPECT_DOUBLE_EQ(87.0, c.PoAndT.BathTemperature);
  EXPECT_EQ(1, c.OptionSwitch1);
  EXPECT_EQ(1, c.PressureTable.GetPressureMode());
  // The gas properties came from the program's own equations of state.
  EXPECT_TRUE(Has(c.Description.ToUtf8(), "  (equations of state of this program)")) << c.Description.ToUtf8();
}

// ---------------------------------------------------------------------------
// Report

TEST_F(GasAdsAnalysisCondTest, ReportTablesByModel) {
  struct Case {
    const char* name;
    Options options;
    bool byDosing;
    std::vector<unsigned> present, absent;
  };
  const Case cases[] = {
      {"plain", {}, false, {3322, 6665, 6702}, {6795, 6805, 6807, 6651, 6787, 6711}},
      {"1028 1025 1026 1027 8204", {{1028, true}, {1025, true}, {1026, true}, {1027, true}, {8204, true}}, false,
       {6795, 6796, 6805, 6807, 6651, 6702, 6711, 6712}, {6787}},
      {"8204 1034 dosing", {{8204, true}, {1034, true}}, true, {6787, 6661, 6702}, {6651}},
      {"8204 1046 1027", {{8204, true}, {1046, true}, {1027, true}}, false, {6651, 8264}, {6702, 6712, 6652}},
  };
  int i = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto owner = Owner(k.options, ("r" + std::to_string(i++) + ".smp").c_str());
    CGasAdsAnalysisCond c(owner.get());
    c.Description = CStr(u"Report conditions");
    c.IsoCollectType = k.byDosing ? CGasAdsAnalysisCond::ByDosing : CGasAdsAnalysisCond::AtTargetPressures;
    const std::string text = ReportText([&](CReportPageData* p) { c.BuildReportTable(p, nullptr, true, false); });
    EXPECT_TRUE(Has(text, "Report conditions")) << text;
    EXPECT_FALSE(Has(text, "0.000000001")) << text;
    for (unsigned id : k.present) EXPECT_TRUE(HasId(text, id)) << id << "\n" << text;
    for (unsigned id : k.absent) EXPECT_FALSE(HasId(text, id)) << id << "\n" << text;
  }
  // The short form names the conditions only.
  auto owner = Owner({}, "short.smp");
  CGasAdsAnalysisCond c(owner.get());
  const std::string text = ReportText([&](CReportPageData* p) { c.BuildReportTable(p, nullptr, false, false); });
  EXPECT_TRUE(HasId(text, 6802)) << text;
  EXPECT_FALSE(HasId(text, 3322)) << text;
  // Asked for, the target pressures of the table are listed.
  EXPECT_TRUE(Has(ReportText([&](CReportPageData* p) { c.BuildReportTable(p, nullptr, true, true); }), "0.000000001"));
  c.IsoCollectType = CGasAdsAnalysisCond::ByDosing;
  EXPECT_FALSE(Has(ReportText([&](CReportPageData* p) { c.BuildReportTable(p, nullptr, true, true); }), "0.000000001"));
}

// Absolute-pressure dosing: the dose entries and the equilibration end
// pressures are reported as the pressures they stand for.
TEST_F(GasAdsAnalysisCondTest, AbsoluteModeReportsAbsolutePressures) {
  auto owner = Owner({{8204, true}}, "abs.smp");
  CGasAdsAnalysisCond c(owner.get());
  c.IsoCollectType = CGasAdsAnalysisCond::ByDosing;
  c.OptionSwitch1 = 1;
  auto entry = std::make_unique<CGasAdsDoseOptEntry>();
  entry->EntryPressure = DPressureRel(0.76);
  ASSERT_TRUE(c.DoseOptions.InsertEntry(std::move(entry), 0));
  c.Equilibration.Rows[0].endPressure = 0.5;
  std::string text = ReportText([&](CReportPageData* p) { c.BuildReportTable(p, nullptr, true, true); });
  EXPECT_TRUE(Has(text, "760.000000")) << text;
  EXPECT_TRUE(Has(text, "500.000000")) << text;
  EXPECT_FALSE(Has(text, "0.760000000")) << text;
  // The same record read back from its file reports the same.
  auto back = Open("abs.ANC");
  ASSERT_TRUE(LoadFrom(*back, Saved(c)));
  SelectKPa();
  text = ReportText([&](CReportPageData* p) { c.BuildReportTable(p, nullptr, true, true); });
  EXPECT_TRUE(Has(text, "101.32")) << text;
}

// A stand-alone conditions file reflected as its own root carries a label.
TEST(GasAdsAnalysisCond, ReflectedAsARootItCarriesItsLabel) {
  RegisterGasAdsAnalysisCondMeta();
  const NMeta::SMemberDesc& root = NMeta::FindMetaData(typeid(CGasAdsAnalysisCond));
  ASSERT_TRUE(static_cast<bool>(root.label));
  EXPECT_EQ(CStr(3436u), root.label());
}

// The option records and the collected records they are copied into, each
// reflected on its own, carry their own labels too.
TEST(GasAdsAnalysisCond, OptionAndCollectedRecordsReflectedAsRootsCarryTheirLabels) {
  RegisterGasAdsAnalysisCondMeta();
  const struct {
    const std::type_info& type;
    unsigned label;
  } cases[] = {
      {typeid(CGasAdsAnalysisBackf), 8693}, {typeid(CPsatAdsorptiveData), 8684}, {typeid(PoAndTDC), 8680},
      {typeid(CGasCollPoAndT), 8680},       {typeid(CPressureTableBase), 8695}, {typeid(CPressureTable), 8695},
      {typeid(CGasAdsAnalysisPrep), 6665},  {typeid(CGasAdsFreespace), 8692},   {typeid(CGasCollFreespace), 8692},
      {typeid(CCollPsatAdsorptiveData), 3468},
  };
  for (const auto& c : cases) {
    const NMeta::SMemberDesc& root = NMeta::FindMetaData(c.type);
    ASSERT_TRUE(static_cast<bool>(root.label)) << c.label;
    EXPECT_EQ(CStr(c.label), root.label()) << c.type.name();
  }
}
