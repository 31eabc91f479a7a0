// Test support of report printing and file output: report documents of a
// known number of printed pages, a recording event log, a parent window for
// the off-screen page windows, and the PDF tools run as child processes.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "documents/ui/testing/SelectorTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportStyles.h"
#include "reports/framework/ReportTableData.h"

namespace printtest {

struct SToolRun {
  int status = -1;
  std::string out;
};
// Runs a shell command line and answers its exit status and standard output.
inline SToolRun RunTool(const std::string& command) {
  SToolRun r;
  FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  r.status = ::pclose(p);
  return r;
}
inline std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// "Pages: 5" of pdfinfo; -1 when the tool fails.
inline int PdfPageCount(const std::string& pdf) {
  SToolRun r = RunTool("pdfinfo " + Quoted(pdf));
  if (r.status != 0) return -1;
  const size_t at = r.out.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(r.out.c_str() + at + 6);
}

inline std::string ReadAll(const std::string& path) {
  std::string data;
  plat::ReadFile(path, data);
  return data;
}
inline bool Exists(const std::string& path) {
  plat::FileStat st;
  return plat::Stat(path, st) == 0 && st.exists;
}

// A page with (optionally) a header and one table of `rows` rows whose cells
// read "r<i>" and "<i * 0.5>" under the column titles "Pressure" and "Uptake".
inline CReportPageData* AddTablePage(CReportModel& model, const CStr& title, int rows, bool header = true) {
  auto page = model.AddPage(title);
  if (header) {
    CReportHeaderData* h = page->AddHeader();
    h->SetProgramTitle(u"zadoravo");
    h->SetPageNumber(1);
    h->AddTextPair(u"Report", title);
  }
  CReportTableData* t = page->AddTable();
  t->SetTitle(CFormattedText(CStr(u"Table of ") + title));
  auto a = CDataSetColumn::Create();
  auto b = CDataSetColumn::Create();
  for (int i = 0; i < rows; ++i) {
    a->AddText(CStr::FromUtf8("r" + std::to_string(i)));
    b->AddNumber(i * 0.5);
  }
  t->AddColumn(u"Pressure", a);
  t->AddColumn(u"Uptake", b)->SetFixedFormat(1);
  t->SetRect(CRect4{75, 0, 775, 100}, false);
  return page.get();
}

class OutputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStyleFilePath(CStr::FromUtf8(dir.File("reportstyle.dta")));
    ResetReportStyleDataForTest();
    GetReportStyleData().header.showLogo = false;
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    ASSERT_TRUE(frame.Create(u"report"));
  }
  void TearDown() override {
    frame.DestroyWindow();
    ResetLogFrontEndForTests();
    SetStyleFilePath(CStr(u"reportstyle.dta"));
    ResetReportStyleDataForTest();
  }
  bool Said(const std::string& part) const {
    return seltest::Contains(*log.shown, part) || seltest::Contains(*log.entries, part);
  }

  plat::testing::TempDir dir;
  plat::testing::UiHarness ui;
  plat::MainFrame frame;
  seltest::SLogHandles log;
};

}  // namespace printtest
