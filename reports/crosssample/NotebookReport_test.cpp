#include "reports/crosssample/NotebookReport.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

namespace {

// A notebook report kind of the tests: three pages, a chosen selection and,
// on request, a warning or a failed preparation.
class CTestNotebookReport : public CNotebookReport {
 public:
  CTestNotebookReport() : CNotebookReport(CFileSpec(), EHrxState(0)) {}
  std::vector<bool> selected{false, false, false};
  bool prepares = true;
  bool warns = false;
  std::vector<int> built;

  EFMDataID GetTypeId() const override { return 599; }
  void Reset() override {}
  CStr GetClassName() const override { return CStr(u"CTestNotebookReport"); }
  CStr GetDisplayName() const override { return CStr(u"Test notebook"); }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return 9001; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset*) const override { return nullptr; }
  bool Prepare() override {
    if (warns) AddMessage(CStr(u"a warning"));
    return prepares;
  }
  void BuildPage(int index, CReportPageData&, CReportDataItemBase*) override { built.push_back(index); }
  CStr& GetPageTitle(CStr& out, int index) override { return out = CStr::FromUtf8("Page " + std::to_string(index)); }
  int GetPageCount() override { return 3; }
  bool IsPageSelected(int index) override { return selected[static_cast<size_t>(index)]; }
};

std::vector<CStr> Titles(const CReportModel& m) {
  std::vector<CStr> r;
  for (auto it = m.GetPagesBegin(); it != m.GetPagesEnd(); ++it) r.push_back((*it)->GetTitle());
  return r;
}

}  // namespace

TEST(NotebookReportRun, MessagesPageFirstThenTheSelectedPages) {
  ResetLogFrontEndForTests();
  struct Case {
    const char* name;
    std::vector<bool> selected;
    bool prepares, warns;
    std::vector<CStr> titles;
    std::vector<CStr> messages;
  };
  const CStr nb(u"Test notebook");
  const Case cases[] = {
      {"none selected", {false, false, false}, true, false, {nb}, {CStr(IDS_NOTEBOOK_NO_PAGE)}},
      {"two selected, a warning", {true, false, true}, true, true, {nb, CStr(u"Page 0"), CStr(u"Page 2")},
       {CStr(u"a warning")}},
      {"two selected, quiet", {false, true, true}, true, false, {CStr(u"Page 1"), CStr(u"Page 2")}, {}},
      {"failed without a message", {true, false, false}, false, false, {nb}, {CStr(IDS_NOTEBOOK_NOT_VALID)}},
  };
  for (const Case& c : cases) {
    CTestNotebookReport report;
    report.selected = c.selected;
    report.prepares = c.prepares;
    report.warns = c.warns;
    auto model = BuildNotebookReport(report, CStr(u"zadoravo"));
    ASSERT_NE(model, nullptr) << c.name;
    EXPECT_EQ(Titles(*model), c.titles) << c.name;
    EXPECT_EQ(report.GetMessages(), c.messages) << c.name;
    EXPECT_EQ(model->GetTitle(), nb);
  }
  CTestNotebookReport report;
  report.selected = {true, true, false};
  EXPECT_EQ(report.GetSelectedOutputCount(), 2);
  ResetLogFrontEndForTests();
}
