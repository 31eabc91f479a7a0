#include "reports/output/ReportModelXml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"
#include "reports/framework/testing/ExportFixture.h"

namespace {

using plat::testing::TempDir;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Two pages: a header, an option table with untidy labels and a table of four
// numeric columns, the third hidden; then a text and a graph whose curve has a
// fitted twin.
std::unique_ptr<CReportModel> TwoPageModel() {
  auto model = std::make_unique<CReportModel>(CStr(u"Sample 7"));
  auto first = model->AddPage(CStr(u"Options Report"));
  CReportHeaderData* h = first->AddHeader();
  h->SetProgramTitle(CStr(u"Zadoravo 1.0"));
  h->AddTextPair(CStr(u"Sample:"), CStr(u"Sample 7"));
  CReportOptionsTable options(first.get(), CFormattedText(CStr(u"Analysis Options")), 75, 775);
  options.AddTextRow(CStr(u"  Adsorptive: "), CStr(u"  N2  "));
  options.AddTextRow(CStr(u"Bath temperature"), CStr(u"77.3 K"));
  options.GetItem(h);

  CReportTableData* t = first->AddTable();
  t->SetTitle(CFormattedText(CStr(u"Numbers")));
  const std::vector<std::vector<double>> cols = {{0.5, 2e6}, {kNaN, 1.0 / 3}, {9, 9}, {1e-7, -12.5}};
  const char16_t* titles[] = {u"A", u"B\u0008line 2", u"hidden", u"D"};
  for (size_t i = 0; i < cols.size(); ++i) {
    auto data = CDataSetColumn::Create();
    data->SetNumbers(cols[i]);
    t->AddColumn(CStr(titles[i]), data);
  }
  t->GetColumn(2)->shown = false;

  auto second = model->AddPage(CStr(u"Isotherm Plot"));
  second->AddText()->SetText(CFormattedText(CStr(u"Quantity adsorbed at 77 K")));
  CReportGraphData* g = second->AddGraph(nullptr, 75, 775);
  g->SetTitle(CFormattedText(CStr(u"Isotherm")));
  g->SetSubtitle(CFormattedText(CStr(u"Sample 7")));
  g->AddAxis(0, 0, CStr(u"Relative Pressure (p/p°)"));
  g->AddAxis(2, 2, CStr(u"Quantity Adsorbed (cm³/g STP)"));
  CReportGraphCurve* c = g->AddCurve(CStr(u"Adsorption"), 0, 2, 0);
  const double xs[] = {0.1, 0.2, 3e-7};
  const double ys[] = {10.25, 20.5, 1e-8};
  c->SetXYValues(xs, ys, 3);
  CReportGraphCurve* twin = c->AddTwin(CFormattedText(CStr(u"Fit")));
  const double lx[] = {0.1, 0.2}, ly[] = {10, 20};
  twin->SetXYValues(lx, ly, 2);
  return model;
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (pclose(p) != 0) out += "\n[exit status not 0]";
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST(ReportModelXml, NumberForms) {
  struct {
    double v;
    const char* table;
    const char* curve;
  } cases[] = {
      {0.5, "0.5", "0.500000"},          {2e6, "2e+06", "2000000.000000"}, {0.1, "0.1", "0.100000"},
      {1.0 / 3, "0.333333", "0.333333"}, {0, "0", "0.000000"},            {-12.5, "-12.5", "-12.500000"},
      {1e-7, "1e-07", "1.000000e-07"},   {-4.9e-7, "-4.9e-07", "-4.900000e-07"},
      {5.1e-7, "5.1e-07", "0.000001"}, {4.99e-7, "4.99e-07", "4.990000e-07"},       {kNaN, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.table, XmlTableNumber(c.v)) << c.v;
    EXPECT_EQ(c.curve, XmlCurveNumber(c.v)) << c.v;
  }
}

TEST(ReportModelXml, TwoPagesMatchTheGoldenFile) {
  const std::string xml = BuildReportModelXml(*TwoPageModel());
  ASSERT_GE(xml.size(), 3u);
  const std::string start = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<reportmodel>\n";
  EXPECT_EQ(start, xml.substr(0, start.size()));
  std::string golden;
  ASSERT_EQ(0, plat::ReadFile(plat::testing::SourceDir() + "/tests/data/reportxml/two-pages.xml", golden));
  EXPECT_EQ(golden, xml);
}

TEST(ReportModelXml, ReadByXmllint) {
  TempDir dir;
  const std::string path = dir.File("Sample 7.xml");
  ASSERT_TRUE(ExportReportModelXml(*TwoPageModel(), CStr::FromUtf8(path)));
  EXPECT_EQ("", Shell("xmllint --noout '" + path + "' 2>&1"));
  EXPECT_EQ("N2", Shell("xmllint --xpath 'string(//option_table/parameter[@name=\"Adsorptive\"])' '" + path + "'"));
  EXPECT_EQ("2", Shell("xmllint --xpath 'count(/reportmodel/reporttype)' '" + path + "'"));
  EXPECT_EQ("3", Shell("xmllint --xpath 'string(//table[title=\"Numbers\"]/tablecolumn[3]/@column)' '" + path + "'"));
  EXPECT_EQ("B line 2", Shell("xmllint --xpath 'string(//table[title=\"Numbers\"]/tablecolumn[2]/title)' '" + path + "'"));
  EXPECT_EQ("1", Shell("xmllint --xpath 'count(//header/image)' '" + path + "'"));
  EXPECT_EQ("2", Shell("xmllint --xpath 'count(//graph/curve)' '" + path + "'"));
}

// The logo's file is named as this machine names it, not in the program's
// stored form.
TEST(ReportModelXml, TheLogoPathIsTheNativeOne) {
  auto model = TwoPageModel();
  CReportHeaderData* h = (*model->GetPagesBegin())->GetHeader();
  ASSERT_NE(h, nullptr);
  h->GetLogo()->LoadFile(CStr(u"Z:\\lab\\logos\\logo.bmp"));
  const std::string xml = BuildReportModelXml(*model);
  EXPECT_NE(xml.find(">/lab/logos/logo.bmp</image>"), std::string::npos) << xml.substr(0, 600);
  EXPECT_EQ(xml.find("Z:"), std::string::npos);
}

TEST(ReportModelXml, AFailedWriteSaysSoAndKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.File("Result.xml");
  ASSERT_EQ(0, plat::WriteFileAtomic(path, "old"));
  SReportExportResult r;
  {
    exporttest::CFileSizeLimit limit(100);  // the report is larger: the disk is full part-way
    r = WriteReportModelXml(*TwoPageModel(), CStr::FromUtf8(path));
  }
  EXPECT_FALSE(r.written);
  EXPECT_NE(std::string::npos, r.message.ToUtf8().find("Result.xml"));
  std::string kept;
  ASSERT_EQ(0, plat::ReadFile(path, kept));
  EXPECT_EQ("old", kept);
}

TEST(ReportModelXml, AMissingFolderIsAFailure) {
  TempDir dir;
  const SReportExportResult r = WriteReportModelXml(*TwoPageModel(), CStr::FromUtf8(dir.File("none/x.xml")));
  EXPECT_FALSE(r.written);
  EXPECT_FALSE(r.message.IsEmpty());
}

}  // namespace
