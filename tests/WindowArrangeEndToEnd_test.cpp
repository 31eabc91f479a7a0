// The document windows in the real program: Cascade leaves every window
// usable and inside the client area; choosing a window by name activates it
// as it is (a maximised one stays maximised) and on screen; a sample opened
// from a maximised report window comes to the front with the keyboard focus,
// and so do a report after its PDF export, the window beneath a closed one
// and the window of a file saved under a new name;
// of files dropped on the main window each is opened or named with its fault.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::LinesStarting;
using zadtest::Slurp;

namespace {

struct SFrame {
  std::string title;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool maximised = false, active = false;
};

// The windows of the last "frames" step, and the area's size.
std::vector<SFrame> LastFrames(const std::string& output, int& areaW, int& areaH) {
  std::vector<SFrame> out;
  const size_t at = output.rfind("frames: area ");
  if (at == std::string::npos) return out;
  std::istringstream head(output.substr(at + 13));
  head >> areaW >> areaH;
  for (const std::string& line : LinesStarting(output.substr(at), "frame: ")) {
    SFrame f;
    const size_t bar = line.find(" | ");
    f.title = line.substr(7, bar - 7);
    std::istringstream r(line.substr(bar + 3));
    r >> f.left >> f.top >> f.right >> f.bottom;
    f.maximised = line.find("| maximised") != std::string::npos;
    f.active = line.find("| active") != std::string::npos;
    out.push_back(f);
  }
  return out;
}

std::string RunProgram(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

constexpr const char* kThreeSamples = "family 300\ncommand 1293\nfamily 300\ncommand 1293\nfamily 300\ncommand 1293\n";

TEST(WindowArrangeEndToEnd, CascadeKeepsEveryWindowUsableInsideTheArea) {
  CProgramSandbox box;
  // Cascaded once from their own places and once more from maximised.
  const std::string output =
      RunProgram(box, std::string(kThreeSamples) + "command 57650\nframes\nmaximise\ncommand 57650\nframes\nreply no\nreply no\nreply no\nclose\n", "cascade.out");
  for (size_t at = output.find("frames: area "); at != std::string::npos; at = output.find("frames: area ", at + 1)) {
    int w = 0, h = 0;
    const std::vector<SFrame> frames = LastFrames(output.substr(0, output.find("\nstep:", at)), w, h);
    ASSERT_EQ(frames.size(), 3u) << output;
    ASSERT_GT(w, 200) << output;
    int active = 0;
    for (const SFrame& f : frames) {
      EXPECT_FALSE(f.maximised) << f.title;
      // Usable: at least two thirds of the area (not a bare title bar) and
      // wholly inside it.
      EXPECT_GE(f.right - f.left, w * 2 / 3 - 1) << f.title << "\n" << output;
      EXPECT_GE(f.bottom - f.top, h * 2 / 3 - 1) << f.title << "\n" << output;
      EXPECT_GE(f.left, 0) << f.title;
      EXPECT_GE(f.top, 0) << f.title;
      EXPECT_LE(f.right, w) << f.title << "\n" << output;
      EXPECT_LE(f.bottom, h) << f.title << "\n" << output;
      active += f.active;
    }
    EXPECT_EQ(active, 1) << output;
    // Stepped: no two windows on the same place.
    EXPECT_NE(frames[0].left, frames[1].left);
    EXPECT_NE(frames[1].top, frames[2].top);
  }
}

TEST(WindowArrangeEndToEnd, AWindowChosenFromTheMenuStaysMaximisedAndOnScreen) {
  CProgramSandbox box;
  // The third window maximised, then the first chosen by its number.
  const std::string output = RunProgram(box, std::string(kThreeSamples) + "maximise\ncommand 65280\nframes\nreply no\nreply no\nreply no\nclose\n", "menu.out");
  int w = 0, h = 0;
  const std::vector<SFrame> frames = LastFrames(output, w, h);
  ASSERT_EQ(frames.size(), 3u) << output;
  const SFrame* active = nullptr;
  for (const SFrame& f : frames)
    if (f.active) active = &f;
  ASSERT_TRUE(active) << output;
  // The first window opened is the one chosen.
  EXPECT_EQ(active->title, frames.front().title) << output;
  EXPECT_TRUE(active->maximised) << output;
  EXPECT_GE(active->left, -20) << output;
  EXPECT_GE(active->top, -40) << output;
  EXPECT_LE(active->right, w + 20) << output;
  EXPECT_LE(active->bottom, h + 20) << output;
}

TEST(WindowArrangeEndToEnd, ASampleOpenedFromAMaximisedReportComesToTheFront) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  // Two samples imported from the MCM-41 isotherm.
  std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
  std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n";
  std::getline(csv, line);
  while (std::getline(csv, line)) text += line.substr(0, line.find(',', line.find(',') + 1)) + "\n";
  for (const char* name : {"first.txt", "second.txt"}) plat::WriteFileAtomic(src + "/" + name, text);
  RunProgram(box, "answer \"" + src + "/first.txt\" \"" + src + "/second.txt\"\ncommand 1017\nclose\n", "import.out");
  const std::string data = box.Data();
  // The first sample's report maximised, then File > Open of the second;
  // the window system's activation of the main window is let through
  // (waittext on no control holds the lines a moment) before the look.
  const std::string output = RunProgram(box,
                                        "open " + data + "/first.SMP\nclick 1428\nreportshown\nmaximise\nframes\nopen " +
                                            data + "/second.SMP\nwaittext 1 400 -\nframes\nreply no\nreply no\nreply no\nclose\n",
                                        "open.out");
  int w = 0, h = 0;
  const std::vector<SFrame> before = LastFrames(output.substr(0, output.find("step: open " + data + "/second")), w, h);
  ASSERT_EQ(before.size(), 2u) << output;
  EXPECT_TRUE(before.back().active && before.back().maximised) << output;
  const std::vector<SFrame> after = LastFrames(output, w, h);
  ASSERT_EQ(after.size(), 3u) << output;
  const std::string shown = "frame: " + after.back().title;
  EXPECT_NE(after.back().title.find("second.SMP"), std::string::npos) << output;
  EXPECT_TRUE(after.back().active) << output;
  // Typing reaches it: it holds the keyboard focus.
  const size_t row = output.rfind(shown);
  EXPECT_NE(output.substr(row, output.find('\n', row) - row).find("| focus"), std::string::npos) << output;
  EXPECT_LE(after.back().bottom, h + 20) << output;
}

// Of the windows of the last "frames" step, the active one: it must hold
// the keyboard focus too, or typing goes elsewhere.
const SFrame* ActiveFrame(const std::vector<SFrame>& frames) {
  for (const SFrame& f : frames)
    if (f.active) return &f;
  return nullptr;
}

bool HoldsFocus(const std::string& output, const SFrame& f) {
  const size_t row = output.rfind("frame: " + f.title + " |");
  return row != std::string::npos && output.substr(row, output.find('\n', row) - row).find("| focus") != std::string::npos;
}

TEST(WindowArrangeEndToEnd, TheWindowInFrontStaysInFrontAfterAnExportACloseAndASaveAs) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
  std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n";
  std::getline(csv, line);
  while (std::getline(csv, line)) text += line.substr(0, line.find(',', line.find(',') + 1)) + "\n";
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) plat::WriteFileAtomic(src + "/" + name, text);
  RunProgram(box, "answer \"" + src + "/one.txt\" \"" + src + "/two.txt\" \"" + src + "/three.txt\"\ncommand 1017\nclose\n",
             "import.out");
  const std::string data = box.Data();
  const std::string pdf = box.File("three.PDF");
  // Three samples open, the last one's report saved as PDF from its
  // toolbar; then the report closed. The window system's activation of the
  // main window after the file dialog is let through before each look.
  const std::string output = RunProgram(
      box,
      "open " + data + "/one.SMP\nopen " + data + "/two.SMP\nopen " + data +
          "/three.SMP\nclick 1428\nreportshown\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf +
          "\nwaittext 1 400 -\nframes\ncommand 1019\nwaittext 1 400 -\nframes\nsaveas " + data +
          "/four.SMP\nwaittext 1 400 -\nframes\nreply no\nreply no\nreply no\nclose\n",
      "front.out");
  ASSERT_TRUE(CFileSpec::FromNative(pdf).FileExists()) << output;
  int w = 0, h = 0;
  const std::vector<SFrame> afterExport = LastFrames(output.substr(0, output.find("step: command 1019")), w, h);
  ASSERT_EQ(afterExport.size(), 4u) << output;
  const SFrame* front = ActiveFrame(afterExport);
  ASSERT_TRUE(front) << output;
  // The report the export was made from, not the window opened first.
  EXPECT_EQ(front->title, afterExport.back().title) << output;
  EXPECT_NE(front->title.find("three.SMP"), std::string::npos) << output;
  EXPECT_TRUE(HoldsFocus(output.substr(0, output.find("step: command 1019")), *front)) << output;
  // The report gone, the sample it was made from (the window beneath it)
  // is in front, not the window opened first.
  const std::string closed = output.substr(0, output.find("step: saveas "));
  const std::vector<SFrame> afterClose = LastFrames(closed, w, h);
  ASSERT_EQ(afterClose.size(), 3u) << output;
  front = ActiveFrame(afterClose);
  ASSERT_TRUE(front) << output;
  EXPECT_NE(front->title.find("three.SMP"), std::string::npos) << output;
  EXPECT_TRUE(HoldsFocus(closed, *front)) << output;
  // Saved under a new name: the window of the new file is in front.
  const std::vector<SFrame> afterSave = LastFrames(output, w, h);
  ASSERT_EQ(afterSave.size(), 3u) << output;
  front = ActiveFrame(afterSave);
  ASSERT_TRUE(front) << output;
  EXPECT_NE(front->title.find("four.SMP"), std::string::npos) << output;
  EXPECT_TRUE(HoldsFocus(output, *front)) << output;
}

TEST(WindowArrangeEndToEnd, EveryDroppedFileIsOpenedOrNamedWithItsFault) {
  CProgramSandbox box;
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
  std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n";
  std::getline(csv, line);
  while (std::getline(csv, line)) text += line.substr(0, line.find(',', line.find(',') + 1)) + "\n";
  for (const char* name : {"one.txt", "two.txt"}) plat::WriteFileAtomic(src + "/" + name, text);
  RunProgram(box, "answer \"" + src + "/one.txt\" \"" + src + "/two.txt\"\ncommand 1017\nclose\n", "import.out");
  const std::string data = box.Data();
  // A damaged sample dropped first, with the two good ones after it.
  plat::WriteFileAtomic(data + "/bad.SMP", std::string(600, 'x'));
  const std::string output = RunProgram(
      box, "drop \"" + data + "/bad.SMP\" \"" + data + "/one.SMP\" \"" + data + "/two.SMP\"\nframes\nclose\n", "drop.out");
  const std::vector<std::string> boxes = LinesStarting(output, "box: ");
  ASSERT_EQ(boxes.size(), 1u) << output;
  EXPECT_NE(boxes[0].find(data + "/bad.SMP"), std::string::npos) << boxes[0];
  int w = 0, h = 0;
  const std::vector<SFrame> frames = LastFrames(output, w, h);
  ASSERT_EQ(frames.size(), 2u) << output;
  EXPECT_NE(frames[0].title.find("one.SMP"), std::string::npos) << output;
  EXPECT_NE(frames[1].title.find("two.SMP"), std::string::npos) << output;
}

}  // namespace
