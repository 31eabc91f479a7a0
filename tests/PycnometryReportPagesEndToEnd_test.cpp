// Report pages of a pycnometer sample in the real program. The user-defined
// report run under a resource set whose texts are not the English ones: a
// script chosen for the report's first slot on the sample's Report Options
// page reads the sample's lists and draws a graph; the report ticked and
// run gives the script's graph and summary as pages, on screen and in the
// PDF. The results at 60 °F offered by the tabular report only once the
// user shows the asphalt option, and then on its page.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "documents/FileManager.h"
#include "platform/FileSystem.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycReportList.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// The program's resource scripts copied, with a few texts in German: the
// family's short name, the user-defined report and the volume heading.
std::string GermanResources(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path from = fs::path(plat::ProgramDir()) / "resources";
  fs::copy(from, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  const std::pair<std::string, std::string> texts[] = {
      {"2920", "Pyk"}, {"3040", "Benutzerdefinierter Bericht"}, {"23063", "Volumen"}};
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".rc") continue;
    std::string text = Slurp(entry.path().string());
    bool changed = false;
    for (const auto& [id, german] : texts) {
      const std::regex line("(\\n\\s+" + id + "\\s+)\"[^\"\\n]*\"");
      if (std::regex_search(text, line)) {
        text = std::regex_replace(text, line, "$1\"" + german + "\"");
        changed = true;
      }
    }
    if (changed) plat::WriteFileAtomic(entry.path().string(), text);
  }
  return "Benutzerdefinierter Bericht";
}

// p2: the second pressure of each run (psig).
void WriteSample(const std::string& path, const std::vector<float>& p2 = {10.21f, 10.22f, 10.35f, 10.21f, 10.2f},
                 int excludedRun = 2) {
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo Pycnometry"));
  NPyc::InstallPycReportLists();
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(path), HRX_EDIT));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetDescription(CStr(u"Glass beads 4"));
    s->GetPycSampleInfo()->SetSampleMass(12.5);
    NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
    c.SetInsert(1, {CStr(u"Medium"), 12.0, 8.0});
    c.SetInsertChoice(1, 3);
    for (uint16_t i = 0; i < p2.size(); ++i)
      c.SetExpansionCycle(19.5f, p2[i], 0, 22.4f, 22.4f, 60u * (i + 1), i == excludedRun, i);
    s->SetStatus(1);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
}

const char* kScript =
    "import vqx\n"
    "p = vqx._param\n"
    "d = p['Pycnometry'][0]['data']\n"
    "vqx.summary('Script keys').add('k', ['type', 'keys', 'lists', 'mass', 'excluded'],\n"
    "    [p['DataType'], '/'.join(p.keys()), '%d %d %d' % (len(p['Pycnometry']), len(p['SampleInfo']),\n"
    "     len(p['MaterialProperties'])), str(p['Pycnometry'][0]['sample mass']),\n"
    "     'decided by ' + '-'.join(str(int(x)) for x in d['exclude'])])\n"
    "c = vqx.pycnometry_cycle_data(0, 1)\n"
    "vqx.summary('Documented calls').add('c', ['first run', 'sample'],\n"
    "    ['%g s %.2f %.2f %.1f' % tuple(c), vqx.pycnometry_sample(0)['sample description']])\n"
    "g = vqx.graph('Second pressure by run', 'Run', 'P2')\n"
    "g.add('P2', [float(i + 1) for i in range(len(d['p2']))], d['p2'])\n";

}  // namespace

TEST(PycnometryReportPagesEndToEnd, AScriptsGraphBecomesAPageUnderAGermanResourceSet) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/glass.SMP";
  WriteSample(sample);
  const std::string script = box.Data() + "/runs.py";
  plat::WriteFileAtomic(script, kScript);
  const std::string resources = box.File("resources-de");
  const std::string udr = GermanResources(resources);


  const std::string screen = box.File("udr.txt"), pdf = box.File("udr.PDF");
  setenv("ZAD_RESOURCE_DIR", resources.c_str(), 1);
  // The script chosen for the first slot and saved with the sample.
  const std::string chosen = box.File("choose.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\nview 1\ntab Report Options\nchoose 1221 " + udr +
                                                "\npress 1220\nwindow\nanswer " + script +
                                                "\npress 2591\nchoose 2565 runs\ntype 2550 Runs\nclose\nreply yes\n",
                                            chosen),
                                  90),
            0)
      << Slurp(chosen);
  // Opened again, the report ticked, saved and run.
  const std::string out = box.File("udr.out");
  const int code = CProgramSandbox::Wait(
      box.Start("open " + sample + "\nwindow\nview 1\ntab Report Options\ncheck 1221 " + udr +
                    " on\ncommand 1002\nclick 1428\nreportshown\nreporttext " + screen + "\nanswer " + pdf +
                    "\nreportbutton 100\nwait " + pdf + "\nclose\n",
                out),
      120);
  unsetenv("ZAD_RESOURCE_DIR");
  const std::string run = Slurp(chosen) + Slurp(out);
  ASSERT_EQ(code, 0) << run << Slurp(out + ".err");
  // Closing after the script was chosen asks to save, and the user says yes.
  EXPECT_NE(Slurp(chosen).find("Save the changes?"), std::string::npos) << run;
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
  EXPECT_EQ(Slurp(out).find("box:"), std::string::npos) << run;
  const std::string text = Slurp(screen);
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' -");
  // The data type is the literal the module's calls check, whatever the
  // resource set calls the family, so the documented calls answer: the
  // first run was written at 60 s, 19.5 and 10.21 psig, 22.4 °C. The lists
  // hold the sample alone, in the key order.
  for (const std::string& want :
       {std::string("Pycnometry"), std::string("DataType/Pycnometry/SampleInfo/MaterialProperties"),
        std::string("1 1 1"), std::string("12.5"), std::string("Second pressure by run"),
        std::string("60 s 19.50 10.21 22.4"), std::string("Glass beads 4")}) {
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want << "\n" << run << text;
    EXPECT_NE(pdfText.find(want), std::string::npos) << "in the PDF: " << want << "\n" << pdfText;
  }
  EXPECT_EQ(text.find("not supported by a"), std::string::npos) << text;
  EXPECT_EQ(text.find("Pyk"), std::string::npos) << text;

  // The script's slot as an interactive editor: a run Ctrl+clicked out of
  // the run volumes runs the script again, which sees it; kept with OK and
  // saved.
  const std::string before = box.File("udr-before.txt"), after = box.File("udr-after.txt");
  const std::string edit = box.File("udr-edit.out");
  setenv("ZAD_RESOURCE_DIR", resources.c_str(), 1);
  const int editCode = CProgramSandbox::Wait(
      box.Start("open " + sample + "\nwindow\nview Runs\ninteractivetext " + before + "\nctrlclick 1\ninteractivetext " +
                    after + "\ngrab " + box.File("udr-editor.png") + "\npress 1230\ncommand 1002\nclose\n",
                edit),
      120);
  unsetenv("ZAD_RESOURCE_DIR");
  ASSERT_EQ(editCode, 0) << Slurp(edit) << Slurp(edit + ".err");
  for (const char* bad : {"greyed:", "no control", "no interactive editor", "no isotherm", "not shown", "failed "})
    EXPECT_EQ(Slurp(edit).find(bad), std::string::npos) << bad << "\n" << Slurp(edit);
  // The script gets the runs' exclude states: the instrument's (1) for all,
  // then the user's exclusion (2) of the first.
  EXPECT_NE(Slurp(before).find("decided by 1-1-1-1-1"), std::string::npos) << Slurp(before);
  EXPECT_NE(Slurp(after).find("decided by 2-1-1-1-1"), std::string::npos) << Slurp(after);
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    plat::WriteFileAtomic(std::string(keep) + "/udr-editor.png", Slurp(box.File("udr-editor.png")));
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    const CNumVector<unsigned char>& excluded = s->GetPycCollectedData()->GetExcludedFlags();
    EXPECT_EQ(std::vector<uint8_t>(excluded.begin(), excluded.end()), (std::vector<uint8_t>{1, 0, 1, 0, 0}));
  }
  CFileManager::Destroy();

  // The slot's options from the editor's graph menu: first cancelled (the
  // title as it was), then a new title kept with OK, which the window takes
  // and the sample keeps without being asked.
  const std::string options = box.File("udr-options.out"), menu = zadtest::Text(2966);
  const int optionsCode = CProgramSandbox::Wait(
      box.Start("open " + sample + "\nwindow\nview Runs\ngraphmenu " + menu + "\ntype 2550 Dropped\npress 2\nwindow\n"
                "graphmenu " + menu + "\nread 2565\ngrab " + box.File("udr-slot-options.png") +
                    "\ntype 2550 Run volumes\npress 1\nwindow\nclose\n",
                options),
      120);
  ASSERT_EQ(optionsCode, 0) << Slurp(options) << Slurp(options + ".err");
  for (const char* bad : {"greyed:", "no control", "not offered", "failed ", "Save the changes?"})
    EXPECT_EQ(Slurp(options).find(bad), std::string::npos) << bad << "\n" << Slurp(options);
  EXPECT_NE(Slurp(options).find("runs"), std::string::npos) << Slurp(options);
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    plat::WriteFileAtomic(std::string(keep) + "/udr-slot-options.png", Slurp(box.File("udr-slot-options.png")));
  const std::string reopened = box.File("udr-reopened.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\nview Run volumes\nview Dropped\nclose\n",
                                            reopened),
                                  90),
            0)
      << Slurp(reopened);
  EXPECT_NE(Slurp(reopened).find("view: Run volumes"), std::string::npos) << Slurp(reopened);
  EXPECT_NE(Slurp(reopened).find("greyed: view Dropped"), std::string::npos) << Slurp(reopened);
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    for (int p = 1; p <= 6; ++p)
      Shell("pdftoppm -r 60 -png -f " + std::to_string(p) + " -l " + std::to_string(p) + " -singlefile '" + pdf + "' '" +
            std::string(keep) + "/pyc-udr-" + std::to_string(p) + "'");
}

TEST(PycnometryReportPagesEndToEnd, TheSixtyDegreeColumnsAreOfferedWithTheAsphaltOptionAndReported) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/glass.SMP";
  WriteSample(sample);
  const std::string density60 = zadtest::Text(24060), screen = box.File("tabular60.txt"), pdf = box.File("tabular60.PDF");
  // Without the option the column is not among the choices; with it, it
  // is chosen with the mean of the density at 60 °F, and reported.
  const std::string without = box.File("tabular.out"), out = box.File("tabular60.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\nview 1\ntab Report Options\nchoose 1221 "
                                            "Tabular Report 1\npress 1220\nread 102\nclose\n",
                                            without),
                                  90),
            0)
      << Slurp(without);
  ASSERT_EQ(CProgramSandbox::Wait(
                box.Start("command 1104\nopen " + sample + "\nwindow\nview 1\ntab Report Options\nchoose 1221 "
                          "Tabular Report 1\npress 1220\nread 102\nchoose 102 " + density60 + "\ncheck 117 on\ngrab " +
                              box.File("tabular60.png") + "\nclose\nreply yes\n",
                          out),
                120),
            0)
      << Slurp(out);
  // Opened again (the option stays shown) and reported.
  const std::string report = box.File("report60.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " + screen +
                                                "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n",
                                            report),
                                  120),
            0)
      << Slurp(report);
  const std::string run = Slurp(without) + Slurp(out) + Slurp(report);
  for (const char* bad : {"greyed:", "no control", "no document window", "failed "})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
  const std::vector<std::string> reads = zadtest::LinesStarting(run, "read: 102 ");
  ASSERT_EQ(reads.size(), 2u) << run;
  EXPECT_EQ(reads[0].find(density60), std::string::npos) << reads[0];
  EXPECT_NE(reads[1].find(density60), std::string::npos) << reads[1];
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    plat::WriteFileAtomic(std::string(keep) + "/tabular60.png", Slurp(box.File("tabular60.png")));
  const std::string text = Slurp(screen);
  const std::string pdfText = Shell("pdftotext -layout '" + pdf + "' -");
  // The column heading and the statistics row of the density at 60 °F.
  for (unsigned id : {25024u, 25041u}) {
    EXPECT_NE(text.find(zadtest::Text(id)), std::string::npos) << id << "\n" << run << text;
    EXPECT_NE(pdfText.find(zadtest::Text(id)), std::string::npos) << id << "\n" << pdfText;
  }
}

// A run whose second pressure makes its sample volume negative (bad cup
// data) is a failed run: the tabular report shows its volume, says
// "Failed" where its density would stand and names it below the table,
// and its made-up density of 0 stays out of the mean. Runs 1, 3 and 4 are
// the same, so their mean density is the density of each.
TEST(PycnometryReportPagesEndToEnd, ARunWithANegativeVolumeIsReportedAsFailed) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/badcup.SMP";
  WriteSample(sample, {10.21f, 12.5f, 10.21f, 10.21f}, -1);
  const std::string screen = box.File("failed.txt"), out = box.File("failed.out");
  ASSERT_EQ(CProgramSandbox::Wait(
                box.Start("open " + sample + "\nwindow\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n", out),
                120),
            0)
      << Slurp(out);
  const std::string text = Slurp(screen);
  // The run rows: number, volume, its deviation, density, its deviation.
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream cells(line);
    std::vector<std::string> v;
    for (std::string c; cells >> c;) v.push_back(c);
    if (v.size() >= 5 && (v[0] == "1" || v[0] == "2" || v[0] == "3" || v[0] == "4") && rows.size() < 4) rows.push_back(v);
  }
  ASSERT_EQ(rows.size(), 4u) << text;
  EXPECT_LT(std::atof(rows[1][1].c_str()), 0.0) << "the volume as measured\n" << text;
  EXPECT_EQ(rows[1][3], zadtest::Text(23873)) << text;
  const double density = std::atof(rows[0][3].c_str());
  EXPECT_GT(density, 0.5) << text;
  EXPECT_EQ(rows[2][3], rows[0][3]) << text;
  EXPECT_NE(text.find("Failed run 2: its sample volume is not positive"), std::string::npos) << text;
  // The mean density, in the statistics below the runs.
  double mean = -1;
  std::istringstream again(text);
  for (std::string line; std::getline(again, line);)
    if (line.find(zadtest::Text(25034)) != std::string::npos) {
      const size_t at = line.find_first_of("0123456789", line.find(zadtest::Text(25034)) + zadtest::Text(25034).size());
      if (at != std::string::npos) mean = std::atof(line.c_str() + at);
    }
  EXPECT_NEAR(mean, density, 1e-4) << text;
  EXPECT_EQ(text.find("-0.0000"), std::string::npos) << text;
}
