// The particle-sizing interactive editor in the real program: a three-test
// sample is opened, its interactive view chosen in the window's view
// chooser; ticking the mean and changing the basis recalculate the live
// summary, Remove Test answered No changes nothing the document would
// save, answered Yes takes the test out of the saved sample. The user-defined
// report's slots are views too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "particle/ParticleCollectedData.h"
#include "particle/ParticleReportDesc.h"
#include "particle/PartReportOptions.h"
#include "particle/TestData.h"
#include "particle/reports/CombinedDesc.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/ParticleSummary.h"
#include "platform/FileSystem.h"
#include "tests/ParticleSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

// The number of test slots the saved sample holds, and its test selection.
struct SSavedTests {
  unsigned slots = 0;
  uint16_t selection = 0;
};

SSavedTests ReadTests(const std::string& path) {
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_SAMPLE, CStr(u"Zadoravo Particle Sizing"));
  SSavedTests out;
  std::unique_ptr<CSampleBase> s = NPartlib::MakeVedezeSample(CFileSpec::FromNative(path), HRX_READER);
  if (auto* v = dynamic_cast<NPartlib::CVedezeSample*>(s.get())) {
    out.slots = v->GetTestDataList().GetCount();
    out.selection = v->GetReportOptions().GetTestSelection();
  }
  s.reset();
  CFileManager::Destroy();
  return out;
}

// The lines of the run's output that say something went wrong for a user.
void ExpectNothingGreyed(const std::string& run) {
  for (const char* bad : {"greyed:", "no document window", "no interactive editor", "not shown", "failed "})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
}

class ParticleInteractiveEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::MakeDirs(box.Data());
    NPartlib::RegisterParticleReportTypes();
    NPartlib::RegisterSummaryReportType();
    // The summary shows the median and D50 of the mass distribution, the
    // frequency graph the test of slot 2.
    ASSERT_TRUE(zadtest::WriteParticleSample(sample, "Ground quartz 3", false, CStr(), [](NPartlib::CVedezeSample& s) {
      auto* combined = dynamic_cast<NPartlib::CVedezeCombinedDesc*>(
          s.GetReportList().FindReport(CVedezeReportList::kCombinedId).get());
      if (!combined || !combined->GetSummary()) return;
      NPartlib::CVedezeSummaryDesc& summary = *combined->GetSummary();
      summary.SetStatType(0);
      summary.BasisFlags()[3] = 1;
      summary.GetPercentiles().Values[1] = DCumulativeValue(0.5);
      summary.GetPercentiles().Checked[1] = 1;
      s.GetReportOptions().SetDistType(3);
      s.GetReportOptions().SetTestSelection(2);
    }));
  }

  CProgramSandbox box;
  const std::string sample = box.Data() + "/quartz.SMP";
};

}  // namespace

TEST_F(ParticleInteractiveEndToEnd, ChangedOptionsRecalculateTheSummaryAndRemoveAnsweredNoKeepsTheDocument) {
  const std::string view = zadtest::Text(18430);
  const std::string before = box.File("before.txt"), mean = box.File("mean.txt"), area = box.File("area.txt");
  const std::string shot = box.File("particle-interactive.png"), out = box.File("run.out");
  const std::string bytesBefore = Slurp(sample);
  // Ticked and changed, the sample is closed without saving; Remove Test
  // answered No then leaves nothing to save.
  const std::string script = "open " + sample + "\nwindow\nview " + view + "\ninteractivetext " + before +
                             "\ncheck 6101 on\ninteractivetext " + mean + "\nclick 6116\ninteractivetext " + area +
                             "\ngrab " + shot + "\nread 7135\nread 6771\nwindow\nreply no\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 180), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  ExpectNothingGreyed(run);
  EXPECT_NE(run.find("view: " + view), std::string::npos) << run;
  // The user-defined report's five slots are views as well.
  EXPECT_NE(run.find("| " + view + " |"), std::string::npos) << run;
  // The summary: the median and D50 first; the mean is added when ticked;
  // another basis gives other numbers.
  const std::string a = Slurp(before), b = Slurp(mean), c = Slurp(area);
  EXPECT_NE(a.find("D50"), std::string::npos) << a;
  EXPECT_NE(b, a) << b;
  EXPECT_NE(c, b) << c;
  // A measured sample: Remove Test and the material offered.
  EXPECT_NE(run.find("read: 7135 | enabled"), std::string::npos) << run;
  EXPECT_NE(run.find("read: 6771 | enabled"), std::string::npos) << run;
  if (const char* keep = std::getenv("ZAD_SHOT_DIR")) plat::WriteFileAtomic(std::string(keep) + "/particle-interactive.png", Slurp(shot));
  EXPECT_EQ(Slurp(sample), bytesBefore);

  // Remove Test answered No: the window has nothing to save and closes
  // without asking; answered Yes the test is gone from the saved sample and
  // the selection follows.
  const std::string no = box.File("no.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview " + view + "\nreply no\npress 7135\nwindow\nclose\n", no),
                                  180),
            0)
      << Slurp(no) << Slurp(no + ".err");
  const std::string noRun = Slurp(no);
  ExpectNothingGreyed(noRun);
  EXPECT_NE(noRun.find("reply: no"), std::string::npos) << noRun;
  EXPECT_NE(noRun.find("| save: off"), std::string::npos) << noRun;
  EXPECT_EQ(Slurp(sample), bytesBefore);
  const std::string yes = box.File("yes.out");
  ASSERT_EQ(CProgramSandbox::Wait(
                box.Start("open " + sample + "\nview " + view + "\nreply yes\npress 7135\nwindow\ncommand 1002\nclose\n", yes), 180),
            0)
      << Slurp(yes) << Slurp(yes + ".err");
  ExpectNothingGreyed(Slurp(yes));
  EXPECT_NE(Slurp(yes).find("| save: on"), std::string::npos) << Slurp(yes);
  const SSavedTests saved = ReadTests(sample);
  EXPECT_EQ(saved.slots, 2u);
  EXPECT_EQ(saved.selection, 1);
}
