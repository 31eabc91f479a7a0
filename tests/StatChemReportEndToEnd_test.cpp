// A static-chemisorption sample from new to report in the real program: the
// sample made by File > New Sample, its measured points (a first and a
// repeat isotherm) brought in by File > Import Chemisorption Points from a
// text file, saved with both tables, reopened with its report offered.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "chemi/static/ChemStatSample.h"
#include "chemi/static/CollectedData.h"
#include "documents/FileManager.h"
#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunStatChemReportScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 180);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

void ExpectEveryStatChemReportStep(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

}  // namespace

TEST(StatChemReportEndToEnd, ImportedPointsReachTheIsothermReport) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/pd.SMP";
  const std::string points = box.Data() + "/pd-points.TXT";
  {
    std::ofstream t(points, std::ios::binary);
    t << "Pressure (mmHg)\tQuantity (umol/g STP)\n"
         "52.5\t21.375\n101.25\t24.5\n203.75\t27.625\n301.5\t30.125\n"
         "Pressure (mmHg)\tQuantity (umol/g STP)\n"
         "50.25\t3.125\n99.5\t5.875\n199.75\t9.625\n";
  }
  const std::string made = RunStatChemReportScript(
      box,
      "family 501\ncommand 1293\nwindow\ntype 1012 Pd on carbon\ntype 4002 0.25\nanswer " + points +
          "\ncommand 50040\ntab Analysis Conditions\ncell 11520 0 0 10\nsaveas " + sample + "\ncommand 1003\nclose\n",
      "made.out");
  ExpectEveryStatChemReportStep(made);
  ASSERT_FALSE(Slurp(sample).empty()) << made;

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(sample);
    std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(spec, HRX_READER));
    auto* s = dynamic_cast<CChemStatSample*>(doc.get());
    ASSERT_TRUE(s && s->IsValid() && s->GetChemStatCollectedData());
    EXPECT_EQ(s->GetChemStatCollectedData()->GetFirstTable().GetCount(), 4u);
    EXPECT_EQ(s->GetChemStatCollectedData()->GetRepeatTable().GetCount(), 3u);
  }
  CFileManager::Destroy();

  // Reopened, the sample offers its report: the button is not greyed.
  const std::string said = RunStatChemReportScript(box, "open " + sample + "\nclick 1428\nclose\n", "report.out");
  EXPECT_EQ(said.find("greyed:"), std::string::npos) << said;
  EXPECT_NE(said.find("step: click 1428"), std::string::npos) << said;
}
