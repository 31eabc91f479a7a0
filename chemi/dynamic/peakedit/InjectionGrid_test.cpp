#include "chemi/dynamic/peakedit/InjectionGrid.h"

#include <gtest/gtest.h>

#include "chemi/dynamic/FlowChemQuantities.h"

namespace {

SInjectionEntry Entry(double minutes, double volume, bool continuation = false, uint32_t position = 0) {
  SInjectionEntry e;
  e.minutes = minutes;
  e.volume = volume;
  e.continuation = continuation;
  e.position = position;
  return e;
}

// Which entries have a row: every one that is no continuation, except a
// lone entry that holds only the defaults.
TEST(InjectionGrid, RowsOfTheEntries) {
  const double v0 = PhysicalInjectionVolFmt().defaultValue;
  struct SCase {
    const char* what;
    std::vector<SInjectionEntry> entries;
    std::vector<size_t> rows;
  } const cases[] = {
      {"none", {}, {}},
      {"one default entry", {Entry(0, v0)}, {}},
      {"one made at a time", {Entry(2.5, v0)}, {0}},
      {"one of another volume", {Entry(0, v0 + 0.5)}, {0}},
      {"two defaults are two injections", {Entry(0, v0), Entry(0, v0)}, {0, 1}},
      {"repeats have no row", {Entry(1, 1), Entry(1, 1, true), Entry(3, 1), Entry(3, 1, true), Entry(3, 1, true)}, {0, 2}},
  };
  for (const SCase& c : cases) EXPECT_EQ(CInjectionGrid::RowEntries(c.entries), c.rows) << c.what;
}

// A row's volume reaches the repeat right after it, not a second repeat,
// and a row past the end changes nothing.
TEST(InjectionGrid, RowVolumeReachesTheRepeatRightAfterIt) {
  std::vector<SInjectionEntry> e{Entry(1, 1), Entry(1, 1, true), Entry(1, 1, true), Entry(4, 1)};
  CInjectionGrid::SetRowVolume(e, 0, 2.5);
  EXPECT_DOUBLE_EQ(e[0].volume, 2.5);
  EXPECT_DOUBLE_EQ(e[1].volume, 2.5);
  EXPECT_DOUBLE_EQ(e[2].volume, 1.0);
  EXPECT_DOUBLE_EQ(e[3].volume, 1.0);
  CInjectionGrid::SetRowVolume(e, 1, 0.75);
  EXPECT_DOUBLE_EQ(e[3].volume, 0.75);
  CInjectionGrid::SetRowVolume(e, 2, 9);
  CInjectionGrid::SetRowVolume(e, -1, 9);
  for (const SInjectionEntry& x : e) EXPECT_NE(x.volume, 9.0);
}

}  // namespace
