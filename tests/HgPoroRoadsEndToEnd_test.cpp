// A measured porosimetry sample in the real program, its reduction's inputs
// changed with the points in as a laboratory changes them: the mercury's
// contact angle, surface tension and density, the penetrometer's constant,
// volume and weight, the sample and assembly masses. Each summary page is
// compared with a numpy reduction of the same raw points under the changed
// inputs (tests/porosimetry_reduction_oracle.py), also with the values typed
// with decimal commas under de_DE; and the unit choices changed with the report
// open, which every page follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "documents/FileManager.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/HgReportRun.h"
#include "tests/HgPoroSyntheticSample.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RoadShell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// The inputs of the reduction as the oracle takes them.
struct SRoadInputs {
  double washburn = 0, mass = 0, penVolume = 0, penMass = 0, assembly = 0, hgDensity = 0;
  double volumeFactor = 1;  // the raw volumes' scale (a changed penetrometer constant)
};

std::map<std::string, double> RoadOracle(const zadtest::SHgPoroSynthetic& s, const SRoadInputs& in,
                                         const std::string& file) {
  {
    std::ofstream f(file);
    f.precision(17);
    f << in.washburn << ' ' << in.mass << ' ' << in.penVolume << ' ' << in.penMass << ' ' << in.assembly << ' '
      << in.hgDensity << '\n';
    for (size_t i = 0; i < s.pressures.size(); ++i)
      f << s.pressures[i] << ' ' << s.volumes[i] * in.volumeFactor << ' ' << s.runs[i] << '\n';
  }
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/porosimetry_reduction_oracle.py");
  std::map<std::string, double> out;
  std::istringstream lines(RoadShell("/usr/bin/python3 '" + script + "' < '" + file + "'"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream l(line);
    std::string name;
    double v = 0;
    if (l >> name >> v && !(l >> std::ws).good()) out[name] = v;
  }
  return out;
}

// The number ending the line that holds label, its decimal mark and
// grouping as the page's locale writes them; NaN when the line is absent.
double RoadValue(const std::string& text, const std::string& label, bool comma) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(label);
    if (at == std::string::npos) continue;
    static const std::regex number(R"((-?[0-9][0-9.,]*)\s*([^\s0-9]*)\s*$)");
    std::smatch m;
    const std::string tail = line.substr(at + label.size());
    if (!std::regex_search(tail, m, number)) return std::nan("");
    std::string digits = m[1];
    const char group = comma ? '.' : ',';
    digits.erase(std::remove(digits.begin(), digits.end(), group), digits.end());
    if (comma) std::replace(digits.begin(), digits.end(), ',', '.');
    return std::stod(digits);
  }
  return std::nan("");
}

void StartRoadFiles() {
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  InstallHgPoroReportRun();
}

struct SRoad {
  const char* name;
  const char* locale;  // empty: the test's own
  std::string edits;   // script lines on the sample's Edit view
  // The inputs after the edits, from those of the sample as written.
  void (*change)(SRoadInputs&, double penConstant);
};

}  // namespace

TEST(HgPoroRoadsEndToEnd, ChangedReductionInputsMoveTheSummaryAsThePhysicsSays) {
  const SRoad roads[] = {
      {"as written", "", "", [](SRoadInputs&, double) {}},
      {"contact angle and surface tension", "",
       "tab Analysis Conditions\npress 1274\ntype 101 140\ntype 107 480\npress 1422\n",
       [](SRoadInputs& in, double) {
         in.washburn *= 480 * std::cos(140.0 * M_PI / 180) / (485 * std::cos(130.0 * M_PI / 180));
       }},
      {"mercury density", "", "tab Analysis Conditions\npress 1274\ntype 110 13.4\npress 1422\n",
       [](SRoadInputs& in, double) { in.hgDensity = 13.4; }},
      {"penetrometer constant", "", "tab Penetrometer\ntype 103 20\n",
       [](SRoadInputs& in, double constant) { in.volumeFactor = 20 / constant; }},
      {"penetrometer volume", "", "tab Penetrometer\ntype 109 6.2\n", [](SRoadInputs& in, double) { in.penVolume = 6.2; }},
      {"penetrometer weight", "", "tab Penetrometer\ntype 106 60.8\n", [](SRoadInputs& in, double) { in.penMass = 60.8; }},
      {"assembly mass", "", "tab Sample Information\ntype 1102 @ASSEMBLY@\n",
       [](SRoadInputs& in, double) { in.assembly -= 2; }},
      {"sample mass", "", "tab Sample Information\ntype 1110 0.6\n", [](SRoadInputs& in, double) { in.mass = 0.6; }},
      {"decimal commas", "de_DE.UTF-8",
       "tab Analysis Conditions\npress 1274\ntype 101 140,0\ntype 107 480,0\npress 1422\ntab Penetrometer\ntype 109 6,2\n"
       "tab Sample Information\ntype 1110 0,6\n",
       [](SRoadInputs& in, double) {
         in.washburn *= 480 * std::cos(140.0 * M_PI / 180) / (485 * std::cos(130.0 * M_PI / 180));
         in.penVolume = 6.2;
         in.mass = 0.6;
       }},
  };
  for (const SRoad& road : roads) {
    SCOPED_TRACE(road.name);
    if (*road.locale && !CProgramSandbox::HasLocale(road.locale)) continue;
    CProgramSandbox box;
    plat::MakeDirs(box.Data());
    const std::string sample = box.Data() + "/road.SMP";
    zadtest::SHgPoroSynthetic synthetic;
    synthetic.status = 1;  // the analysis complete: every mass may be typed
    StartRoadFiles();
    ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
    SRoadInputs in{synthetic.washburn, synthetic.mass, synthetic.penVolume, synthetic.penMass, 0, synthetic.hgDensity};
    double constant = 0;
    {
      std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_READER));
      ASSERT_TRUE(s && s->IsValid());
      in.assembly = s->GetJaxtilSampleInfo()->AssemblyMass.GetValue();
      constant = s->GetPenetrometerProp()->PenConstant.GetValue();
    }
    CFileManager::Destroy();
    std::string edits = road.edits;
    if (const size_t at = edits.find("@ASSEMBLY@"); at != std::string::npos) {
      char typed[32];
      std::snprintf(typed, sizeof typed, "%.4f", in.assembly - 2);
      edits.replace(at, 10, typed);
    }
    road.change(in, constant);
    const auto o = RoadOracle(synthetic, in, box.File("oracle.in"));
    ASSERT_EQ(o.count("total_volume"), 1u) << "python3 oracle did not answer";

    if (*road.locale) box.SetLocale(road.locale);
    const std::string screen = box.File("screen.txt"), out = box.File("road.out");
    const std::string script = "open " + sample + "\nwindow\nview 1\ntab Report Options\ncheck 2233 Summary Report on\n" +
                               edits + "command 1002\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n";
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 90), 0) << Slurp(out) << Slurp(out + ".err");
    const std::string said = Slurp(out);
    for (const char* bad : {"greyed:", "no control", "not offered", "no document window", "failed ", "box: "})
      EXPECT_EQ(said.find(bad), std::string::npos) << bad << "\n" << said;
    const std::string text = Slurp(screen);
    const bool comma = *road.locale != 0;
    EXPECT_NEAR(RoadValue(text, "Total Intrusion Volume at", comma), o.at("total_volume"), 0.6e-4) << text;
    EXPECT_NEAR(RoadValue(text, "Total Pore Area at", comma), o.at("total_area"), 0.6e-3 + 1e-5 * o.at("total_area"));
    EXPECT_NEAR(RoadValue(text, "Average Pore Diameter (4V/A)", comma), o.at("average_diameter"),
                0.06 + 1e-4 * o.at("average_diameter"))
        << text;
    EXPECT_NEAR(RoadValue(text, "Median Pore Diameter (Volume)", comma), o.at("median_volume_diameter"),
                0.05 * o.at("median_volume_diameter"));
    EXPECT_NEAR(RoadValue(text, "Bulk Density at", comma), o.at("bulk_density"), 0.6e-4) << text;
    EXPECT_NEAR(RoadValue(text, "Apparent (skeletal) Density at", comma), o.at("apparent_density"), 0.6e-4) << text;
    EXPECT_NEAR(RoadValue(text, "Porosity", comma), o.at("porosity"), 0.6e-2) << text;
  }
}

// The unit choices changed with the report open reach every page of it, the
// sample's conditions too: pressures in MPa, pore sizes in nm, on screen and
// in the PDF made afterwards; no pressure is left in psia.
TEST(HgPoroRoadsEndToEnd, UnitsChangedWithTheReportOpenReachTheConditionsPage) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/units.SMP";
  zadtest::SHgPoroSynthetic synthetic;
  synthetic.status = 1;
  StartRoadFiles();
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  SRoadInputs in{synthetic.washburn, synthetic.mass, synthetic.penVolume, synthetic.penMass, 0, synthetic.hgDensity};
  {
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_READER));
    ASSERT_TRUE(s && s->IsValid());
    in.assembly = s->GetJaxtilSampleInfo()->AssemblyMass.GetValue();
  }
  CFileManager::Destroy();
  const auto o = RoadOracle(synthetic, in, box.File("oracle.in"));
  ASSERT_EQ(o.count("median_volume_diameter"), 1u) << "python3 oracle did not answer";

  const std::string before = box.File("before.txt"), after = box.File("after.txt"), pdf = box.File("units.PDF"),
                    out = box.File("units.out");
  // 104 and 117: the pore-size unit nm and the pressure unit MPa.
  std::string options;
  StartRoadFiles();
  {
    CHgReportList list;
    options = list.GetReport(NHgReportList::kOptions)->GetName().ToUtf8();
  }
  CFileManager::Destroy();
  const std::string script = "open " + sample + "\nwindow\nview 1\ntab Report Options\ncheck 2233 Summary Report on\n"
                             "check 2233 " + options + " on\ncommand 1002\nclick 1428\nreportshown\nreporttext " + before +
                             "\ncommand 1100\nunitdialog check 104 on\nunitdialog check 117 on\nunitdialog press 1\n"
                             "reporttext " + after + "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n";
  EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  for (const char* bad : {"greyed:", "no control", "not offered", "no document window", "failed ", "no dialog"})
    EXPECT_EQ(said.find(bad), std::string::npos) << bad << "\n" << said;
  ASSERT_NE(Slurp(before).find("Fill pressure    0.500 psia"), std::string::npos) << Slurp(before);
  // By hand: 0.5 psia is 0.0034474 MPa; -2.74e-7 1/psia is -3.9740e-05 1/MPa
  // (145.0377 psia to the MPa); the median from the oracle's angstrom / 10.
  const double median = o.at("median_volume_diameter") / 10;
  for (const auto& [name, text] : {std::pair<std::string, std::string>{"screen", Slurp(after)},
                                   {"pdf", RoadShell("pdftotext -layout '" + pdf + "' -")}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(text.find("psia"), std::string::npos) << text.substr(0, 4000);
    EXPECT_NE(text.find("Fill pressure"), std::string::npos);
    EXPECT_NEAR(RoadValue(text, "Fill pressure", false), 0.0034474, 0.6e-5);
    EXPECT_NE(text.find("-3.9740e-05 1/MPa"), std::string::npos);
    EXPECT_NE(text.find("5.9952e-09 1/MPa"), std::string::npos);
    EXPECT_NEAR(RoadValue(text, "Median Pore Diameter (Volume)", false), median, 0.05 * median);
    EXPECT_NE(text.find(" nm"), std::string::npos);
  }
}
