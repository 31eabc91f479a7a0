// Heats of adsorption of static-chemisorption samples in the real program:
// three samples, each with a first and a repeat isotherm of Langmuir form at
// 300, 325 and 350 K (K = K0 exp(q/RT), 40 kJ/mol strong and 25 kJ/mol weak
// uptake), named in a state file; File > Open Heat of Adsorption makes the
// notebook of it and opens its editor; the report window gives each
// analysis its isostere table with the heats, and the editor's box for the
// first analysis takes that table off the next report.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleMass.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

constexpr double kHeatR = 0.00831441;  // kJ/(mol K)
constexpr double kStrongHeat = 40, kWeakHeat = 25;

// The points of a Langmuir isotherm (mmHg, cm³ STP/g) at t kelvin.
std::string HeatLangmuirBlock(double t, double q, double k0) {
  std::ostringstream out;
  out.precision(10);
  out << "Pressure (mmHg)\tQuantity (cm3/g STP)\n";
  const double k = k0 * std::exp(q / (kHeatR * t));
  for (double x = 0.5; x <= 400; x *= 1.25) out << x << '\t' << 2.0 * k * x / (1 + k * x) << '\n';
  return out.str();
}

bool WriteHeatSamples(const std::vector<std::pair<std::string, double>>& samples) {
  ResetLogFrontEndForTests();
  CFileManager::Create(CStr(u"Zadoravo"));
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  files->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo Chemi"), 1));
  files->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 2));
  for (EFMDataID id : {CChemStatSample::kTypeId, CChemStatMethod::kTypeId})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Chemi"));
  bool ok = true;
  for (const auto& [path, t] : samples) {
    std::unique_ptr<CChemStatSample> s(
        static_cast<CChemStatSample*>(CreateChemStatSample(CFileSpec::FromNative(path), HRX_EDIT)));
    ok = s && s->IsValid();
    if (!ok) break;
    s->GetChemStatSampleInfo()->GetMass() = CSampleMass(CSampleMass::kDirect, 0.5, 0, 1.0);
    std::istringstream in(HeatLangmuirBlock(t, kStrongHeat, 5e-9) + HeatLangmuirBlock(t, kWeakHeat, 2e-6));
    CLogQuietScope quiet;
    ok = s->GetChemStatCollectedData()->ImportPointsText(in, CStr(u"points")) == 0;
    s->GetChemStatCollectedData()->SetAnalysisTemperature(t - CollectedData::kKelvinOffset);
    s->SetStatus(SampleStatus(1));
    ok = ok && s->SaveAs(CFileSpec()) != 0;
    if (!ok) break;
  }
  files.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  return ok;
}

// The state file: three loadings (cm³ STP/g), the samples, every output,
// and both analyses.
std::string HeatStateFile(const std::vector<std::pair<std::string, double>>& samples) {
  std::string hoa = "3\n0.5 1 1.5\n" + std::to_string(samples.size()) + "\n";
  for (const auto& s : samples) hoa += s.first + "\n0.5 1 1 1\n";
  return hoa + "3\nfirst\n-2 1.5 2.5\nsecond\n1 1 1\n7 9\n0.5 0.25 4\n1 1\n";
}

std::vector<double> HeatNumbers(const std::string& line) {
  std::vector<double> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) {
    char* end = nullptr;
    const double v = std::strtod(w.c_str(), &end);
    if (end && *end == '\0' && end != w.c_str()) out.push_back(v);
  }
  return out;
}

// The isosteric heats of each isostere table in the text, by table title:
// its rows of five numbers (loading, slope, intercept, heat, its error).
std::vector<std::pair<std::string, std::vector<double>>> HeatTables(const std::string& text,
                                                                     const std::vector<std::string>& titles) {
  std::vector<std::pair<std::string, std::vector<double>>> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t from = line.find_first_not_of(' '), to = line.find_last_not_of(" \r");
    const std::string trimmed = from == std::string::npos ? std::string() : line.substr(from, to - from + 1);
    for (const std::string& t : titles)
      if (trimmed == t) out.push_back({t, {}});
    const std::vector<double> n = HeatNumbers(line);
    if (!out.empty() && n.size() == 5) out.back().second.push_back(n[3]);
  }
  // The graphs' legends name the analyses too, without a table.
  std::erase_if(out, [](const auto& table) { return table.second.empty(); });
  return out;
}

}  // namespace

TEST(StatChemHeatNotebookEndToEnd, StateFileNotebookGivesTheHeatOfEachAnalysis) {
  CProgramSandbox box;
  const std::string notebooks = box.Data() + "/notebooks";
  plat::MakeDirs(notebooks);
  std::vector<std::pair<std::string, double>> samples;
  for (double t : {300.0, 325.0, 350.0})
    samples.push_back({box.Data() + "/pt" + std::to_string(static_cast<int>(t)) + ".SMP", t});
  ASSERT_TRUE(WriteHeatSamples(samples));
  const std::string hoa = notebooks + "/pt.HOA";
  plat::WriteFileAtomic(hoa, HeatStateFile(samples));

  const std::string both = box.File("both.txt"), repeatOnly = box.File("repeat.txt"),
                    picture = box.File("heat-editor.png"), out = box.File("run.out");
  auto runScript = [&box](const std::string& script, const std::string& name) {
    const std::string out = box.File(name);
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
    const std::string run = Slurp(out);
    for (const char* bad : {"greyed:", "no control", "no document window", "failed ", "not offered"})
      EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
    return run;
  };
  const std::string run = runScript("answer " + hoa + "\ncommand 1179\nwindow\nread 132\nread 133\ngrab " + picture +
                                        "\nclick 1428\nreportshown\nreporttext " + both + "\nclose\n",
                                    "run.out");
  EXPECT_NE(run.find("views: Overview | Edit | Heat of Adsorption"), std::string::npos) << run;
  EXPECT_NE(run.find("read: 132 | enabled | on"), std::string::npos) << run;
  EXPECT_NE(run.find("read: 133 | enabled | on"), std::string::npos) << run;

  {
    // The page header's top line names the program by its application name.
    const std::string text = Slurp(both);
    const size_t top = text.find_first_not_of(" \r\n");
    ASSERT_NE(top, std::string::npos) << text;
    EXPECT_EQ(text.compare(top, 9, "Zadoravo "), 0) << text.substr(0, 200);
  }
  const std::string first = zadtest::Text(13368), repeat = zadtest::Text(13369);
  const auto tables = HeatTables(Slurp(both), {first, repeat});
  ASSERT_EQ(tables.size(), 2u) << Slurp(both);
  EXPECT_EQ(tables[0].first, first);
  EXPECT_EQ(tables[1].first, repeat);
  // Clausius-Clapeyron on Langmuir isotherms with K = K0 exp(q/RT) gives
  // q at every loading.
  for (const auto& [title, heats] : tables) {
    ASSERT_EQ(heats.size(), 3u) << title << "\n" << Slurp(both);
    const double q = title == first ? kStrongHeat : kWeakHeat;
    for (double h : heats) EXPECT_NEAR(h, q, q * 0.01) << title;
  }
  // The notebook opened again, its first-analysis box cleared in the
  // editor: the next report has the repeat analysis's table alone.
  const std::string nbk = notebooks + "/pt.NBK";
  runScript("answer " + nbk + "\ncommand 1179\nview Heat of Adsorption\ncheck 132 off\nclick 1428\nreportshown\nreporttext " +
                repeatOnly + "\nreply no\nclose\n",
            "again.out");
  const auto after = HeatTables(Slurp(repeatOnly), {first, repeat});
  ASSERT_EQ(after.size(), 1u) << Slurp(repeatOnly);
  EXPECT_EQ(after[0].first, repeat);

  const std::string pictures = plat::JoinPath(plat::ProgramDir(), "test-output");
  plat::MakeDirs(pictures);
  std::ifstream src(picture, std::ios::binary);
  std::ofstream(pictures + "/heat-editor.png", std::ios::binary) << src.rdbuf();
}

// A new notebook for static chemisorption (File > Open Heat of Adsorption,
// a new name): its Files... takes the three static samples, and a sample's
// path typed into the empty row of its isotherm grid adds that sample's
// isotherms. The heats are the Langmuir ones the samples were made with.
TEST(StatChemHeatNotebookEndToEnd, ANewNotebookTakesStaticSamplesByFilesAndByATypedPath) {
  CProgramSandbox box;
  const std::string notebooks = box.Data() + "/notebooks";
  plat::MakeDirs(notebooks);
  std::vector<std::pair<std::string, double>> samples;
  for (double t : {300.0, 325.0, 350.0})
    samples.push_back({box.Data() + "/pt" + std::to_string(static_cast<int>(t)) + ".SMP", t});
  ASSERT_TRUE(WriteHeatSamples(samples));
  auto runScript = [&box](const std::string& script, const std::string& name) {
    const std::string out = box.File(name);
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out);
  };
  struct SRoad {
    const char* name;
    bool typed;
  } roads[] = {{"files", false}, {"typed", true}};
  for (const SRoad& road : roads) {
    SCOPED_TRACE(road.name);
    const std::string fresh = notebooks + "/" + road.name + ".HOA", shown = box.File(std::string(road.name) + ".txt");
    std::string steps = "answer " + fresh + "\nreply ok\ncommand 1179\n";
    if (road.typed) {
      // The first two through Files..., the third typed below them.
      steps += "answer \"" + samples[0].first + "\" \"" + samples[1].first + "\"\nclick 121\n";
      steps += "cell 120 4 0 " + samples[2].first + "\nsettle\n";
    } else {
      steps += "answer";
      for (const auto& sample : samples) steps += " \"" + sample.first + "\"";
      steps += "\nclick 121\n";
    }
    steps += "click 1428\nreportshown\nreporttext " + shown + "\nclose\nreply no\n";
    const std::string run = runScript(steps, std::string(road.name) + ".out");
    const std::string text = Slurp(shown);
    // Every sample's two isotherms are listed, each at its temperature.
    for (const char* t : {"300.000", "325.000", "350.000"}) EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << run << text;
    const std::string first = zadtest::Text(13368), repeat = zadtest::Text(13369);
    const auto tables = HeatTables(text, {first, repeat});
    ASSERT_EQ(tables.size(), 2u) << run << text;
    for (const auto& [title, heats] : tables) {
      ASSERT_FALSE(heats.empty()) << title;
      const double q = title == first ? kStrongHeat : kWeakHeat;
      for (double h : heats) EXPECT_NEAR(h, q, q * 0.01) << title;
    }
  }
}

