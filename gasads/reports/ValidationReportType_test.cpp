#include "gasads/reports/ValidationReportType.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/StreamUtil.h"
#include "gasads/reports/LangmuirTestSupport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

using namespace modeltest;

namespace {

std::vector<SAbsPoint> GoodLangmuir() {
  std::vector<SAbsPoint> out;
  for (int i = 0; i < 10; ++i) {
    const double p = 10 + 70.0 * i;
    out.push_back({p, 100 * 0.01 * p / (1 + 0.01 * p)});
  }
  return out;
}

// The check table's rows as "label value" texts.
std::vector<std::u16string> Rows(CReportTableData* table) {
  std::vector<std::u16string> out;
  if (!table || table->GetColumnCount() < 2) return out;
  for (size_t i = 0; i < table->GetColumn(0)->GetData()->GetCount(); ++i)
    out.push_back(table->GetColumn(0)->GetCellText(i).Std() + u" " + table->GetColumn(1)->GetCellText(i).Std());
  return out;
}

CReportTableData* CheckTable(CReportPageData& page) {
  for (size_t i = 0; i < page.GetItemCount(); ++i)
    if (auto* t = dynamic_cast<CReportTableData*>(page.GetItem(i)))
      if (t->GetTitleText().Std() == CStr(static_cast<unsigned>(CValidationReportType::IDS_CHECK_TABLE)).Std()) return t;
  return nullptr;
}

}  // namespace

TEST(ValidationReportType, SelectionAndIsChecked) {
  CValidationReportType v(static_cast<CCoordSubset*>(nullptr));
  for (ReportID id = 100; id < 130; ++id) EXPECT_EQ(v.IsChecked(id), id == 102 || id == 103) << id;
  // Elements of types without checks change nothing.
  for (int e : {CValidationReportType::SelSummary, CValidationReportType::SelOptions,
                CValidationReportType::SelManuIsotherm, CValidationReportType::SelSampleLog,
                CValidationReportType::SelSpare15, CValidationReportType::SelAlphaS})
    v.selection[static_cast<size_t>(e)] = 1;
  for (ReportID id : {100, 101, 111, 112, 115, 116, 122, 125}) EXPECT_FALSE(v.IsChecked(id)) << id;
  EXPECT_EQ(CValidationReportType::SelectionLabel(99), CStr(10400u));
}

TEST(ValidationReportType, RecordVersions) {
  CValidationReportType a(static_cast<CCoordSubset*>(nullptr));
  a.selection[CValidationReportType::SelDHDes] = 1;
  a.selection[CValidationReportType::SelLangmuir] = 1;
  std::stringstream bytes;
  ASSERT_TRUE(a.Save(bytes));
  CValidationReportType b(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(b.Load(bytes));
  EXPECT_EQ(b.selection, a.selection);
  // Version 1: twenty elements; the Dollimore-Heal pair comes up off.
  std::stringstream v1;
  v1.put(1);
  v1 << std::string(80 * 2 + 8, '\0');
  for (int i = 0; i < 20; ++i) zad::WriteLE<uint16_t>(v1, 1);
  CValidationReportType c(static_cast<CCoordSubset*>(nullptr));
  c.selection.fill(1);
  ASSERT_TRUE(c.Load(v1));
  EXPECT_EQ(c.selection[19], 1);
  EXPECT_EQ(c.selection[20], 0);
  EXPECT_EQ(c.selection[21], 0);
  // Version 2: the title block, then all 22 elements.
  std::stringstream v2;
  v2.put(2);
  v2 << std::string(80 * 2 + 8, '\0');
  for (int i = 0; i < 22; ++i) zad::WriteLE<uint16_t>(v2, i == 21 ? 1 : 0);
  CValidationReportType d(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(d.Load(v2));
  EXPECT_EQ(d.selection[21], 1);
  EXPECT_EQ(d.selection[CValidationReportType::SelBET], 0);
  const std::string whole = bytes.str();
  for (size_t n = 0; n + 1 < whole.size(); n += 3) {
    std::stringstream cut(whole.substr(0, n));
    CValidationReportType r(static_cast<CCoordSubset*>(nullptr));
    EXPECT_FALSE(r.Load(cut)) << n;
  }
}

// A new record checks the isotherm (not held here: counted, no row) and BET;
// with Langmuir on, its row agrees with its own table of findings.
TEST(ValidationReportType, PageAgreesWithTheCheckedTypes) {
  struct Case {
    const char* name;
    std::vector<SAbsPoint> points;
    bool langmuirFails;
  } cases[] = {
      {"good", GoodLangmuir(), false},
      // Falling P/V: negative slope, negative Vm and area.
      {"negative", {{100, 5}, {200, 20}, {300, 60}, {400, 200}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CModelSample sample;
    auto gad = sample.MakeData(c.points);
    GADList data{gad};
    CValidationReportType& v = sample.Validation();
    {
      CReportPageData page(CStr(u"v"));
      v.BuildPage(0, page, data, nullptr);
      // The heading: a table titled with the report's heading, no column
      // titles, at the top of the page.
      auto* heading = dynamic_cast<CReportTableData*>(page.GetItem(0));
      ASSERT_NE(heading, nullptr);
      EXPECT_EQ(heading->GetTitleText().Std(), CStr(static_cast<unsigned>(CValidationReportType::IDS_HEADING)).Std());
      EXPECT_FALSE(heading->GetShowColumnTitles());
      const auto rows = Rows(CheckTable(page));
      ASSERT_EQ(rows.size(), 1u);
      CStr bet;
      sample.Bet().GetListName(bet);
      EXPECT_EQ(rows[0].find(bet.Std()), 0u);
    }
    v.selection[CValidationReportType::SelLangmuir] = 1;
    CReportPageData page(CStr(u"v"));
    v.BuildPage(0, page, data, nullptr);
    const auto rows = Rows(CheckTable(page));
    ASSERT_EQ(rows.size(), 2u);
    const std::u16string verdict =
        CStr(static_cast<unsigned>(c.langmuirFails ? CValidationReportType::IDS_FAILED : CValidationReportType::IDS_PASSED)).Std();
    EXPECT_NE(rows[1].find(verdict), std::u16string::npos);
    EXPECT_EQ(sample.Langmuir().RunChecks(data), c.langmuirFails);
    // The Langmuir findings follow only a failure.
    size_t tables = 0;
    for (size_t i = 0; i < page.GetItemCount(); ++i)
      if (auto* t = dynamic_cast<CReportTableData*>(page.GetItem(i)))
        if (t->GetTitleText().Std() == sample.Langmuir().GetDisplayName().Std()) ++tables;
    EXPECT_EQ(tables, c.langmuirFails ? 1u : 0u);
    // The Langmuir page warns exactly when the validation page fails it.
    sample.Options().SelectReport(CLangmuirReportType::kListId);
    sample.Options().SelectReport(CValidationReportType::kListId);
    CReportPageData own(CStr(u"l"));
    sample.Langmuir().BuildPage(0, own, data, nullptr);
    bool warned = false;
    for (size_t i = 0; i < own.GetItemCount(); ++i)
      if (auto* t = dynamic_cast<CReportTextData*>(own.GetItem(i)))
        warned |= t->GetText().Std() == CStr(static_cast<unsigned>(CReportType::IDS_VALIDATION_WARNING)).Std();
    EXPECT_EQ(warned, c.langmuirFails);
  }
}

TEST(ValidationReportType, NothingCheckableSelected) {
  CModelSample sample;
  auto gad = sample.MakeData(GoodLangmuir());
  GADList data{gad};
  CValidationReportType& v = sample.Validation();
  v.selection.fill(0);
  v.selection[CValidationReportType::SelAlphaS] = 1;
  CReportPageData page(CStr(u"v"));
  auto* last = dynamic_cast<CReportTextData*>(v.BuildPage(0, page, data, nullptr));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->GetText().Std(), CStr(static_cast<unsigned>(CValidationReportType::IDS_NOTHING_SELECTED)).Std());
  // MP is counted but does not take part: no row and no note.
  v.selection.fill(0);
  v.selection[CValidationReportType::SelMP] = 1;
  CReportPageData mp(CStr(u"m"));
  EXPECT_EQ(dynamic_cast<CReportTextData*>(v.BuildPage(0, mp, data, nullptr)), nullptr);
  EXPECT_TRUE(Rows(CheckTable(mp)).empty());
  EXPECT_FALSE(v.DoPlotReport(GADList{}, 0));
}
