#include "gasads/ReportOptionsSubset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/Log.h"
#include "core/Meta.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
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
