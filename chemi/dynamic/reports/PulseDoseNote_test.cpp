// A pulse experiment imported from a Zolt file carries no active-gas
// concentration: its report says so beside the zero dose instead of
// showing zero uptakes with no word; once the loop gas is a blend, the
// dose is counted and the note goes.
#include <gtest/gtest.h>

#include <string>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/reports/PulseChemi.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemReportSample.h"

namespace {

class PulseDoseNoteTest : public zadtest::flowchem::ReportSampleTest {};

TEST_F(PulseDoseNoteTest, ZeroConcentrationIsSaidOnThePage) {
  const std::string zolt =
      "Description:\tPt pulses\r\nMass:\t0.5\r\nAnalysis:\tPulseChem\r\nDate:\t2024-03-15\r\nTime:\t10:00:00\r\n"
      "At. Pressure:\t1.01325\r\n\r\nNo.\tStart\tEnd\tFlag\tPressure\tx\tVolume\r\n"
      "1 6 9 0 0 0 0.5\r\n2 36 39 0 0 0 0.5\r\n\r\nTime\tTCD\tSample T\tLoop T\tFlow\tx\r\n";
  std::string points;
  for (int i = 0; i < 60; ++i) points += std::to_string(i) + " 250 35 30 20 0\r\n";
  plat::WriteFileAtomic(dir.File("p.Zolt"), zolt + points);
  {
    auto s = Open("p.SMP");
    ASSERT_TRUE(s && s->SaveAs(CFileSpec()));
    CStr message;
    ASSERT_EQ(s->ImportForeignFile(message, Spec("p.Zolt"), 0), 1) << message;
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  const char* note = "active-gas concentration of the dose is 0 %";
  ASSERT_TRUE(OpenWithReport("p.SMP", CPulseChemi::kListId));
  Run();
  EXPECT_NE(text.find(note), std::string::npos) << text;

  // A loop gas of 10 % hydrogen: the dose counts and nothing is said.
  CExperiment* e = sample->GetChemCollectedData()->GetExperiment(0);
  ASSERT_TRUE(e);
  GasDescription blend;
  blend.SetName(CStr(u"10% H2 in Ar"));
  blend.SetMnemonic(CStr(u"H2Ar"));
  blend.Data().isBlend = 1;
  blend.Data().activeGas = CStr(u"H2");
  blend.Data().balanceGas = CStr(u"Ar");
  blend.SetConcentration(DActiveGasPctConc(10));
  e->GetGas2() = blend;
  e->ClearCaches();
  Run();
  EXPECT_EQ(text.find(note), std::string::npos) << text;
}

}  // namespace
