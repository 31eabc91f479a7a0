// The instrument schematics in the real program: File > New Analysis
// Conditions for each model of the three-model family, an instrument-settings
// step inserted and its dialog opened; the dialog shows the model's
// schematic twice (before the step and after it), and the after view
// changes where the step's analysis valve sends the gas while the before
// view stays as it was. The pictures are grabbed as the screen shows them
// and kept beside the test's output.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

// A 24- or 32-bit bottom-up bitmap file as its pixels (0x00RRGGBB), or
// nothing when the file is not one.
struct SPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> px;
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

SPixels ReadBmp(const std::string& path) {
  SPixels p;
  const std::string b = Slurp(path);
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return p;
  const uint32_t offset = Le32(b, 10);
  const int w = static_cast<int>(Le32(b, 18));
  const int h = static_cast<int>(Le32(b, 22));
  const int bits = static_cast<uint8_t>(b[28]) | static_cast<uint8_t>(b[29]) << 8;
  if (w <= 0 || h <= 0 || (bits != 24 && bits != 32)) return p;
  const size_t stride = ((static_cast<size_t>(w) * bits / 8) + 3) / 4 * 4;
  if (offset + stride * h > b.size()) return p;
  p.width = w;
  p.height = h;
  p.px.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const size_t row = offset + stride * static_cast<size_t>(h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const size_t at = row + static_cast<size_t>(x) * bits / 8;
      p.px[static_cast<size_t>(y) * w + x] =
          static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16;
    }
  }
  return p;
}

long Differences(const SPixels& a, const SPixels& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  long n = 0;
  for (size_t i = 0; i < a.px.size(); ++i) n += a.px[i] != b.px[i];
  return n;
}

long CountColour(const SPixels& p, uint32_t rgb) {
  long n = 0;
  for (uint32_t c : p.px) n += c == rgb;
  return n;
}

constexpr uint32_t kYellow = 0xFFFF00;  // 0xRRGGBB as the file holds it
constexpr uint32_t kGreen = 0x00C632;   // the first gas
constexpr uint32_t kBlue = 0x0000FF;    // the loop gas

TEST(InstrumentSchematicEndToEnd, TheStepDialogShowsTheModelBeforeAndAfterTheStep) {
  const std::string keep = plat::testing::BinaryDir() + "/Testing";
  plat::MakeDirs(keep);
  struct SCase {
    std::string model;
    std::string firstPosition, secondPosition;  // radio buttons of the valve moved
  };
  // The analysis valve sends the gas through the sample or past it; in Ruvk
  // the blend position chooses the station the blend gas joins.
  const SCase cases[] = {{"Novk", "133", "134"}, {"Ruvk", "127", "128"}, {"Tvor", "133", "134"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.model);
    CProgramSandbox box;
    auto shot = [&](const std::string& name) { return box.File(c.model + "-" + name + ".bmp"); };
    auto grab = [&](const std::string& id, const std::string& name) { return "grab " + id + " " + shot(name) + "\n"; };
    // After an experiment, an instrument-settings step lets helium flow; the
    // closing settings after it are opened: their before view shows the
    // helium, their own settings (no gas) differ from it. Then helium and a
    // loop gas are chosen there, and a valve is moved one way and the other.
    const std::string script =
        "command 50002\nchoose 100 " + c.model + "\npress 1\nclick 102\nchoose 100 Experiment\npress 1\npress 1\n" +
        "click 102\nchoose 100 Instrument settings\npress 1\nchoose 101 Helium\ntype 102 25\npress 1\n" +
        "choose 101 Closing settings\nclick 104\n" + grab("219", "before-1") + grab("220", "after-1") +
        "choose 101 Helium\ntype 102 25\nchoose 112 Argon\ntype 113 10\n" + grab("219", "before-2") +
        "check " + c.firstPosition + " on\n" + grab("220", "after-2") + "check " + c.secondPosition + " on\n" +
        grab("220", "after-3") + "type 102 7\n" + grab("220", "after-4") + "grab " + keep + "/schematic-dialog-" + c.model + ".png\npress 2\nreply no\nclose\n";
    const std::string out = box.File("run.out");
    const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
    const std::string said = Slurp(out);
    ASSERT_EQ(code, 0) << said << Slurp(out + ".err");
    EXPECT_EQ(said.find("grab: failed"), std::string::npos) << said;
    EXPECT_EQ(said.find("no control"), std::string::npos) << said;
    EXPECT_EQ(said.find("not offered"), std::string::npos) << said;

    const SPixels before1 = ReadBmp(shot("before-1")), after1 = ReadBmp(shot("after-1"));
    const SPixels before2 = ReadBmp(shot("before-2")), after2 = ReadBmp(shot("after-2"));
    const SPixels after3 = ReadBmp(shot("after-3")), after4 = ReadBmp(shot("after-4"));
    ASSERT_GT(before1.width, 300) << said;
    ASSERT_GT(after3.width, 300);
    // The before view shows the helium flowing, never anything yellow, and
    // does not change while the step is edited.
    EXPECT_GT(CountColour(before1, kGreen), 0);
    EXPECT_EQ(CountColour(before1, kYellow), 0);
    EXPECT_EQ(Differences(before1, before2), 0);
    // The closing step names no gas: its flows are on yellow and no pipe
    // carries the first gas.
    EXPECT_GT(CountColour(after1, kYellow), 0);
    EXPECT_EQ(CountColour(after1, kGreen), 0);
    // With helium chosen it flows again; moving the valve changes where.
    EXPECT_GT(CountColour(after2, kGreen), 0);
    EXPECT_GT(Differences(after2, after3), 0);
    EXPECT_NE(CountColour(after2, kGreen) + CountColour(after2, kBlue),
              CountColour(after3, kGreen) + CountColour(after3, kBlue));
    // A flow typed into its field is shown while it is typed.
    EXPECT_GT(Differences(after3, after4), 0);
    for (const char* name : {"after-2", "after-3"})
      plat::WriteFileAtomic(keep + "/schematic-" + c.model + "-" + name + ".bmp", Slurp(shot(name)));
  }
}

}  // namespace
