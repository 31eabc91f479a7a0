// Imports leave a trace in the real program: a text isotherm brought in by
// File > Import and chemisorption points imported into the sample in front
// each add "Imported N points from FILE" to the saved sample's log and an
// entry to the event log naming the sample and the file. An import that is
// refused adds neither.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chemi/static/ChemStatSample.h"
#include "documents/FileManager.h"
#include "documents/SampleLog.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::vector<std::string> LogTexts(const CSampleBase& s) {
  std::vector<std::string> out;
  if (const std::shared_ptr<CSampleLog> log = s.GetSampleLog())
    for (const CSampleLogItem& item : log->GetItems()) out.push_back(item.GetText().ToUtf8());
  return out;
}

std::vector<std::string> Containing(const std::vector<std::string>& lines, const std::string& what) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.find(what) != std::string::npos) out.push_back(l);
  return out;
}

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

TEST(ImportTraceEndToEnd, IsothermAndPointsImportsAreInTheSampleLogAndTheEventLog) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string src = box.File("src");
  plat::MakeDirs(src);

  // A text isotherm of 7 points, taken by File > Import as a new sample.
  const std::string isotherm = src + "/silica.txt";
  plat::WriteFileAtomic(isotherm,
                        "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n"
                        "0.05, 2.1\n0.10, 2.4\n0.15, 2.6\n0.20, 2.8\n0.25, 3.0\n0.30, 3.2\n0.35, 3.4\n");
  RunScript(box, "answer \"" + isotherm + "\"\ncommand 1017\nclose\n", "isotherm.out");

  // Chemisorption points: an isotherm of 3 and its repeat of 2 read into the
  // sample in front; then a text without a header, refused.
  const std::string sample = box.Data() + "/traced.SMP";
  const std::string points = src + "/points.TXT", bad = src + "/bad.TXT";
  plat::WriteFileAtomic(points,
                        "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n100\t0.6\n150\t0.65\n"
                        "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.1\n100\t0.15\n");
  plat::WriteFileAtomic(bad, "50\t0.5\n100\t0.6\n");
  const std::string out = RunScript(box,
                                    "family 501\ncommand 1293\nwindow\ntype 1012 Traced\ntype 4002 0.25\nsaveas " +
                                        sample + "\nanswer " + points + "\ncommand 50040\nanswer " + bad +
                                        "\nreply ok\ncommand 50040\ncommand 1002\nclose\n",
                                    "points.out");

  // The event log names the sample and the file, with the count.
  const std::vector<std::string> events = Containing(box.LogMessages(), "Imported ");
  ASSERT_EQ(events.size(), 2u) << out;
  EXPECT_NE(events[0].find(box.Data() + "/silica.SMP: Imported 7 points from " + isotherm), std::string::npos)
      << events[0];
  EXPECT_NE(events[1].find(sample + ": Imported 5 points from " + points), std::string::npos) << events[1];

  // Each saved sample's log holds its import, and the refused one left none.
  {
    zadtest::CGasAdsRecordScope scope(box.Data());
    std::unique_ptr<CGasAdsSample> s = scope.Open(box.Data() + "/silica.SMP", true);
    ASSERT_TRUE(s);
    EXPECT_EQ(Containing(LogTexts(*s), "Imported "),
              std::vector<std::string>{"Imported 7 points from " + isotherm});
  }
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid()) << out;
    EXPECT_EQ(Containing(LogTexts(*s), "Imported "), std::vector<std::string>{"Imported 5 points from " + points});
  }
  CFileManager::Destroy();
}

}  // namespace
