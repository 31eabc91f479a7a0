// The report road of a gas-adsorption sample in the real program, shared by
// the end-to-end tests of the shared isotherms: the sample written into the
// program's data folder, opened, its Report button pressed and the report
// read back from the screen, as PDF and as spreadsheet cells; or taken out
// as XML through the user's report destination by the batch report run.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/FileSystem.h"
#include "tests/GasAdsIsothermSample.h"
#include "tests/ProgramSandbox.h"

namespace zadtest::gasads {

// What a report run left to read: the report as the screen showed it, its
// PDF file and text, its spreadsheet file and cells (Python's repr of each
// cell's value, one a line).
struct SReportRead {
  std::string screen, pdf, pdfText, xls, cells;
};

// The spreadsheet's cells, one a line, as Python's repr of their values.
inline std::string SpreadsheetCells(const std::string& xls) {
  return Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
               "for s in b.sheets():\n  for r in range(s.nrows):\n    for c in s.row(r):\n"
               "      print(repr(c.value))\" '" + xls + "' 2>&1");
}

// A fixture's part (beside the test's own gtest base): the sandbox the
// program runs in and the steps of the road.
class CGasAdsReportRoad {
 protected:
  // The path of a sample in the program's data folder, the folder made.
  std::string SamplePath(const std::string& name) {
    plat::MakeDirs(box.Data());
    return box.Data() + "/" + name;
  }

  // The sample opened, its report shown and read, and taken out as PDF
  // (and, with spreadsheet, as XLS) into files named after stem; out: the
  // name of the file of what the program said.
  void Report(const std::string& sample, const std::string& stem, SReportRead& r, bool spreadsheet = true,
              const std::string& outName = "files.out") {
    r.pdf = box.File(stem + ".PDF");
    r.xls = spreadsheet ? box.File(stem + ".XLS") : std::string();
    const std::string shown = box.File("shown.txt"), out = box.File(outName);
    std::string script = "open " + sample + "\nclick 1428\nreporttext " + shown + "\n" +  //
                         "answer " + r.pdf + "\nreportbutton 100\nwait " + r.pdf + "\n";
    if (spreadsheet) script += "answer " + r.xls + "\nreportbutton 101\nwait " + r.xls + "\n";
    script += "close\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
    r.screen = Slurp(shown);
    ASSERT_FALSE(r.screen.empty()) << Slurp(out);
    r.pdfText = Shell("pdftotext -layout '" + r.pdf + "' - 2>&1");
    if (spreadsheet) r.cells = SpreadsheetCells(r.xls);
  }

  // The report as XML through the user's report destination (a file of
  // the XML kind) by the batch report run: the file goes beside the sample,
  // named after it; its text, checked well-formed.
  void XmlThroughTheDestination(const std::string& sample, std::string& text) {
    plat::WriteFileAtomic(box.Ini(), "[private]\nReportDestination=2\nReportFileType=2\n");
    const std::string xml = sample.substr(0, sample.rfind('.')) + ".XML", out = box.File("xml.out");
    const std::string script = "answer \"" + sample + "\"\nanswer ok\ncommand 1018\nwait " + xml + "\nclose\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 30), 0) << Slurp(out) << Slurp(out + ".err");
    text = Slurp(xml);
    ASSERT_FALSE(text.empty()) << Slurp(out);
    EXPECT_EQ(Shell("xmllint --noout '" + xml + "' 2>&1"), "");
  }

  CProgramSandbox box;
};

}  // namespace zadtest::gasads
