#include "gasads/reports/GasAdsReportTypes.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"

namespace {

// Message boxes and log entries as texts.
class CShownLog : public CLogUIInterface {
 public:
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry&) override {}
  int32_t ShowMessage(const SLogEntry& e, plat::Window*) override {
    shown->push_back(e.text);
    return 0;
  }
  std::shared_ptr<std::vector<CStr>> shown = std::make_shared<std::vector<CStr>>();
};

class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    auto log = std::make_unique<CShownLog>();
    shown = log->shown;
    InstallLogUI(std::move(log));
    shell = std::make_shared<samptest::CTestShell>();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    InstallDocumentShell(shell);
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    ResetGasAdsRecordFactories();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  CReportListBase* List() const { return static_cast<CReportListBase*>(files->GetReportList(kGasAdsReportList)); }

  plat::testing::TempDir dir;
  std::shared_ptr<samptest::CTestShell> shell;
  std::unique_ptr<CFileSubsystem> files;
  std::shared_ptr<std::vector<CStr>> shown;
};

}  // namespace

TEST_F(RegistrationTest, TheTwentyFivePrototypesInProductionOrder) {
  ASSERT_TRUE(RegisterGasAdsReportTypes(*files));
  CReportListBase* list = List();
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(list, GetGasAdsReportList());
  EXPECT_TRUE(list->OwnsItems());
  const struct {
    ReportID listId;
    EFMDataID typeId;
    unsigned nameId;
  } expected[] = {{100, 306, 6200}, {102, 313, 5517}, {103, 311, 5201}, {104, 312, 5099}, {113, 324, 7209},
                  {114, 325, 7239}, {105, 314, 5541}, {116, 326, 7286}, {117, 327, 7322}, {106, 315, 5218},
                  {107, 316, 5219}, {120, 331, 7836}, {121, 332, 7837}, {108, 317, 5789}, {125, 340, 7445},
                  {118, 328, 7392}, {119, 329, 7393}, {128, 345, 8875}, {109, 319, 5629}, {110, 318, 5949},
                  {124, 339, 3043}, {101, 305, 3039}, {112, 323, 3313}, {122, 330, 7989}, {111, 322, 6495}};
  ASSERT_EQ(std::size(expected), list->GetCount());
  for (uint16_t i = 0; i < list->GetCount(); ++i) {
    CReportTypeBase* t = list->GetAt(i);
    ASSERT_NE(nullptr, t);
    EXPECT_TRUE(t->IsValid()) << i;
    EXPECT_EQ(expected[i].listId, t->GetReportListId()) << i;
    EXPECT_EQ(expected[i].typeId, t->GetTypeId()) << i;
    EXPECT_EQ(CStr(expected[i].nameId), t->GetDisplayName()) << i;
    // Interim holders offer no options.
    if (dynamic_cast<CGasAdsReportTypeHolder*>(t)) { EXPECT_FALSE(t->HasOptions()) << i; }
    EXPECT_NE(nullptr, dynamic_cast<CReportType*>(t)) << i;
  }
  for (ReportID gap : {115, 123, 126, 127}) EXPECT_EQ(nullptr, list->FindById(gap));
  // The sample log's name follows application flag 7.
  GetDocumentShell().SetAppFlag(7);
  EXPECT_EQ(CStr(3724u), list->FindById(112)->GetDisplayName());
  GetDocumentShell().ClearAppFlag(7);
  EXPECT_TRUE(shown->empty());
  // The prototypes' file is the program's own start file.
  EXPECT_EQ(0, GasAdsPrototypeFile().GetExtensionNoDot().CollateNoCase(u"SMP"));
  EXPECT_EQ(shell->dataDir.GetFolder(), GasAdsPrototypeFile().GetFolder());
  // The family's samples now hold the options over this list.
  std::unique_ptr<CCoordSubset> made = GasAdsRecordFactories().reportOptions(nullptr);
  auto* options = dynamic_cast<CGasAdsReportOpt*>(made.get());
  ASSERT_NE(nullptr, options);
  EXPECT_EQ(25, options->GetReports().GetCount());
}

TEST_F(RegistrationTest, APrototypeThatCannotBeCreatedStopsWithItsName) {
  const CFileSpec start = Spec("start.SMP");
  auto failing = [](const CFileSpec&, EHrxState) -> CReportTypeBase* { return nullptr; };
  auto invalid = [](const CFileSpec&, EHrxState) -> CReportTypeBase* {
    // A report type without a file is not valid.
    return new CGasAdsReportTypeHolder({u"CBETReportType", 311, 103, 5201}, static_cast<CCoordSubset*>(nullptr));
  };
  struct SCase {
    size_t failAt;
    GasAdsReportFactory make;
    bool flag7;
    unsigned named;
  } cases[] = {{0, failing, false, 6200}, {2, invalid, false, 5201}, {22, failing, false, 3313},
               {22, failing, true, 3724}};
  for (const SCase& c : cases) {
    std::vector<SGasAdsReportRow> rows = GasAdsReportRows();
    rows[c.failAt].make = c.make;
    if (c.flag7) GetDocumentShell().SetAppFlag(7);
    else GetDocumentShell().ClearAppFlag(7);
    shown->clear();
    EXPECT_FALSE(RegisterGasAdsReportTypes(*files, rows, start)) << c.failAt;
    ASSERT_EQ(1u, shown->size()) << c.failAt;
    EXPECT_EQ(CStr(FormatFromStringId(IDS_GASADS_PROTOTYPE_FAILED) % CStr(c.named).ToWide()), shown->front());
    EXPECT_NE(std::u16string::npos, shown->front().Std().find(CStr(c.named).Std())) << c.failAt;
    // The types before the failing one stay.
    ASSERT_NE(nullptr, List());
    EXPECT_EQ(c.failAt, List()->GetCount());
  }
  GetDocumentShell().ClearAppFlag(7);
}

namespace {

class HolderFileTest : public RegistrationTest {
 protected:
  void SetUp() override {
    RegistrationTest::SetUp();
    // The holder's own behaviour, over two report types held as their records only.
    std::vector<SGasAdsReportRow> rows = GasAdsReportRows();
    for (SGasAdsReportRow& r : rows) {
      if (r.listId == 109) r.make = GasAdsReportHolder(u"CDubininReportType", 319, 109, 5626);
      if (r.listId == 124) r.make = GasAdsReportHolder(u"NGasAds::CUDRType", 339, 124, 3043);
    }
    ASSERT_TRUE(RegisterGasAdsReportTypes(*files, rows, Spec("start.SMP")));
  }
  const CReportListBase& Prototypes() const { return *List(); }
  static std::string BlockOf(const CFileSpec& path, EFMDataID id) {
    doctest::CTestRecord sample(path, HRX_READER);
    CGasAdsReportTypeHolder raw({u"raw", id, 0, 0}, static_cast<CCoordSubset*>(nullptr));
    if (!sample.GetSubsetFile() || !sample.GetSubsetFile()->ReadSubsetFromFile(raw)) return std::string();
    return raw.GetStoredRecord();
  }
};

}  // namespace

TEST_F(HolderFileTest, StoredReportTypeBlocksGoOverByteForByteAndNewOnesStayUnwritten) {
  const std::string bet = std::string("\x03\x01\x02\x00\xff", 5) + std::string(300, 'b');
  {
    doctest::CTestRecord sample(Spec("old.smp"), HRX_EDIT);
    CGasAdsReportOpt options(Prototypes(), &sample);
    options.SelectReport(124);
    ASSERT_TRUE(sample.SaveAs(CFileSpec()));
    // A new sample's holders write nothing.
    EXPECT_EQ(0u, sample.GetSubsetFile()->GetSubsetLength(339));
    // The record of a report type a later version writes: the holder must keep it.
    CGasAdsReportTypeHolder betHolder({u"NGasAds::CUDRType", 339, 124, 3043}, static_cast<CCoordSubset*>(nullptr));
    std::istringstream a(bet);
    ASSERT_TRUE(betHolder.Load(a));
    ASSERT_TRUE(sample.GetSubsetFile()->WriteSubset(betHolder));
    ASSERT_EQ(1, sample.GetSubsetFile()->Flush());
  }
  {
    doctest::CTestRecord sample(Spec("old.smp"), HRX_EDIT);
    CGasAdsReportOpt options(Prototypes(), &sample);
    EXPECT_TRUE(options.IsReportSelected(124));
    auto* held = static_cast<CGasAdsReportTypeHolder*>(options.GetReportList()->FindById(124));
    EXPECT_EQ(bet, held->GetStoredRecord());
    ASSERT_TRUE(sample.SaveAs(Spec("new.smp")));
  }
  EXPECT_EQ(bet, BlockOf(Spec("new.smp"), 339));
}

TEST_F(HolderFileTest, HoldersCloneTheirIdentityWithoutTheStoredRecord) {
  CGasAdsReportTypeHolder bet({u"CBETReportType", 311, 103, 5201}, static_cast<CCoordSubset*>(nullptr));
  std::istringstream is(std::string("\x01zz", 3));
  ASSERT_TRUE(bet.Load(is));
  std::unique_ptr<CReportTypeBase> clone(bet.Clone(nullptr));
  auto* c = dynamic_cast<CGasAdsReportTypeHolder*>(clone.get());
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(311, c->GetTypeId());
  EXPECT_EQ(103, c->GetReportListId());
  EXPECT_EQ(CStr(u"CBETReportType"), c->GetClassName());
  EXPECT_FALSE(c->HasStoredRecord());
  // The editor's snapshot sees the stored record and restores it.
  CDataContainerSnapshot snap(bet);
  bet.Reset();
  EXPECT_TRUE(snap.IsChanged());
  snap.Restore();
  EXPECT_EQ(std::string("\x01zz", 3), bet.GetStoredRecord());
}

#include "gasads/GasAdsSample.h"

// The sample's report-options slot holds these options once they are
// installed: they come back from the file, an unchanged save gives the same
// bytes, and the report types' stored records go along.
TEST_F(HolderFileTest, TheGasAdsSampleHoldsTheOptions) {
  ResetGasAdsRecordFactories();
  InstallGasAdsReportOptions();
  CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  const std::string bet = std::string("\x02", 1) + std::string(64, 'k');
  {
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("s.SMP"), HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    auto* o = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    ASSERT_NE(nullptr, o);
    EXPECT_EQ(25, o->GetReports().GetCount());
    o->SelectReport(105);
    o->SelectReport(104);
    o->SetTubeDiameter(6.0);
    o->SetTranspirationCorrection(1);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
    CGasAdsReportTypeHolder stored({u"NGasAds::CUDRType", 339, 124, 3043}, static_cast<CCoordSubset*>(nullptr));
    std::istringstream is(bet);
    ASSERT_TRUE(stored.Load(is));
    ASSERT_TRUE(s->GetSubsetFile()->WriteSubset(stored));
    ASSERT_EQ(1, s->GetSubsetFile()->Flush());
  }
  const std::string first = doctest::FileBytes(dir.File("s.SMP"));
  {
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("s.SMP"), HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    auto* o = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    ASSERT_NE(nullptr, o);
    ASSERT_EQ(2, o->GetSelectedCount());
    EXPECT_EQ(105, o->GetSelectedIds()[0]);
    EXPECT_DOUBLE_EQ(6.0, o->GetTubeDiameter());
    EXPECT_EQ(1, o->GetTranspirationCorrection());
    EXPECT_EQ(bet, static_cast<CGasAdsReportTypeHolder*>(o->GetReportList()->FindById(124))->GetStoredRecord());
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
    ASSERT_TRUE(s->SaveAs(Spec("copy.SMP")));
  }
  EXPECT_EQ(first, doctest::FileBytes(dir.File("s.SMP")));
  EXPECT_EQ(bet, BlockOf(Spec("copy.SMP"), 339));
  ResetGasAdsRecordFactories();
}
