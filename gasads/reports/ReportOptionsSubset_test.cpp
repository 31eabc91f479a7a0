#include "gasads/ReportOptionsSubset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/Meta.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsTestSupport.h"
#include "gasads/reports/GasAdsUDRType.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/LegacyReportSelection.h"
#include "gasads/ReportOptionsSubsetTestSupport.h"
#include "gasads/reports/SummaryReport.h"
#include "reports/framework/testing/ReportTypeFixtures.h"

using samptest::Bytes;

namespace {

struct Prototypes {
  CReportListBase list;
  Prototypes() { reporttest::FillPrototypes(list, {100, 102, 103, 104, 105}); }
};

std::string Saved(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::stringstream is = samptest::Stream(bytes);
  return c.Load(is);
}

// The common part of a stored record before the family's fields: version
// byte v, then (for v > 2) the inner version u, the selection and the title.
Bytes BaseBody(uint8_t v, uint16_t u, std::initializer_list<uint16_t> ids, const CStr& title) {
  Bytes b;
  b.U8(v);
  if (v > 2) b.U16(u);
  b.U16(static_cast<uint16_t>(ids.size()));
  int n = 0;
  for (uint16_t id : ids) {
    b.U16(id);
    ++n;
  }
  for (; n < 30; ++n) b.U16(0);
  if (u > 1) {
    b.Str(title);
    if (u < 4) b.Str(CStr());
  } else {
    b.Ansi(title, 41).Ansi(CStr(), 51);
  }
  b.U16(0).U16(0);
  if (u >= 1 && u <= 3) {
    b.U16(0).U16(0);
    if (u > 1) b.Str(CStr());
    else b.Ansi(CStr(), 256);
    b.F64(0).F64(0);
  }
  // An empty overlay list of version 5.
  b.U8(5).Strs(50);
  if (u <= 2) b.U8(0).U16(0).U16(0).Ansi(CStr(), 80);
  return b;
}

// A stored list of imported pore data sets: one of version 2, one of
// version 1.
std::string ImportedPoreData(uint32_t count = 2) {
  Bytes b;
  b.U8(1).U32(count);
  for (uint32_t i = 0; i < count; ++i) {
    const bool v2 = i % 2 == 0;
    b.U8(v2 ? 2 : 1).Str(CStr(v2 ? u"Reference A" : u"Reference B"));
    b.U32(3).F64(10).F64(5).F64(2);
    b.U32(v2 ? 2 : 3).F64(0.1).F64(0.2);
    if (!v2) b.F64(0.3);
    if (v2) b.F64(0.01).F64(0.02);
  }
  return b.str();
}

}  // namespace

TEST(ReportOptionsSubset, TubeDiameterKeepsItsRange) {
  Prototypes p;
  CReportOptionsSubset o(p.list, static_cast<CCoordSubset*>(nullptr));
  EXPECT_DOUBLE_EQ(9.53, o.GetTubeDiameter());
  struct {
    double given, expected;
  } cases[] = {{0.5, 9.53}, {12.5, 9.53}, {1.0, 1.0}, {12.0, 12.0}, {0.999, 12.0}, {std::nan(""), 12.0},
               {6.35, 6.35}, {-3, 6.35}};
  for (const auto& c : cases) {
    o.SetTubeDiameter(c.given);
    EXPECT_DOUBLE_EQ(c.expected, o.GetTubeDiameter()) << c.given;
  }
}

TEST(ReportOptionsSubset, BodyIsTheCommonBodyThenDiameterFlagAndImportedData) {
  Prototypes p;
  CReportOptionsSubset o(p.list, static_cast<CCoordSubset*>(nullptr));
  o.SelectReport(105);
  o.SelectReport(100);
  o.SetDescription(CStr(u"Carbons"));
  o.SetTubeDiameter(6.35);
  o.SetTranspirationCorrection(1);
  const std::string bytes = Saved(o);
  const std::string expected =
      BaseBody(4, 4, {105, 100}, CStr(u"Carbons")).F64(6.35).U16(1).Blob(std::string("\x01\0\0\0\0", 5)).str();
  EXPECT_EQ(expected, bytes);

  CReportOptionsSubset back(p.list, static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(LoadFrom(back, bytes));
  EXPECT_EQ(2, back.GetSelectedCount());
  EXPECT_EQ(CStr(u"Carbons"), back.GetDescription());
  EXPECT_DOUBLE_EQ(6.35, back.GetTubeDiameter());
  EXPECT_EQ(1, back.GetTranspirationCorrection());
  EXPECT_EQ(bytes, Saved(back));
}

TEST(ReportOptionsSubset, ImportedPoreDataComeBackAsStored) {
  Prototypes p;
  const std::string stored = BaseBody(4, 4, {102}, CStr(u"Ref")).F64(9.0).U16(0).Blob(ImportedPoreData()).str();
  CReportOptionsSubset o(p.list, static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(LoadFrom(o, stored));
  EXPECT_EQ(2u, o.GetImportedPoreDataCount());
  EXPECT_EQ(stored, Saved(o));
  // A reset leaves the user's imported data alone.
  o.Reset();
  EXPECT_EQ(2u, o.GetImportedPoreDataCount());
  EXPECT_DOUBLE_EQ(9.53, o.GetTubeDiameter());
}

TEST(ReportOptionsSubset, DamagedRecordsFailAndLeaveTheDefaults) {
  Prototypes p;
  const std::string good = BaseBody(4, 4, {102}, CStr(u"Ref")).F64(9.0).U16(1).Blob(ImportedPoreData()).str();
  std::string tooMany = BaseBody(4, 4, {102}, CStr(u"Ref")).F64(9.0).U16(1).Blob(ImportedPoreData(26)).str();
  std::string hugeArray = BaseBody(4, 4, {102}, CStr(u"Ref")).F64(9.0).U16(1).str();
  hugeArray += Bytes().U8(1).U32(1).U8(2).Str(CStr(u"x")).U32(0x7FFFFFFF).str();
  const std::string cases[] = {
      good.substr(0, good.size() - 3),  // a data set cut short
      tooMany,
      hugeArray,
      BaseBody(4, 4, {102}, CStr(u"Ref")).F64(9.0).str(),  // no flag
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    CReportOptionsSubset o(p.list, static_cast<CCoordSubset*>(nullptr));
    o.SetTubeDiameter(5);
    EXPECT_FALSE(LoadFrom(o, cases[i])) << i;
    EXPECT_EQ(0, o.GetSelectedCount()) << i;
    EXPECT_DOUBLE_EQ(9.53, o.GetTubeDiameter()) << i;
    EXPECT_EQ(0, o.GetTranspirationCorrection()) << i;
  }
  // A newer version is refused before anything is read.
  CReportOptionsSubset o(p.list, static_cast<CCoordSubset*>(nullptr));
  EXPECT_FALSE(LoadFrom(o, BaseBody(5, 4, {102}, CStr(u"Ref")).F64(9.0).U16(1).Blob(ImportedPoreData()).str()));
}

TEST(ReportOptionsSubset, OlderVersionsRead) {
  Prototypes p;
  // Version 2: no inner version word, the title in 41 narrow bytes, no
  // imported data.
  {
    CReportOptionsSubset o(p.list, static_cast<CCoordSubset*>(nullptr));
    ASSERT_TRUE(LoadFrom(o, BaseBody(2, 0, {103, 115, 104}, CStr(u"Old title")).F64(4.0).U16(1).str()));
    EXPECT_EQ(CStr(u"Old title"), o.GetDescription());
    ASSERT_EQ(2, o.GetSelectedCount());  // 115 names no report type
    EXPECT_EQ(104, o.GetSelectedIds()[1]);
    EXPECT_DOUBLE_EQ(4.0, o.GetTubeDiameter());
    EXPECT_EQ(1, o.GetTranspirationCorrection());
    EXPECT_EQ(0u, o.GetImportedPoreDataCount());
  }
  // Version 3 with inner version 3.
  {
    CReportOptionsSubset o(p.list, static_cast<CCoordSubset*>(nullptr));
    ASSERT_TRUE(LoadFrom(o, BaseBody(3, 3, {100}, CStr(u"Three")).F64(11.0).U16(0).str()));
    EXPECT_EQ(CStr(u"Three"), o.GetDescription());
    EXPECT_DOUBLE_EQ(11.0, o.GetTubeDiameter());
  }
  // Version 1: the selection, the title, 51 skipped bytes, the diameter and
  // flag, two skipped words, the overlays and the old destination list.
  {
    Bytes b;
    b.U8(1).U16(3).U16(105).U16(105).U16(102);
    for (int i = 3; i < 30; ++i) b.U16(0);
    b.Ansi(CStr(u"Oldest"), 41).Ansi(CStr(), 51).F64(7.5).U16(1).U16(9).U16(9);
    b.U8(5).Strs(50);
    b.U8(0).U16(1).U16(0).Ansi(CStr(u"printer"), 80).Str(CStr(u"file"));
    CReportOptionsSubset o(p.list, static_cast<CCoordSubset*>(nullptr));
    ASSERT_TRUE(LoadFrom(o, b.str()));
    ASSERT_EQ(2, o.GetSelectedCount());
    EXPECT_EQ(105, o.GetSelectedIds()[0]);
    EXPECT_EQ(102, o.GetSelectedIds()[1]);
    EXPECT_EQ(CStr(u"Oldest"), o.GetDescription());
    EXPECT_DOUBLE_EQ(7.5, o.GetTubeDiameter());
    EXPECT_EQ(1, o.GetTranspirationCorrection());
    // Written again in the current version.
    EXPECT_EQ(4, static_cast<uint8_t>(Saved(o)[0]));
  }
}

TEST(ReportOptionsSubset, MembersAreDescribedAfterTheCommonOnes) {
  Prototypes p;
  CReportOptionsSubset o(p.list, static_cast<CCoordSubset*>(nullptr));
  o.SetTubeDiameter(4.25);
  o.SetTranspirationCorrection(1);
  NMeta::SMeta m = NMeta::Walk(o);
  ASSERT_EQ(9u, m.members.size());
  EXPECT_EQ(CStr(3559u), m.members[4].label);  // the overlays, from the common part
  EXPECT_NE(std::u16string::npos, m.members[6].value.Std().find(u"4.25"));
  EXPECT_EQ(CStr(8766u), m.members[7].label);
  EXPECT_EQ(CStr(u"1"), m.members[7].value);
  EXPECT_EQ(CStr(u"0"), m.members[8].value);
}

namespace {

class OptionsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(304, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  plat::testing::TempDir dir;
  Prototypes p;
};

}  // namespace

TEST_F(OptionsFileTest, OnlyAnOptionsFileOfItsOwnGetsTheHeader) {
  {
    doctest::CTestRecord sample(Spec("s.smp"), HRX_EDIT);
    CReportOptionsSubset options(p.list, &sample);
    options.SetDescription(CStr(u"Nested"));
    ASSERT_TRUE(sample.SaveAs(CFileSpec()));
    CSubsetFile* f = sample.GetSubsetFile();
    EXPECT_EQ(CStr(u"Sample"), f->GetAttribute(2));
    EXPECT_NE(CStr(u"Nested"), f->GetAttribute(4));
  }
  {
    CReportOptionsSubset options(p.list, Spec("r.rpo"), HRX_EDIT);
    ASSERT_TRUE(options.IsValid());
    // A new options file says what it is before its first save.
    EXPECT_EQ(CStr(u"ROpts"), options.GetSubsetFile()->GetAttribute(2));
    // Overlays are chosen among gas-adsorption samples of every kind.
    EXPECT_EQ(2, options.GetOverlayList()->GetChooserMode());
    EXPECT_EQ(7 | 8, options.GetOverlayList()->GetChooserFlags());
    options.SetDescription(CStr(u"Micropores"));
    options.SelectReport(103);
    options.SetTubeDiameter(2.5);
    ASSERT_TRUE(options.SaveAs(CFileSpec()));
    CSubsetFile* f = options.GetSubsetFile();
    EXPECT_EQ(CStr(u"Zadoravo"), f->GetAttribute(0));
    EXPECT_EQ(CStr(u"V01.00"), f->GetAttribute(1));
    EXPECT_EQ(CStr(u"ROpts"), f->GetAttribute(2));
    EXPECT_EQ(CStr(u"Micropores"), f->GetAttribute(4));
  }
  CReportOptionsSubset back(p.list, Spec("r.rpo"), HRX_READER);
  EXPECT_TRUE(back.IsReportSelected(103));
  EXPECT_DOUBLE_EQ(2.5, back.GetTubeDiameter());
}

// The overlay chooser lists the gas-adsorption samples of the statuses the
// main window gives that type, not the statuses of every family together.
TEST_F(OptionsFileTest, TheOverlayChooserTakesTheGasAdsorptionSamplesFlags) {
  auto shell = std::make_shared<samptest::CTestShell>();
  InstallDocumentShell(shell);
  struct SCase {
    std::map<uint16_t, uint16_t> perType;
    uint16_t combined;
    int32_t want;
  };
  const SCase cases[] = {
      {{}, 0, 7},                          // no main window
      {{{300, 7}, {625, 774}}, 775, 7},    // as the program registers them
      {{{300, 2}, {501, 5}}, 7, 2},
      {{{625, 774}}, 774, 7},              // only another family's type
  };
  int n = 0;
  for (const SCase& c : cases) {
    shell->fileTypeFlagsOf = c.perType;
    shell->fileTypeFlags = c.combined;
    const std::string name = std::to_string(++n);
    doctest::CTestRecord sample(Spec((name + ".smp").c_str()), HRX_EDIT);
    CReportOptionsSubset nested(p.list, &sample);
    CReportOptionsSubset own(p.list, Spec((name + ".rpo").c_str()), HRX_EDIT);
    for (CReportOptionsSubset* o : {&nested, &own}) {
      EXPECT_EQ(2, o->GetOverlayList()->GetChooserMode());
      // The list itself always adds flag 8.
      EXPECT_EQ(c.want | 8, o->GetOverlayList()->GetChooserFlags()) << c.combined;
    }
  }
  InstallDocumentShell(nullptr);
}

// Damaged records of every shape: each cut and each of a few byte changes at
// every position either reads or fails, and a failed read leaves a record
// that writes itself again (no half-read state, nothing read past the end).
TEST(ReportOptionsSubset, EveryCutAndByteChangeReadsOrFailsCleanly) {
  Prototypes p;
  const std::string records[] = {
      BaseBody(4, 4, {102, 105}, CStr(u"Ref")).F64(9.0).U16(1).Blob(ImportedPoreData()).str(),
      [] {
        Bytes b;
        b.U8(1).U16(1).U16(103);
        for (int i = 1; i < 30; ++i) b.U16(0);
        b.Ansi(CStr(u"Oldest"), 41).Ansi(CStr(), 51).F64(7.5).U16(1).U16(9).U16(9);
        b.U8(5).Strs(50);
        b.U8(0).U16(2).U16(0).Ansi(CStr(u"printer"), 80).Str(CStr(u"a")).Str(CStr(u"b"));
        return b.str();
      }(),
  };
  for (const std::string& good : records) {
    std::vector<std::string> damaged;
    for (size_t n = 0; n < good.size(); ++n) damaged.push_back(good.substr(0, n));
    for (size_t at = 0; at < good.size(); ++at)
      for (char v : {'\x00', '\x7f', '\xff'}) {
        std::string d = good;
        d[at] = v;
        damaged.push_back(d);
      }
    for (const std::string& d : damaged) {
      CReportOptionsSubset o(p.list, static_cast<CCoordSubset*>(nullptr));
      const bool read = LoadFrom(o, d);
      if (!read) o.Reset();
      EXPECT_LE(o.GetSelectedCount(), CReportOptionsBase::kMaxSelected);
      EXPECT_LE(o.GetImportedPoreDataCount(), CReportOptionsSubset::kMaxImportedPoreDataSets);
      CReportOptionsSubset back(p.list, static_cast<CCoordSubset*>(nullptr));
      ASSERT_TRUE(LoadFrom(back, Saved(o)));
      EXPECT_EQ(Saved(o), Saved(back));
    }
  }
}

namespace {

using gasadsreporttest::Fixture;

// A report type of one column of the oldest records' selection: its static
// option goes into that column.
class CColumnReport : public gasadstest::CTestReport {
 public:
  CColumnReport(ReportID id, NLegacyReportSelection::EColumn column) : CTestReport(id, false), column_(column) {}
  CReportTypeBase* Clone(CCoordSubset*) const override { return new CColumnReport(GetReportListId(), column_); }
  void SetStaticOption(bool on) override { NLegacyReportSelection::SetStaticOption(column_, on ? 1 : 0); }

 private:
  NLegacyReportSelection::EColumn column_;
};

// The summary, BET and t-plot (columns of the old selection) and the isotherm.
struct SummaryPrototypes {
  CReportListBase list;
  SummaryPrototypes() {
    list.SetOwnsItems(1);
    list.Add(new CSummaryReportType(static_cast<CCoordSubset*>(nullptr)));
    list.Add(new gasadstest::CTestReport(102, true));
    list.Add(new CColumnReport(103, NLegacyReportSelection::kBET));
    list.Add(new CColumnReport(105, NLegacyReportSelection::kTPlot));
  }
};

CSummaryReportType* SummaryOf(CReportOptionsBase& o) {
  return dynamic_cast<CSummaryReportType*>(o.GetReportList()->FindById(100));
}

std::vector<ReportID> Selected(const CReportOptionsBase& o) {
  return std::vector<ReportID>(o.GetSelectedIds().begin(), o.GetSelectedIds().begin() + o.GetSelectedCount());
}

}  // namespace

// Stored records of every version, written by the fixture script: the
// selection keeps its order without the ids that name no report type.
TEST(ReportOptionsSubset, StoredVersionsFromFixtures) {
  CReportListBase many;
  many.SetOwnsItems(1);
  for (ReportID id = 100; id <= 127; ++id) many.Add(new reporttest::CNumberReportType(nullptr, id));
  const std::vector<ReportID> thirty = {127, 100, 103, 126, 101, 102, 125, 104, 105, 124, 106, 107, 123, 108,
                                        109, 122, 110, 111, 121, 112, 113, 120, 114, 115, 119, 116, 117, 118};
  Prototypes p;
  const struct {
    const char* fixture;
    const CReportListBase* list;
    std::vector<ReportID> ids;
    const char16_t* title;
    double diameter;
    uint16_t flag;
  } cases[] = {
      {"reportopts_v4_30ids.bin", &many, thirty, u"Thirty", 6.35, 1},
      {"reportopts_v3.bin", &p.list, {103, 100}, u"Three", 3.0, 0},
      {"reportopts_v2.bin", &p.list, {103, 104}, u"Old title", 4.0, 1},
      {"reportopts_v1.bin", &p.list, {105, 103, 100}, u"Oldest", 7.5, 1},
      // An id stored twice keeps its first place only.
      {"reportopts_v4_twice.bin", &p.list, {105, 103, 100}, u"Twice", 6.35, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    CReportOptionsSubset o(*c.list, static_cast<CCoordSubset*>(nullptr));
    ASSERT_TRUE(gasadsreporttest::LoadFrom(o, Fixture(c.fixture)));
    EXPECT_EQ(c.ids, Selected(o));
    EXPECT_EQ(CStr(c.title), o.GetDescription());
    EXPECT_DOUBLE_EQ(c.diameter, o.GetTubeDiameter());
    EXPECT_EQ(c.flag, o.GetTranspirationCorrection());
    EXPECT_EQ(0u, o.GetImportedPoreDataCount());
    const std::string written = gasadsreporttest::Saved(o);
    CReportOptionsSubset back(*c.list, static_cast<CCoordSubset*>(nullptr));
    ASSERT_TRUE(gasadsreporttest::LoadFrom(back, written));
    EXPECT_EQ(c.ids, Selected(back));
    EXPECT_EQ(written, gasadsreporttest::Saved(back));
    // Unticking a report takes it out of the selection.
    o.DeselectReport(c.ids.front());
    EXPECT_FALSE(o.IsReportSelected(c.ids.front()));
  }
}

TEST(ReportOptionsSubset, OverlayListsOfEveryVersion) {
  Prototypes p;
  const struct {
    uint8_t version;
    int entries;
    bool labels;
  } cases[] = {{1, 3, false}, {2, 8, false}, {3, 8, true}, {4, 8, true}, {5, 25, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    CReportOptionsSubset o(p.list, static_cast<CCoordSubset*>(nullptr));
    ASSERT_TRUE(gasadsreporttest::LoadFrom(o, Fixture("reportopts_overlays_v" + std::to_string(c.version) + ".bin")));
    OverlayList* overlays = o.GetOverlayList();
    EXPECT_EQ(c.entries, overlays->GetCount());
    for (int i = 0; i < OverlayList::kMaxFiles; ++i) {
      const CStr name = i < c.entries ? CStr(FormatTextWith(CStr(u"s%02d.smp"), i + 1)) : CStr();
      EXPECT_EQ(name, o.GetOverlayFile(i)) << i;
      EXPECT_EQ(c.labels && i < c.entries ? CStr(u"Label ") + name : CStr(), overlays->GetLabel(i)) << i;
    }
    CReportOptionsSubset back(p.list, static_cast<CCoordSubset*>(nullptr));
    ASSERT_TRUE(gasadsreporttest::LoadFrom(back, gasadsreporttest::Saved(o)));
    EXPECT_EQ(c.entries, back.GetOverlayList()->GetCount());
    EXPECT_EQ(overlays->GetLabel(c.entries - 1), back.GetOverlayList()->GetLabel(c.entries - 1));
  }
}

// Settings taken from an older file over options that had more overlays:
// the overlays are the file's, none left over from before.
TEST(ReportOptionsSubset, AnOlderOverlayListReplacesAllEntries) {
  Prototypes p;
  CReportOptionsSubset o(p.list, static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(gasadsreporttest::LoadFrom(o, Fixture("reportopts_overlays_v5.bin")));
  ASSERT_EQ(25, o.GetOverlayList()->GetCount());
  for (const char* older : {"reportopts_overlays_v1.bin", "reportopts_v1.bin"}) {
    ASSERT_TRUE(gasadsreporttest::LoadFrom(o, Fixture("reportopts_overlays_v5.bin")));
    ASSERT_TRUE(gasadsreporttest::LoadFrom(o, Fixture(older))) << older;
    EXPECT_EQ(CStr(), o.GetOverlayFile(3)) << older;
    EXPECT_EQ(CStr(), o.GetOverlayFile(24)) << older;
  }
}

TEST(ReportOptionsSubset, VersionOneGivesTheSelectedTypesTheirStaticOptionAndTheSummaryItsItems) {
  using namespace NLegacyReportSelection;
  Clear();
  // The BET and t-plot records read before said: BET yes, t-plot no.
  SetRecordFlag(kBET, 1);
  SetRecordFlag(kTPlot, 0);
  SummaryPrototypes p;
  CReportOptionsSubset o(p.list, static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(gasadsreporttest::LoadFrom(o, Fixture("reportopts_v1.bin")));
  EXPECT_EQ((std::vector<ReportID>{105, 103, 100}), Selected(o));
  EXPECT_EQ(1, GetStaticOption(kBET));
  EXPECT_EQ(1, GetStaticOption(kTPlot));
  EXPECT_EQ(0, GetStaticOption(kLangmuir));
  CSummaryReportType* summary = SummaryOf(o);
  ASSERT_NE(nullptr, summary);
  EXPECT_TRUE(summary->IsItemOn(PF_BET_AREA));
  for (uint16_t n : {3, 4, 9, 5, 13, 20}) EXPECT_FALSE(summary->IsItemOn(n)) << n;
  EXPECT_TRUE(summary->IsItemOn(PF_SINGLE_POINT_AREA));
  EXPECT_EQ(CStr(u"a.smp"), o.GetOverlayFile(0));
  Clear();
}

TEST(ReportOptionsSubset, SelectedReportsComeInListOrderAndANewGasResetsTheSinglePointPressure) {
  SummaryPrototypes p;
  CReportOptionsSubset o(p.list, static_cast<CCoordSubset*>(nullptr));
  for (ReportID id : {105, 103, 100}) ASSERT_TRUE(o.SelectReport(id));
  EXPECT_EQ((std::vector<ReportID>{105, 103, 100}), Selected(o));
  const ReportID produced[] = {100, 103, 105};
  for (uint16_t n = 0; n < 3; ++n) EXPECT_EQ(produced[n], o.GetSelectedReport(n)->GetReportListId()) << n;
  EXPECT_EQ(nullptr, o.GetSelectedReport(3));

  CSummaryReportType* summary = SummaryOf(o);
  ASSERT_NE(nullptr, summary);
  summary->SetRangePressure(CSummaryReportType::kRangeSurfaceArea, 0.2);
  summary->SetRangePressure(CSummaryReportType::kRangeAdsorptionVolume, 0.9);
  o.OnAdsorptiveChanged(CAdsorptiveDataSubset());
  EXPECT_EQ(0, summary->GetSinglePointPressure());
  EXPECT_EQ(0, summary->GetRangePressure(CSummaryReportType::kRangeSurfaceArea));
  EXPECT_DOUBLE_EQ(0.9, summary->GetAdsorptionVolumePressure());
}

// A new analysis gas: the Horvath-Kawazoe parameters follow it (a row of
// its own made in the first free row, then selected), and a dosed gas puts
// the user-defined report's slots on absolute pressures 0-1000 mmHg.
TEST(ReportOptionsSubset, ANewGasReachesTheHorvathKawazoeAndUserDefinedReports) {
  CReportListBase list;
  list.SetOwnsItems(1);
  list.Add(new CHKReportType(static_cast<CCoordSubset*>(nullptr)));
  list.Add(new NGasAds::CUDRType(static_cast<CCoordSubset*>(nullptr)));
  CReportOptionsSubset o(list, static_cast<CCoordSubset*>(nullptr));
  auto* hk = dynamic_cast<CHKReportType*>(o.GetReportList()->FindById(108));
  auto* udr = dynamic_cast<NGasAds::CUDRType*>(o.GetReportList()->FindById(124));
  ASSERT_TRUE(hk && udr && hk->physParams);
  CAdsorptiveDataSubset krypton;
  krypton.SetMnemonic(CStr(u"Kr"));
  ASSERT_LT(hk->physParams->FindByName(CStr(u"Kr")), 0);
  o.OnAdsorptiveChanged(krypton);
  EXPECT_GE(hk->physParams->FindByName(CStr(u"Kr")), 0);
  EXPECT_EQ(hk->physParams->AdsorbateName, CStr(u"Kr"));
  EXPECT_TRUE(udr->GetGasState()->configs[0]->range.IsRelative()) << "a gas that is not dosed keeps the ranges";
  krypton.GetPsatFromTableRef() = 1;
  o.OnAdsorptiveChanged(krypton);
  for (const auto& c : udr->GetGasState()->configs) {
    EXPECT_TRUE(c->range.IsAbsolute());
    EXPECT_DOUBLE_EQ(c->range.GetLower(), 0);
    EXPECT_DOUBLE_EQ(c->range.GetUpper(), 1000);
  }
  // The row is made once: a second change finds it.
  const int rows = hk->physParams->GetAdsorbateCount();
  o.OnAdsorptiveChanged(krypton);
  EXPECT_EQ(hk->physParams->GetAdsorbateCount(), rows);
}

// A report type's record that is in the file but cannot be read: the user is
// told which one, the options hold their defaults, the file stays as it was.
// One that is missing from an older file simply starts from its defaults.
TEST_F(OptionsFileTest, ADamagedReportTypeRecordIsNamedAndTheFileKept) {
  SummaryPrototypes withSummary;
  CReportListBase withoutSummary;
  withoutSummary.SetOwnsItems(1);
  withoutSummary.Add(new gasadstest::CTestReport(102, true));
  {
    doctest::CTestRecord sample(Spec("old.smp"), HRX_EDIT);
    CReportOptionsSubset options(withoutSummary, &sample);
    options.SelectReport(102);
    ASSERT_TRUE(sample.SaveAs(CFileSpec()));
  }
  {
    doctest::CTestRecord sample(Spec("old.smp"), HRX_READER);
    CReportOptionsSubset options(withSummary.list, &sample);
    EXPECT_TRUE(options.IsReportSelected(102));
    ASSERT_NE(nullptr, SummaryOf(options));
    EXPECT_TRUE(SummaryOf(options)->IsItemOn(PF_BET_AREA));
    EXPECT_TRUE(LogStartupQueue().empty());
  }

  {
    doctest::CTestRecord sample(Spec("s.smp"), HRX_EDIT);
    CReportOptionsSubset options(withSummary.list, &sample);
    options.SelectReport(100);
    options.SelectReport(103);
    ASSERT_TRUE(sample.SaveAs(CFileSpec()));
    // The summary's record replaced by one it cannot read.
    doctest::CBlobRecord damaged(CSummaryReportType::kTypeId, "xx");
    ASSERT_TRUE(sample.GetSubsetFile()->WriteSubset(damaged));
    ASSERT_TRUE(sample.GetSubsetFile()->Flush());
  }
  const std::string path = dir.File("s.smp");
  const std::string before = doctest::FileBytes(path);
  {
    doctest::CTestRecord sample(Spec("s.smp"), HRX_READER);
    CReportOptionsSubset options(withSummary.list, &sample);
    EXPECT_EQ(0, options.GetSelectedCount());
    // One message is shown; the file layer's own goes to the log quietly.
    std::vector<CStr> shown;
    for (const SLogEntry& e : LogStartupQueue())
      if (!e.quiet) shown.push_back(e.text);
    ASSERT_EQ(1u, shown.size());
    const CStr& text = shown.front();
    EXPECT_EQ(CStr(FormatFromStringId(CReportOptionsSubset::IDS_REPORT_RECORD_DAMAGED) % CStr(6169u).ToWide() %
                   Spec("s.smp").GetDisplayPath().ToWide()),
              text);
    EXPECT_EQ(0, options.ReadFromFile(sample.GetSubsetFile()));
  }
  EXPECT_EQ(before, doctest::FileBytes(path));
}

// The oldest data files' settings reach the summary through the importer:
// the selection, then the summary's converter.
TEST(ReportOptionsSubset, OldestSettingsReachTheSummaryThroughTheImporter) {
  SummaryPrototypes p;
  CGasAdsReportOpt o(p.list, static_cast<CCoordSubset*>(nullptr));
  const std::string block = Fixture("layout1_bjh_desorption.bin");
  ASSERT_TRUE(o.ImportMgdReportSelection(nullptr, std::span(reinterpret_cast<const uint8_t*>(block.data()), block.size())));
  EXPECT_EQ((std::vector<ReportID>{102, 103, 100}), Selected(o));
  CSummaryReportType* summary = SummaryOf(o);
  ASSERT_NE(nullptr, summary);
  for (uint16_t n : {0, 1, 6, 11, 14}) EXPECT_TRUE(summary->IsItemOn(n)) << n;
  for (uint16_t n : {2, 3, 5, 7, 8, 15, 16, 24}) EXPECT_FALSE(summary->IsItemOn(n)) << n;
  EXPECT_FALSE(summary->IsSectionOn(CSummaryReportType::kFreundlich));
  EXPECT_TRUE(summary->IsItemOn(PF_DH_AD_AREA));
}
