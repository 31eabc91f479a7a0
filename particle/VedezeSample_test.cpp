// The particle-sizing setup records and documents: the conditions, options
// and report descriptions of every stored version read from their byte
// layouts; the record order and file attributes of samples and methods;
// the distributions a report run prepares and the page header.
#include "particle/VedezeSample.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SampleLog.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleAnalysisOptions.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleReportDesc.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/PreparedData.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "tests/ParticleRecordBytes.h"
#include "tests/ParticleSampleFile.h"

using NPartlib::CVedezeAnalysisCond;
using NPartlib::CVedezeAnalysisOptions;
using NPartlib::CVedezeSample;
using parttest::CRecordBytes;

namespace {

class VedezeSampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (EFMDataID id : {SUBSET_PSIZE_SAMPLE, SUBSET_PSIZE_METHOD})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Particle Sizing"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  static std::unique_ptr<CVedezeSample> Open(const CFileSpec& spec, EHrxState mode = HRX_EDIT) {
    return std::unique_ptr<CVedezeSample>(static_cast<CVedezeSample*>(NPartlib::CreateVedezeSample(spec, mode)));
  }
  plat::testing::TempDir dir;
};

template <class T>
bool LoadBytes(T& record, const std::string& bytes) {
  std::istringstream is(bytes);
  return record.Load(is);
}

template <class T>
std::string SavedBytes(T& record) {
  std::ostringstream os;
  EXPECT_TRUE(record.Save(os));
  return os.str();
}

std::vector<uint16_t> Enabled(const CVedezeReportList& list) {
  std::vector<uint16_t> out;
  for (const auto& r : list.Reports()) out.push_back(r ? r->GetEnabled() : 99);
  return out;
}

}  // namespace

TEST_F(VedezeSampleTest, ConditionsOfEveryVersionReadAndRewriteAtTheCurrentOne) {
  struct SCase {
    const char* name;
    uint8_t version;
    std::string instrument;
    bool reads;
    const char16_t* instrumentAfter;
  };
  const SCase cases[] = {
      {"v1 None", 1, "None", true, u""},
      {"v1 nONe", 1, "nONe", true, u""},
      {"v1 a longer name", 1, "Nonesuch", true, u"Nonesuch"},
      {"v2 two materials", 2, "Vizi 12", true, u"Vizi 12"},
      {"v3", 3, "Vizi 12", true, u"Vizi 12"},
      {"v4 refused", 4, "Vizi 12", false, u""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CVedezeAnalysisCond cond(Spec("c.ANC"), HRX_EDIT);
    const std::string bytes = parttest::ConditionsBytes(c.version, c.instrument);
    ASSERT_EQ(LoadBytes(cond, bytes), c.reads);
    if (!c.reads) {
      EXPECT_EQ(cond.Description, CStr(static_cast<unsigned>(CVedezeAnalysisCond::IDS_DEFAULT_DESCRIPTION)));
      continue;
    }
    EXPECT_EQ(cond.Description, CStr(u"Clay fraction"));
    EXPECT_EQ(cond.InstrumentName, CStr(c.instrumentAfter));
    EXPECT_EQ(cond.AnalysisType, 2);
    EXPECT_DOUBLE_EQ(cond.StartingSize.GetValue(), 120.0);
    EXPECT_DOUBLE_EQ(cond.EndingSize.GetValue(), 0.5);
    // The first material is kept, a second one (version 2) dropped.
    EXPECT_EQ(cond.GetSampleProperties().Name, CStr(u"Kaolin"));
    EXPECT_DOUBLE_EQ(cond.GetSampleProperties().Density.GetValue(), 2.6);
    const std::string saved = SavedBytes(cond);
    EXPECT_EQ(saved[0], 3);
    CVedezeAnalysisCond again(Spec("d.ANC"), HRX_EDIT);
    ASSERT_TRUE(LoadBytes(again, saved));
    EXPECT_EQ(SavedBytes(again), saved);
  }
  // Every cut of a version-1 body fails.
  const std::string whole = parttest::ConditionsBytes(1);
  for (size_t n = 1; n < whole.size(); ++n) {
    CVedezeAnalysisCond cond(Spec("e.ANC"), HRX_EDIT);
    EXPECT_FALSE(LoadBytes(cond, whole.substr(0, n))) << n;
  }
}

TEST_F(VedezeSampleTest, AnalysisOptionsOfVersionTwoGetTheOldMixStirSpeed) {
  CRecordBytes v2;
  v2.U8(2);
  for (uint16_t w : {1, 1, 1, 1, 4, 1, 0, 2}) v2.U16(w);
  v2.U16(60).U16(20).F64(5.5).U16(3).U16(2).U16(6);
  CVedezeAnalysisOptions o;
  EXPECT_EQ(o.MixStirSpeed, 1);
  ASSERT_TRUE(LoadBytes(o, v2.Get()));
  EXPECT_EQ(o.RinseCycles.GetValue(), 6);
  EXPECT_EQ(o.MixStirSpeed, 5);
  EXPECT_EQ(o.NumberOfTests.GetValue(), 4);
  EXPECT_EQ(o.BubbleDetection, 2);
  EXPECT_EQ(o.StirTime.GetValue(), 60);
  EXPECT_DOUBLE_EQ(o.EndingPercent.GetValue(), 5.5);
  CRecordBytes v3;
  v3.U8(3);
  for (uint16_t w : {1, 1, 1, 1, 4, 1, 0, 2}) v3.U16(w);
  v3.U16(60).U16(20).F64(5.5).U16(3).U16(2).U16(6).U16(5);
  EXPECT_EQ(SavedBytes(o), v3.Get());
}

TEST_F(VedezeSampleTest, ReportDescriptionsOfEveryVersionAndTheirDefaults) {
  NPartlib::CVedezeReportDesc desc(Spec("r.RPO"), HRX_EDIT);
  // After a reset exactly the size table, the two graphs and the summary.
  std::vector<int> selected;
  for (const auto& r : desc.GetReportList().Reports())
    if (r->GetEnabled()) selected.push_back(r->GetReportId());
  EXPECT_EQ(selected, (std::vector<int>{3, 5, 6, 19}));
  ASSERT_EQ(desc.GetReportList().Reports().size(), 19u);
  EXPECT_EQ(desc.GetReportList().FindReport(24071)->GetReportId(), 24071);

  std::vector<uint16_t> eighteen(18, 0), nineteen(19, 0);
  eighteen[2] = 1;   // the sieve table
  eighteen[17] = 1;  // the sample log (the user-defined report has no record)
  nineteen[4] = 1;
  nineteen[17] = 1;
  struct SCase {
    const char* name;
    std::string bytes;
    std::vector<uint16_t> after;
  };
  std::vector<uint16_t> afterV2 = eighteen;
  afterV2.insert(afterV2.begin() + 17, 0);
  const SCase cases[] = {
      {"v1 of the family", CRecordBytes().U8(1).Ansi("Old settings", 41).Ansi("", 41).Get(), afterV2},
      {"v2", CRecordBytes().U8(2).Ansi("Old settings", 41).Ansi("", 41).U16(0).U16(0).Ansi("", 41).F64(0).F64(0).Get(),
       afterV2},
      {"v4", CRecordBytes().U8(4).Str(u"Old settings").Str(u"second").U16(0).U16(0).Str(u"").F64(3).F64(4).Get(),
       nineteen},
      {"v5", CRecordBytes().U8(5).Str(u"Old settings").Get(), nineteen},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const uint8_t listVersion = c.after == nineteen ? 3 : 2;
    std::string bytes = c.bytes + parttest::ReportOptionsBytes() +
                        parttest::ReportListBytes(listVersion, listVersion == 3 ? nineteen : eighteen);
    if (std::string(c.name) == "v1 of the family")
      bytes = c.bytes + parttest::ReportOptionsBytes() + parttest::ReportListBytes(1, eighteen);
    NPartlib::CVedezeReportDesc d(Spec("s.RPO"), HRX_EDIT);
    ASSERT_TRUE(LoadBytes(d, bytes));
    EXPECT_EQ(d.Description, CStr(u"Old settings"));
    EXPECT_EQ(Enabled(d.GetReportList()), c.after);
    const std::string saved = SavedBytes(d);
    NPartlib::CVedezeReportDesc again(Spec("t.RPO"), HRX_EDIT);
    ASSERT_TRUE(LoadBytes(again, saved));
    EXPECT_EQ(SavedBytes(again), saved);
    EXPECT_EQ(saved[0], 5);
  }
}

TEST_F(VedezeSampleTest, AShortOrGappedOldListComesBackWholeAndSavesInAFormThatOpensAgain) {
  // Old lists held a count and an absent flag per position: fewer positions
  // than the registry, or an absent one, must not make the saved list short.
  CRecordBytes gapped;
  gapped.U8(1).U16(5);
  for (uint16_t i = 0; i < 5; ++i) {
    gapped.U16(i == 3 ? 1 : 0);
    if (i != 3) gapped.U8(1).U16(i == 1 || i == 4 ? 1 : 0);
  }
  struct SCase {
    const char* name;
    std::string list;
    std::vector<uint16_t> kept;  // the enabled words of the stored positions
  };
  const SCase cases[] = {
      {"three positions", parttest::ReportListBytes(1, {0, 1, 1}), {0, 1, 1}},
      {"ten positions", parttest::ReportListBytes(1, {1, 0, 0, 1, 0, 0, 0, 0, 0, 1}), {1, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
      {"five with the fourth absent", gapped.Get(), {0, 1, 0, 0, 1}},
  };
  const std::string head = CRecordBytes().U8(5).Str(u"Old list").Get();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    NPartlib::CVedezeReportDesc d(Spec("o.RPO"), HRX_EDIT);
    ASSERT_TRUE(LoadBytes(d, head + parttest::ReportOptionsBytes() + c.list));
    std::vector<uint16_t> after(19, 0);
    std::copy(c.kept.begin(), c.kept.end(), after.begin());
    EXPECT_EQ(Enabled(d.GetReportList()), after);
    const auto& ids = CVedezeReportList::RegistryIds();
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(d.GetReportList().Reports()[i]->GetReportId(), ids[i]) << i;
    const std::string saved = SavedBytes(d);
    NPartlib::CVedezeReportDesc again(Spec("p.RPO"), HRX_EDIT);
    ASSERT_TRUE(LoadBytes(again, saved));
    EXPECT_EQ(Enabled(again.GetReportList()), after);
    EXPECT_EQ(SavedBytes(again), saved);
  }
}

TEST_F(VedezeSampleTest, ADamagedInnerRecordFailsTheDescriptionsAndResetsThem) {
  std::vector<uint16_t> nineteen(19, 1);
  const std::string head = CRecordBytes().U8(5).Str(u"Damaged").Get();
  const std::string options = parttest::ReportOptionsBytes();
  const std::string list = parttest::ReportListBytes(3, nineteen);
  struct SCase {
    const char* name;
    std::string bytes;
  };
  const SCase cases[] = {
      {"options of version 9", head + std::string(1, '\x09') + options.substr(1) + list},
      {"list of version 4", head + options + std::string(1, '\x04') + list.substr(1)},
      {"list cut in its last report", head + options + list.substr(0, list.size() - 1)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    NPartlib::CVedezeReportDesc d(Spec("u.RPO"), HRX_EDIT);
    EXPECT_FALSE(LoadBytes(d, c.bytes));
    // The defaults, not a half-read list.
    EXPECT_EQ(d.Description, CStr(static_cast<unsigned>(CBaseReportDesc::IDS_TITLE)));
    EXPECT_EQ(d.GetReportList().CountSelected(), 4u);
  }
}

TEST_F(VedezeSampleTest, ASampleFileOpensWithItsRecordsInOrderAndAMethodIsMethodShaped) {
  const std::string path = dir.File("three.SMP");
  CFileManager::Destroy();
  ASSERT_TRUE(zadtest::WriteParticleSample(path, "Quartz 3"));
  CFileManager::Create(CStr(u"Zadoravo"));
  for (EFMDataID id : {SUBSET_PSIZE_SAMPLE, SUBSET_PSIZE_METHOD})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Particle Sizing"));
  const CFileSpec spec = CFileSpec::FromNative(path);
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    std::set<uint16_t> ids;
    f.GetSubsetIds(ids);
    for (uint16_t id : {650, 550, 651, 655, 652, 653, 654, 557, 705}) EXPECT_EQ(ids.count(id), 1u) << id;
    EXPECT_EQ(f.GetAttribute(FATTR_APP_NAME), CStr(u"Vizi"));
    EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Sample"));
    EXPECT_EQ(f.GetAttribute(FATTR_STATUS), CStr(u"1"));
    EXPECT_EQ(f.GetAttribute(FATTR_SAMPLE_ID), CStr(u"Quartz 3"));
  }
  auto s = Open(spec);
  ASSERT_TRUE(s && s->IsValid());
  EXPECT_EQ(s->GetStatus(), 1);
  EXPECT_EQ(s->GetTestDataList().CountPresent(), 3u);
  EXPECT_EQ(s->GetAnalysisCond()->GetSampleProperties().Name, CStr(u"Quartz"));

  // Saved as a method: attribute 2 "Method", status 8, no test of its own.
  ASSERT_TRUE(s->SaveAs(Spec("m.mth")));
  EXPECT_EQ(s->GetStatus(), SAMPLE_STATUS_NEW);
  {
    const CFileSpec m = Spec("m.mth");
    CSubsetFile f(m, CHrxKey(0, m), CSubsetFile::kReadOnly);
    EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Method"));
    EXPECT_EQ(f.GetAttribute(FATTR_STATUS), CStr(u"8"));
    std::set<uint16_t> ids;
    f.GetSubsetIds(ids);
    EXPECT_EQ(ids.count(250), 0u);
    EXPECT_EQ(ids.count(651), 1u);
  }
}

TEST_F(VedezeSampleTest, StatusStoredOnSavingAndOnOpening) {
  // A status-2 sample without tests, saved into another file, stores 8
  // there and stays 2 itself.
  {
    auto s = Open(Spec("a.SMP"));
    ASSERT_TRUE(s && s->IsValid());
    s->SetStatus(SAMPLE_STATUS_UNFINISHED);
    ASSERT_TRUE(s->SaveAs(Spec("b.SMP")));
    EXPECT_EQ(s->GetStatus(), SAMPLE_STATUS_UNFINISHED);
    const CFileSpec b = Spec("b.SMP");
    CSubsetFile f(b, CHrxKey(0, b), CSubsetFile::kReadOnly);
    EXPECT_EQ(f.GetAttribute(FATTR_STATUS), CStr(u"8"));
  }
  // Entry mode 1 with status 8 opens as an entered sample, and the file says so.
  {
    auto s = Open(Spec("c.SMP"));
    ASSERT_TRUE(s && s->IsValid());
    s->GetParticleSampleInfo()->SetEntryMode(1);
    s->SetStatus(SAMPLE_STATUS_NEW);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  auto s = Open(Spec("c.SMP"));
  ASSERT_TRUE(s && s->IsValid());
  EXPECT_EQ(s->GetStatus(), SAMPLE_STATUS_ENTERED);
  EXPECT_EQ(s->GetSubsetFile()->GetAttribute(FATTR_STATUS), CStr(u"4"));
}

TEST_F(VedezeSampleTest, AFailedReductionLeavesItsTestOutAndNamesIt) {
  const std::string path = dir.File("four.SMP");
  CFileManager::Destroy();
  ASSERT_TRUE(zadtest::WriteParticleSample(path, "Quartz 4", true));
  CFileManager::Create(CStr(u"Zadoravo"));
  auto s = Open(CFileSpec::FromNative(path));
  ASSERT_TRUE(s && s->IsValid());
  ASSERT_EQ(s->GetTestDataList().CountPresent(), 4u);
  std::vector<unsigned> failed;
  std::unique_ptr<NPartlib::CPreparedData> data = s->PrepareData(&failed);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->CountTests(), 3u);
  EXPECT_EQ(failed, std::vector<unsigned>{4});
  // The three reduced tests, their medians where the distributions put them.
  for (unsigned i = 0; i < 3; ++i)
    EXPECT_NEAR(data->SizeAtCumulative(static_cast<uint16_t>(i), 3, 0.5), zadtest::kParticleMedians[i],
                0.05 * zadtest::kParticleMedians[i]);
  // A sample without data has none.
  auto empty = Open(Spec("none.SMP"));
  EXPECT_FALSE(empty->PrepareData());
}

TEST_F(VedezeSampleTest, ReynoldsNumberMatchesTheStokesOracleAndHasNoValueWithoutViscosity) {
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/particle_reynolds.py");
  const struct {
    double d, rs, rl, eta;
  } cases[] = {{50, 2.65, 0.997, 0.89}, {120, 3.9, 1.2, 2.5}, {10, 1.5, 1.0, 0.5}, {300, 8.0, 0.8, 0.6}};
  for (const auto& c : cases) {
    char cmd[512];
    std::snprintf(cmd, sizeof cmd, "/usr/bin/python3 '%s' %.17g %.17g %.17g %.17g", script.c_str(), c.d, c.rs, c.rl, c.eta);
    FILE* p = popen(cmd, "r");
    ASSERT_TRUE(p);
    double want = -1;
    ASSERT_EQ(std::fscanf(p, "%lf", &want), 1) << "python3 oracle did not answer";
    pclose(p);
    double got = 0;
    ASSERT_TRUE(NPartlib::ComputeReynoldsNumber(c.d, c.rs, c.rl, c.eta, got));
    EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, want)) << c.d;
  }
  double got = 7;
  EXPECT_FALSE(NPartlib::ComputeReynoldsNumber(50, 2.65, 0.997, 0.0, got));
  EXPECT_EQ(got, 7);
}

TEST_F(VedezeSampleTest, HeaderWarnsOfEveryMismatchInOrder) {
  const std::string path = dir.File("warn.SMP");
  CFileManager::Destroy();
  ASSERT_TRUE(zadtest::WriteParticleSample(path, "Quartz 5", true));
  CFileManager::Create(CStr(u"Zadoravo"));
  auto s = Open(CFileSpec::FromNative(path));
  ASSERT_TRUE(s && s->IsValid());
  NPartlib::CVedezeCollectedData& c = *s->GetVedezeCollectedData();
  // Collected values that differ from the reduction's; the reported test
  // (the fourth) is not reduced.
  c.GetSampleProperties().Density = DVedezeSampleDensity(2.70);
  c.GetLiquidProperties().FixedDensity.SetValue(1.05);
  c.GetLiquidProperties().FixedViscosity.SetValue(1.2);
  c.SetUseSelectedBaseline(true);
  s->GetReportOptions().SetTestSelection(3);
  CReportModel model(CStr(u"r"));
  auto page = model.AddPage(CStr(u"p"));
  CReportHeaderData* header = page->AddHeader();
  s->BuildHeader(*header, false);
  // The heading and the first six warnings: 18292-18297 (18291 needs a
  // counter set by the instrument).
  ASSERT_EQ(header->GetCommentLines(), 7);
  // Each line is its warning, in that order: the text up to its first field.
  const CTableColumnInfo::Ptr& lines = header->GetCommentTable()->GetColumn(0);
  EXPECT_EQ(lines->GetCellText(0), CStr(18313u));
  for (unsigned i = 1; i < 7; ++i) {
    const std::string want = CStr(18291u + i).ToUtf8(), got = lines->GetCellText(i).ToUtf8();
    const std::string fixed = want.substr(0, want.find('%'));
    ASSERT_FALSE(fixed.empty());
    EXPECT_EQ(got.compare(0, fixed.size(), fixed), 0) << i << ": " << got;
  }
}

TEST_F(VedezeSampleTest, ALongCommentGetsItsOwnFirstPageAndLeavesTheHeaders) {
  size_t shortPages = 0;
  for (const char16_t* comment : {u"short", u"1\r\n2\r\n3\r\n4\r\n5\r\n6"}) {
    const bool isLong = IsLongReportComment(CStr(comment));
    const std::string path = dir.File(isLong ? "long.SMP" : "short.SMP");
    CFileManager::Destroy();
    ASSERT_TRUE(zadtest::WriteParticleSample(path, "Quartz 6", false, CStr(comment)));
    CFileManager::Create(CStr(u"Zadoravo"));
    auto s = Open(CFileSpec::FromNative(path));
    ASSERT_TRUE(s && s->IsValid());
    auto model = std::make_shared<CReportModel>(CStr(u"r"));
    s->GenerateReports(model);
    ASSERT_GT(model->GetPageCount(), isLong ? 1u : 0u);
    if (!isLong) shortPages = model->GetPageCount();
    else EXPECT_EQ(model->GetPageCount(), shortPages + 1);
    auto page = model->GetPagesBegin();
    EXPECT_EQ((*page)->GetTitle() == CStr(3752u), isLong);
    if (isLong) ++page;
    // The report pages carry the comment only when it is short.
    ASSERT_NE((*page)->GetHeader(), nullptr);
    const std::string shown = (*page)->GetHeader()->GetComments()->GetText().ToUtf8();
    EXPECT_EQ(shown.find(isLong ? "6" : "short") != std::string::npos, !isLong) << shown;
  }
}

TEST_F(VedezeSampleTest, ASampleWithDamagedDescriptionsOpensWithOneMessageAndItsFileUnchanged) {
  const std::string path = dir.File("damaged.SMP");
  CFileManager::Destroy();
  ASSERT_TRUE(zadtest::WriteParticleSample(path, "Quartz 7", false, CStr(), [](NPartlib::CVedezeSample& s) {
    s.GetReportDesc()->Description = CStr(u"Damaged record");
  }));
  std::string bytes;
  ASSERT_EQ(plat::ReadFile(path, bytes), 0);
  // The analysis options that follow the description get an unknown version.
  std::string marker;
  for (char16_t c : std::u16string(u"Damaged record")) marker += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  marker += std::string(2, '\0');
  const size_t at = bytes.find(marker);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(bytes[at + marker.size()], 3);
  bytes[at + marker.size()] = 9;
  ASSERT_EQ(plat::WriteFileAtomic(path, bytes), 0);
  CFileManager::Create(CStr(u"Zadoravo"));
  std::vector<CStr> messages;
  {
    CLogQuietScope quiet;
    auto s = Open(CFileSpec::FromNative(path));
    ASSERT_TRUE(s);
    // The descriptions are back at their defaults.
    EXPECT_EQ(s->GetReportDesc()->Description, CStr(static_cast<unsigned>(CBaseReportDesc::IDS_TITLE)));
    EXPECT_EQ(s->GetReportList().CountSelected(), 4u);
    messages = quiet.HeldBack();
  }
  std::string after;
  ASSERT_EQ(plat::ReadFile(path, after), 0);
  EXPECT_EQ(after, bytes);
  size_t damaged = 0;
  const std::string text = CStr(static_cast<unsigned>(CBaseReportDesc::IDS_DAMAGED)).ToUtf8();
  const std::string fixed = text.substr(0, text.find('%'));
  for (const CStr& m : messages) damaged += m.ToUtf8().compare(0, fixed.size(), fixed) == 0;
  EXPECT_EQ(damaged, 1u) << messages.size();
}

// The older records kept as files: each reads, is written at the current
// version and reads back to the same bytes.
TEST_F(VedezeSampleTest, StoredOlderRecordFilesReadAndRewriteAtTheCurrentVersion) {
  const auto fixture = [](const char* name) {
    std::string bytes;
    const std::string path = plat::JoinPath(plat::testing::SourceDir(), std::string("tests/data/particle/") + name);
    EXPECT_EQ(plat::ReadFile(path, bytes), 0) << name;
    return bytes;
  };
  for (const char* name : {"conditions_v1.bin", "conditions_v2.bin"}) {
    SCOPED_TRACE(name);
    CVedezeAnalysisCond cond(Spec("c.ANC"), HRX_EDIT);
    ASSERT_TRUE(LoadBytes(cond, fixture(name)));
    EXPECT_EQ(cond.Description, CStr(u"Clay fraction"));
    EXPECT_EQ(cond.InstrumentName, CStr(name[12] == '1' ? u"" : u"Vizi 12"));
    EXPECT_EQ(cond.GetSampleProperties().Name, CStr(u"Kaolin"));
    const std::string saved = SavedBytes(cond);
    EXPECT_EQ(saved[0], 3);
    CVedezeAnalysisCond again(Spec("d.ANC"), HRX_EDIT);
    ASSERT_TRUE(LoadBytes(again, saved));
    EXPECT_EQ(SavedBytes(again), saved);
  }
  std::vector<uint16_t> afterOld(19, 0), afterV4(19, 0);
  afterOld[2] = afterOld[18] = 1;  // the sieve table and the sample log
  afterV4[4] = afterV4[17] = 1;
  const struct {
    const char* name;
    const std::vector<uint16_t>& after;
  } descriptions[] = {{"report_desc_v1.bin", afterOld},
                      {"report_desc_v2.bin", afterOld},
                      {"report_desc_v3.bin", afterOld},
                      {"report_desc_v4.bin", afterV4}};
  for (const auto& c : descriptions) {
    SCOPED_TRACE(c.name);
    NPartlib::CVedezeReportDesc d(Spec("s.RPO"), HRX_EDIT);
    ASSERT_TRUE(LoadBytes(d, fixture(c.name)));
    EXPECT_EQ(d.Description, CStr(u"Old settings"));
    EXPECT_EQ(Enabled(d.GetReportList()), c.after);
    const std::string saved = SavedBytes(d);
    EXPECT_EQ(saved[0], 5);
    NPartlib::CVedezeReportDesc again(Spec("t.RPO"), HRX_EDIT);
    ASSERT_TRUE(LoadBytes(again, saved));
    EXPECT_EQ(SavedBytes(again), saved);
  }
}

TEST_F(VedezeSampleTest, AnEditDisableNoticeDropsTheCollectedDataForNewAndEnteredStatus) {
  const std::string path = dir.File("notice.SMP");
  CFileManager::Destroy();
  ASSERT_TRUE(zadtest::WriteParticleSample(path, "Quartz 10"));
  CFileManager::Create(CStr(u"Zadoravo"));
  for (SampleStatus status : {SampleStatus{1}, SampleStatus{SAMPLE_STATUS_NEW}, SampleStatus{SAMPLE_STATUS_ENTERED}}) {
    SCOPED_TRACE(status);
    auto s = Open(CFileSpec::FromNative(path));
    ASSERT_TRUE(s && s->IsValid());
    ASSERT_GT(s->GetTestDataList().GetCount(), 0u);
    s->GetEnteredData()->SetDefaultTable();
    const unsigned rows = s->GetEnteredData()->GetTable().GetCount();
    ASSERT_GT(rows, 0u);
    s->OnEditDisable(status);
    const bool drops = status != 1;
    EXPECT_EQ(s->GetTestDataList().GetCount() == 0, drops);
    EXPECT_EQ(s->GetEnteredData()->GetTable().GetCount(), status == SAMPLE_STATUS_ENTERED ? 0u : rows);
  }
}

TEST_F(VedezeSampleTest, ImportedDistributionsGoToTheEnteredOrTheMergeData) {
  const std::u16string text =
      u"Particle Size Data\nNumber Basis\nDiameter (\u00b5m), Cumulative coarser (Fraction)\n10 1\n20 0.4\n40 0\n";
  struct SCase {
    SampleStatus status;
    bool entered;
  };
  for (const SCase& c : {SCase{SAMPLE_STATUS_ENTERED, true}, SCase{SAMPLE_STATUS_UNFINISHED, false},
                         SCase{SAMPLE_STATUS_NEW, false}}) {
    auto s = Open(Spec("import.SMP"));
    ASSERT_TRUE(s && s->IsValid());
    s->SetStatus(c.status);
    s->GetEnteredData()->GetTable().Clear();
    CStr messages;
    ASSERT_TRUE(s->ImportCumulativeText(text, messages)) << messages.ToUtf8();
    const CCumulativeVsSize& into =
        c.entered ? s->GetEnteredData()->GetTable() : s->GetVedezeCollectedData()->GetMergeData().GetTable();
    ASSERT_EQ(into.GetCount(), 3u) << c.status;
    EXPECT_EQ(into.GetBasis(), 2) << "a number distribution";
    EXPECT_EQ(c.entered ? s->GetVedezeCollectedData()->GetMergeData().GetTable().GetCount()
                        : s->GetEnteredData()->GetTable().GetCount(),
              0u);
    // Clearing empties the merge data only.
    s->ClearMergeData();
    EXPECT_EQ(s->GetVedezeCollectedData()->GetMergeData().GetTable().GetCount(), 0u);
    EXPECT_EQ(s->GetVedezeCollectedData()->GetMergeData().MergeOption, 1);
  }
  // A text that is no distribution changes nothing and says why.
  auto s = Open(Spec("import.SMP"));
  CStr messages;
  EXPECT_FALSE(s->ImportCumulativeText(u"just text\n", messages));
  EXPECT_FALSE(messages.IsEmpty());
  EXPECT_EQ(s->GetVedezeCollectedData()->GetMergeData().GetTable().GetCount(), 0u);
}

TEST_F(VedezeSampleTest, AMethodReopensWithItsOwnSetup) {
  auto method = [](const CFileSpec& spec, EHrxState mode) {
    return std::unique_ptr<CVedezeSample>(static_cast<CVedezeSample*>(NPartlib::CreateVedezeMethod(spec, mode)));
  };
  const CFileSpec made = Spec("own.MTH");
  {
    auto m = method(made, HRX_EDIT);
    ASSERT_TRUE(m && m->IsValid());
    // A new method file holds nothing yet: the defaults, and it is a method.
    EXPECT_EQ(m->GetTypeId(), SUBSET_PSIZE_METHOD);
    EXPECT_EQ(m->GetStatus(), SAMPLE_STATUS_NEW);
    m->GetParticleSampleInfo()->SetDescription(CStr(u"Kaolin method"));
    m->GetAnalysisCond()->Description = CStr(u"Fine fraction");
    m->GetAnalysisCond()->StartingSize.SetValue(20.0);
    m->GetAnalysisCond()->GetSampleProperties().Name = CStr(u"Kaolin");
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }
  // Read back for a report and opened for editing: the method's own set-up,
  // as the method writer of every build stores it.
  for (EHrxState mode : {HRX_READER, HRX_EDIT}) {
    auto m = method(made, mode);
    ASSERT_TRUE(m && m->IsValid());
    EXPECT_EQ(m->GetParticleSampleInfo()->GetDescription(), CStr(u"Kaolin method"));
    EXPECT_EQ(m->GetAnalysisCond()->Description, CStr(u"Fine fraction"));
    EXPECT_DOUBLE_EQ(m->GetAnalysisCond()->GetStartingSize().GetValue(), 20.0);
    EXPECT_EQ(m->GetAnalysisCond()->GetSampleProperties().Name, CStr(u"Kaolin"));
    EXPECT_EQ(m->GetStatus(), SAMPLE_STATUS_NEW);
  }
}

// A save is one update: the report descriptions nested in the sample do not
// commit it on their own. Under a file-size limit that strikes somewhere in
// the save, Save As onto an existing sample and a save in place fail and
// leave the file byte for byte as it was; without the limit the file keeps
// the sample's kind and id and holds the log written in the same save.
TEST_F(VedezeSampleTest, ASaveCutShortByAFileSizeLimitLeavesTheFileAsItWas) {
  const std::string src = dir.File("src.SMP"), target = dir.File("target.SMP");
  CFileManager::Destroy();
  ASSERT_TRUE(zadtest::WriteParticleSample(src, "New quartz"));
  ASSERT_TRUE(zadtest::WriteParticleSample(target, "Old quartz"));
  CFileManager::Create(CStr(u"Zadoravo"));
  for (EFMDataID id : {SUBSET_PSIZE_SAMPLE, SUBSET_PSIZE_METHOD})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Particle Sizing"));
  auto slurp = [](const std::string& path) {
    std::string out;
    plat::ReadFile(path, out);
    return out;
  };
  const std::string oldTarget = slurp(target), oldSource = slurp(src);
  ASSERT_GT(oldTarget.size(), 8192u);

  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, SIG_IGN);
  auto limited = [&](size_t limit, const std::function<int()>& save) {
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(limit);
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const int r = save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    return r;
  };
  // Every limit from below the directory to past the whole file, in steps:
  // a save either fails and leaves the file as it was, or succeeds.
  int failed = 0, succeeded = 0;
  for (size_t limit = 1024; limit < oldTarget.size() + 4096; limit += 512) {
    auto s = Open(CFileSpec::FromNative(src));
    ASSERT_TRUE(s && s->IsValid());
    CTimeDate t;
    t.FromTime(1800000000);
    s->AddLogEntry(t, CStr(u"limited save"));
    if (limited(limit, [&] { return s->SaveAs(CFileSpec::FromNative(target)); })) {
      ++succeeded;
      break;
    }
    ++failed;
    EXPECT_TRUE(slurp(target) == oldTarget) << "Save As under a limit of " << limit;
  }
  EXPECT_GT(failed, 10);
  EXPECT_EQ(succeeded, 1);
  ASSERT_TRUE(zadtest::WriteParticleSample(target, "Old quartz"));
  CFileManager::Create(CStr(u"Zadoravo"));
  for (EFMDataID id : {SUBSET_PSIZE_SAMPLE, SUBSET_PSIZE_METHOD})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Particle Sizing"));
  // In place: the update grows the file past its end.
  failed = succeeded = 0;
  for (size_t more = 0; more < 16384; more += 256) {
    auto s = Open(CFileSpec::FromNative(src));
    ASSERT_TRUE(s && s->IsValid());
    s->GetParticleSampleInfo()->SetDescription(CStr(u"Renamed quartz"));
    CTimeDate t;
    t.FromTime(1800000000);
    s->AddLogEntry(t, CStr(u"limited save"));
    if (limited(oldSource.size() + more, [&] { return s->SaveAs(CFileSpec()); })) {
      ++succeeded;
      break;
    }
    ++failed;
    EXPECT_TRUE(slurp(src) == oldSource) << "save in place under a limit of " << more << " bytes more";
  }
  EXPECT_GT(failed, 2);
  EXPECT_EQ(succeeded, 1);
  std::signal(SIGXFSZ, SIG_DFL);

  {
    auto s = Open(CFileSpec::FromNative(src));
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_EQ(s->GetParticleSampleInfo()->GetDescription(), CStr(u"Renamed quartz"));
    s->GetParticleSampleInfo()->SetDescription(CStr(u"New quartz"));
    CTimeDate t;
    t.FromTime(1800000000);
    s->AddLogEntry(t, CStr(u"whole save"));
    ASSERT_TRUE(s->SaveAs(CFileSpec::FromNative(target)));
  }
  const CFileSpec spec = CFileSpec::FromNative(target);
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Sample"));
    EXPECT_EQ(f.GetAttribute(FATTR_SAMPLE_ID), CStr(u"New quartz"));
  }
  auto back = Open(spec, HRX_READER);
  ASSERT_TRUE(back && back->IsValid());
  EXPECT_EQ(back->GetTestDataList().CountPresent(), 3u);
  ASSERT_TRUE(back->GetSampleLog());
  const auto& items = back->GetSampleLog()->GetItems();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back().GetText(), CStr(u"whole save"));
}

// The report button compares the window's reports with the file's by these
// lists: a swap of one ticked report for another keeps the count but not the
// list.
TEST_F(VedezeSampleTest, TheOutputReportsAreTheTickedReportsInListOrder) {
  auto ticked = Open(Spec("ticked.SMP")), swapped = Open(Spec("swapped.SMP"));
  ASSERT_TRUE(ticked && ticked->IsValid() && swapped && swapped->IsValid());
  const std::vector<uint16_t> on = Enabled(ticked->GetReportList());
  std::vector<int> want;
  for (size_t i = 0; i < on.size(); ++i)
    if (on[i] == 1) want.push_back(static_cast<int>(i));
  ASSERT_EQ(want.size(), 4u);
  EXPECT_EQ(ticked->ListOutputReports(), want);
  auto& reports = swapped->GetReportList().Reports();
  const auto off = std::find(on.begin(), on.end(), 0);
  ASSERT_NE(off, on.end());
  const size_t added = static_cast<size_t>(off - on.begin());
  reports[want[0]]->SetEnabled(0);
  reports[added]->SetEnabled(1);
  std::vector<int> now(want.begin() + 1, want.end());
  now.insert(std::lower_bound(now.begin(), now.end(), static_cast<int>(added)), static_cast<int>(added));
  EXPECT_EQ(swapped->ListOutputReports(), now);
  EXPECT_EQ(swapped->CountOutputReports(), ticked->CountOutputReports());
  EXPECT_FALSE(swapped->ReportsSameAs(*ticked));
  reports[added]->SetEnabled(0);
  reports[want[0]]->SetEnabled(1);
  EXPECT_TRUE(swapped->ReportsSameAs(*ticked));
}
