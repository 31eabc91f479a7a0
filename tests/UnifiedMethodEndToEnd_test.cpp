// The unified method in the running program: menu command 1182 proposes a
// new unified-method file, opens its window on the interactive editor with
// the script's controls and graphs, and the window's Report button puts one
// page per script output into the report, from where it goes to PDF.
#include <gtest/gtest.h>

#include <cctype>
#include <ctime>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/FileSystem.h"
#include "reports/python/ScriptApproval.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

const char* const kScript = R"PY(import vqx
vqx.control('main')
vqx.control.add_numeric(id='n', label='Factor', value=2.0, minval=0.0, maxval=10.0)
vqx.control.add_xbars(id='x', value=(0.1, 0.3))
vqx.control.done()
n = vqx.control.getvalue('n')
p = [0.05 * i for i in range(1, 11)]
g = vqx.graph('Scaled isotherm', 'p', 'q', xbars_id='x')
g.add('scaled', p, [10.0 * v * n for v in p])
t = vqx.table('Scaled points')
t.addtable('points').addcolumn('p', p)
vqx.summary('Method summary').add('values', ['factor', 'printing'],
    [str(n), str(vqx.control.is_print_mode())])
)PY";

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

}  // namespace

TEST(UnifiedMethodEndToEnd, CommandOpensTheEditorAndTheReportHasOnePagePerOutput) {
  CProgramSandbox box;
  plat::WriteFileAtomic(box.Docs() + "/report-unified-method.py", kScript);
  // Approved on this computer before, as "Always allow" leaves it.
  plat::WriteFileAtomic(box.Ini(), "[private]\nPythonApprovedScripts=" +
                                       NScriptApproval::DigestOf(CStr::FromUtf8(kScript)).ToUtf8() + "\n");
  plat::MakeDirs(box.Docs() + "/scripts");
  const std::string method = box.Docs() + "/scripts/Check.PYRPT";
  const std::string shown = box.File("shown.txt"), pdf = box.File("method.PDF"), out = box.File("method.out");
  // New file: the selector asks whether to create it (OK). Save (1002) lets
  // the script write its state into the unified-method file; the window's
  // Report button (1428) makes the report, its bar's PDF button (100) the
  // file; choosing the same file again brings its window to the front.
  const std::string script = "reply ok\nanswer " + method + "\ncommand 1182\ncommand 1002\nclick 1428\n" +  //
                             "reporttext " + shown + "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\n" +   //
                             "reply ok\nanswer " + method + "\ncommand 1182\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string output = Slurp(out);

  // The dialog proposes UnifiedMethod-YYYYMMDD-HHMM.PYRPT in the script folder.
  const auto dialogs = zadtest::LinesStarting(output, "dialog: ");
  ASSERT_GE(dialogs.size(), 1u) << output;
  const size_t at = dialogs[0].find("name: UnifiedMethod-");
  ASSERT_NE(at, std::string::npos) << dialogs[0];
  const std::string name = dialogs[0].substr(at + 6, 33);
  EXPECT_EQ(name.substr(22, 1), "-") << name;
  EXPECT_EQ(name.substr(27), ".PYRPT") << name;
  EXPECT_NE(dialogs[0].find("/scripts"), std::string::npos) << dialogs[0];
  EXPECT_EQ(output.find("Traceback"), std::string::npos) << output;

  // The report: the three outputs, run in print mode.
  const std::string report = Slurp(shown);
  ASSERT_FALSE(report.empty()) << output;
  for (const char* title : {"Scaled isotherm", "points", "factor"})
    EXPECT_NE(report.find(title), std::string::npos) << title << "\n" << report;
  EXPECT_NE(report.find("True"), std::string::npos) << report;
  // Its date is printed as every report prints dates: the full year and
  // the time with its seconds (it had a form of its own, "01/01/27 20:30").
  {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string year = std::to_string(1900 + local.tm_year);
    const size_t at = report.find(zadtest::Text(2209));
    ASSERT_NE(at, std::string::npos) << report;
    const std::string line = report.substr(at, report.find('\n', at) - at);
    EXPECT_NE(line.find(year), std::string::npos) << line;
    bool seconds = false;  // "20:30:15"
    for (size_t i = 0; i + 8 <= line.size() && !seconds; ++i) {
      const std::string t = line.substr(i, 8);
      seconds = t[2] == ':' && t[5] == ':';
      for (size_t k : {0u, 1u, 3u, 4u, 6u, 7u}) seconds = seconds && std::isdigit(static_cast<unsigned char>(t[k]));
    }
    EXPECT_TRUE(seconds) << line;
  }
  const std::string info = Shell("pdfinfo '" + pdf + "' 2>&1");
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  // Saving: the script wrote its state, a Python literal, into the file.
  const std::string state = Slurp(box.Docs() + "/scripts/Check.pyrpt");
  EXPECT_NE(state.find("'report id': 'unified method'"), std::string::npos) << state << output;
  // The second command chose the open file: its window came to the front
  // and no second document was made (a second one would fail to open).
  EXPECT_EQ(zadtest::LinesStarting(output, "dialog: Open").size(), 2u) << output;
  EXPECT_EQ(output.find("could not"), std::string::npos) << output;
}
