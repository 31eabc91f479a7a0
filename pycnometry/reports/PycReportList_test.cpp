#include "pycnometry/reports/PycReportList.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/reports/PycCombinedReport.h"
#include "pycnometry/reports/PycEquilReport.h"
#include "pycnometry/reports/PycFoamReport.h"
#include "pycnometry/reports/PycTrendPlot.h"
#include "pycnometry/reports/PycUserReport.h"
#include "reports/framework/OverlayList.h"
#include "tests/PycRecordBytes.h"

using NPyc::CCombinedReportDataEdit;
using NPyc::CCombinedReportListZiri;
using NPyc::CEquilReportDataEdit;
using NPyc::CReportListStandard;
using NPyc::CReportListVezavu;
using NPyc::CReportOptionsZiri;
using NPyc::CReportZiri;
using pyctest::CRecordBytes;

namespace {

std::string Saved(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

std::stringstream In(const std::string& bytes) {
  return std::stringstream(bytes, std::ios::in | std::ios::binary);
}

std::vector<uint16_t> Selection(const NPyc::CReportListZiri& list) {
  std::vector<uint16_t> out;
  for (uint16_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i) ? list.GetAt(i)->GetEnabled() : 9);
  return out;
}

// A stored list of the given version holding, in stored order, the records
// of the given entries of a source list, each behind a 0 marker.
std::string StoredList(uint8_t version, NPyc::CReportListZiri& source, const std::vector<uint16_t>& order) {
  CRecordBytes b;
  b.U8(version).U16(static_cast<uint16_t>(order.size()));
  for (uint16_t i : order) b.U16(0).Raw(Saved(*source.GetAt(i)));
  return b.Get();
}

}  // namespace

TEST(PycReportList, AResetStandardListSelectsTheSummaryAndTheFirstTable) {
  CReportListStandard list;
  list.GetAt(5)->SetEnabled(1);
  list.GetAt(1)->SetEnabled(0);
  list.Reset();
  EXPECT_EQ(list.GetCount(), 13);
  const std::vector<uint16_t> want = {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Selection(list), want);
  EXPECT_EQ(list.CountSelectedPages(), 2);
  CCombinedReportListZiri combined;
  EXPECT_EQ(combined.GetCount(), 12);
}

TEST(PycReportList, AWrittenStandardListHoldsThirteenMarkedEntryRecords) {
  CReportListStandard list;
  std::string want = CRecordBytes().U8(3).U16(13).Get();
  for (uint16_t i = 0; i < 13; ++i) want += CRecordBytes().U16(0).Raw(Saved(*list.GetAt(i))).Get();
  EXPECT_EQ(Saved(list), want);
  // Read back equal, a second time too.
  CReportListStandard back;
  std::stringstream is = In(want);
  ASSERT_TRUE(back.Load(is));
  EXPECT_EQ(Saved(back), want);
}

TEST(PycReportList, OlderListsFillTheEntriesTheirVersionsHeld) {
  CReportListStandard source;
  for (uint16_t i = 0; i < source.GetCount(); ++i) source.GetAt(i)->SetEnabled(1);
  static_cast<CEquilReportDataEdit*>(source.GetAt(9))->showTable = 1;
  struct SCase {
    uint8_t version;
    std::vector<uint16_t> order;
    std::vector<uint16_t> selection;
  };
  const SCase cases[] = {
      // Options before the single equilibration report; no first-pressure
      // equilibration and no user-defined report yet.
      {1, {0, 1, 2, 3, 4, 5, 6, 7, 11, 9, 12}, {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1}},
      {2, {0, 1, 2, 3, 4, 5, 6, 7, 11, 8, 9, 12}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
  };
  for (const SCase& c : cases) {
    CReportListStandard list;
    std::stringstream is = In(StoredList(c.version, source, c.order));
    ASSERT_TRUE(list.Load(is)) << int(c.version);
    EXPECT_EQ(Selection(list), c.selection) << int(c.version);
    EXPECT_EQ(static_cast<CEquilReportDataEdit*>(list.GetAt(9))->showTable, 1) << int(c.version);
    EXPECT_TRUE(list.GetAt(9)->listFormatFlag == (c.version > 1));
  }
  CCombinedReportListZiri combinedSource;
  for (uint16_t i = 0; i < combinedSource.GetCount(); ++i) combinedSource.GetAt(i)->SetEnabled(0);
  CCombinedReportListZiri combined;
  std::stringstream is = In(StoredList(1, combinedSource, {0, 1, 2, 3, 4, 5, 6, 10, 8, 11}));
  ASSERT_TRUE(combined.Load(is));
  const std::vector<uint16_t> want = {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0};
  EXPECT_EQ(Selection(combined), want);
}

namespace {
class CLoggedTexts : public CLogUIInterface {
 public:
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry& e) override { texts->push_back(e.text); }
  int32_t ShowMessage(const SLogEntry& e, plat::Window*) override {
    texts->push_back(e.text);
    return 0;
  }
  std::shared_ptr<std::vector<CStr>> texts = std::make_shared<std::vector<CStr>>();
};
}  // namespace

// Entries past what the stored version knows end the read with the entries
// it holds; the overlays after them cannot be found, so the options open
// without them and say so.
TEST(PycReportList, SurplusEntriesEndTheReadWithWhatTheVersionHolds) {
  CReportListStandard source;
  source.GetAt(5)->SetEnabled(1);
  CReportListStandard list;
  std::stringstream surplus = In(StoredList(1, source, {0, 1, 2, 3, 4, 5, 6, 7, 11, 9, 12, 12}));
  EXPECT_TRUE(list.Load(surplus));
  EXPECT_TRUE(list.StoppedEarly());
  EXPECT_EQ(list.GetAt(5)->GetEnabled(), 1);
  std::stringstream exact = In(StoredList(1, source, {0, 1, 2, 3, 4, 5, 6, 7, 11, 9, 12}));
  EXPECT_TRUE(list.Load(exact));
  EXPECT_FALSE(list.StoppedEarly());
  // A marker that is neither 0 nor 1, and a record cut short.
  std::stringstream badMarker = In(CRecordBytes().U8(3).U16(1).U16(7).Get());
  EXPECT_FALSE(list.Load(badMarker));
  const std::string whole = Saved(source);
  std::stringstream cut = In(whole.substr(0, whole.size() - 3));
  EXPECT_FALSE(list.Load(cut));

  // In report options the overlay record follows the list.
  ResetLogFrontEndForTests();
  auto log = std::make_unique<CLoggedTexts>();
  std::shared_ptr<std::vector<CStr>> logged = log->texts;
  InstallLogUI(std::move(log));
  NPyc::InstallPycReportLists();
  doctest::CTestRecord owner(CFileSpec::FromNative("/nonexistent/o.smp"), HRX_EDIT, SUBSET_PYC_SAMPLE);
  OverlayList overlays;
  overlays.Reset();
  overlays.SetFile(0, CStr(u"/data/other.SMP"));
  const std::string body = CRecordBytes().U8(3).Str(u"Mine").Raw(StoredList(1, source, {0, 1, 2, 3, 4, 5, 6, 7, 11, 9, 12, 12})).Raw(Saved(overlays)).Get();
  CReportOptionsZiri options(&owner);
  std::stringstream is = In(body);
  EXPECT_TRUE(options.Load(is));
  EXPECT_EQ(options.title, CStr(u"Mine"));
  EXPECT_EQ(NPyc::StandardListOf(options)->GetAt(5)->GetEnabled(), 1);
  EXPECT_TRUE(options.GetOverlayList().IsEmpty());
  ASSERT_EQ(logged->size(), 1u);
  EXPECT_NE((*logged)[0].ToUtf8().find("overlay files are not"), std::string::npos) << (*logged)[0].ToUtf8();
  ResetLogFrontEndForTests();
}

TEST(PycReportList, EntriesStoredAsAbsentKeepTheirResetState) {
  // The form earlier report options wrote: thirteen entries, each absent.
  CRecordBytes b;
  b.U8(3).U16(13);
  for (int i = 0; i < 13; ++i) b.U16(1);
  CReportListStandard list;
  list.GetAt(0)->SetEnabled(1);
  std::stringstream is = In(b.Get());
  ASSERT_TRUE(list.Load(is));
  const std::vector<uint16_t> want = {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Selection(list), want);
  EXPECT_EQ(is.peek(), std::char_traits<char>::eof());
}

TEST(PycReportList, EntriesNamedAlikeAreNumbered) {
  CReportListStandard list;
  EXPECT_EQ(list.GetEntryName(2), list.GetAt(2)->GetDisplayName() + CStr(u" 1"));
  EXPECT_EQ(list.GetEntryName(3), list.GetAt(3)->GetDisplayName() + CStr(u" 2"));
  EXPECT_EQ(list.GetDuplicateSuffix(1), CStr());
  EXPECT_EQ(list.GetEntryName(99), CStr());
  // Two trend plots of the same quantities once one is changed.
  static_cast<NPyc::CTrendPlotDataEdit*>(list.GetAt(5))->xAxis = NPyc::NTrendPlot::kRunNumber;
  EXPECT_EQ(list.GetDuplicateSuffix(5), CStr(u" 1"));
  EXPECT_EQ(list.GetDuplicateSuffix(7), CStr(u" 2"));
}

TEST(PycReportList, TheFoamListTakesWhatWasStoredAndDeselectsTheRest) {
  CReportListVezavu foam;
  EXPECT_EQ(foam.GetAt(0)->GetEnabled(), 1);
  std::stringstream none = In(CRecordBytes().U8(2).U16(0).Get());
  ASSERT_TRUE(foam.Load(none));
  EXPECT_EQ(foam.GetAt(0)->GetEnabled(), 0);
  // Two stored: the first absent, the second a plain entry.
  std::stringstream two = In(CRecordBytes().U8(2).U16(2).U16(1).U16(0).U8(1).U16(1).Get());
  ASSERT_TRUE(foam.Load(two));
  EXPECT_EQ(foam.GetAt(0), nullptr);
  ASSERT_NE(foam.GetAt(1), nullptr);
  EXPECT_EQ(foam.GetAt(1)->GetEnabled(), 1);
}

TEST(PycReportList, TheCombinedReportKeepsItsOwnSelection) {
  CCombinedReportDataEdit combined;
  combined.GetList().GetAt(0)->SetEnabled(0);
  combined.GetList().GetAt(10)->SetEnabled(1);
  const std::string bytes = Saved(combined);
  CCombinedReportDataEdit back;
  std::stringstream is = In(bytes);
  ASSERT_TRUE(back.Load(is));
  EXPECT_EQ(back.GetList().GetAt(0)->GetEnabled(), 0);
  EXPECT_EQ(back.GetList().GetAt(10)->GetEnabled(), 1);
  EXPECT_EQ(Saved(back), bytes);
}

TEST(PycReportList, AFreshUserReportStoresFiveDefaultSlotsAndAnEmptyScriptList) {
  NPyc::CUDRType udr;
  udr.SetEnabled(0);
  std::ostringstream scripts(std::ios::binary);
  CUDRScripts empty;
  empty.Reset();
  ASSERT_TRUE(empty.Save(scripts));
  CRecordBytes want;
  want.U8(1).U16(0);
  for (int i = 0; i < 5; ++i) want.U8(1).U32(0).U16(0).U32(0).Str(CStr(3062u).Std());
  want.Raw(scripts.str());
  EXPECT_EQ(Saved(udr), want.Get());
  EXPECT_EQ(udr.GetInteractiveCount(), 5);
  EXPECT_EQ(udr.GetPageCount(), 0);
}

class PycReportOptionsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NPyc::InstallPycReportLists();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PYC_REPORT_OPTIONS, CStr(u"Zadoravo Pycnometry"));
  }
  void TearDown() override { CFileManager::Destroy(); }
  plat::testing::TempDir dir;
};

TEST_F(PycReportOptionsFileTest, EveryVersionReadsItsListAndOverlaysAndRewritesAtTheCurrentOne) {
  doctest::CTestRecord owner(CFileSpec::FromNative(dir.File("o.smp")), HRX_EDIT, SUBSET_PYC_SAMPLE);
  CReportListStandard source;
  source.GetAt(0)->SetEnabled(1);
  OverlayList overlays;
  overlays.Reset();
  overlays.SetFile(0, CStr(u"/data/other.SMP"));
  const std::string tail = Saved(source) + Saved(overlays);
  auto body = [&](uint8_t v) {
    CRecordBytes b;
    b.U8(v);
    if (v == 1) b.Ansi("Density run", 41).Ansi("dropped", 51).U16(1).U16(2).Ansi("dropped", 256).F64(1).F64(2);
    else if (v == 2) b.Str(u"Density run").Str(u"dropped").U16(1).U16(2).Str(u"dropped").F64(1).F64(2);
    else b.Str(u"Density run");
    return b.Raw(tail).Get();
  };
  for (uint8_t v : {1, 2, 3}) {
    CReportOptionsZiri r(&owner);
    std::stringstream is = In(body(v));
    ASSERT_TRUE(r.Load(is)) << int(v);
    EXPECT_EQ(r.title, CStr(u"Density run"));
    EXPECT_EQ(r.GetOverlayList().GetFile(0), CStr(u"/data/other.SMP"));
    ASSERT_NE(NPyc::StandardListOf(r), nullptr);
    EXPECT_EQ(NPyc::StandardListOf(r)->GetAt(0)->GetEnabled(), 1);
    std::ostringstream os(std::ios::binary);
    ASSERT_TRUE(r.Save(os));
    EXPECT_EQ(os.str(), body(3));
  }
}

TEST_F(PycReportOptionsFileTest, AReportOptionsFileCarriesItsAttributesAndReopensEqual) {
  const CFileSpec spec = CFileSpec::FromNative(dir.File("mine.RPO"));
  std::string bytes;
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycReportOptions(spec, HRX_EDIT));
    auto* r = dynamic_cast<CReportOptionsZiri*>(doc.get());
    ASSERT_TRUE(r && r->IsValid());
    r->title = CStr(u"Weekly QC");
    NPyc::StandardListOf(*r)->GetAt(11)->SetEnabled(1);
    ASSERT_TRUE(r->SaveAs(CFileSpec()));
    std::ostringstream os(std::ios::binary);
    ASSERT_TRUE(r->Save(os));
    bytes = os.str();
  }
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    EXPECT_EQ(f.GetAttribute(FATTR_APP_NAME), CStr(u"Zadoravo Pycnometry"));
    EXPECT_EQ(f.GetAttribute(1), CStr(u"V01.00"));
    EXPECT_EQ(f.GetAttribute(2), CStr(u"ROpts"));
    EXPECT_EQ(f.GetAttribute(4), CStr(u"Weekly QC"));
  }
  std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycReportOptions(spec, HRX_READER));
  auto* r = dynamic_cast<CReportOptionsZiri*>(doc.get());
  ASSERT_TRUE(r && r->IsValid());
  EXPECT_EQ(r->title, CStr(u"Weekly QC"));
  EXPECT_EQ(NPyc::StandardListOf(*r)->GetAt(11)->GetEnabled(), 1);
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(r->Save(os));
  EXPECT_EQ(os.str(), bytes);
}
