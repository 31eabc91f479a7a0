// The differential hysteresis map of a text isotherm with scanning cycles,
// in the real program under de_DE: the points follow one another as they
// were measured, each cycle rising to its top and falling back to a common
// bottom, the tops increasing. The import gives the map one series per
// cycle, and the map's model is chosen at once for the sample's gas and
// temperature (N2 at 77.3 K: the shipped N2-on-carbon slit model), so the
// window opens on a computed map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

struct SPointPair {
  double p, q;  // relative pressure, mmol/g
};

double Adsorbed(double p) { return 10 * p / (0.05 + p) + 5 / (1 + std::exp(-(p - 0.45) / 0.03)); }
double Desorbed(double p) { return 10 * p / (0.05 + p) + 5 / (1 + std::exp(-(p - 0.40) / 0.03)); }
// A fall from top t: between the adsorption branch and the full desorption
// branch, closing at t.
double Scanned(double p, double t) {
  const double a = Adsorbed(p), span = std::max(Desorbed(t) - Adsorbed(t), 1e-9);
  return a + (Adsorbed(t) - a) * std::min(1.0, (Desorbed(p) - a) / span);
}

const std::vector<double> kGrid = {0.02, 0.05, 0.1,  0.15, 0.2, 0.25, 0.3, 0.35, 0.38, 0.41, 0.43, 0.44,
                                   0.45, 0.46, 0.47, 0.48, 0.5, 0.55, 0.6,  0.7,  0.8,  0.9,  0.95};
const std::vector<double> kTops = {0.41, 0.6, 0.95};
constexpr double kBottom = 0.1;

// Cycle by cycle as measured: the first rises from the lowest point, the
// others from the bottom; each falls back to the bottom.
std::vector<std::vector<SPointPair>> Rises, Falls;
std::string ScanText() {
  std::ostringstream out;
  out.precision(9);
  out << "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n";
  Rises.clear();
  Falls.clear();
  for (size_t c = 0; c < kTops.size(); ++c) {
    const double t = kTops[c];
    std::vector<SPointPair> rise, fall;
    for (double p : kGrid)
      if (p <= t && (c == 0 || p > kBottom)) rise.push_back({p, Adsorbed(p)});
    for (auto it = kGrid.rbegin(); it != kGrid.rend(); ++it)
      if (*it < t && *it >= kBottom) fall.push_back({*it, Scanned(*it, t)});
    if (c > 0) out << "scan " << c << "\n";  // a line of words between cycles is skipped
    for (const auto& v : rise) out << v.p << ", " << v.q << "\n";
    for (const auto& v : fall) out << v.p << ", " << v.q << "\n";
    Rises.push_back(rise);
    Falls.push_back(fall);
  }
  return out.str();
}

// The numbers of "xy:" of a curve line: x y pairs separated by "; ".
std::vector<SPointPair> CurvePoints(const std::string& line) {
  std::vector<SPointPair> out;
  const size_t at = line.find("xy: ");
  if (at == std::string::npos) return out;
  std::string rest = line.substr(at + 4);
  for (char& ch : rest)
    if (ch == ';') ch = '\n';
  std::istringstream in(rest);
  for (std::string pair; std::getline(in, pair);) {
    std::istringstream xy(pair);
    SPointPair v{};
    if (xy >> v.p >> v.q) out.push_back(v);
  }
  return out;
}

TEST(GasAdsDiffHysteresisEndToEnd, ATextIsothermWithScansGivesTheMapItsSeries) {
  CProgramSandbox box;
  const bool german = CProgramSandbox::HasLocale("de_DE.UTF-8");
  if (german) box.SetLocale("de_DE.UTF-8");
  plat::MakeDirs(box.Data());
  const std::string source = box.File("scans.txt");
  plat::WriteFileAtomic(source, ScanText());
  const std::string imported = box.File("import.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer \"" + source + "\"\ncommand 1017\nclose\n", imported)), 0)
      << Slurp(imported);
  const std::string out = box.File("map.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + box.Data() +
                                                "/scans.SMP\nview Differential Hysteresis Report\nread 111\nread 112\n"
                                                "read 114\ngraphcurves 3\ngraphcurves 2\nclose\n",
                                            out),
                                  120),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  // The model is shown and in use at once, its type and geometry with it.
  EXPECT_NE(said.find("read: 111 | enabled | text: Non-local DFT"), std::string::npos) << said;
  EXPECT_NE(said.find("read: 112 | enabled | text: Slit"), std::string::npos) << said;
  EXPECT_NE(said.find("read: 114 | enabled | text: N2 at 77 K on carbon, slit pores"), std::string::npos) << said;
  // Nothing to save after only looking.
  EXPECT_EQ(said.find("box:"), std::string::npos) << said;

  // The isotherm pane: one curve per cycle, each the fitted isotherm of its
  // series: the first rise up to the bottom, then the cycle's fall from the
  // bottom up to its top (cm3/g STP, 22.414 per mmol).
  std::vector<std::string> isotherms, series;
  const size_t pane2 = said.find("step: graphcurves 2");
  ASSERT_NE(pane2, std::string::npos) << said;
  for (const std::string& line : zadtest::LinesStarting(said, "curve: ")) {
    const bool first = said.find(line) < pane2;
    (first ? isotherms : series).push_back(line);
  }
  ASSERT_EQ(isotherms.size(), kTops.size()) << said;
  ASSERT_EQ(series.size(), kTops.size()) << said;
  for (size_t c = 0; c < kTops.size(); ++c) {
    std::vector<SPointPair> hand;
    for (const auto& v : Rises[0])
      if (v.p <= kBottom) hand.push_back(v);
    for (auto it = Falls[c].rbegin(); it != Falls[c].rend(); ++it) hand.push_back(*it);
    hand.push_back(Rises[c].back());  // the top, where the fall begins
    const std::vector<SPointPair> shown = CurvePoints(isotherms[c]);
    ASSERT_EQ(shown.size(), hand.size()) << isotherms[c];
    for (size_t i = 0; i < hand.size(); ++i) {
      EXPECT_NEAR(shown[i].p, hand[i].p, 1e-6) << "cycle " << c + 1 << " point " << i;
      EXPECT_NEAR(shown[i].q, hand[i].q * 22.414, 1e-4 * hand[i].q * 22.414) << "cycle " << c + 1 << " point " << i;
    }
    // Each series reaches wider pores than the one before it.
    EXPECT_NE(series[c].find("Series " + std::to_string(c + 1) + ", Limit = "), std::string::npos) << series[c];
  }
  auto limit = [](const std::string& line) {
    const size_t at = line.find("Limit = ");
    std::string v = line.substr(at + 8);
    for (char& ch : v)
      if (ch == ',') ch = '.';
    return at == std::string::npos ? NAN : std::strtod(v.c_str(), nullptr);
  };
  EXPECT_LT(limit(series[0]), limit(series[1])) << series[0] << "\n" << series[1];
  EXPECT_LT(limit(series[1]), limit(series[2])) << series[1] << "\n" << series[2];
}

}  // namespace

// The map's form as a person sees it: every check box shows its caption
// whole (the mark and the text fit its width), and no control of the form
// lies over its neighbour.
TEST(GasAdsDiffHysteresisEndToEnd, TheFormsCheckBoxesShowTheirCaptionsWhole) {
  CProgramSandbox box;
  if (CProgramSandbox::HasLocale("de_DE.UTF-8")) box.SetLocale("de_DE.UTF-8");
  plat::MakeDirs(box.Data());
  const std::string source = box.File("scans.txt");
  plat::WriteFileAtomic(source, ScanText());
  const std::string imported = box.File("import.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer \"" + source + "\"\ncommand 1017\nclose\n", imported)), 0)
      << Slurp(imported);
  const std::vector<int> ids = {111, 112, 114, 10010, 10011, 10012, 10013, 100, 105, 106};
  std::string script = "open " + box.Data() + "/scans.SMP\nview Differential Hysteresis Report\n";
  for (int id : ids) script += "where " + std::to_string(id) + "\n";
  const std::string out = box.File("form.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script + "close\n", out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  struct SRect {
    int id, l, t, r, b, needs;
  };
  std::vector<SRect> rects;
  for (int id : ids) {
    const std::vector<std::string> lines = zadtest::LinesStarting(said, "where: " + std::to_string(id) + " | ");
    ASSERT_EQ(lines.size(), 1u) << id << "\n" << said;
    SRect r{id, 0, 0, 0, 0, 0};
    std::string needs;
    std::istringstream in(lines[0].substr(lines[0].find(" | ") + 3));
    ASSERT_TRUE(in >> r.l >> r.t >> r.r >> r.b) << lines[0];
    in.ignore(3);
    ASSERT_TRUE(in >> needs >> r.needs) << lines[0];
    rects.push_back(r);
  }
  for (const SRect& r : rects) {
    if (r.id == 10012 || r.id == 10013 || r.id == 105 || r.id == 106) {
      EXPECT_GE(r.r - r.l, r.needs) << "check box " << r.id << " is cut off\n" << said;
    }
    for (const SRect& o : rects)
      if (o.id != r.id) {
        const bool apart = r.r <= o.l || o.r <= r.l || r.b <= o.t || o.b <= r.t;
        EXPECT_TRUE(apart) << r.id << " lies over " << o.id << "\n" << said;
      }
  }
}
