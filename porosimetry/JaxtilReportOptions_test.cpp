#include "porosimetry/JaxtilReportOptions.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/PoroRecordBytes.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

using namespace poroproto;

namespace {

template <class T>
std::string Saved(T& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::stringstream is = samptest::Stream(bytes);
  return c.Load(is);
}

// The shared pieces come from their own layers' writers (tested there):
// one file row, and an overlay list naming the given files.
std::string Row(const char16_t* path = u"") {
  CSpecAndID row;
  if (*path) row.File = CFileSpec(CStr(path));
  return Saved(row);
}
std::string Overlays(std::initializer_list<const char16_t*> files = {}) {
  OverlayList list;
  int i = 0;
  for (const char16_t* f : files) list.SetFile(i++, CStr(f));
  return Saved(list);
}
std::string Table(std::initializer_list<std::string> rows) {
  CRecordBytes b;
  b.U8(1).U16(static_cast<uint16_t>(rows.size())).U16(0).Raw(Row());
  for (const std::string& r : rows) b.Raw(r);
  return b.Get();
}

std::string ParamsV8(uint16_t keep = 0, uint16_t smooth = 1, uint16_t correct = 0, uint16_t source = 0,
                     const std::string& overlays = Overlays(), const std::string& specs = Table({Row(), Row()}),
                     const std::string& refs = Table({Row()})) {
  return CRecordBytes().U8(8).U16(keep).U16(smooth).U16(correct).U16(source).Raw(overlays).Raw(specs).Raw(refs).Get();
}

// Version 6: leading text, options without dropped doubles, the legacy
// kind and ranges, overlays, tables, particle sizes and the trailing block.
std::string ParamsV6() {
  CRecordBytes b;
  b.U8(6).Str(u"old title").U16(1).U16(0).U16(1).U16(2);
  b.U16(1).F64(1.5).F64(30000).F64(50).F64(200000);
  b.Raw(Overlays({u"C:\\a.smp"})).Raw(Table({Row(), Row()})).Raw(Table({Row(u"C:\\ref.smp")}));
  b.F64(20).F64(4000).U16(3).U16(4).Str(u"tail").F64(1).F64(2);
  return b.Get();
}

// Version 4: two dropped doubles after the options, overlays from an old
// file table of eight rows.
std::string ParamsV4() {
  CRecordBytes b;
  b.U8(4).Str(u"t").U16(0).U16(1).U16(0).U16(0).F64(7).F64(8);
  b.U16(0).F64(1).F64(2).F64(3).F64(4);
  b.Raw(Table({Row(u"C:\\one.smp"), Row(), Row(u"C:\\two.smp"), Row(), Row(), Row(), Row(), Row()}));
  b.Raw(Table({Row(), Row()})).Raw(Table({Row()}));
  b.F64(5).F64(6).U16(0).U16(0).Str(u"").F64(0).F64(0);
  return b.Get();
}

// The report list as a file holds it: version 6, two entries of some bytes.
std::string StoredList() { return CRecordBytes().U8(6).U16(2).U8(1).U16(1).U8(1).U16(0).Get(); }
std::string EmptyList() { return CRecordBytes().U8(6).U16(0).Get(); }
std::string EmptyImported() { return CRecordBytes().U8(1).U32(0).Get(); }

std::string OptionsV3(const std::string& tail) {
  return CRecordBytes().U8(3).Str(u"Standard reports").Raw(ParamsV8()).Raw(tail).Get();
}

class ReportOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_HGPORO_REPORT_OPTIONS, CStr(u"Zadoravo Hg Porosimetry"));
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

TEST_F(ReportOptionsTest, ReportParametersOfEveryVersionReadAndWriteTheCurrentForm) {
  CJaxtilReportParams fresh;
  EXPECT_EQ(ParamsV8(), Saved(fresh)) << "a new record: 0, 1, 0, 0, no overlays, 2 and 1 empty rows";

  CJaxtilReportParams v8;
  ASSERT_TRUE(LoadFrom(v8, ParamsV8(1, 0, 1, 2, Overlays({u"C:\\o.smp"}))));
  EXPECT_FALSE(v8.HasLegacyRanges);
  EXPECT_EQ(ParamsV8(1, 0, 1, 2, Overlays({u"C:\\o.smp"})), Saved(v8));

  CJaxtilReportParams v6;
  ASSERT_TRUE(LoadFrom(v6, ParamsV6()));
  EXPECT_TRUE(v6.HasLegacyRanges);
  EXPECT_TRUE(v6.KeepNonMonotonicVolumes);
  EXPECT_FALSE(v6.SmoothDistributions);
  EXPECT_EQ(2, v6.CompressibilitySource);
  EXPECT_EQ(1, v6.LegacyRangeKind);
  EXPECT_DOUBLE_EQ(30000, v6.LegacyPressureHigh);
  EXPECT_DOUBLE_EQ(200000, v6.LegacyPoreHigh);
  EXPECT_DOUBLE_EQ(4000, v6.LegacyParticleHigh);
  EXPECT_EQ(CStr(u"C:\\a.smp"), v6.OverlayFiles.GetFile(0));
  EXPECT_EQ(CStr(u"C:\\ref.smp"), v6.ReferenceFiles.GetRow(0).File.GetFullPath());
  EXPECT_EQ(ParamsV8(1, 0, 1, 2, Overlays({u"C:\\a.smp"}), Table({Row(), Row()}), Table({Row(u"C:\\ref.smp")})),
            Saved(v6));

  CJaxtilReportParams v4;
  ASSERT_TRUE(LoadFrom(v4, ParamsV4()));
  EXPECT_EQ(CStr(u"C:\\one.smp"), v4.OverlayFiles.GetFile(0));
  EXPECT_EQ(CStr(u"C:\\two.smp"), v4.OverlayFiles.GetFile(1));
  EXPECT_TRUE(v4.OverlayFiles.GetFile(2).IsEmpty());
  EXPECT_DOUBLE_EQ(6, v4.LegacyParticleHigh);
}

TEST_F(ReportOptionsTest, DamagedParametersFail) {
  std::string newer = ParamsV8();
  newer[0] = 9;
  std::string countPastEnd = ParamsV8();
  // The reference table's row count, far past what follows.
  const size_t at = countPastEnd.size() - Table({Row()}).size() + 1;
  countPastEnd[at] = '\xFF';
  countPastEnd[at + 1] = '\x7F';
  for (const std::string& bad : {ParamsV8().substr(0, 7), ParamsV6().substr(0, ParamsV6().size() - 4), newer,
                                 countPastEnd}) {
    CJaxtilReportParams p;
    EXPECT_FALSE(LoadFrom(p, bad));
  }
}

TEST_F(ReportOptionsTest, OptionsKeepTheStoredReportListAndWriteTheCurrentForm) {
  doctest::CTestRecord sample(Spec("s.smp"), HRX_EDIT, SUBSET_HGPORO_SAMPLE);
  struct SCase {
    const char* name;
    std::string stored, written;
  } cases[] = {
      {"v3 as it stands", OptionsV3(StoredList() + EmptyImported()), OptionsV3(StoredList() + EmptyImported())},
      {"v2 gains the imported sets", CRecordBytes().U8(2).Str(u"Standard reports").Raw(ParamsV8()).Raw(StoredList()).Get(),
       OptionsV3(StoredList() + EmptyImported())},
      {"v1 name from 41 narrow bytes",
       CRecordBytes().U8(1).Ansi("Standard reports", 41).Raw(ParamsV8()).Raw(StoredList()).Get(),
       OptionsV3(StoredList() + EmptyImported())},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CJaxtilReportOptions o(&sample);
    ASSERT_TRUE(LoadFrom(o, c.stored));
    EXPECT_EQ(CStr(u"Standard reports"), o.Description);
    EXPECT_TRUE(o.HasStoredReportList());
    EXPECT_EQ(c.written, Saved(o));
  }
  CJaxtilReportOptions fresh(&sample);
  fresh.Reset();
  fresh.Description = CStr(u"Standard reports");
  EXPECT_EQ(OptionsV3(EmptyList() + EmptyImported()), Saved(fresh));
  // A list of a newer version, or none at all, is one clear failure.
  for (const std::string& bad : {OptionsV3(CRecordBytes().U8(7).U16(0).Get()), OptionsV3(std::string()),
                                 CRecordBytes().U8(4).Str(u"x").Raw(ParamsV8()).Raw(EmptyList()).Get()}) {
    CJaxtilReportOptions o(&sample);
    EXPECT_FALSE(LoadFrom(o, bad));
  }
}

TEST_F(ReportOptionsTest, AnOptionsFileCarriesItsAttributesAndReadsBack) {
  {
    CJaxtilReportOptions o(Spec("r.rpo"), HRX_EDIT);
    ASSERT_TRUE(o.IsValid());
    o.Description = CStr(u"Catalysts");
    o.ReportParams.KeepNonMonotonicVolumes = true;
    ASSERT_TRUE(o.SaveAs(CFileSpec()));
    CSubsetFile* f = o.GetSubsetFile();
    EXPECT_EQ(CStr(u"Zadoravo Hg Porosimetry"), f->GetAttribute(FATTR_APP_NAME));
    EXPECT_EQ(CStr(u"V01.00"), f->GetAttribute(FATTR_VERSION));
    EXPECT_EQ(CStr(u"ROpts"), f->GetAttribute(FATTR_KIND));
    EXPECT_EQ(CStr(u"Catalysts"), f->GetAttribute(FATTR_SAMPLE_ID));
  }
  std::unique_ptr<CJaxtilReportOptions> back(CJaxtilReportOptions::CreateAndLoad(Spec("r.rpo"), HRX_READER));
  EXPECT_EQ(CStr(u"Catalysts"), back->Description);
  EXPECT_TRUE(back->ReportParams.KeepNonMonotonicVolumes);
}

TEST_F(ReportOptionsTest, ReportTableNamesNoneWhereNoFilesAreSet) {
  doctest::CTestRecord sample(Spec("s.smp"), HRX_EDIT, SUBSET_HGPORO_SAMPLE);
  CJaxtilReportOptions o(&sample);
  o.Reset();
  auto rows = [&](CReportPageData& page) {
    auto* table = dynamic_cast<CReportTableData*>(page.GetItem(0));
    std::vector<std::pair<CStr, CStr>> r;
    if (!table) return r;
    for (size_t i = 0; table->GetColumnCount() >= 2 && i < table->GetColumn(0)->GetData()->GetCount(); ++i)
      r.emplace_back(table->GetColumn(0)->GetCellText(i), table->GetColumn(1)->GetCellText(i));
    return r;
  };
  const CStr none(20032u);
  {
    CReportPageData page(CStr(u"p"));
    o.AddReportTable(&page, nullptr, true);
    const auto r = rows(page);
    ASSERT_EQ(4u, r.size());
    EXPECT_EQ(CStr(19171u), r[0].first);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(none, r[i].second) << i;
    EXPECT_EQ(2u, page.GetItemCount()) << "the report parameters' table follows";
  }
  {
    // Without the export's label flag the rows keep their values, not
    // their labels.
    CReportPageData page(CStr(u"p"));
    o.AddReportTable(&page, nullptr, false);
    const auto r = rows(page);
    ASSERT_EQ(4u, r.size());
    EXPECT_NE(CStr(19171u), r[0].first);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(none, r[i].second) << i;
  }
  o.ReportParams.OverlayFiles.SetFile(0, CStr(u"C:\\a.smp"));
  o.ReportParams.OverlayFiles.SetFile(1, CStr(u"C:\\b.smp"));
  o.ReportParams.SpecificationFiles.GetRow(0).File = CFileSpec(CStr(u"C:\\upper.smp"));
  CReportPageData page(CStr(u"p"));
  o.AddReportTable(&page, nullptr, true);
  const auto r = rows(page);
  ASSERT_EQ(5u, r.size());
  EXPECT_EQ(CStr(u"C:\\a.smp"), r[1].second);
  EXPECT_TRUE(r[2].first.IsEmpty());
  EXPECT_EQ(CStr(u"C:\\b.smp"), r[2].second);
  EXPECT_EQ(none, r[3].second);
  EXPECT_EQ(CStr(u"C:\\upper.smp"), r[4].second);
}
