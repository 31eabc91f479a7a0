#include "reports/spc/SPCReport.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/spc/testing/SPCReportFixture.h"

using spcreporttest::CTestSPCOpt;
using spcreporttest::MakeRecord;

namespace {

// A report with a chosen number of instances whose pages say which they are.
class CCountReport : public CSPCReport {
 public:
  CCountReport(CCoordSubset* owner, uint16_t listId, uint16_t instances)
      : CSPCReport(owner), listId_(listId), instances_(instances) {
    SetValid(true);
  }
  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(1790 + listId_ % 10); }
  CStr GetClassName() const override { return CStr(u"CCountReport"); }
  CStr GetDisplayName() const override { return CStr::FromUtf8("Count " + std::to_string(listId_)); }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return listId_; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CCountReport(owner, listId_, instances_); }
  void Reset() override {}
  uint16_t GetInstanceCount() override { return instances_; }
  CStr GetInstanceTitle(uint16_t i) override { return CStr::FromUtf8("instance " + std::to_string(i)); }
  void BuildInstance(uint16_t i, CSPCAllData& data, CSPCSampleList&, CReportPageData& page) override {
    built.push_back(data.GetCount());
    page.AddText()->SetText(CFormattedText(GetInstanceTitle(i)));
  }
  std::vector<size_t> built;

 private:
  uint16_t listId_, instances_;
};

std::vector<std::string> PairTexts(const CReportHeaderData& h) {
  std::vector<std::string> r;
  const CReportTableData* t = h.GetPairsTable();
  for (size_t c = 0; c < t->GetColumnCount(); ++c)
    for (const auto& text : t->GetColumn(c)->GetData()->GetTexts()) r.push_back(text.GetText().ToUtf8());
  return r;
}

class SPCReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    quiet = std::make_unique<CLogQuietScope>();
    fm = CFileManager::Create(CStr(u"Zadoravo"));
    GetDocumentShell().SetAppFlag(CReportTypeBase::kSpcFlag);  // the program turns the SPC reports on
    opt = std::make_unique<CTestSPCOpt>(File("Quality.SPC"));
    opt->AddVariable(100);
  }
  void TearDown() override {
    opt.reset();
    quiet.reset();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec File(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  CFileSpec Sample(const std::string& stem, int64_t time, double value) {
    std::ofstream(dir.File(stem + ".SMP")) << "sample";
    opt->samples[stem] = {CStr::FromUtf8(stem), time, {{100, value}}};
    return File(stem + ".SMP");
  }
  CCountReport* AddCount(uint16_t listId, uint16_t instances) {
    auto* r = new CCountReport(opt.get(), listId, instances);
    opt->GetReportList()->Add(r);
    return r;
  }

  plat::testing::TempDir dir;
  CFileManager* fm = nullptr;
  std::unique_ptr<CTestSPCOpt> opt;
  std::unique_ptr<CLogQuietScope> quiet;
  const std::vector<CStr>& Boxes() const { return quiet->HeldBack(); }
};

TEST_F(SPCReportTest, OnePagePerInstanceAndAMessagePageForNone) {
  opt->GetSampleList().SetFiles({Sample("a", 1700000000, 1), Sample("b", 1700086400, 2)});
  CCountReport* three = AddCount(3050, 3);
  CCountReport* none = AddCount(3051, 0);
  ASSERT_TRUE(opt->SelectReport(3050));
  ASSERT_TRUE(opt->SelectReport(3051));
  CReportModel model(CStr(u"m"));
  ASSERT_TRUE(opt->FillReports(model));
  ASSERT_EQ(model.GetPageCount(), 4u);
  std::vector<std::string> titles;
  for (auto p = model.GetPagesBegin(); p != model.GetPagesEnd(); ++p) {
    titles.push_back((*p)->GetTitle().ToUtf8());
    EXPECT_TRUE((*p)->GetHeader());
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"instance 0", "instance 1", "instance 2",
                                              "Count 3051 : " + CStr(IDS_SPC_NOTE).ToUtf8()}));
  EXPECT_EQ(three->built, (std::vector<size_t>{2, 2, 2}));
  EXPECT_EQ(none->GetMessages(), (std::vector<CStr>{CStr(IDS_SPC_NO_INSTANCE)}));
  // The messages page holds the report's messages table.
  const CReportPageData& last = *model.FindPage(CStr::FromUtf8(titles[3]));
  bool table = false;
  for (size_t i = 0; i < last.GetItemCount(); ++i)
    if (auto* t = dynamic_cast<CReportTableData*>(last.GetItem(i)))
      table = table || (t->GetColumnCount() == 1 && t->GetColumn(0)->GetCellText(0) == CStr(IDS_SPC_NO_INSTANCE));
  EXPECT_TRUE(table);
  // A second run starts its messages afresh.
  CReportModel again(CStr(u"m"));
  ASSERT_TRUE(opt->FillReports(again));
  EXPECT_EQ(none->GetMessages().size(), 1u);
}

TEST_F(SPCReportTest, StoredRecordsServeWhenRecalculationIsOff) {
  opt->SetRecalculateAlways(false);
  opt->GetData().Assign({MakeRecord(File("x.SMP"), CStr(u"x"), 1700000000, {{100, 5}})});
  // A sample added since is not read.
  opt->GetSampleList().SetFiles({Sample("a", 1700000000, 1)});
  CCountReport* r = AddCount(3050, 1);
  opt->SelectReport(3050);
  CReportModel model(CStr(u"m"));
  ASSERT_TRUE(opt->FillReports(model));
  EXPECT_EQ(opt->builds, 0);
  EXPECT_EQ(r->built, (std::vector<size_t>{1}));

  // Recalculation on: the sample files are read again.
  opt->SetRecalculateAlways(true);
  CReportModel model2(CStr(u"m"));
  ASSERT_TRUE(opt->FillReports(model2));
  EXPECT_EQ(opt->builds, 1);
  EXPECT_EQ(opt->GetData().GetText(0, NSPC::kSortFile).ToUtf8(), "a");
}

TEST_F(SPCReportTest, NoRecordsNoPagesAndNoSelection) {
  // Sample files that do not exist give no record: message 2644, false.
  opt->GetSampleList().SetFiles({File("gone.SMP")});
  AddCount(3050, 1);
  opt->SelectReport(3050);
  CReportModel model(CStr(u"m"));
  EXPECT_FALSE(opt->FillReports(model));
  EXPECT_EQ(model.GetPageCount(), 0u);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], CStr(IDS_SPC_NO_RECORDS));

  // Records but nothing selected: true without a page.
  opt->GetSampleList().SetFiles({Sample("a", 1700000000, 1)});
  opt->ClearSelection();
  CReportModel empty(CStr(u"m"));
  EXPECT_TRUE(opt->FillReports(empty));
  EXPECT_EQ(empty.GetPageCount(), 0u);
}

TEST_F(SPCReportTest, HeaderShowsTheNoDateTextForUndatedRecords) {
  opt->SetRecalculateAlways(false);
  opt->GetData().Assign({MakeRecord(File("x.SMP"), CStr(u"x"), 0, {{100, 5}}),
                         MakeRecord(File("y.SMP"), CStr(u"y"), 0, {{100, 6}})});
  AddCount(3050, 1);
  opt->SelectReport(3050);
  CReportModel model(CStr(u"m"));
  ASSERT_TRUE(opt->FillReports(model));
  const CReportHeaderData& h = *(*model.GetPagesBegin())->GetHeader();
  const auto texts = PairTexts(h);
  const std::string noDate = CStr(IDS_SPC_NO_DATE).ToUtf8();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), noDate), 2);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), CStr(IDS_SPC_FIRST_DATE).ToUtf8()), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), CStr(IDS_SPC_REPORT_DATE).ToUtf8()), 1);

  // Dated records: the first and last dates, formatted.
  CReportHeaderData dated;
  CSPCReportOpt::FillPageHeader(dated, 1700000000, 1700086400);
  const auto d = PairTexts(dated);
  EXPECT_EQ(std::count(d.begin(), d.end(), noDate), 0);
  EXPECT_EQ(std::count(d.begin(), d.end(), CReportDateTime::FromTime(1700000000).Format().ToUtf8()), 1);
}

TEST_F(SPCReportTest, ExportFileIsNeverTheSampleItself) {
  const CFileSpec sample = Sample("a", 1700000000, 1);
  const CFileSpec beside = MakeSPCExportSpec(*opt, sample);
  EXPECT_EQ(beside.GetFolder(), sample.GetFolder());
  EXPECT_EQ(beside.GetFileName().ToUtf8(), "SPC.PDF");

  // The first sample's folder is gone: the SPC folder, never the sample.
  const CFileSpec lost = CFileSpec::FromNative(dir.File("missing/b.SMP"));
  const CFileSpec spec = MakeSPCExportSpec(*opt, lost);
  EXPECT_NE(spec.GetFullPath(), lost.GetFullPath());
  EXPECT_EQ(spec.GetFolder(), MakeSPCFileSpec(2).GetFolder());
  EXPECT_EQ(spec.GetFileName().ToUtf8(), "SPC.PDF");
}

TEST_F(SPCReportTest, CommandTellsWhenThereIsNothingToReport) {
  // No sample file: message 2644 and no model.
  EXPECT_FALSE(GenerateSPCReport(*opt));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], CStr(IDS_SPC_NO_RECORDS));
  // Records but no report selected: the nothing-to-show message with the folder.
  opt->GetSampleList().SetFiles({Sample("a", 1700000000, 1)});
  opt->ClearSelection();
  auto model = GenerateSPCReport(*opt);
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->IsEmpty());
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_NE(Boxes()[1].ToUtf8().find(CFileSpec(File("a.SMP").GetFolder()).GetDisplayPath().ToUtf8()), std::string::npos) << Boxes()[1].ToUtf8();
}

TEST_F(SPCReportTest, VariableNamesComeFromTheDocumentsList) {
  CSPCGraphSet& set = *opt->GraphSet(1);
  EXPECT_EQ(set.GetVariableName(100).ToUtf8(), "Var 100");
  EXPECT_EQ(set.GetOptionsVariable(101), nullptr);
  // An id the list does not hold names the none entry.
  EXPECT_EQ(set.GetVariableName(101).ToUtf8(), "None");
  CSPCGraphSet loose(static_cast<CCoordSubset*>(nullptr), 583);
  EXPECT_EQ(loose.GetOptionsVariable(100), nullptr);
  EXPECT_TRUE(loose.GetVariableName(100).IsEmpty());
}

}  // namespace

namespace {

TEST_F(SPCReportTest, RecordsSurviveTheDocumentFile) {
  CSPCReportOpt::SetSaveQuestion([](bool*) { return true; });
  CSPCReportOpt::SetSettingsFileSource([this] { return File("settings.ini"); });
  opt->SetRecalculateAlways(false);
  opt->GetSampleList().SetFiles({Sample("a", 1700000000, 1.5), Sample("b", 1700086400, 2.5)});
  opt->GetData().Recalculate();
  ASSERT_EQ(opt->GetData().GetCount(), 2u);
  ASSERT_TRUE(opt->SaveAs(File("Copy.SPC")));
  opt.reset();
  CTestSPCOpt back(File("Copy.SPC"));
  ASSERT_EQ(back.GetData().GetCount(), 2u);
  EXPECT_EQ(back.GetData().GetText(1, NSPC::kSortFile).ToUtf8(), "b");
  EXPECT_EQ(back.GetData().GetRecord(1, NSPC::kSortFile)->GetValue(100).second, 2.5);
  CSPCReportOpt::SetSaveQuestion(nullptr);
  CSPCReportOpt::SetSettingsFileSource(nullptr);
}

}  // namespace
