// The free space calculated from the sample tube, in the real program: a
// sample whose tube carries its measured empty free space (warm 20 cm³,
// cold 60 cm³), 1 g of a 2 g/cm³ solid, is switched to "Calculated from
// the tube" on its collected free-space editor, saved and reported. The
// solid's volume displaces gas in each zone by its volume at STP over that
// zone's temperature:
//   cold = 60 - 0.5 x 273.15 / 77.3  = 58.2332 cm³
//   warm = 20 - 0.5 x 273.15 / 298.0 = 19.5417 cm³
// not the entered values the sample was reduced with when the collected
// data knew no tube.
#include <gtest/gtest.h>

#include <string>

#include "gasads/SampleTube.h"
#include "tests/GasAdsIsothermSample.h"
#include "tests/GasAdsReportRoad.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

class GasAdsCalculatedFreeSpaceEndToEnd : public ::testing::Test, protected zadtest::gasads::CGasAdsReportRoad {};

TEST_F(GasAdsCalculatedFreeSpaceEndToEnd, TheTubesFreeSpaceLessTheSolidsVolume) {
  const std::string sample = SamplePath("silica.SMP");
  // The tube's own record, so that its values are written with the sample.
  UseSampleTubeRecord();
  ASSERT_TRUE(zadtest::gasads::WriteIsothermSample(
      box.Data(), sample, "Silica", "SiO2_N2_77.355.csv", [](CGasAdsReportOpt& o) { return o.SelectReport(102); },
      false, [](CGasAdsSample& s) {
        auto* tube = dynamic_cast<CSampleTube*>(s.GetSampleTube());
        if (!tube) return false;
        tube->Data.TubeType = CSampleTubeData::kTubeKind2;
        tube->Data.WarmFreeSpace = DFreespaceVolume(20.0);
        tube->Data.ColdFreeSpace = DFreespaceVolume(60.0);
        s.GetSampleInfo()->GetMass().SetDensity(2.0);
        return true;
      }));
  const std::string out = box.File("set.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(
                "open " + sample + "\nview 2\nread 104\npress 104\nread 104\ncommand 1002\nclose\nreply no\n", out)),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  EXPECT_EQ(said.find("greyed"), std::string::npos) << "the tube's choice is greyed\n" << said;
  EXPECT_NE(said.find("read: 104 | enabled | on"), std::string::npos) << said;

  zadtest::gasads::SReportRead r;
  ASSERT_NO_FATAL_FAILURE(Report(sample, "calculated", r, false));
  const double cold = 60 - 0.5 * 273.15 / 77.3, warm = 20 - 0.5 * 273.15 / 298.0;
  const std::string calculated = CStr(3461u).ToUtf8();
  EXPECT_NEAR(zadtest::gasads::NumberAfter(r.screen, "Cold free space"), cold, 1e-4) << r.screen.substr(0, 2000);
  EXPECT_NEAR(zadtest::gasads::NumberAfter(r.screen, "Warm free space"), warm, 1e-4) << r.screen.substr(0, 2000);
  const size_t at = r.screen.find("Warm free space");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(r.screen.substr(at, 60).find(calculated), std::string::npos) << r.screen.substr(at, 80);
  EXPECT_NE(r.pdfText.find("58.2332"), std::string::npos) << r.pdfText.substr(0, 2000);
}

}  // namespace
