// The report files other programs read, written by the real program under
// an English and a German desktop: the text export and the XML keep one
// form of numbers throughout (a point, no digit grouping), in the header,
// the tables and the graphs' points alike, and the text export ends every
// line with CR LF; the page on screen keeps the user's decimal commas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Str.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemReportRoad.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;

// The text export is UTF-16, little-endian, after its byte-order mark.
std::string Utf16File(const std::string& path) {
  const std::string bytes = Slurp(path);
  std::u16string wide;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return CStr(std::move(wide)).ToUtf8();
}

// A decimal comma between digits: "358,7199".
bool HasDecimalComma(const std::string& text, std::string& where) {
  for (size_t i = 1; i + 1 < text.size(); ++i)
    if (text[i] == ',' && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
        std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      where = text.substr(i > 40 ? i - 40 : 0, 80);
      return true;
    }
  return false;
}

TEST(ReportFilesLocaleEndToEnd, TextAndXmlKeepOneFormOfNumbersAndLines) {
  for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
    SCOPED_TRACE(locale);
    if (!CProgramSandbox::HasLocale(locale)) continue;
    CProgramSandbox box;
    plat::MakeDirs(box.Data());
    const std::string source = box.File("MCM-41.txt");
    plat::WriteFileAtomic(source, zadtest::CGasAdsRecordScope::Mcm41Text());
    fc::RunScript(box, "answer \"" + source + "\"\ncommand 1017\nclose\n", "import.out");
    const std::string sample = box.Data() + "/MCM-41.SMP";
    box.SetLocale(locale);
    const std::string txt = box.File("report.TXT");
    const fc::SOutputs o = fc::Report(box, sample, {"BET Surface Area Report", "Summary Report"}, "gas");
    const std::string run = fc::RunScript(box, "open " + sample + "\nclick 1428\nreportshown\nanswer " + txt +
                                                   "\nreportbutton 103\nwait " + txt + "\nclose\n",
                                          "text.out");
    const std::string text = Utf16File(txt), xml = Slurp(box.File("gas.XML"));
    ASSERT_FALSE(text.empty()) << run;
    ASSERT_FALSE(xml.empty());
    std::string where;
    EXPECT_FALSE(HasDecimalComma(text, where)) << where;
    EXPECT_FALSE(HasDecimalComma(xml, where)) << where;
    // CR LF, every line.
    const std::string bytes = Slurp(txt);
    int lone = 0, pairs = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      if (bytes[i] != '\n' || bytes[i + 1] != 0) continue;
      if (i >= 2 && bytes[i - 2] == '\r' && bytes[i - 1] == 0) ++pairs;
      else ++lone;
    }
    EXPECT_EQ(lone, 0) << pairs;
    EXPECT_GT(pairs, 50);
    // The BET area of the published isotherm (359 m²/g by hand) with a
    // point in both files; on screen as the user reads it.
    const std::string area = "358.7199";
    EXPECT_NE(text.find(area), std::string::npos);
    EXPECT_NE(xml.find(area), std::string::npos);
    std::string shown = area;
    if (locale[0] == 'd') shown[3] = ',';
    EXPECT_NE(o.screen.find(shown), std::string::npos);
  }
}

}  // namespace
