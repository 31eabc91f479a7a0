#include "gasads/ui/ThicknessCurveGrid.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "gasads/reports/GasAdsReportQuantities.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using namespace NThicknessCurveFile;

namespace {
SPoints Curve(std::initializer_list<std::pair<double, double>> pts) {
  SPoints s;
  for (auto [p, t] : pts) s.pressures.push_back(p), s.thicknesses.push_back(t);
  return s;
}
}  // namespace

// Written and read back, the curve is the same: both directions use the
// stored units, whatever thickness unit is displayed.
TEST(ThicknessCurveFile, WrittenAndReadBackIsTheSameCurve) {
  plat::testing::TempDir dir;
  const std::string path = dir.File("curve.THK");
  const SPoints curve = Curve({{1e-9, 0.001}, {0.1, 3.5}, {0.25, 4.75}, {0.9, 21.125}});
  ASSERT_EQ(Write(path, curve), EResult::kOk);
  std::string text;
  ASSERT_EQ(plat::ReadFile(path, text), 0);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "1e-09\t0.001");
  SPoints back;
  ASSERT_EQ(Read(path, back), EResult::kOk);
  EXPECT_EQ(back.pressures, curve.pressures);
  EXPECT_EQ(back.thicknesses, curve.thicknesses);
}

TEST(ThicknessCurveFile, NumbersIgnoreTheLocale) {
  const char* had = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = had ? had : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale here";
  EXPECT_EQ(Format(Curve({{0.5, 12.25}})), "0.5\t12.25\r\n");
  EXPECT_EQ(Parse("0.5\t12.25\n").thicknesses, std::vector<double>{12.25});
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// The reader's edge list.
TEST(ThicknessCurveFile, ReaderTakesTheFirstTwoTokensOfUsableLines) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<double> pressures;
  } cases[] = {
      {"comma", "0.5,12.1\n", {0.5}},
      {"blank and a word after", "0.5 12.1 note\n", {0.5}},
      {"relative pressure 1 is skipped", "1.0\t5\n0.2\t4\n", {0.2}},
      {"heading line of words", "P/Po\tThickness\n0.2\t4\n", {0.2}},
      {"thickness at the maximum", "0.2\t" + std::to_string(ThicknessFmt().maximum) + "\n0.3\t5\n", {0.3}},
      {"zero and negative values", "0\t4\n0.2\t-1\n0.3\t5\n", {0.3}},
      {"one token only", "0.2\n", {}},
      {"blank line and CRLF", "0.1\t3\r\n\r\n0.2\t4\r\n", {0.1, 0.2}},
      {"a line past 999 characters ends the file", "0.1\t3\n" + std::string(1200, ' ') + "\n0.2\t4\n", {0.1}},
      {"no final newline", "0.1\t3", {0.1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text).pressures, c.pressures) << c.what;

  std::string many;
  for (int i = 1; i <= 10000; ++i) many += std::to_string(i / 10001.0) + "\t" + std::to_string(1 + i / 1000.0) + "\n";
  EXPECT_EQ(Parse(many).pressures.size(), 10000u);
}

// Failures are reported with the file's path, and a failed read changes nothing.
TEST(ThicknessCurveFile, FailuresAreReported) {
  plat::testing::TempDir dir;
  const std::string blocked = dir.File("not-a-folder");
  ASSERT_EQ(plat::WriteFileAtomic(blocked, "x"), 0);
  const std::string inside = blocked + "/curve.THK";
  EXPECT_EQ(Write(inside, Curve({{0.1, 3}})), EResult::kCannotWrite);
  EXPECT_NE(Message(EResult::kCannotWrite, inside).Find(CStr::FromUtf8(inside)), -1);
  std::string text;
  ASSERT_EQ(plat::ReadFile(blocked, text), 0);
  EXPECT_EQ(text, "x");

  SPoints kept = Curve({{0.1, 3}});
  EXPECT_EQ(Read(dir.File("missing.THK"), kept), EResult::kCannotOpen);
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("words.THK"), "Pressure Thickness\n"), 0);
  EXPECT_EQ(Read(dir.File("words.THK"), kept), EResult::kNoPoints);
  EXPECT_EQ(kept.pressures, std::vector<double>{0.1});
  EXPECT_FALSE(Message(EResult::kNoPoints, "a").IsEmpty());
}

// The grid's row rules as one table: typed values, insert, append, delete.
TEST(ThicknessCurveRows, TypedValuesInsertAndAppend) {
  using namespace NThicknessCurve;
  const SPoints three = Curve({{0.1, 3.0}, {0.2, 3.5}, {0.3, 4.0}});
  struct Typed {
    const char* what;
    int row, column;
    double v;
    bool accepted;
  } typed[] = {
      {"first row, above the next row's pressure", 0, 0, 0.25, true},
      {"first row, below the minimum", 0, 0, 1e-10, false},
      {"last row, below the previous pressure", 2, 0, 0.15, true},
      {"last row, above 1", 2, 0, 1.1, false},
      {"middle row between neighbours", 1, 0, 0.15, true},
      {"middle row equal to a neighbour", 1, 0, 0.3, false},
      {"thickness, last row below the previous", 2, 1, 3.4, false},
      {"thickness, last row below 100", 2, 1, 99, true},
      {"thickness, first row from the minimum", 0, 1, 0.001, true},
      {"no third column", 1, 2, 1, false},
  };
  for (const Typed& t : typed) EXPECT_EQ(AcceptsValue(three, t.row, t.column, t.v), t.accepted) << t.what;

  struct Edit {
    const char* what;
    SPoints before;
    char op;  // 'i' insert, 'a' append, 'd' delete
    int row;
    bool ok;
    SPoints after;
  } edits[] = {
      {"append on the line of the last two", Curve({{0.1, 3.0}, {0.2, 3.5}}), 'a', 0, true,
       Curve({{0.1, 3.0}, {0.2, 3.5}, {0.3, 4.0}})},
      {"append to a single row doubles it", Curve({{0.1, 3.0}}), 'a', 0, true, Curve({{0.1, 3.0}, {0.2, 6.0}})},
      {"append keeps the pressure at most 1", Curve({{0.6, 3.0}, {0.9, 3.5}}), 'a', 0, true,
       Curve({{0.6, 3.0}, {0.9, 3.5}, {1.0, 4.0}})},
      {"insert before the first row", Curve({{0.2, 4.0}}), 'i', 0, true, Curve({{0.1 + 5e-10, 2.0005}, {0.2, 4.0}})},
      {"insert before row 1", Curve({{0.1, 3.0}, {0.2, 4.0}}), 'i', 1, true,
       Curve({{0.1, 3.0}, {0.15, 3.5}, {0.2, 4.0}})},
      {"insert before the minimum point", Curve({{1e-9, 0.001}}), 'i', 0, false, Curve({{1e-9, 0.001}})},
      {"delete the only row", Curve({{0.1, 3.0}}), 'd', 0, false, Curve({{0.1, 3.0}})},
      {"delete a row", Curve({{0.1, 3.0}, {0.2, 4.0}}), 'd', 0, true, Curve({{0.2, 4.0}})},
  };
  for (const Edit& e : edits) {
    SPoints c = e.before;
    const bool ok = e.op == 'i' ? InsertPoint(c, e.row) : e.op == 'a' ? AppendPoint(c) : DeletePoint(c, e.row);
    EXPECT_EQ(ok, e.ok) << e.what;
    ASSERT_EQ(c.pressures.size(), e.after.pressures.size()) << e.what;
    for (size_t i = 0; i < c.pressures.size(); ++i) {
      EXPECT_NEAR(c.pressures[i], e.after.pressures[i], 1e-12) << e.what;
      EXPECT_NEAR(c.thicknesses[i], e.after.thicknesses[i], 1e-12) << e.what;
    }
  }
}
