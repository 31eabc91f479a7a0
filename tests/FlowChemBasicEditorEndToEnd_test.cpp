// The one-page editor of flow-chemisorption samples in the real program: a
// new sample's overview with its texts, mass and files, saved as a method;
// the method file opened on its overview; a new sample set up from that
// method on its overview page, which takes the method's texts and mass.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

bool Has(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }

TEST(FlowChemBasicEditorEndToEnd, AMethodChosenOnANewSampleGivesItsSetUp) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string method = box.Docs() + "/param/Platinum.MTH";
  // The overview of a new sample: its texts, mass and the files of its
  // program and report settings, no information page beside it.
  const std::string made = RunScript(box,
                                     "family 901\ncommand 1293\nwindow\nread 1169\nread 10005\nread 10009\nread 502\n"
                                     "type 1012 Pt on alumina\ntype 1043 R. Vance\ntype 4002 0.2500\ngrab " +
                                         box.File("overview.png") + "\nsaveas " + method +
                                         "\ncommand 1003\nreply no\nclose\n",
                                     "method.out");
  EXPECT_TRUE(Has(made, "read: 1169 | enabled")) << made;
  EXPECT_TRUE(Has(made, "read: 10005 | enabled")) << made;
  EXPECT_TRUE(Has(made, "read: 10009 | enabled")) << made;
  EXPECT_TRUE(Has(made, "read: 502 | enabled")) << made;
  plat::FileStat st;
  ASSERT_TRUE(plat::Stat(method, st) == 0 && st.isRegular) << made;

  // The method file opens on its overview with what was typed.
  const std::string opened = RunScript(box, "open " + method + "\nwindow\nread 1012\nread 4002\nclose\n",
                                       "open-method.out");
  EXPECT_TRUE(Has(opened, "read: 1012 | enabled | text: Pt on alumina")) << opened;
  EXPECT_TRUE(Has(opened, "read: 4002 | enabled | text: 0.2500")) << opened;

  // A new sample chooses the method on its overview and takes its set-up.
  const std::string sample = box.Data() + "/from-method.SMP";
  const std::string chosen = RunScript(box,
                                       "family 901\ncommand 1293\nwindow\nchoose 1169 Platinum\nread 1169\nread 1012\n"
                                       "read 1043\nread 4002\ngrab " +
                                           box.File("chosen.png") + "\nsaveas " + sample +
                                           "\ncommand 1003\nclose\n",
                                       "chosen.out");
  // Kept for a look by hand.
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    for (const char* picture : {"overview.png", "chosen.png"})
      plat::WriteFileAtomic(std::string(keep) + "/flowchem-" + picture, Slurp(box.File(picture)));
  EXPECT_FALSE(Has(chosen, "not offered")) << chosen;
  // The combo names the chosen method by its sample identification.
  EXPECT_TRUE(Has(chosen, "read: 1169 | enabled | text: Pt on alumina")) << chosen;
  EXPECT_TRUE(Has(chosen, "read: 1012 | enabled | text: Pt on alumina")) << chosen;
  EXPECT_TRUE(Has(chosen, "read: 1043 | enabled | text: R. Vance")) << chosen;
  EXPECT_TRUE(Has(chosen, "read: 4002 | enabled | text: 0.2500")) << chosen;
  const std::string reopened = RunScript(box, "open " + sample + "\nwindow\nread 1012\nread 4002\nclose\n", "again.out");
  EXPECT_TRUE(Has(reopened, "read: 1012 | enabled | text: Pt on alumina")) << reopened;
  EXPECT_TRUE(Has(reopened, "read: 4002 | enabled | text: 0.2500")) << reopened;
}

}  // namespace
