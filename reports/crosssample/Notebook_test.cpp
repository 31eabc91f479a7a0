#include "reports/crosssample/Notebook.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/Log.h"

TEST(NotebookRecord, ThreeBytesVersionOneThenTheReportListId) {
  CNotebookRecord r;
  r.reportListId = 1011;
  std::ostringstream os;
  ASSERT_TRUE(r.Save(os));
  EXPECT_EQ(os.str(), std::string("\x01\xf3\x03", 3));

  struct Case {
    std::string bytes;
    bool ok;
    uint16_t id;
  };
  const Case cases[] = {
      {std::string("\x01\x7f\x00", 3), true, 127},
      {std::string("\x00\x7f\x00", 3), false, 0},  // version 0 refused
      {std::string("\x02\x7f\x00", 3), false, 0},  // a later version refused
      {std::string("\x01\x7f", 2), false, 0},      // cut short
  };
  for (const Case& c : cases) {
    CNotebookRecord back;
    back.reportListId = 999;
    std::istringstream is(c.bytes);
    EXPECT_EQ(back.Load(is), c.ok);
    EXPECT_EQ(back.reportListId, c.id);
  }
}

TEST(NotebookKinds, RegistrationOrderDetectionAndTheInvalidPrototype) {
  ResetLogFrontEndForTests();
  CNotebookKinds& kinds = CNotebookKinds::Get();
  kinds.ResetForTests();
  const CFileSpec proto = NotebookPrototypeFile(CFileSpec(u"/docs/"), CStr(u"zadoravo"));
  EXPECT_EQ(proto.GetFileName(), CStr(u"zadoravo.NBK"));
  EXPECT_TRUE(kinds.Register({1010, 520, CStr(u"Heats")}, true, proto));
  EXPECT_TRUE(kinds.Register({1011, 521, CStr(u"Heats VT")}, true, proto));
  EXPECT_FALSE(kinds.Register({5, 5, CStr(u"Broken")}, false, proto));
  EXPECT_TRUE(kinds.Register({127, 344, CStr(u"IAST")}, true, proto));
  ASSERT_EQ(LogStartupQueue().size(), 1u);  // message 1560 with the file name
  EXPECT_NE(LogStartupQueue()[0].text.Std().find(u"zadoravo.NBK"), std::u16string::npos);

  const auto choices = kinds.Choices();
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[1].reportListId, 1011);
  EXPECT_EQ(choices[2].name, CStr(u"IAST"));
  EXPECT_EQ(kinds.Detect({252, 521}), 1011);
  EXPECT_EQ(kinds.Detect({252, 520, 344}), 127);
  EXPECT_EQ(kinds.Detect({252}), 0);
  EXPECT_EQ(kinds.Find(5), nullptr);
  kinds.ResetForTests();
  ResetLogFrontEndForTests();
}

// The notebook document in its record file: the stored kind, the kind found
// from the file's record types, the file attributes, and the kind chosen for
// a new notebook.
#include <gtest/gtest.h>

#include <sstream>

#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/crosssample/Notebook.h"
#include "reports/crosssample/NotebookReport.h"

using plat::testing::UiHarness;

namespace {

constexpr EFMDataID kTestReportType = 599;

// A notebook report kind of the tests; its record (type 599) is the report's own.
class CTestNotebookReport : public CNotebookReport {
 public:
  CTestNotebookReport(const CFileSpec& path, EHrxState mode, uint16_t listId) : CNotebookReport(path, mode), listId_(listId) {
    Register();
  }
  CTestNotebookReport(CCoordSubset* owner, uint16_t listId) : CNotebookReport(owner), listId_(listId) {}

  EFMDataID GetTypeId() const override { return kTestReportType; }
  void Reset() override {}
  CStr GetClassName() const override { return CStr(u"CTestNotebookReport"); }
  CStr GetDisplayName() const override { return CStr(u"Test notebook"); }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return listId_; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CTestNotebookReport(owner, listId_); }
  bool Prepare() override { return true; }
  void BuildPage(int, CReportPageData&, CReportDataItemBase*) override {}
  CStr& GetPageTitle(CStr& out, int) override { return out = CStr(u"Page"); }
  int GetPageCount() override { return 1; }
  bool IsPageSelected(int) override { return true; }

 private:
  uint16_t listId_;
};

std::shared_ptr<const CNotebookReport> Prototype(uint16_t listId) {
  return std::make_shared<CTestNotebookReport>(CFileSpec(), HRX_NONE, listId);
}

}  // namespace

class NotebookDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(kTestReportType, CStr(u"Zadoravo Test"));
    CNotebookKinds::Get().ResetForTests();
  }
  void TearDown() override {
    CCoordSubset::SetEditorFactory(nullptr);
    CNotebookKinds::Get().ResetForTests();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  void AddKind(uint16_t listId, uint16_t recordType, const char16_t* name, bool withPrototype = true) {
    CNotebookKinds::Get().Register({listId, recordType, CStr(name), withPrototype ? Prototype(listId) : nullptr}, true,
                                   CFileSpec());
  }
  plat::testing::TempDir dir;
};

TEST_F(NotebookDocumentTest, StoredKindReportRecordAndAttributesSurviveReopening) {
  AddKind(1010, kTestReportType, u"Heats");
  AddKind(1011, 521, u"Heats VT");
  {
    CNotebook nb(Spec("a.nbk"), HRX_EDIT, 1010);
    ASSERT_NE(nb.GetReport(), nullptr);
    ASSERT_NE(nb.GetDestination(), nullptr);
    std::ostringstream os;
    ASSERT_TRUE(nb.Save(os));
    EXPECT_EQ(os.str(), std::string("\x01\xf2\x03", 3));  // version 1, then 1010
    // A new file is marked as a notebook of its kind at once.
    CSubsetFile* f = nb.GetSubsetFile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetAttribute(FATTR_SECOND_NAME), CStr(u"Zadoravo Test"));
    ASSERT_TRUE(nb.SaveAs(CFileSpec()));
    EXPECT_EQ(f->GetAttribute(FATTR_APP_NAME), CStr(u"Zadoravo Test"));
    EXPECT_EQ(f->GetAttribute(FATTR_KIND), CStr(u"NBOpts"));
    EXPECT_EQ(f->GetSubsetLength(kNotebookRecordType), 3u);
    std::set<uint16_t> ids;
    f->GetSubsetIds(ids);
    EXPECT_TRUE(ids.count(kTestReportType));
  }
  std::unique_ptr<CCoordSubset> back(NewNotebookDocument(Spec("a.nbk"), HRX_READER));
  auto* nb = dynamic_cast<CNotebook*>(back.get());
  ASSERT_NE(nb, nullptr);
  EXPECT_EQ(nb->GetReportListId(), 1010);
  ASSERT_NE(nb->GetReport(), nullptr);
  EXPECT_EQ(nb->GetReport()->GetReportListId(), 1010);
}

TEST_F(NotebookDocumentTest, KindDetectedFromRecordTypesWhenTheFileStoresNone) {
  // A file holding the report's record but no notebook record (stored id 0).
  {
    CTestNotebookReport r(Spec("b.nbk"), HRX_EDIT, 0);
    ASSERT_TRUE(r.SaveAs(CFileSpec()));
  }
  AddKind(1010, kTestReportType, u"Heats");
  AddKind(127, 344, u"IAST");
  AddKind(1011, kTestReportType, u"Heats VT");  // matches too, registered last: wins
  std::unique_ptr<CCoordSubset> doc(NewNotebookDocument(Spec("b.nbk"), HRX_EDIT));
  auto* nb = dynamic_cast<CNotebook*>(doc.get());
  ASSERT_NE(nb, nullptr);
  EXPECT_EQ(nb->GetReportListId(), 1011);
  ASSERT_NE(nb->GetReport(), nullptr);
  EXPECT_EQ(nb->GetReport()->GetReportListId(), 1011);

  // No registered kind matches: the notebook has no kind and no report.
  CNotebookKinds::Get().ResetForTests();
  AddKind(127, 344, u"IAST");
  std::unique_ptr<CCoordSubset> none(NewNotebookDocument(Spec("b.nbk"), HRX_EDIT));
  EXPECT_EQ(dynamic_cast<CNotebook*>(none.get())->GetReportListId(), 0);
  EXPECT_EQ(dynamic_cast<CNotebook*>(none.get())->GetReport(), nullptr);
}

TEST_F(NotebookDocumentTest, StoredIdOfAnUnknownKindGivesNoReportAndAFailedRead) {
  AddKind(1010, kTestReportType, u"Heats");
  {
    CNotebook nb(Spec("c.nbk"), HRX_EDIT, 1010);
    ASSERT_TRUE(nb.SaveAs(CFileSpec()));
  }
  CNotebookKinds::Get().ResetForTests();
  AddKind(127, 344, u"IAST");
  CNotebook nb(Spec("c.nbk"), HRX_EDIT, 0);
  EXPECT_EQ(nb.GetReport(), nullptr);
  EXPECT_EQ(nb.ReadFromFile(nb.GetSubsetFile()), 0);
  // Without a report nothing is written over the file.
  EXPECT_EQ(nb.WriteToFile(nb.GetSubsetFile()), 0);
}

TEST_F(NotebookDocumentTest, RegisteredAsTheDocumentOfItsRecordType) {
  RegisterNotebookDocument();
  ASSERT_TRUE(GetSampleTypes().count(kNotebookRecordType));
  EXPECT_EQ(GetSampleTypes().at(kNotebookRecordType).kind, SAMPLE_KIND_DOCUMENT);
  AddKind(1010, kTestReportType, u"Heats");
  {
    CNotebook nb(Spec("d.nbk"), HRX_EDIT, 1010);
    ASSERT_TRUE(nb.SaveAs(CFileSpec()));
  }
  std::unique_ptr<CCoordSubset> doc = OpenSampleFile(Spec("d.nbk"), HRX_EDIT, false);
  auto* nb = dynamic_cast<CNotebook*>(doc.get());
  ASSERT_NE(nb, nullptr);
  EXPECT_EQ(nb->GetReportListId(), 1010);
  doc.reset();
  ResetSampleTypesForTests();
}

class NotebookEditorTest : public NotebookDocumentTest {
 protected:
  void SetUp() override {
    NotebookDocumentTest::SetUp();
    plat::EnsureGuiApplication();
    CCoordSubset::SetEditorFactory([this](CCoordSubset* r) {
      opened = r;
      return nullptr;
    });
  }
  UiHarness ui;
  CCoordSubset* opened = nullptr;
};

TEST_F(NotebookEditorTest, NewNotebookWithoutAnyKindSaysSoAndOpensNothing) {
  CNotebook nb(Spec("new.nbk"), HRX_EDIT, 0);
  EXPECT_EQ(nb.OpenEditor(), nullptr);
  EXPECT_EQ(opened, nullptr);
  ASSERT_EQ(LogStartupQueue().size(), 1u);
  EXPECT_NE(LogStartupQueue()[0].text.Std().find(u"No notebook report"), std::u16string::npos);
}

TEST_F(NotebookEditorTest, NewNotebookTakesTheChosenKindOrClosesWhenCancelled) {
  AddKind(1010, kTestReportType, u"Heats");
  AddKind(1011, kTestReportType, u"Heats VT");
  AddKind(127, 344, u"IAST", false);
  {
    CNotebook nb(Spec("new.nbk"), HRX_EDIT, 0);
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Process();
      EXPECT_EQ(ui.Text(d, 100), u" Heats");
      EXPECT_EQ(ui.Text(d, 102), u" IAST");
      EXPECT_FALSE(ui.IsVisible(d, 103));
      ui.Click(d, 101);
    });
    nb.OpenEditor();
    EXPECT_EQ(opened, &nb);
    EXPECT_EQ(nb.GetReportListId(), 1011);
    ASSERT_NE(nb.GetReport(), nullptr);
    std::ostringstream os;
    ASSERT_TRUE(nb.Save(os));
    EXPECT_EQ(os.str(), std::string("\x01\xf3\x03", 3));
  }
  opened = nullptr;
  CNotebook nb(Spec("new2.nbk"), HRX_EDIT, 0);
  ui.OnNextModal([&](plat::Dialog& d) { d.EndDialog(plat::IDCANCEL); });
  EXPECT_EQ(nb.OpenEditor(), nullptr);
  EXPECT_EQ(opened, nullptr);
  EXPECT_EQ(nb.GetReportListId(), 0);
}
