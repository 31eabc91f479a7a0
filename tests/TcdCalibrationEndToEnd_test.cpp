// Detector calibrations in the real program: a flow-chemisorption sample the
// program made gets gas-calibration experiments (type 6) and loop-injection
// experiments (type 0); Calibration > New on it, the calibration type and
// the experiments chosen in the type dialog, the points shown in the grid
// and on the graph, the fit's order and force-zero chosen, saved, closed
// and opened again; the report written to PDF and read back as text.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chemi/dynamic/calibration/NexilCalibrationFile.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemReportRoad.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"
#include "tests/TcdCalibrationBytes.h"

using zadtest::CProgramSandbox;
using zadtest::LinesStarting;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;
namespace tcd = zadtest::tcd;

// The detector's serial number, as the instrument names its channel.
constexpr char16_t kSerial[] = u"4321";

// The gas runs' loop flows (the carrier flows at 30 cc/min, the loop gas
// is 100 % of the active gas): the mixtures are 25, 40 and 50 %.
constexpr double kLoopFlow[3] = {10, 20, 30};
// The curve the gas runs' points lie on: y = c0 + c1 x + c2 x².
struct SCurve {
  double c0 = 5, c1 = 15, c2 = 5;
};
// Their detector signals put the points on the curve.
double GasSignal(size_t run, const SCurve& k = SCurve()) {
  const double y = 100.0 * kLoopFlow[run] / (30.0 + kLoopFlow[run]);
  return (-k.c1 + std::sqrt(k.c1 * k.c1 - 4.0 * k.c2 * (k.c0 - y))) / (2.0 * k.c2);
}

// A recording of 500 samples 100 ms apart: the detector (100), the
// temperature (101), the loop flow (102) and the carrier flow (103), with
// the two injections of the default events.
// With a loop temperature, the loop's channel (107) holds it throughout.
std::string Block(double loopFlow, double loopTemperature = -1000) {
  zadtest::CRecordBytes b;
  b.U32(2).U32(2).U32(0).U32(2).U32(3).U32(1000).U32(5000);
  std::vector<uint32_t> ids = {100u, 101u, 102u, 103u};
  if (loopTemperature > -300) ids.push_back(107u);
  for (uint32_t id : ids) {
    b.U32(500).U32(id);
    for (uint32_t i = 0; i < 500; ++i) {
      const float v = id == 100   ? static_cast<float>(0.01 * (i % 97))
                      : id == 101 ? static_cast<float>(25 + 0.005 * i)
                      : id == 102 ? static_cast<float>(loopFlow)
                      : id == 107 ? static_cast<float>(loopTemperature)
                                  : 30.0f;
      uint32_t bits = 0;
      std::memcpy(&bits, &v, 4);
      b.U32(bits);
    }
    for (uint32_t i = 0; i < 500; ++i) b.U32(i * 100);
  }
  return b.Get();
}

// Three gas-calibration runs (type 6) with two peaks each, and two
// loop-injection runs (type 0) whose peaks have areas 2, 4 and 6, 8.
bool AddCalibrationRuns(const std::string& path, const std::u16string& serial = kSerial, const SCurve& curve = SCurve()) {
  const CFileSpec spec = CFileSpec::FromNative(path);
  std::unique_ptr<CHrxHub> ownHub;
  if (!CHrxHub::Get()) ownHub = std::make_unique<CHrxHub>();
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
  if (!f.IsValid()) return false;
  CRawSubset writer(0);
  const CHrxKey key = CHrxHub::Get()->HubRegister(&writer, 0, spec, HRX_HOLDER);
  fc::SCollected collected;
  collected.gases.clear();
  collected.links.clear();
  collected.experiments = 5;
  bool ok = true;
  for (size_t i = 0; i < 5 && ok; ++i) {
    uint16_t block = 0;
    {
      auto seg = f.OpenWriteSegment(&writer, 0);
      if (!seg || !seg->IsOpen()) return false;
      const std::string data = Block(i < 3 ? kLoopFlow[i] : 0.0);
      seg->Write(data.data(), static_cast<uint32_t>(data.size()));
      block = seg->GetId();
    }
    fc::SExperiment e;
    e.channel = serial;
    e.block = block;
    e.guid = {static_cast<uint8_t>(0xA0 + i), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    e.useCalibration = 0;
    e.useFitPeaks = 0;
    e.fitSets.clear();
    fc::SPeak a, b{180000, 240000, 200000};
    if (i < 3) {
      e.type = 6;
      e.name = u"Gas " + std::u16string(1, static_cast<char16_t>(u'1' + i));
      e.conc = 100.0;
      e.concSet = 1;
      a.peakHeight = b.peakHeight = GasSignal(i, curve);
    } else {
      e.type = 0;
      e.name = u"Loop " + std::u16string(1, static_cast<char16_t>(u'1' + i - 3));
      a.area = 2.0 + 4.0 * static_cast<double>(i - 3);
      b.area = a.area + 2.0;
    }
    e.peaks = {a, b};
    collected.links.push_back({e.guid, 0});
    CRawSubset exp(static_cast<EFMDataID>(800 + i));
    exp.SetBytes(fc::Experiment(e, 28));
    ok = f.WriteSubset(exp);
  }
  if (ok) {
    CRawSubset data(703);
    data.SetBytes(fc::CollectedData(collected, 10));
    ok = f.WriteSubset(data);
  }
  if (ok) {
    f.SetAttribute(3, u"1");
    ok = f.Flush() != 0 || f.GetLastError() == 0;
  }
  CHrxHub::Get()->HubUnregister(&writer, key);
  return ok;
}

// The calibration files of the unit's folder.
std::vector<std::string> CalibrationFiles(const std::string& folder) {
  std::vector<std::string> names, out;
  if (plat::ListDir(folder, names) != 0) return out;
  for (const std::string& n : names)
    if (n.size() > 4 && (n.substr(n.size() - 4) == ".TCD" || n.substr(n.size() - 4) == ".tcd")) out.push_back(n);
  return out;
}

std::string Shell(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Runs the program on a script; its output.
std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name + ".out");
  const int rc = CProgramSandbox::Wait(box.Start(script, out), 120);
  EXPECT_EQ(rc, 0) << name << "\n" << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

// The text the nth read of control id gave (0 the first; "" when none).
std::string ReadText(const std::string& out, int id, size_t nth = 0) {
  const std::vector<std::string> lines = LinesStarting(out, "read: " + std::to_string(id) + " |");
  if (nth >= lines.size()) return std::string();
  std::string last;
  {
    const std::string& l = lines[nth];
    const size_t at = l.find("text: ");
    last = at == std::string::npos ? std::string() : l.substr(at + 6);
    const size_t bar = last.find(" |");
    if (bar != std::string::npos) last = last.substr(0, bar);
  }
  return last;
}

// The entries a read line of control id gave ("" when none).
std::string ReadTextEntries(const std::string& out, int id) {
  const std::vector<std::string> lines = LinesStarting(out, "read: " + std::to_string(id) + " |");
  if (lines.empty()) return std::string();
  const size_t at = lines[0].find("entries: ");
  return at == std::string::npos ? std::string() : lines[0].substr(at + 9);
}

// numpy's fit through the origin of degree 2: c1, c2 and R² (about zero,
// the value a curve held through the origin is judged against).
std::array<double, 3> ForcedZeroOracle(const std::vector<std::pair<double, double>>& points) {
  std::string xs, ys;
  for (const auto& [x, y] : points) {
    char b[64];
    std::snprintf(b, sizeof b, "%.17g,", x);
    xs += b;
    std::snprintf(b, sizeof b, "%.17g,", y);
    ys += b;
  }
  const std::string py = "import numpy as np\nx=np.array([" + xs + "]);y=np.array([" + ys +
                         "])\nA=np.column_stack([x,x*x])\nc=np.linalg.lstsq(A,y,rcond=None)[0]\n"
                         "r=y-A@c\nprint('%.17g %.17g %.17g'%(c[0],c[1],1-(r@r)/(y@y)))\n";
  std::istringstream is(Shell("/usr/bin/python3 -c \"" + py + "\""));
  std::array<double, 3> out{};
  is >> out[0] >> out[1] >> out[2];
  return out;
}

// Screenshots go to the box, or to ZAD_SHOT_DIR when it is set (to be
// looked at).
std::string Shot(CProgramSandbox& box, const std::string& name) {
  const char* dir = std::getenv("ZAD_SHOT_DIR");
  return dir && *dir ? std::string(dir) + "/" + name : box.File(name);
}

// A coefficient as the editor and the report show it: seven significant
// digits, scientific outside 0.1 to 1e5.
std::string CoefficientShown(double c) {
  char b[32];
  const double v = std::fabs(c);
  std::snprintf(b, sizeof b, v == 0 || (v > 0.1 && v < 1e5) ? "%.6f" : "%.6e", c);
  return b;
}

struct SSavedCalibration {
  bool ok = false;
  uint16_t type = 0, degree = 0, throughOrigin = 0;
  double r2 = 0;
  std::array<double, 6> c{};
  std::vector<std::pair<double, double>> points;
  std::vector<double> loopTemperatures;
  size_t sources = 0;
  // The first gas's mnemonic ("" when the calibration names none).
  std::string gas1;
};

SSavedCalibration ReadCalibration(const std::string& path) {
  SSavedCalibration s;
  std::unique_ptr<CHrxHub> ownHub;
  if (!CHrxHub::Get()) ownHub = std::make_unique<CHrxHub>();
  const bool ownManager = CFileManager::Get() == nullptr;
  if (ownManager) CFileManager::Create(CStr(u"Zadoravo"));
  {
    CNexilCalibrationFile f(CFileSpec::FromNative(path), HRX_READER);
    s.ok = f.IsReadOk();
    s.type = f.GetCalibrationType();
    s.degree = f.GetCalibration().GetDegree();
    s.throughOrigin = f.GetCalibration().GetThroughOrigin();
    s.r2 = f.GetFitQuality();
    s.c = f.GetCalibration().GetCoefficients();
    for (const CNexilNewPeakInfo& p : f.GetPoints()) {
      s.points.emplace_back(p.x, p.y);
      s.loopTemperatures.push_back(p.loopTemperature);
    }
    s.sources = f.GetSourceFiles().size();
    s.gas1 = f.GetCalibration().GetGasDescription1().GetMnemonic().ToUtf8();
  }
  if (ownManager) CFileManager::Destroy();
  return s;
}

// The INI value of key in section ("" when absent).
std::string IniValue(const std::string& ini, const std::string& section, const std::string& key) {
  std::istringstream is(Slurp(ini));
  std::string line;
  bool in = false;
  while (std::getline(is, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      in = line == "[" + section + "]";
      continue;
    }
    if (in && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return std::string();
}

// A gas calibration made, fitted with order 2 with and without force-zero,
// saved and opened again with the same points and coefficients; a user
// calibration closed without a save leaves no file; the report as PDF.
TEST(TcdCalibrationEndToEnd, NewGasCalibrationSavedReopenedAndReported) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/cal.SMP";
  RunScript(box, "family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", "new");
  ASSERT_TRUE(AddCalibrationRuns(sample));
  // A new unit's folder is named after the product of the version data.
  const std::string unit = box.Docs() + "/param/zadoravo-4321";

  // Gas calibration: only the three gas runs can be chosen; the loop runs'
  // checks are taken back.
  const std::string made = RunScript(box,
                               "answer " + sample +
                                   "\ncommand 12011\ncheck 102 on\ncheck 112 * on\nread 112\npress 1\n"
                                   "read 103\nread 105\nread 106\nread 107\nread 111\ngrab " +
                                   Shot(box, "gas-linear.png") +
                                   "\nchoose 103 2nd order\nread 105\nread 106\nread 107\nread 111\n"
                                   "check 104 on\nread 104\nread 105\nread 106\nread 107\nread 111\ngrab " +
                                   Shot(box, "gas-order2-zero.png") + "\npress 115\nread 101\npress 116\nclose\n",
                               "gas");
  EXPECT_NE(made.find("entries: [x] 1: Gas 1; [x] 2: Gas 2; [x] 3: Gas 3; [ ] 4: Loop 1; [ ] 5: Loop 2"),
            std::string::npos)
      << made;
  EXPECT_NE(made.find("grab: saved"), std::string::npos);
  const std::vector<std::string> files = CalibrationFiles(unit);
  ASSERT_EQ(files.size(), 1u) << made;
  const SSavedCalibration saved = ReadCalibration(unit + "/" + files[0]);
  ASSERT_TRUE(saved.ok);
  EXPECT_EQ(saved.type, 0);
  EXPECT_EQ(saved.degree, 2);
  EXPECT_EQ(saved.throughOrigin, 1);
  EXPECT_EQ(saved.sources, 1u);
  ASSERT_EQ(saved.points.size(), 6u) << made;
  const double mixture[3] = {25, 40, 50};
  for (size_t i = 0; i < 6; ++i) {
    // Each run's peaks: the detector signal, the run's mixture of carrier
    // and loop gas.
    EXPECT_DOUBLE_EQ(saved.points[i].first, GasSignal(i / 2)) << i;
    EXPECT_NEAR(saved.points[i].second, mixture[i / 2], 1e-9) << i;
  }
  // Order 2 with a free constant: the curve the points lie on.
  EXPECT_EQ(ReadText(made, 105, 1), "5.000000") << made;
  EXPECT_EQ(ReadText(made, 106, 1), "15.000000") << made;
  EXPECT_EQ(ReadText(made, 107, 1), "5.000000") << made;
  EXPECT_EQ(ReadText(made, 111, 1), "1.000000") << made;
  // Forced through zero: numpy's least squares without the constant column.
  const std::array<double, 3> zero = ForcedZeroOracle(saved.points);
  EXPECT_NEAR(saved.c[0], 0.0, 1e-12);
  EXPECT_NEAR(saved.c[1], zero[0], 1e-7 * std::fabs(zero[0]));
  EXPECT_NEAR(saved.c[2], zero[1], 1e-7 * std::fabs(zero[1]));
  EXPECT_NEAR(saved.r2, zero[2], 1e-9);
  EXPECT_LT(saved.r2, 1.0);
  // Shown as the file holds them, every coefficient the curve applies.
  EXPECT_EQ(ReadText(made, 105, 2), "0.000000") << made;
  EXPECT_EQ(ReadText(made, 106, 2), CoefficientShown(saved.c[1])) << made;
  EXPECT_EQ(ReadText(made, 107, 2), CoefficientShown(saved.c[2])) << made;
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.6f", saved.r2);
  EXPECT_EQ(ReadText(made, 111, 2), shown) << made;
  EXPECT_EQ(IniValue(box.Ini(), "TCD Unit 0", "NextTCDCalID"), "1") << Slurp(box.Ini());
  const std::string file = unit + "/" + files[0];

  // A user calibration from the loop runs, closed without a save: its new
  // file goes, the saved one stays; the counter has moved on.
  const std::string user = RunScript(box,
                                     "answer " + sample +
                                         "\ncommand 12011\ncheck 101 on\ncheck 112 * on\nread 112\npress 1\n"
                                         "read 111\ngrab " + Shot(box, "user.png") +
                                         "\nreply no\npress 116\nclose\n",
                                     "user");
  EXPECT_NE(user.find("entries: [ ] 1: Gas 1; [ ] 2: Gas 2; [ ] 3: Gas 3; [x] 4: Loop 1; [x] 5: Loop 2"),
            std::string::npos)
      << user;
  EXPECT_FALSE(ReadText(user, 111).empty()) << user;
  EXPECT_EQ(CalibrationFiles(unit), files) << user;
  EXPECT_EQ(IniValue(box.Ini(), "TCD Unit 0", "NextTCDCalID"), "2") << Slurp(box.Ini());

  // Opened again after a restart: the same order, force-zero, coefficients
  // and R²; closed unchanged, the file stays as it was.
  const std::string before = Slurp(file);
  const std::string reopened = RunScript(box,
                                         "command 12012\nread 113\nread 114\npress 1\n"
                                         "read 103\nread 104\nread 105\nread 106\nread 107\nread 111\ngrab " +
                                             Shot(box, "reopened.png") + "\npress 116\nclose\n",
                                         "reopen");
  EXPECT_NE(ReadText(reopened, 114).find(files[0].substr(0, files[0].size() - 4)), std::string::npos) << reopened;
  EXPECT_EQ(ReadText(reopened, 103), "2nd order") << reopened;
  EXPECT_NE(reopened.find("read: 104 | enabled | on"), std::string::npos) << reopened;
  for (int id : {105, 106, 107, 111}) EXPECT_EQ(ReadText(reopened, id), ReadText(made, id, 2)) << id;
  EXPECT_TRUE(Slurp(file) == before);

  // The report as PDF: the points, the coefficients and R².
  const std::string pdf = box.File("calibration.pdf");
  const std::string list = box.File("list.txt");
  const std::string reported = RunScript(box,
                                         "command 12013\nread 1416\ngrab " + Shot(box, "report-destination.png") + "\npress 1\nanswer " + pdf + "\nreportbutton 100\nwait " +
                                             pdf + "\ncommand 12014\npress 1\nreporttext " + list + "\nclose\n",
                                         "report");
  // The report's dialog offers the unit's calibration with the
  // destinations, by its name and title as the user gave them (the name is
  // the file's stem here), not by its folder and file.
  const std::string offered = ReadText(reported, 1416);
  EXPECT_EQ(offered.rfind("(" + files[0].substr(0, files[0].size() - 4) + ") ", 0), 0u) << reported;
  EXPECT_EQ(offered.find('['), std::string::npos) << reported;
  // The list of the unit's calibrations names the file.
  EXPECT_NE(Slurp(list).find(files[0]), std::string::npos) << Slurp(list) << reported;
  const std::string text = Shell("pdftotext -layout '" + pdf + "' - 2>&1");
  char r2[32];
  std::snprintf(r2, sizeof r2, "%.6f", saved.r2);
  const std::string c1 = CoefficientShown(saved.c[1]), c2 = CoefficientShown(saved.c[2]);
  for (const std::string& want : {c1, c2, std::string(r2), std::string("1.54138"),
                                 std::string("1.85410"), std::string("40.0000"), std::string("cal.SMP"),
                                 std::string("4321")})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text << reported;
  // The curve is traceable from its report: its order, whether it was held
  // through zero, and when it was made.
  const auto rowOf = [&text](const std::string& label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
  };
  std::istringstream order(rowOf("Order").substr(5));
  int degree = 0;
  order >> degree;
  EXPECT_EQ(degree, 2) << rowOf("Order") << "\n" << text;
  EXPECT_NE(rowOf("Force through zero").find("Yes"), std::string::npos) << text;
  EXPECT_NE(rowOf("Calibrated").find("/20"), std::string::npos) << text;
  // A second-order fit has coefficients c0 to c2 and no more columns; the
  // forced c0 is exactly zero and shows as 0.000000, without a minus.
  EXPECT_NE(text.find("c2"), std::string::npos) << text;
  // Looked for as words of the page: the sandbox's random folder name in the
  // header may hold "c3" anywhere inside it.
  std::istringstream words(text);
  for (std::string word; words >> word;)
    for (const char* title : {"c3", "c4", "c5", "-0.000"})
      EXPECT_NE(word.rfind(title, 0) == 0 && (word.size() == 2 || title[0] == '-'), true) << title << "\n" << text;

  // The same report sent to a PDF file from the destination dialog: the
  // file appears in the chosen folder with the coefficients in it.
  const std::string out = box.File("pdf-out");
  plat::MakeDirs(out);
  const std::string toFile = RunScript(box,
                                       "command 12013\ncheck 1362 on\ntype 1443 " + out +
                                           "\nchoose 1446 PDF\nread 1446\npress 1\nclose\n",
                                       "report-file");
  std::vector<std::string> written;
  plat::ListDir(out, written);
  ASSERT_EQ(written.size(), 1u) << toFile;
  const std::string fileText = Shell("pdftotext -layout '" + out + "/" + written[0] + "' - 2>&1");
  EXPECT_NE(fileText.find(c2), std::string::npos) << fileText << toFile;

  // A default calibration of the unit, chosen and kept across a restart.
  const std::string stem = files[0].substr(0, files[0].size() - 4);
  // The combos list calibrations by display name: "(name) title".
  RunScript(box, "command 12010\nchoose 100 (" + stem + ")\npress 1\nclose\n", "defaults");
  const std::string again = RunScript(box, "command 12010\nread 100\npress 2\nclose\n", "defaults-again");
  EXPECT_NE(ReadText(again, 100).find(stem), std::string::npos) << again;
}

// One loop run of a 10 % hydrogen blend measured on the unit: two peaks
// (areas 2 and 4) of 0.05 cm3 injections at 760 mmHg from a loop held at
// 40 °C (channel 107) in a room at 22.8 °C.
bool AddLoopRun(const std::string& sample) {
  const CFileSpec spec = CFileSpec::FromNative(sample);
  std::unique_ptr<CHrxHub> ownHub;
  if (!CHrxHub::Get()) ownHub = std::make_unique<CHrxHub>();
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
  if (!f.IsValid()) return false;
  CRawSubset writer(0);
  const CHrxKey key = CHrxHub::Get()->HubRegister(&writer, 0, spec, HRX_HOLDER);
  uint16_t block = 0;
  {
    auto seg = f.OpenWriteSegment(&writer, 0);
    if (!seg || !seg->IsOpen()) return false;
    const std::string data = Block(0.0, 40.0);
    seg->Write(data.data(), static_cast<uint32_t>(data.size()));
    block = seg->GetId();
  }
  fc::SExperiment e;
  e.channel = kSerial;
  e.block = block;
  e.guid = {0xB0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  e.useCalibration = 0;
  e.useFitPeaks = 0;
  e.fitSets.clear();
  e.type = 0;
  e.name = u"Loop H2";
  e.gas2Name = "Hydrogen 10 % in argon";
  e.gas2Mnemonic = "H2Ar";
  e.vapourName = "None";
  e.vapourMnemonic = "";
  e.conc = 10;
  e.concSet = 1;
  e.ambT = 22.8;
  e.ambTSet = 1;
  e.ambP = 760;
  e.ambPSet = 1;
  e.loopVolumes = {0.05};
  e.injectionPressures.clear();
  e.injectionStatus = {0};
  fc::SPeak a, b{180000, 240000, 200000};
  a.area = 2;
  b.area = 4;
  e.peaks = {a, b};
  fc::SCollected collected;
  collected.gases.clear();
  collected.links = {{e.guid, 0}};
  collected.experiments = 1;
  collected.ambT = 22.8;
  collected.ambP = 760;
  collected.origin = kSerial;
  CRawSubset exp(800);
  exp.SetBytes(fc::Experiment(e, 28));
  bool ok = f.WriteSubset(exp);
  CRawSubset data(703);
  data.SetBytes(fc::CollectedData(collected, 10));
  ok = ok && f.WriteSubset(data);
  f.SetAttribute(3, u"1");
  ok = ok && (f.Flush() != 0 || f.GetLastError() == 0);
  CHrxHub::Get()->HubUnregister(&writer, key);
  return ok;
}

// One loop injection of a 10 % hydrogen blend, 0.05 cm3 at 760 mmHg from a
// loop held at 40 °C in a room at 22.8 °C, as the user calibration takes
// it: the dose is the loop's gas at the loop's temperature and only its
// active tenth reaches the detector, the dose the pulse report gives the
// same loop: 0.05 × 273.15 / 313.15 × 0.1 cm3 STP per peak.
TEST(TcdCalibrationEndToEnd, UserCalibrationDosesTheLoopAsThePulseReportDoes) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/loop.SMP";
  RunScript(box, "family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", "new");
  ASSERT_TRUE(AddLoopRun(sample));
  const std::string unit = box.Docs() + "/param/zadoravo-4321";
  const std::string made = RunScript(box,
                                     "answer " + sample +
                                         "\ncommand 12011\ncheck 101 on\ncheck 112 * on\nread 112\npress 1\n"
                                         "read 111\npress 115\npress 116\nclose\n",
                                     "user-loop");
  EXPECT_NE(made.find("[x] 1: Loop H2"), std::string::npos) << made;
  const std::vector<std::string> files = CalibrationFiles(unit);
  ASSERT_EQ(files.size(), 1u) << made;
  const SSavedCalibration saved = ReadCalibration(unit + "/" + files[0]);
  ASSERT_TRUE(saved.ok);
  EXPECT_EQ(saved.type, 2);
  ASSERT_EQ(saved.points.size(), 2u) << made;
  const double kelvin = 273.1499938964844;
  const double dose = 0.05 * kelvin / (40.0 + kelvin) * 0.1;
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(saved.points[i].first, 2.0 + 2.0 * static_cast<double>(i)) << i;
    EXPECT_NEAR(saved.points[i].second, dose, 1e-12) << i;
  }
}

// An instrument text file of four injections of 0.025 cm3 from a loop at
// 40 °C in a room at 22.8 °C and 1.01325 bar; its analysis names the kind
// of run ("GasCal" or "PulseChem").
std::string ZoltFile(const std::string& analysis) {
  std::string s = "Description:\tH2 blend\r\nOperator:\tAnna\r\nMass:\t0,2500\r\nAnalysis:\t" + analysis +
                  "\r\nDate:\t2024-03-15\r\nTime:\t10:00:00\r\nDuration:\t00:10:00\r\n"
                  "Amb. Temperature:\t22.8\r\nAt. Pressure:\t1.01325\r\n\r\n"
                  "No.\tStart\tEnd\tFlag\tPressure\tx\tVolume\r\n";
  for (int i = 0; i < 4; ++i)
    s += std::to_string(i + 1) + "\t" + std::to_string(60 + 120 * i) + "\t" + std::to_string(170 + 120 * i) +
         "\t0\t0\t0\t0.025\r\n";
  s += "\r\nTime\tTCD\tSample T\tLoop T\tFlow\tx\r\n";
  for (int k = 0; k <= 1080; ++k) {
    const double t = 0.5 * k;
    double signal = 100;
    for (int i = 0; i < 4; ++i) {
      const double d = (t - (90 + 120 * i)) / 6.0;
      signal += 800 * (i < 2 ? 0.6 : 1.0) * std::exp(-0.5 * d * d);
    }
    std::ostringstream row;
    row.precision(10);
    row << t << "\t" << signal << "\t35\t40\t20\t0\r\n";
    s += row.str();
  }
  return s;
}

// The calibration files anywhere under the documents' parameter folder.
std::vector<std::string> AllCalibrationFiles(CProgramSandbox& box) {
  std::vector<std::string> out, units;
  const std::string param = box.Docs() + "/param";
  plat::ListDir(param, units);
  for (const std::string& u : units)
    for (const std::string& f : CalibrationFiles(param + "/" + u)) out.push_back(param + "/" + u + "/" + f);
  return out;
}

// A gas-calibration file of a 10 % hydrogen blend, imported, is a plain
// experiment whose one gas the sample names no share of: its Calibration...
// window lets the user enter the blend's 10 %. Calibration > New > User
// (injections) on it then doses each injection as the pulse report doses
// the same loop (typed 10 % there too): at the loop's 40 °C, not the
// room's 22.8 °C, and only the blend's active tenth. By hand, both give
// 0.025 × 273.15 / 313.15 × 0.1 cm3 STP per injection.
TEST(TcdCalibrationEndToEnd, ImportedGasCalibrationAndPulseReportDoseTheLoopAlike) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::MakeDirs(box.Data());
  const double kelvin = 273.1499938964844;
  const double dose = 0.025 * kelvin / (40.0 + kelvin) * 0.1;
  for (const std::string analysis : {"GasCal", "PulseChem"}) {
    SCOPED_TRACE(analysis);
    const std::string source = src + "/" + analysis + ".Zolt";
    ASSERT_EQ(plat::WriteFileAtomic(source, ZoltFile(analysis)), 0);
    const std::string sample = box.Data() + "/" + analysis + ".SMP";
    RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", analysis + "-import");
    ASSERT_FALSE(Slurp(sample).empty());
    const std::string edited = RunScript(
        box,
        "open " + sample + "\nview 4\npress 117\nread 121\ntype 121 10\npress 1\n" +
            // The pulses' peaks are found; the calibration finds its own.
            (analysis == "PulseChem" ? "press 115\n" : "") + "command 1002\ncommand 1003\nclose\n",
        analysis + "-edit");
    EXPECT_NE(edited.find("read: 121 | enabled"), std::string::npos) << edited;
    EXPECT_EQ(edited.find("no control"), std::string::npos) << edited;
  }

  const std::string made = RunScript(box,
                                     "answer " + box.Data() + "/GasCal.SMP" +
                                         "\ncommand 12011\ncheck 101 on\ncheck 112 * on\nread 112\npress 1\n"
                                         "read 111\npress 115\npress 116\nclose\n",
                                     "user-gascal");
  EXPECT_EQ(made.find("box:"), std::string::npos) << made;
  const std::vector<std::string> files = AllCalibrationFiles(box);
  ASSERT_EQ(files.size(), 1u) << made;
  const SSavedCalibration saved = ReadCalibration(files[0]);
  ASSERT_TRUE(saved.ok);
  ASSERT_EQ(saved.points.size(), 4u) << made;
  // Each point says at which loop temperature its dose was counted.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(saved.points[i].second, dose, 1e-12) << i;
    EXPECT_NEAR(saved.loopTemperatures[i], 40.0, 1e-9) << i;
  }

  // The pulse report's dose, in the program's amount unit (mmol: 22414 cm3
  // STP a mole), to its printed digits.
  const std::string screen = box.File("pulse.txt");
  RunScript(box,
            "open " + box.Data() + "/PulseChem.SMP\nview 1\ntab Report Options\ncheck 1221 Pulse Chemisorption on\n"
            "command 1002\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n",
            "pulse-report");
  const std::string text = Slurp(screen);
  // The label names the loop's temperature (in the sandbox's kelvin); the
  // dose follows it.
  const size_t at = text.find("Injection volume at STP (loop at 313.1 K)");
  ASSERT_NE(at, std::string::npos) << text.substr(0, 4000);
  size_t i = text.find(")", at) + 1;
  fc::SPrinted p;
  ASSERT_TRUE(fc::NextNumber(text, i, fc::LineEnd(text, i), p)) << text.substr(at, 200);
  EXPECT_TRUE(fc::Agrees(p, dose / 22.414)) << text.substr(at, 200) << " want " << dose / 22.414;
}

// A gas-calibration run of a 10 % hydrogen blend imported from another
// program's file, which names no gas: calibrating from it at once is refused
// with the reason (its concentration is not known), and nothing is saved;
// once the user enters 10 % (typed as his locale writes it), each point is a
// tenth of the loop's gas.
TEST(TcdCalibrationEndToEnd, ImportedRunIsCalibratedOnlyOnceItsConcentrationIsEntered) {
  for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
    SCOPED_TRACE(locale);
    if (!CProgramSandbox::HasLocale(locale)) continue;
    CProgramSandbox box;
    box.SetLocale(locale);
    const std::string src = box.File("src");
    plat::MakeDirs(src);
    plat::MakeDirs(box.Data());
    const std::string source = src + "/GasCal.Zolt";
    ASSERT_EQ(plat::WriteFileAtomic(source, ZoltFile("GasCal")), 0);
    const std::string sample = box.Data() + "/GasCal.SMP";
    RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "import");
    ASSERT_FALSE(Slurp(sample).empty());
    const std::string calibrate =
        "answer " + sample + "\ncommand 12011\ncheck 101 on\ncheck 112 * on\npress 1\npress 115\npress 116\nclose\n";
    const std::string refused = RunScript(box, calibrate, "at-once");
    EXPECT_NE(refused.find("doses a gas of no known active-gas concentration"), std::string::npos) << refused;
    EXPECT_TRUE(AllCalibrationFiles(box).empty()) << refused;

    RunScript(box,
              "open " + sample + "\nview 4\npress 117\ntype 121 " + (locale[0] == 'd' ? "10,0" : "10.0") +
                  "\npress 1\ncommand 1002\ncommand 1003\nclose\n",
              "entered");
    const std::string made = RunScript(box, calibrate, "entered-cal");
    EXPECT_EQ(made.find("no known active-gas concentration"), std::string::npos) << made;
    const std::vector<std::string> files = AllCalibrationFiles(box);
    ASSERT_EQ(files.size(), 1u) << made;
    const SSavedCalibration saved = ReadCalibration(files[0]);
    ASSERT_TRUE(saved.ok);
    ASSERT_EQ(saved.points.size(), 4u) << made;
    // By hand: 0.025 cm3 at the loop's 40 °C and 760 mmHg, a tenth of it
    // hydrogen.
    const double kelvin = 273.1499938964844;
    for (const auto& [x, y] : saved.points) EXPECT_NEAR(y, 0.025 * kelvin / (40.0 + kelvin) * 0.1, 1e-12);
  }
}

// A user calibration saved before doses were counted at the loop's
// temperature and as active gas only: its points (laid out as that
// version wrote them, no loop temperature recorded) counted the whole gas
// of each injection at the room's temperature. Its file keeps that
// meaning: its points stay as they were, and the loop run of the 10 %
// blend added to it in the calibration editor is counted the same way
// (0.05 × 273.15 / 295.95 cm3 STP per injection), with one word saying so.
// A calibration whose points record their loop goes on by the new rule
// (0.05 × 273.15 / 313.15 × 0.1).
TEST(TcdCalibrationEndToEnd, UserCalibrationSavedBeforeActiveGasDosesKeepsItsMeaning) {
  const double kelvin = 273.1499938964844;
  const struct {
    const char* name;
    double loopT;  // of the stored points
    double dose;   // of each injection added
    bool told;
  } files[] = {{"Old", -277.0, 0.05 * kelvin / (22.8 + kelvin), true},
               {"New", 40.0, 0.05 * kelvin / (40.0 + kelvin) * 0.1, false}};
  for (const auto& c : files) {
    SCOPED_TRACE(c.name);
    CProgramSandbox box;
    const std::string sample = box.Data() + "/loop.SMP";
    RunScript(box, "family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", "new");
    ASSERT_TRUE(AddLoopRun(sample));
    const std::string unit = box.Docs() + "/param/zadoravo-4321";
    ASSERT_EQ(plat::MakeDirs(unit), 0);
    const std::string path = unit + "/" + c.name + ".TCD";
    {
      const CFileSpec spec = CFileSpec::FromNative(path);
      std::unique_ptr<CHrxHub> ownHub;
      if (!CHrxHub::Get()) ownHub = std::make_unique<CHrxHub>();
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
      ASSERT_TRUE(f.IsValid());
      tcd::SFile t;
      t.type = 2;
      t.serial = kSerial;
      t.calibration.name = std::u16string(c.name, c.name + std::char_traits<char>::length(c.name));
      t.calibration.peakArea = 1;
      t.points = {{u"run", u"1: Loop", 1.0, 2.0, -277.0, 0.05, c.loopT},
                  {u"run", u"1: Loop", 2.0, 4.0, -277.0, 0.05, c.loopT}};
      CRawSubset record(713);
      record.SetBytes(tcd::File(t));
      ASSERT_TRUE(f.WriteSubset(record));
      ASSERT_TRUE(f.Flush() != 0 || f.GetLastError() == 0);
    }
    const std::string out = RunScript(box,
                                      "command 12012\nread 114\npress 1\nanswer " + sample +
                                          "\nreply ok\npress 113\ncheck 112 * on\npress 1\npress 115\npress 116\nclose\n",
                                      "add");
    const bool told = out.find("counting each dose as the whole gas") != std::string::npos;
    EXPECT_EQ(told, c.told) << out;
    const SSavedCalibration saved = ReadCalibration(path);
    ASSERT_TRUE(saved.ok);
    ASSERT_EQ(saved.points.size(), 4u) << out;
    EXPECT_DOUBLE_EQ(saved.points[0].second, 2.0);
    EXPECT_DOUBLE_EQ(saved.points[1].second, 4.0);
    for (size_t i = 2; i < 4; ++i) {
      EXPECT_NEAR(saved.points[i].second, c.dose, 1e-12) << i;
      EXPECT_DOUBLE_EQ(saved.loopTemperatures[i], c.told ? -277.0 : 40.0) << i;
    }
  }
}

// Samples of two instruments picked together: the calibration takes those
// of the first one's serial number and says once that the others are left
// out; cancelling the type dialog makes no file and no unit folder.
// A curve with a small second-order term: the editor shows c2 with its
// digits (8.8e-05, which three decimals turned into "0.000"), as the file
// holds it.
TEST(TcdCalibrationEndToEnd, SmallCoefficientIsShownWithItsDigits) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/small.SMP";
  RunScript(box, "family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", "new");
  ASSERT_TRUE(AddCalibrationRuns(sample, kSerial, SCurve{0.5, 0.12, 8.8e-5}));
  const std::string made = RunScript(box,
                                     "answer " + sample +
                                         "\ncommand 12011\ncheck 102 on\ncheck 112 * on\npress 1\n"
                                         "choose 103 2nd order\nread 105\nread 106\nread 107\npress 115\npress 116\nclose\n",
                                     "small");
  const std::string c2 = ReadText(made, 107);
  ASSERT_FALSE(c2.empty()) << made;
  EXPECT_NE(c2.find("e-05"), std::string::npos) << c2;
  EXPECT_NEAR(std::stod(c2), 8.8e-5, 8.8e-5 * 1e-3) << c2;
  EXPECT_NEAR(std::stod(ReadText(made, 106)), 0.12, 1e-5) << made;
  EXPECT_NEAR(std::stod(ReadText(made, 105)), 0.5, 1e-4) << made;
  const std::vector<std::string> files = CalibrationFiles(box.Docs() + "/param/zadoravo-4321");
  ASSERT_EQ(files.size(), 1u) << made;
  const SSavedCalibration saved = ReadCalibration(box.Docs() + "/param/zadoravo-4321/" + files[0]);
  EXPECT_EQ(c2, CoefficientShown(saved.c[2])) << made;
}

TEST(TcdCalibrationEndToEnd, SamplesOfAnotherInstrumentAreLeftOutOnceAndCancelMakesNothing) {
  CProgramSandbox box;
  const std::string a = box.Data() + "/a.SMP", b = box.Data() + "/b.SMP", c = box.Data() + "/c.SMP";
  RunScript(box,
            "family 901\ncommand 1293\nsaveas " + a + "\ncommand 1003\nfamily 901\ncommand 1293\nsaveas " + b +
                "\ncommand 1003\nfamily 901\ncommand 1293\nsaveas " + c + "\ncommand 1003\nclose\n",
            "new");
  ASSERT_TRUE(AddCalibrationRuns(a, u"1234"));
  ASSERT_TRUE(AddCalibrationRuns(b, u"1234"));
  ASSERT_TRUE(AddCalibrationRuns(c, u"1235"));
  const std::string out = RunScript(
      box, "answer \"" + a + "\" \"" + b + "\" \"" + c + "\"\ncommand 12011\nread 112\npress 2\nclose\n", "pick");
  const std::vector<std::string> boxes = LinesStarting(out, "box: ");
  ASSERT_EQ(boxes.size(), 1u) << out;
  EXPECT_NE(boxes[0].find("instrument 1234"), std::string::npos) << out;
  // The experiments of the two samples of 1234 are offered.
  const std::string rows = ReadTextEntries(out, 112);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), ';'), 9) << out;
  std::vector<std::string> names;
  ASSERT_EQ(plat::ListDir(box.Docs() + "/param", names), 0);
  for (const std::string& n : names) EXPECT_EQ(n.find("1234"), std::string::npos) << n;
  EXPECT_EQ(IniValue(box.Ini(), "TCD Unit 0", "NextTCDCalID"), "") << Slurp(box.Ini());
}

// A sample whose experiments with peaks are all mass-spectrometer ones is
// calibrated as such: the type dialog's signal is fixed to the
// mass spectrometer and only the linked experiment can be chosen.
TEST(TcdCalibrationEndToEnd, MassSpectrometerSampleFixesTheSignalChoice) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/ms.SMP";
  RunScript(box, "family 901\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", "new");
  fc::SSampleContent c;
  c.experiments = 1;
  c.linkedToFirst = 1;
  c.adjust = [](fc::SExperiment& e, size_t) {
    e.peaks.clear();
    e.useFitPeaks = 0;
    e.fitSets.clear();
    e.useCalibration = 0;
  };
  ASSERT_TRUE(fc::AddFlowChemData(sample, c));
  const std::string out = RunScript(
      box, "answer " + sample + "\ncommand 12011\nread 104\nread 105\ncheck 112 * on\nread 112\npress 2\nclose\n",
      "ms");
  EXPECT_NE(out.find("read: 104 | greyed | off"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 105 | greyed | on"), std::string::npos) << out;
  EXPECT_EQ(ReadTextEntries(out, 112).rfind("[ ] 1: Pulse 1; [x] 0: mass spectrometer", 0), 0u) << out;
}

// An older calibration file in a unit folder (its name in another case) is
// converted when the program starts, the old file kept beside it as .OLD,
// and can be edited; a cut one is named once in the log and left as it
// was; the next start changes nothing.
TEST(TcdCalibrationEndToEnd, OlderFilesConvertOnceAtStartAndCutOnesStay) {
  CProgramSandbox box;
  const std::string unit = box.Docs() + "/param/zadoravo-4321";
  ASSERT_EQ(plat::MakeDirs(unit), 0);
  tcd::SLegacy l;
  l.version = 3;
  l.type = 2;
  l.serial = "4321";
  l.calibration.name = u"Old1";  // the older software named the record as its file
  l.points = {{u"s1", u"1: A", 1.0, 2.0}, {u"s1", u"1: A", 2.0, 4.0}};
  const std::string old = tcd::Legacy(l), cut = old.substr(0, old.size() - 9);
  ASSERT_EQ(plat::WriteFileAtomic(unit + "/Old1.TCD", old), 0);
  ASSERT_EQ(plat::WriteFileAtomic(unit + "/Cut.TCD", cut), 0);
  const std::string out = RunScript(box, "command 12012\nread 114\npress 1\nread 111\npress 116\nclose\n", "convert");
  EXPECT_NE(ReadText(out, 114).find("Old1"), std::string::npos) << out;
  EXPECT_FALSE(ReadText(out, 111).empty()) << out;
  EXPECT_TRUE(Slurp(unit + "/Old1.OLD") == old);
  const SSavedCalibration converted = ReadCalibration(unit + "/Old1.TCD");
  ASSERT_TRUE(converted.ok);
  EXPECT_EQ(converted.type, 2);
  ASSERT_EQ(converted.points.size(), 2u);
  EXPECT_DOUBLE_EQ(converted.points[1].second, 4.0);
  EXPECT_TRUE(Slurp(unit + "/Cut.TCD") == cut);
  std::vector<std::string> names;
  ASSERT_EQ(plat::ListDir(unit, names), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), std::string("Cut.OLD")), 0);
  const auto warned = [&box] {
    int n = 0;
    for (const std::string& m : box.LogMessages()) n += m.find("Cut.TCD") != std::string::npos ? 1 : 0;
    return n;
  };
  EXPECT_EQ(warned(), 1);

  const std::string converted1 = Slurp(unit + "/Old1.TCD");
  RunScript(box, "close\n", "again");
  EXPECT_TRUE(Slurp(unit + "/Old1.TCD") == converted1);
  EXPECT_TRUE(Slurp(unit + "/Old1.OLD") == old);
  EXPECT_TRUE(Slurp(unit + "/Cut.TCD") == cut);
}

}  // namespace

// A gas-calibration run imported from another program's file names no gas,
// and neither does the calibration made from it: Calibration > Edit lets
// the user say its first gas, which the file keeps and the editor shows
// again. Chosen for a run of another gas, the question names both gases.
TEST(TcdCalibrationEndToEnd, ImportedCalibrationTakesTheGasTheUserSays) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  plat::MakeDirs(box.Data());
  const std::string source = src + "/GasCal.Zolt";
  ASSERT_EQ(plat::WriteFileAtomic(source, ZoltFile("GasCal")), 0);
  const std::string sample = box.Data() + "/GasCal.SMP";
  RunScript(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "import");
  ASSERT_FALSE(Slurp(sample).empty());
  RunScript(box, "open " + sample + "\nview 4\npress 117\ntype 121 10\npress 1\ncommand 1002\ncommand 1003\nclose\n",
            "entered");
  const std::string made = RunScript(
      box, "answer " + sample + "\ncommand 12011\ncheck 101 on\ncheck 112 * on\npress 1\npress 115\npress 116\nclose\n",
      "made");
  const std::vector<std::string> files = AllCalibrationFiles(box);
  ASSERT_EQ(files.size(), 1u) << made;
  const auto firstGas = [](const std::string& path) { return ReadCalibration(path).gas1; };

  EXPECT_EQ(firstGas(files[0]), "") << made;
  const std::string edited = RunScript(box, "command 12012\nread 114\npress 1\nread 119\nchoose 119 Hydrogen\nread 119\nread 115\npress 115\npress 116\nclose\n", "edit");
  EXPECT_EQ(firstGas(files[0]), "H2") << edited;
  const std::string reopened = RunScript(box, "command 12012\npress 1\nread 119\npress 116\nclose\n", "reopen");
  EXPECT_NE(ReadText(reopened, 119).find("Hydrogen"), std::string::npos) << reopened;
  // The imported run names no gas of its own: the question says which gas
  // the calibration names.
  const std::string chosen = RunScript(box,
                                       "open " + sample +
                                           "\nview 4\nreply no\npress 117\nchoose 115 (zadoravo0000) H2 blend\n"
                                           "read 115\npress 2\ncommand 1003\nclose\nreply no\n",
                                       "chosen");
  EXPECT_NE(chosen.find("the calibration H2"), std::string::npos) << chosen;
}
