// Intrusion data brought into a porosimetry sample in the real program: a
// new sample made by File > New Sample takes a text table by File > Import
// Intrusion Data, is saved, reopened, and its Report shows the pore graph
// of the imported points. A table without a header is refused with one
// message and leaves the sample's points and its window unchanged; a table
// longer than a run can hold is cut at 65535 points with a warning.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "documents/FileManager.h"
#include "platform/FileSystem.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilSample.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunHgImportScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 180);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

void ExpectNoHgImportFault(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "popup:"})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

struct SHgStored {
  size_t points = 0;
  double firstPressure = 0, lastPressure = 0, lastVolume = 0;
};

SHgStored ReadHgStored(const std::string& path) {
  SHgStored s;
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  {
    std::unique_ptr<CJaxtilSample> sample(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(path), HRX_READER));
    if (sample && sample->IsValid() && sample->GetJaxtilCollectedData()) {
      CJaxtilCollectedData& c = *sample->GetJaxtilCollectedData();
      const SPenConstants pen = c.GetPenetrometerProp()->GetConstants();
      const CIntrusionData& d = c.IntrusionData;
      s.points = d.Points.size();
      if (s.points) {
        s.firstPressure = d.Points.front().Pressure;
        s.lastPressure = d.Points.back().Pressure;
        s.lastVolume = d.GetVolume(static_cast<uint16_t>(s.points - 1), pen);
      }
    }
  }
  CFileManager::Destroy();
  return s;
}

}  // namespace

TEST(HgPoroImportEndToEnd, ImportedTableIsSavedReopenedAndReported) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/imported.SMP";
  const std::string table = box.Data() + "/intrusion.TXT", bad = box.Data() + "/noheader.TXT";
  {
    // Windows-1252 text as an instrument writes it: MPa and mm³/g.
    std::ofstream t(table, std::ios::binary);
    t << "Run exported\r\n\r\nPressure (MPa)\tIntrusion (mm\xB3/g)\r\n";
    const double mpa[] = {0.01, 0.05, 0.1, 0.5, 1, 5, 10, 50, 100, 200, 100, 10, 1};
    const double mm3[] = {0, 2, 5, 20, 60, 180, 240, 300, 320, 330, 328, 310, 290};
    for (size_t i = 0; i < std::size(mpa); ++i) t << mpa[i] << '\t' << mm3[i] << "\r\n";
    std::ofstream n(bad, std::ios::binary);
    n << "1\t2\n3\t4\n";
  }
  const std::string made = RunHgImportScript(
      box,
      "family 625\ncommand 1293\nwindow\nanswer " + table + "\ncommand 50042\nwindow\nsaveas " + sample +
          "\ncommand 1003\nclose\n",
      "made.out");
  ExpectNoHgImportFault(made);
  EXPECT_EQ(made.find("box:"), std::string::npos) << made;
  EXPECT_NE(made.find("| save: on"), std::string::npos) << made;
  // The imported points are reported at once, before the sample is saved.
  const auto windows = zadtest::LinesStarting(made, "window: ");
  ASSERT_EQ(windows.size(), 2u) << made;
  EXPECT_NE(windows[0].find("| report: off"), std::string::npos) << windows[0];
  EXPECT_NE(windows[1].find("| report: on"), std::string::npos) << windows[1];
  const SHgStored first = ReadHgStored(sample);
  ASSERT_EQ(first.points, 13u) << made;
  // 0.01 MPa in psia; 290 mm³/g is 0.29 mL/g.
  EXPECT_NEAR(first.firstPressure, 0.01 / 0.006894757, 1e-6);
  EXPECT_NEAR(first.lastPressure, 1 / 0.006894757, 1e-4);
  EXPECT_NEAR(first.lastVolume, 0.29, 1e-9);

  // The table without a header: one message naming the file, the points
  // and the window as they were.
  const std::string refused = RunHgImportScript(
      box, "open " + sample + "\nwindow\nanswer " + bad + "\ncommand 50042\nwindow\nclose\n", "refused.out");
  ExpectNoHgImportFault(refused);
  EXPECT_NE(refused.find("box: " + zadtest::Text(20100) + " " + CFileSpec::FromNative(bad).GetFullPath().ToUtf8()),
            std::string::npos)
      << refused;
  EXPECT_NE(refused.find(zadtest::Text(20104)), std::string::npos) << refused;
  EXPECT_EQ(refused.find("| save: on"), std::string::npos) << refused;
  EXPECT_EQ(ReadHgStored(sample).points, 13u);

  const std::string screen = box.File("screen.txt");
  const std::string said = RunHgImportScript(
      box,
      "open " + sample + "\nview 1\ntab Report Options\ncheck 2233 Cumulative Intrusion vs Pore Size on\ncommand 1002"
      "\nwindow\nclick 1428\nreportshown\nreporttext " + screen + "\nclose\n",
      "report.out");
  ExpectNoHgImportFault(said);
  EXPECT_NE(said.find("reportshown: "), std::string::npos) << said;
  const std::string text = Slurp(screen);
  for (const char* want : {"Cumulative Intrusion vs Pore Size", "Pore Size Diameter", "Intrusion 1", "Extrusion 1"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
}

TEST(HgPoroImportEndToEnd, ALongTableIsCutAtTheRunsLimitWithAWarning) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/long.SMP", table = box.Data() + "/long.TXT";
  {
    std::ofstream t(table, std::ios::binary);
    t << "\xEF\xBB\xBFPressure (psia), Intrusion (mL/g)\n";
    for (int i = 0; i < 70000; ++i) t << 1 + i * 0.5 << ", " << i * 1e-6 << "\n";
  }
  const std::string out = RunHgImportScript(
      box,
      "family 625\ncommand 1293\nanswer " + table + "\ncommand 50042\nwindow\nsaveas " + sample + "\ncommand 1003\nclose\n",
      "long.out");
  ExpectNoHgImportFault(out);
  EXPECT_NE(out.find("box: "), std::string::npos) << out;
  EXPECT_NE(out.find("65535"), std::string::npos) << out;
  EXPECT_NE(out.find("| save: on"), std::string::npos) << out;
  const SHgStored stored = ReadHgStored(sample);
  EXPECT_EQ(stored.points, 65535u);
  EXPECT_DOUBLE_EQ(stored.lastPressure, 1 + 65534 * 0.5);
}

// Text copied in another program, "cm³" in it, taken by File > Import
// Intrusion Data from Clipboard; on the reopened sample an empty clipboard
// is told once and leaves the window with nothing to save.
TEST(HgPoroImportEndToEnd, ClipboardTextIsImportedFromTheMenu) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/pasted.SMP", copied = box.File("copied.txt"), empty = box.File("empty.txt");
  {
    std::ofstream t(copied, std::ios::binary);
    t << "Pressure (kPa)\tIntrusion (cm\xC2\xB3/g)\n10\t0\n100\t0.05\n1000\t0.2\n10000\t0.31\n";
    std::ofstream e(empty, std::ios::binary);
  }
  const std::string out = RunHgImportScript(
      box,
      "family 625\ncommand 1293\nclipboard " + copied + "\ncommand 50043\nsaveas " + sample +
          "\ncommand 1003\nclose\n",
      "pasted.out");
  ExpectNoHgImportFault(out);
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  const SHgStored stored = ReadHgStored(sample);
  EXPECT_EQ(stored.points, 4u);
  EXPECT_NEAR(stored.lastPressure, 10000 / 6.8947332607512255, 1e-6);
  EXPECT_NEAR(stored.lastVolume, 0.31, 1e-9);

  const std::string again = RunHgImportScript(
      box, "open " + sample + "\nclipboard " + empty + "\ncommand 50043\nwindow\nclose\n", "empty.out");
  ExpectNoHgImportFault(again);
  const size_t told = again.find("box: " + zadtest::Text(20100) + " " + zadtest::Text(3066));
  EXPECT_NE(told, std::string::npos) << again;
  EXPECT_EQ(again.find("box:", told + 1), std::string::npos) << again;
  EXPECT_NE(again.find("| save: off"), std::string::npos) << again;
  EXPECT_EQ(ReadHgStored(sample).points, 4u);
}
