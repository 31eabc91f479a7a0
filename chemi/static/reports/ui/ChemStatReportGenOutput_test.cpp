// The pages of a static-chemisorption report run written as PDF, workbook
// and XML, and read back with the outside readers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemStatReportTypes.h"
#include "chemi/static/reports/testing/ChemStatReportSample.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportSpreadsheetExport.h"
#include "reports/output/PdfExport.h"
#include "reports/output/ReportModelXml.h"

using statchemreporttest::CReportSample;

namespace {

std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

}  // namespace

TEST(ChemStatReportOutput, PdfWorkbookAndXmlReadBack) {
  plat::testing::UiHarness ui;
  plat::MainFrame frame;
  ASSERT_TRUE(frame.Create(u"report"));
  plat::testing::TempDir dir;
  ResetLogFrontEndForTests();
  auto fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(CReportSample::kTypeId, CStr(u"Zadoravo"));
  ASSERT_TRUE(RegisterChemStatReportTypes(*fs, CFileSpec::FromNative(dir.File("default.SMP"))));
  GetDocumentShell().SetAppFlag(CReportTypeBase::kChemStatFlag);
  {
    CReportSample s(CFileSpec::FromNative(dir.File("pt.SMP")), HRX_EDIT);
    std::vector<std::pair<double, double>> first, repeat;
    for (double p : {20.0, 50.0, 100.0, 200.0, 300.0, 400.0}) {
      first.emplace_back(p, 0.67242 + 0.002 * p);
      repeat.emplace_back(p, 0.002 * p);
    }
    s.SetPoints(first, repeat, 125);
    Metal& m = s.info->GetMetalTable().At(0);
    m.percentOfSample.SetValue(1.0);
    m.percentReduced.SetValue(100.0);
    CReportListBase* list = s.options->GetReportList();
    for (uint16_t i = 0; i < list->GetCount(); ++i) s.options->DeselectReport(list->GetAt(i)->GetReportListId());
    for (ReportID id : {1000, 1001, 1007, 1004}) s.options->SelectReport(id);
    CReportModel model(CStr(u"pt"));
    GenerateChemStatReports(s, model);
    ASSERT_GE(model.GetPageCount(), 6u);

    const std::string pdf = dir.File("pt.pdf");
    const SPdfExportResult written = ExportReportPdf(model, pdf, frame);
    ASSERT_TRUE(written.written) << written.message.ToUtf8();
    const std::string text = RunCommand("pdftotext -layout '" + pdf + "' - 2>&1");
    for (const char* expected : {"Isotherm Tabular Report", "Metal Data (difference method)", "Sinfelt Analysis",
                                 "Uptake (difference of intercepts):", "Metal dispersion:", "02:05",
                                 "Langmuir Surface Area Report - First analysis", "Langmuir Isotherm Transform"})
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // No crystallite size for the repeat analysis's vanishing uptake: the
    // first and the difference results of both methods have theirs.
    size_t sizes = 0;
    for (size_t at = text.find("(sphere or hemisphere)"); at != std::string::npos; at = text.find("(sphere or hemisphere)", at + 1))
      ++sizes;
    EXPECT_EQ(sizes, 4u);
    EXPECT_EQ(std::system(("pdftoppm -r 40 -f 1 -l 1 -png '" + pdf + "' '" + dir.File("page") + "'").c_str()), 0);
    if (const char* keep = std::getenv("ZAD_KEEP_REPORT_PDF")) std::system(("cp '" + pdf + "' '" + keep + "'").c_str());

    const std::string xml = dir.File("pt.xml");
    ASSERT_TRUE(ExportReportModelXml(model, CStr::FromUtf8(xml)));
    EXPECT_EQ(std::system(("xmllint --noout '" + xml + "'").c_str()), 0);
    EXPECT_NE(RunCommand("cat '" + xml + "'").find("Sinfelt Method Summary"), std::string::npos);

    const std::string xls = dir.File("pt.xls");
    ASSERT_TRUE(ExportReportModelExcel(model, CStr::FromUtf8(xls)));
    if (std::system("/usr/bin/python3 -c 'import xlrd' >/dev/null 2>&1") == 0) {
      const std::string sheets = RunCommand(
          "/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
          "print('|'.join(s.name for s in b.sheets()))\" '" + xls + "'");
      EXPECT_NE(sheets.find("Isotherm"), std::string::npos) << sheets;
    }
  }
  GetDocumentShell().ClearAppFlag(CReportTypeBase::kChemStatFlag);
  fs.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  ResetLogFrontEndForTests();
  frame.DestroyWindow();
}
