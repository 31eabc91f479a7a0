// Roads a lab varies on a pycnometer sample in the real program, driven by
// its script, the numbers compared with values worked by hand (the gas law
// with the compressibility table, tests/pycnometry_oracle.py): a result
// imported from a networked instrument whose sample mass is corrected on
// the main page reports the densities of the new mass in the interactive
// editor, on screen, in the text file and in the spreadsheet; a run the
// instrument left out, taken back in, counts everywhere. A new sample that
// takes its set-up over from an imported one on its main page keeps the
// values the instrument sent for what the analysis does not use and clears
// the run precision its three cycles cannot use, wherever the set-up was
// taken over. A summary with no run counted says its statistics are not
// computed. Under a German locale the mass and a chamber volume typed with
// decimal commas are the numbers meant, on screen and in the file, and the
// XML export keeps its points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/pointer.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/FileSpec.h"
#include "documents/FileManager.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycSPC.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycReportList.h"
#include "tests/LoopbackHttpServer.h"
#include "tests/ProgramSandbox.h"
#include "tests/SPCDocumentRoad.h"

using zadtest::CLoopbackHttpServer;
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

void ExpectEveryStepTaken(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "no dialog", "no document window", "not offered", "failed ",
                          "no interactive editor"})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

// The fixture result edited by JSON pointer: (pointer, number) pairs.
std::string Result(const std::vector<std::pair<const char*, double>>& changes) {
  std::string text;
  EXPECT_EQ(plat::ReadFile(plat::testing::SourceDir() + "/tests/data/netimport/result.json", text), 0);
  rapidjson::Document d;
  d.Parse(text.c_str());
  for (const auto& [pointer, value] : changes) rapidjson::Pointer(pointer).Set(d, value);
  rapidjson::StringBuffer b;
  rapidjson::Writer<rapidjson::StringBuffer> w(b);
  d.Accept(w);
  return b.GetString();
}

// One result served on 127.0.0.1 and imported by the program into the
// samples folder; the path of the sample written, empty when none was.
std::string ImportOneResult(CProgramSandbox& box, const std::string& document) {
  CLoopbackHttpServer server;
  server.Json("/rest/api-v1/instruments_with_results/",
              R"({"instruments":[{"model":"Zeze","serial":"5","first":1,"last":1}]})");
  server.Json("/rest/api-v1/get_results_between/?model=Zeze&serial=5&first_id=1&last_id=1",
              R"({"results":[{"id":1,"start_time":1700000000}]})");
  server.Json("/rest/api-v1/get_zadoravo_result/?model=Zeze&serial=5&result_id=1", document);
  const CStr folder = CFileSpec::FromNative(box.Data() + "/").GetFolder();
  const std::string importFile = box.File("import.out");
  EXPECT_EQ(CProgramSandbox::Wait(box.Start("command 50001\nimportdialog type 103 " + folder.ToUtf8() +
                                                "\nimportdialog type 104 " + server.Address() +
                                                "\nimportdialog press 105\nimportdialog press 108\nimportdone"
                                                "\nimportdialog press 2\nclose\n",
                                            importFile),
                                  120),
            0)
      << Slurp(importFile);
  std::vector<std::string> names, samples;
  plat::ListDir(box.Data(), names);
  for (const std::string& n : names)
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".SMP") == 0) samples.push_back(n);
  EXPECT_EQ(samples.size(), 1u) << Slurp(importFile);
  return samples.size() == 1 ? box.Data() + "/" + samples.front() : std::string();
}

// The oracle's answers, one line of numbers per question.
std::vector<std::vector<double>> Oracle(const std::string& questions) {
  plat::testing::TempDir dir;
  const std::string in = dir.File("q.txt");
  EXPECT_EQ(plat::WriteFileAtomic(in, questions), 0);
  const std::string answer = Shell("/usr/bin/python3 '" + plat::testing::SourceDir() +
                                   "/tests/pycnometry_oracle.py' < '" + in + "'");
  std::vector<std::vector<double>> out;
  std::istringstream lines(answer);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream is(line);
    out.emplace_back();
    for (double v; is >> v;) out.back().push_back(v);
  }
  return out;
}

std::string Fixed4(double x) {
  char s[32];
  std::snprintf(s, sizeof s, "%.4f", x);
  return s;
}

// Helium, the expansion chamber filled first (cell 11.25, expansion 7.75
// cm³), runs at the calibration temperature, no cup and an insert of 1 cm³;
// the instrument left the first run out and weighed 2.5 g.
std::string ImportHeliumResult(CProgramSandbox& box) {
  return ImportOneResult(box, Result({{"/expansion/temp_anl_block/0", 24.5},
                                      {"/expansion/temp_anl_block/1", 24.5},
                                      {"/expansion/temp_anl_block/2", 24.5},
                                      {"/parameters/cup/volume", 0.0},
                                      {"/parameters/insert/volume", 1.0},
                                      {"/parameters/insert/temperature", 24.5}}));
}

// By hand: each run's volume from its zero, fill and expansion readings
// (as the instrument's single-precision values), less the insert.
std::vector<double> HeliumVolumes() {
  const float p0[] = {0.01f, 0.02f, 0.015f}, p1[] = {19.5f, 19.6f, 19.4f}, p2[] = {10.2f, 10.25f, 10.1f};
  std::ostringstream q;
  q.precision(17);
  for (int i = 0; i < 3; ++i)
    q << "R He 11.25 7.75 1 24.5 0 " << double(p0[i]) << ' ' << double(p1[i]) << ' ' << double(p2[i]) << " 24.5\n";
  std::vector<double> v;
  for (const auto& row : Oracle(q.str()))
    if (row.size() == 1) v.push_back(row[0] - 1.0);
  return v;
}

// Mean, standard deviation and relative deviation of the volumes and of
// the densities of the mass over the runs whose flag is 0.
std::vector<std::vector<double>> Statistics(const std::vector<double>& v, double mass, const char* flags) {
  std::ostringstream d;
  d.precision(17);
  d << "D";
  for (double x : v) d << ' ' << x;
  d << " | " << flags << "\nD";
  for (double x : v) d << ' ' << mass / x;
  d << " | " << flags << '\n';
  return Oracle(d.str());
}

}  // namespace

TEST(PycnometryLabRoadsEndToEnd, AnImportedResultsCorrectedMassMovesItsDensitiesEverywhere) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  // The lab corrects the instrument's 2.5 g to 3.
  const std::string sample = ImportHeliumResult(box);
  ASSERT_FALSE(sample.empty());
  const std::vector<double> v = HeliumVolumes();
  ASSERT_EQ(v.size(), 3u);
  auto stats = [&v](double mass, const char* flags) { return Statistics(v, mass, flags); };
  // Runs 2 and 3 counted; then all three.
  const auto out2 = stats(3.0, "1 0 0"), all3 = stats(3.0, "0 0 0");
  ASSERT_EQ(out2.size(), 2u);
  ASSERT_EQ(all3.size(), 2u);
  const std::string screen = box.File("report.txt"), txt = box.File("report.TXT"), xls = box.File("report.XLS");
  const std::string typed = box.File("typed.txt"), included = box.File("included.txt");
  const std::string script = "open " + sample + "\nwindow\nread 1111\ntype 1111 3\nread 1111\nview Density vs. Run\n"
                             "read 4002\ninteractivetext " + typed + "\nctrlclick 1\ninteractivetext " + included +
                             "\nctrlclick 1\npress 1230\nview 0\nclick 1428\nreportshown\nreporttext " + screen +
                             "\nanswer " + txt + "\nreportbutton 103\nwait " + txt + "\nanswer " + xls +
                             "\nreportbutton 101\nwait " + xls + "\nreply no\nclose\n";
  const std::string runFile = box.File("run.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, runFile), 120), 0) << Slurp(runFile) << Slurp(runFile + ".err");
  const std::string run = Slurp(runFile);
  ExpectEveryStepTaken(run);
  EXPECT_NE(run.find("read: 1111 | enabled | text: 2.5000"), std::string::npos) << run;
  EXPECT_NE(run.find("read: 1111 | enabled | text: 3.0000"), std::string::npos) << run;
  EXPECT_NE(run.find("read: 4002 | enabled | text: 3.0000"), std::string::npos) << run;
  EXPECT_NE(run.find("ctrlclick: point 0"), std::string::npos) << run;

  // Mean and standard deviation of the volumes and the densities.
  auto expectStatistics = [](const std::string& where, const std::string& text,
                             const std::vector<std::vector<double>>& s) {
    for (const std::string& want : {Fixed4(s[0][0]) + " cm³", Fixed4(s[0][1]) + " cm³", Fixed4(s[1][0]) + " g/cm³",
                                    Fixed4(s[1][1]) + " g/cm³"})
      EXPECT_NE(text.find(want), std::string::npos) << where << ": " << want << "\n" << text;
  };
  expectStatistics("the editor with the typed mass", Slurp(typed), out2);
  expectStatistics("the editor with the first run taken in", Slurp(included), all3);
  // The run left out again before OK: the report is that of the corrected
  // mass with the instrument's exclusion.
  expectStatistics("on screen", Slurp(screen), out2);
  std::string text = Slurp(txt);
  std::string ascii;
  for (char c : text)
    if (c != '\0') ascii += c;
  for (const std::string& want : {Fixed4(out2[1][0]), Fixed4(out2[1][1]), Fixed4(3.0 / v[1]), Fixed4(3.0 / v[2])})
    EXPECT_NE(ascii.find(want), std::string::npos) << "in the text file: " << want << "\n" << ascii;
  const std::string cells = Shell("/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                  "for s in b.sheets():\n  for r in range(s.nrows):\n"
                                  "    print(chr(9).join(str(c.value) for c in s.row(r)))\" '" + xls + "'");
  // The spreadsheet's run rows hold the run numbers and the run densities
  // as numbers, the first run's exclusion marked in the cell beside its
  // number.
  std::vector<double> densities;
  std::istringstream rows(cells);
  for (std::string line; std::getline(rows, line);) {
    std::vector<std::string> cell;
    std::istringstream split(line);
    for (std::string c; std::getline(split, c, '\t');) cell.push_back(c);
    if (cell.size() >= 5 && ((cell[0] == "1.0" && cell[1] == "*") || ((cell[0] == "2.0" || cell[0] == "3.0") && cell[1].empty())))
      densities.push_back(std::atof(cell[4].c_str()));
  }
  ASSERT_EQ(densities.size(), 3u) << cells;
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(densities[i], 3.0 / v[i], 6e-5) << i << "\n" << cells;
  // The mean density: a number cell holding the shown digits (xlrd's str
  // drops trailing zeros), its unit beside it or in its column's title.
  std::string mean = Fixed4(out2[1][0]);
  while (mean.back() == '0') mean.pop_back();
  if (mean.back() == '.') mean += '0';
  EXPECT_NE(cells.find(mean), std::string::npos) << cells;
  EXPECT_NE(cells.find("g/cm³"), std::string::npos) << cells;
}

// A powder result (no resin density) with P2 recording off and no P2
// cycles or points, taken over by a new sample: on its main page, where the
// conditions page is built after it, and on the information page of the
// window's Edit view with the conditions page open beside it. Either way
// the page shows and saves the unused values as the instrument sent them,
// the cycles the analysis uses, and run precision cleared (with the
// result's three cycles it is of no use to a new analysis): what the
// sample holds does not hang on where the user took the set-up over.
TEST(PycnometryLabRoadsEndToEnd, ASetUpTakenOverKeepsTheUnusedValuesTheInstrumentSentOnEitherPage) {
  const struct {
    const char* road;
    const char* script;  // before "saveas"
  } roads[] = {
      {"main page", "window\nanswer %s\npress 1200\nview Edit\ntab Analysis Conditions\n"},
      {"Edit view", "window\nview Edit\ntab Analysis Conditions\nread 121\ntab Sample Information\nanswer %s\n"
                    "press 1200\ntab Analysis Conditions\n"},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    CProgramSandbox box;
    plat::MakeDirs(box.Data());
    const std::string imported = ImportOneResult(box, Result({{"/parameters/resin_density", 0.0}}));
    ASSERT_FALSE(imported.empty());
    const std::string mine = box.Data() + "/mine.SMP";
    const std::string outFile = box.File("take.out");
    std::string steps = road.script;
    steps.replace(steps.find("%s"), 2, imported);
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 1401\ncommand 1293\n" + steps +
                                                  "read 135\nread 138\nread 131\nread 111\nread 121\nsaveas " + mine +
                                                  "\nclose\n",
                                              outFile),
                                    120),
              0)
        << Slurp(outFile) << Slurp(outFile + ".err");
    const std::string out = Slurp(outFile);
    ExpectEveryStepTaken(out);
    EXPECT_NE(out.find("read: 135 | greyed | text: 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("read: 138 | greyed | text: 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("read: 131 | enabled | text: 4\n"), std::string::npos) << out;
    EXPECT_NE(out.find("read: 111 | enabled | text: 3\n"), std::string::npos) << out;
    EXPECT_NE(out.find("read: 121 | greyed | off"), std::string::npos) << out;
    CFileManager::Create(CStr(u"Zadoravo"));
    {
      std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(mine), HRX_READER));
      auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
      ASSERT_TRUE(s && s->IsValid()) << out;
      const NPyc::SAnalCondZiriData& c = s->GetAnalysisCond()->Data();
      EXPECT_EQ(c.p2EquilibrationCycles, 0);
      EXPECT_EQ(c.p2EquilibrationPoints, 0);
      EXPECT_EQ(c.p1EquilibrationPoints, 4);
      EXPECT_FALSE(c.p2RecordEquilibration);
      EXPECT_EQ(c.numCycles, 3);
      EXPECT_FALSE(c.useRunPrecision);
    }
    CFileManager::Destroy();
  }
}

// The corrected mass saved, the sample's SPC values follow it: an SPC
// document over the imported sample charts its mean density and tables its
// mass, mean density and density deviation.
TEST(PycnometryLabRoadsEndToEnd, TheSPCValuesOfAnImportedResultFollowItsCorrectedMass) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = ImportHeliumResult(box);
  ASSERT_FALSE(sample.empty());
  const std::vector<double> v = HeliumVolumes();
  ASSERT_EQ(v.size(), 3u);
  const auto hand = Statistics(v, 3.0, "1 0 0");
  ASSERT_EQ(hand.size(), 2u);
  const std::string edit = box.File("edit.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\ntype 1111 3\ncommand 1002\nclose\n", edit), 120), 0)
      << Slurp(edit);
  ExpectEveryStepTaken(Slurp(edit));

  constexpr uint16_t kMass = 100, kMeanDensity = 119, kDensityDeviation = 120;
  const std::string spc = box.Data() + "/Imported.SPC";
  ASSERT_TRUE(zadtest::spc::WriteSPCDocument(
      box.Data(), {CFileSpec::FromNative(sample)},
      [&spc](CFileSubsystem& files) -> std::unique_ptr<CCoordSubset> {
        CFileManager::Get()->RegisterAppName(NPyc::CSPCOpt::kTypeId, CStr(u"Zadoravo Pycnometry"));
        if (!NPyc::CreatePycSPCPrototypes(&files)) return nullptr;
        return std::unique_ptr<CCoordSubset>(NPyc::CreatePycSPCOptions(CFileSpec::FromNative(spc), HRX_EDIT));
      },
      [](CSPCReportOpt& opt) {
        for (uint16_t id : {kMass, kMeanDensity, kDensityDeviation}) opt.GetVarList()->AddVariable(NPyc::CSPCVariable(id));
      },
      kMeanDensity, {kMass, kMeanDensity, kDensityDeviation}));
  const std::string shown = box.File("shown.txt"), out = box.File("spc.out");
  plat::WriteFileAtomic(box.Ini(), "[public]\nAskAboutSPCWrite=0\n");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer " + spc + "\ncommand 1085\nclick 1343\nreportshown\nreporttext " +
                                                shown + "\nclose\n",
                                            out),
                                  180),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string report = Slurp(shown);
  const std::vector<double> chart = zadtest::spc::ChartValues(report, 1);
  ASSERT_EQ(chart.size(), 1u) << report;
  EXPECT_NEAR(chart[0], hand[1][0], 5e-5) << report;
  // The table's row of the sample: its mass, mean density and deviation.
  std::vector<std::string> words;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line) && words.empty();)
    if (line.find(".SMP") != std::string::npos) {
      std::istringstream split(line);
      for (std::string w; split >> w;) words.push_back(w);
    }
  ASSERT_GE(words.size(), 3u) << report;
  EXPECT_EQ(std::vector<std::string>(words.end() - 3, words.end()),
            (std::vector<std::string>{"3.0000", Fixed4(hand[1][0]), Fixed4(hand[1][1])}))
      << report;
}

namespace {

// Five runs of glass beads filled into the cell first (cell 12, expansion
// 8 cm³ of the medium cell), the third left out by the instrument, as the
// family's records write them.
void WriteGlassSample(const std::string& path) {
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
    c.SetInsert(0, {CStr(u"Large"), 14.0, 9.0});
    c.SetInsert(1, {CStr(u"Medium"), 12.0, 8.0});
    c.SetInsertChoice(1, 2);
    const float p2[] = {10.21f, 10.22f, 10.35f, 10.21f, 10.2f};
    for (uint16_t i = 0; i < 5; ++i) c.SetExpansionCycle(19.5f, p2[i], 0, 22.4f, 22.4f, 60u * (i + 1), i == 2, i);
    s->SetStatus(1);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
}

std::string Comma(std::string s) {
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

}  // namespace

TEST(PycnometryLabRoadsEndToEnd, DecimalCommasTypedUnderAGermanLocaleAreTheNumbersMeant) {
  if (!CProgramSandbox::HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale on this system";
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/glass.SMP";
  WriteGlassSample(sample);
  // By hand: the runs' volumes with the expansion volume typed, the
  // statistics of the four runs counted with the mass typed.
  const float p2[] = {10.21f, 10.22f, 10.35f, 10.21f, 10.2f};
  std::ostringstream q;
  q.precision(17);
  for (float p : p2) q << "S 12 8.25 0 0 " << double(19.5f) << ' ' << double(p) << '\n';
  std::vector<double> v;
  for (const auto& row : Oracle(q.str()))
    if (row.size() == 1) v.push_back(row[0]);
  ASSERT_EQ(v.size(), 5u);
  const auto hand = Statistics(v, 1.2345, "0 0 1 0 0");
  ASSERT_EQ(hand.size(), 2u);

  box.SetLocale("de_DE.UTF-8");
  const std::string editor = box.File("editor.txt"), screen = box.File("report.txt"), xml = box.File("report.XML");
  const std::string runFile = box.File("run.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\ntype 1111 1,2345\nread 1111\n"
                                                "view Density vs. Run\nread 4002\ntype 1008 8,25\nread 1008\n"
                                                "interactivetext " + editor + "\npress 1230\ncommand 1002\nview 0\n"
                                                "click 1428\nreportshown\nreporttext " + screen + "\nanswer " + xml +
                                                "\nreportbutton 107\nwait " + xml + "\nclose\n",
                                            runFile),
                                  120),
            0)
      << Slurp(runFile) << Slurp(runFile + ".err");
  const std::string run = Slurp(runFile);
  ExpectEveryStepTaken(run);
  EXPECT_NE(run.find("read: 1111 | enabled | text: 1,2345"), std::string::npos) << run;
  EXPECT_NE(run.find("read: 4002 | enabled | text: 1,2345"), std::string::npos) << run;
  EXPECT_NE(run.find("read: 1008 | enabled | text: 8,2500"), std::string::npos) << run;
  // The numbers of the user's locale on screen.
  for (const std::string& where : {editor, screen})
    for (const std::string& want : {Comma(Fixed4(hand[0][0])) + " cm³", Comma(Fixed4(hand[0][1])) + " cm³",
                                    Comma(Fixed4(hand[1][0])) + " g/cm³", Comma(Fixed4(hand[1][1])) + " g/cm³"})
      EXPECT_NE(Slurp(where).find(want), std::string::npos) << where << ": " << want << "\n" << Slurp(where);
  // The XML export's numbers keep their points: every run's density is
  // among them, read as C reads it.
  const std::string exported = Slurp(xml);
  std::vector<double> numbers;
  for (size_t at = exported.find("<number>"); at != std::string::npos; at = exported.find("<number>", at + 1)) {
    const size_t end = exported.find("</number>", at);
    ASSERT_NE(end, std::string::npos) << exported;
    const std::string text = exported.substr(at + 8, end - at - 8);
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    numbers.push_back(std::strtod(text.c_str(), nullptr));
  }
  for (double x : v) {
    bool found = false;
    for (double n : numbers) found = found || std::fabs(n - 1.2345 / x) < 1e-5;
    EXPECT_TRUE(found) << 1.2345 / x << "\n" << exported;
  }
  // Saved as typed.
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << run;
    EXPECT_DOUBLE_EQ(s->GetPycSampleInfo()->GetMass().GetSampleMass(), 1.2345);
    EXPECT_DOUBLE_EQ(s->GetPycCollectedData()->GetInsert(1).expansionVolume, 8.25);
    EXPECT_DOUBLE_EQ(s->GetPycCollectedData()->GetInsert(1).cellVolume, 12.0);
  }
  CFileManager::Destroy();
}

// Under a German locale the mass typed in the trend editor key by key as
// "2.6" (a point, which there is no decimal mark): from the "." on the
// field is red, and the live results beside the plot say which field holds
// an error instead of showing the densities of the 2 g the first key gave.
// "2,6" typed then gives the densities of 2.6 g, worked by hand.
TEST(PycnometryLabRoadsEndToEnd, AMassInErrorInTheTrendEditorFeedsNoLiveResult) {
  if (!CProgramSandbox::HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale on this system";
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/glass.SMP";
  WriteGlassSample(sample);
  const float p2[] = {10.21f, 10.22f, 10.35f, 10.21f, 10.2f};
  std::ostringstream q;
  q.precision(17);
  for (float p : p2) q << "S 12 8 0 0 " << double(19.5f) << ' ' << double(p) << '\n';
  std::vector<double> v;
  for (const auto& row : Oracle(q.str()))
    if (row.size() == 1) v.push_back(row[0]);
  ASSERT_EQ(v.size(), 5u);
  const auto two = Statistics(v, 2.0, "0 0 1 0 0"), typed = Statistics(v, 2.6, "0 0 1 0 0");
  ASSERT_EQ(two.size(), 2u);
  ASSERT_EQ(typed.size(), 2u);
  const std::string twoDensity = Comma(Fixed4(two[1][0])) + " g/cm³", typedDensity = Comma(Fixed4(typed[1][0])) + " g/cm³";

  box.SetLocale("de_DE.UTF-8");
  const std::string first = box.File("first.txt"), red = box.File("red.txt"), good = box.File("good.txt");
  const std::string runFile = box.File("run.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\nview Density vs. Run\ntypein 4002 2\n"
                                                "interactivetext " + first + "\ntypein 4002 2.\ntypein 4002 2.6\n"
                                                "read 4002\ninteractivetext " + red + "\ngrab " + box.File("red.png") +
                                                "\ntypein 4002 2,6\ninteractivetext " + good + "\npress 1231\nclose\n"
                                                "reply no\n",
                                            runFile),
                                  120),
            0)
      << Slurp(runFile) << Slurp(runFile + ".err");
  const std::string run = Slurp(runFile);
  ExpectEveryStepTaken(run);
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    plat::WriteFileAtomic(std::string(keep) + "/pyc-trend-mass-in-error.png", Slurp(box.File("red.png")));
  EXPECT_NE(run.find("read: 4002 | enabled | text: 2.6"), std::string::npos) << run;
  // The first key alone is 2 g, a sound value.
  EXPECT_NE(Slurp(first).find(twoDensity), std::string::npos) << twoDensity << "\n" << Slurp(first);
  // Red: no density at all, the field named.
  const std::string refused = Slurp(red);
  EXPECT_EQ(refused.find(twoDensity), std::string::npos) << refused;
  EXPECT_EQ(refused.find("g/cm³"), std::string::npos) << refused;
  EXPECT_NE(refused.find("No results while Sample mass holds an error"), std::string::npos) << refused;
  // Mended: the density of 2.6 g.
  EXPECT_NE(Slurp(good).find(typedDensity), std::string::npos) << typedDensity << "\n" << Slurp(good);
  EXPECT_EQ(Slurp(good).find("No results while"), std::string::npos) << Slurp(good);
}

// The instrument's result as it came, with a cup that leaves every run's
// sample volume negative: no run counts, and the summary says its
// statistics are not computed, on screen and in the editor beside the
// trend plot, where a number would stand.
TEST(PycnometryLabRoadsEndToEnd, ASummaryWithNoRunCountedSaysItsStatisticsAreNotComputed) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = ImportOneResult(box, Result({}));
  ASSERT_FALSE(sample.empty());
  const std::string screen = box.File("report.txt"), editor = box.File("editor.txt"), runFile = box.File("run.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview Density vs. Run\ninteractivetext " + editor +
                                                "\nview 0\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n",
                                            runFile),
                                  120),
            0)
      << Slurp(runFile) << Slurp(runFile + ".err");
  ExpectEveryStepTaken(Slurp(runFile));
  const std::string notComputed = zadtest::Text(23875);
  EXPECT_NE(Slurp(screen).find("Failed run 1, 2, 3"), std::string::npos) << Slurp(screen);
  for (const std::string& where : {screen, editor}) {
    const std::string text = Slurp(where);
    // The rows of the mean and the deviation of the volume and the
    // density say they are not computed.
    size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      const size_t first = line.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      for (const std::string& label : {zadtest::Text(23861), zadtest::Text(23862)})
        if (line.compare(first, label.size() + 1, label + " ") == 0) {
          EXPECT_NE(line.find(notComputed), std::string::npos) << where << ": " << line << "\n" << text;
          ++count;
        }
    }
    EXPECT_EQ(count, 4u) << where << "\n" << text;
    EXPECT_EQ(text.find(zadtest::Text(3140)), std::string::npos) << where << "\n" << text;
  }
  // The tabular report's statistics below its runs: the volume and the
  // density rows say so too, where they read 0.0000 before.
  const std::string text = Slurp(screen);
  size_t rows = 0;
  std::istringstream lines(text.substr(text.find(zadtest::Text(25029))));
  for (std::string line; std::getline(lines, line) && rows < 2;) {
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    for (const unsigned id : {25033u, 25034u})
      if (line.compare(first, zadtest::Text(id).size() + 1, zadtest::Text(id) + " ") == 0) {
        EXPECT_NE(line.find(notComputed), std::string::npos) << line << "\n" << text;
        EXPECT_EQ(line.find("0.0000"), std::string::npos) << line << "\n" << text;
        ++rows;
      }
  }
  EXPECT_EQ(rows, 2u) << text;
}
