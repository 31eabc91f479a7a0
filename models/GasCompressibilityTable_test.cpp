#include "models/GasCompressibilityTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
#include <sstream>

#include <rapidjson/document.h>

#include "core/StreamUtil.h"

namespace {
// Nitrogen-like: pressures 0, 400, 800 mmHg; temperatures 70, 80, 300 K.
CGasCompressibilityTable MakeTable() {
  CGasCompressibilityTable t;
  t.pressures_ = {0, 400, 800};
  t.temperatures_ = {70, 80, 300};
  t.z_.Resize(3, 3);
  const double z[3][3] = {{1, 1, 1}, {0, 0.97, 0.999}, {0, 0.94, 0.998}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t.z_(i, j) = z[i][j];
  t.Reset();
  t.tCrit_ = 126.2;
  t.pCrit_ = 25500;
  t.psat_ = {288, 1034, 25000};
  t.psub_ = {0, 0, 0};
  t.liquidVolume_ = {33.5, 35.4, 0};
  return t;
}
}  // namespace

TEST(GasCompressibilityTable, LookupZ) {
  auto t = MakeTable();
  struct Case {
    double p, t, z;
  } cases[] = {
      {0, 200, 1.0},
      {400, 80, 0.97},
      {200, 80, 0.985},
      {400, 190, 0.97 + (0.999 - 0.97) * 0.5},
      {400, 75, 0.97},         // only one side positive: that value, no extrapolation
      {1200, 80, 0.94 + (0.94 - 0.97)},  // the end interval extrapolates
  };
  for (const auto& c : cases) EXPECT_NEAR(t.LookupZ(c.p, c.t), c.z, 1e-12) << c.p << " " << c.t;
  CGasCompressibilityTable one;
  one.pressures_ = {0};
  one.temperatures_ = {77, 300};
  EXPECT_EQ(one.LookupZ(100, 100), 1.0);
}

TEST(GasCompressibilityTable, ShapeIsCheckedBeforeLookup) {
  auto t = MakeTable();
  ASSERT_TRUE(t.IsShapeValid());
  t.z_.Resize(2, 3);  // one row short of the pressure grid
  EXPECT_FALSE(t.IsShapeValid());
  EXPECT_EQ(t.LookupZ(700, 80), -1);
  t = MakeTable();
  t.z_[2].SetSize(2);  // a short row
  EXPECT_EQ(t.LookupZ(700, 200), -1);
  t = MakeTable();
  t.psat_.SetSize(1);  // a curve shorter than the grid answers nothing
  double p = -5;
  EXPECT_FALSE(t.GetSaturationPressure(p, 75, false));
  EXPECT_EQ(p, -5);
}

TEST(GasCompressibilityTable, GetZMovesOntoThePhaseBoundary) {
  CGasCompressibilityTable t;
  t.pressures_ = {0, 400, 800};
  t.temperatures_ = {70, 76, 300};
  t.z_.Resize(3, 3);
  const double z[3][3] = {{1, 1, 1}, {0, 0, 0.999}, {0, 0, 0.998}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t.z_(i, j) = z[i][j];
  t.Reset();
  t.tCrit_ = 126.2;
  t.pCrit_ = 25500;
  t.psat_ = {288, 500, 5000};
  // 600 mmHg lies on the vapour-pressure segment 76 .. 300 K.
  const double b = (std::log(5000.0) - std::log(500.0)) / (1 / 300.0 - 1 / 76.0);
  const double a = std::log(500.0) - b / 76;
  const double tsat = b / (std::log(600.0) - a);
  ASSERT_GT(tsat, 76);
  ASSERT_LT(tsat - 76, 5);
  double used = 0;
  EXPECT_EQ(t.LookupZ(600, 76), -1);
  const double zb = t.GetZ(600, 76, &used);
  EXPECT_NEAR(used, tsat, 1e-9);
  EXPECT_NEAR(zb, 0.9985, 1e-12);
  // Far from the boundary: no value, the saturation temperature reported.
  EXPECT_EQ(t.GetZ(600, 60, &used), -1);
  EXPECT_NEAR(used, tsat, 1e-9);
}

TEST(GasCompressibilityTable, SaturationLookups) {
  auto t = MakeTable();
  double p = 0, temp = 0;
  ASSERT_TRUE(t.GetSaturationPressure(p, 77.35, false));
  EXPECT_NEAR(p, 760, 30);
  ASSERT_TRUE(t.GetSaturationTemperature(temp, p, false));
  EXPECT_NEAR(temp, 77.35, 1e-9);
  // Sublimation curve of zeros: falls back to the vapour-pressure curve.
  ASSERT_TRUE(t.GetSaturationTemperature(temp, p, true));
  EXPECT_NEAR(temp, 77.35, 1e-9);
  struct Case {
    double t;
    bool ok;
  } pcases[] = {{130, false}, {0, false}, {-3, false}, {100, true}};
  for (const auto& c : pcases) {
    double out = -1;
    EXPECT_EQ(t.GetSaturationPressure(out, c.t, false), c.ok) << c.t;
    if (!c.ok) {
      EXPECT_EQ(out, -1);
    }
  }
  double out = -1;
  EXPECT_FALSE(t.GetSaturationTemperature(out, 30000, false));  // above Pcrit
  EXPECT_FALSE(t.GetSaturationTemperature(out, 0, false));
  EXPECT_EQ(out, -1);
  CGasCompressibilityTable noCrit = MakeTable();
  noCrit.tCrit_ = 0;
  EXPECT_FALSE(noCrit.GetSaturationPressure(out, 77, false));
}

TEST(GasCompressibilityTable, SaturationTemperatureAtTheLinesLimit) {
  // T 100, 200 K with 10 and 100 mmHg: ln P = A + B / T with e^A = 1000.
  CGasCompressibilityTable t;
  t.pressures_ = {0, 1};
  t.temperatures_ = {100, 200};
  t.Reset();
  t.pCrit_ = 1e6;
  t.psat_ = {10, 100};
  const double b = (std::log(100.0) - std::log(10.0)) / (1 / 200.0 - 1 / 100.0);
  const double a = std::log(10.0) - b / 100;
  double p = std::exp(a);
  for (int k = 0; k < 50 && std::log(p) != a; ++k)
    p = std::nextafter(p, std::log(p) < a ? 1e300 : 0.0);
  ASSERT_EQ(std::log(p), a);
  double out = -1;
  EXPECT_FALSE(t.GetSaturationTemperature(out, p, false));  // no finite temperature there
  EXPECT_EQ(out, -1);
  EXPECT_FALSE(t.GetSaturationTemperature(out, 2 * p, false));  // would be negative
  EXPECT_TRUE(t.GetSaturationTemperature(out, 50, false));
  EXPECT_NEAR(out, b / (std::log(50.0) - a), 1e-9);
}

TEST(GasCompressibilityTable, LiquidMolarVolume) {
  auto t = MakeTable();
  EXPECT_NEAR(t.GetLiquidMolarVolume(75), (33.5 + 35.4) / 2, 1e-12);
  EXPECT_NEAR(t.GetLiquidMolarVolume(60), 33.5 - 1.9, 1e-12);  // first segment extended
  EXPECT_EQ(t.GetLiquidMolarVolume(90), 0);
  t.liquidVolume_.Fill(0);
  EXPECT_EQ(t.GetLiquidMolarVolume(75), 0);
}

TEST(GasCompressibilityTable, BinaryRoundTripAndOldVersions) {
  auto t = MakeTable();
  t.atoms_ = 2;
  t.molarMass_ = 28.0134;
  std::stringstream ss;
  ASSERT_TRUE(t.Write(ss));
  CGasCompressibilityTable r;
  ASSERT_TRUE(r.Read(ss));
  EXPECT_EQ(r.atoms_, 2);
  EXPECT_EQ(r.molarMass_, 28.0134);
  EXPECT_EQ(r.z_(2, 1), 0.94);
  EXPECT_EQ(r.psat_[1], 1034);
  EXPECT_EQ(r.liquidVolume_[0], 33.5);

  // Version 1: grids and Z table only; curves zero-filled at the grid size.
  std::stringstream v1;
  zad::WriteLE<uint8_t>(v1, 1);
  t.pressures_.WriteBinary(v1);
  t.temperatures_.WriteBinary(v1);
  zad::WriteLE<uint32_t>(v1, 3);
  zad::WriteLE<uint32_t>(v1, 3);
  for (int i = 0; i < 9; ++i) zad::WriteLE(v1, 1.0);
  CGasCompressibilityTable old;
  ASSERT_TRUE(old.Read(v1));
  EXPECT_EQ(old.atoms_, 1);
  EXPECT_EQ(old.psat_.GetCount(), 3u);
  EXPECT_EQ(old.psat_[1], 0);
}

TEST(GasCompressibilityTable, DamagedRecordsFail) {
  struct Case {
    const char* what;
    uint32_t rows, cols;
  } cases[] = {
      {"rows x columns too large together", 60000, 60000},
      {"rows over the row limit", 357913942u, 1},
      {"more than the stream holds", 100, 100},
  };
  for (const auto& c : cases) {
    std::stringstream ss;
    zad::WriteLE<uint8_t>(ss, 1);
    CNumVector<double>{0, 1}.WriteBinary(ss);
    CNumVector<double>{77, 300}.WriteBinary(ss);
    zad::WriteLE(ss, c.rows);
    zad::WriteLE(ss, c.cols);
    zad::WriteLE(ss, 1.0);
    CGasCompressibilityTable t;
    EXPECT_FALSE(t.Read(ss)) << c.what;
    EXPECT_TRUE(ss.fail()) << c.what;
    EXPECT_EQ(t.z_.GetRows(), 0u) << c.what;
  }
}

TEST(GasCompressibilityTable, ATableWithoutColumnsOrRowsIsTheEmptyTable) {
  // 17 bytes once allocated 357,913,941 rows of no columns (5.7 GB).
  for (auto [rows, cols] : {std::pair<uint32_t, uint32_t>{357913941u, 0}, {0, 536870911u}, {6, 0}}) {
    std::stringstream ss;
    zad::WriteLE<uint8_t>(ss, 1);
    CNumVector<double>{0, 1}.WriteBinary(ss);
    CNumVector<double>{}.WriteBinary(ss);
    zad::WriteLE(ss, rows);
    zad::WriteLE(ss, cols);
    CGasCompressibilityTable t;
    ASSERT_TRUE(t.Read(ss)) << rows << " x " << cols;
    EXPECT_EQ(t.z_.GetRows(), 0u);
    // What reads is written and reads back the same.
    std::stringstream out;
    ASSERT_TRUE(t.Write(out));
    CGasCompressibilityTable back;
    ASSERT_TRUE(back.Read(out));
    EXPECT_EQ(back.z_.GetRows(), 0u);
    EXPECT_EQ(back.pressures_.GetCount(), 2u);
  }
}

TEST(GasCompressibilityTable, JsonRoundTrip) {
  auto t = MakeTable();
  t.usesKalrez_ = 1;
  t.atoms_ = 2;
  rapidjson::Document doc;
  doc.SetObject();
  t.WriteJson(doc, doc.GetAllocator());
  EXPECT_EQ(doc["pressure"].Size(), 2u);
  EXPECT_EQ(doc["compressibility"].Size(), 2u);
  CGasCompressibilityTable r;
  r.ReadJson(doc);
  EXPECT_EQ(r.usesKalrez_, 1);
  EXPECT_EQ(r.atoms_, 2);
  ASSERT_EQ(r.pressures_.GetCount(), 3u);
  EXPECT_EQ(r.pressures_[0], 0);
  EXPECT_EQ(r.pressures_[2], 800);
  ASSERT_EQ(r.z_.GetRows(), 3u);
  EXPECT_EQ(r.z_(0, 0), 1.0);
  EXPECT_EQ(r.z_(2, 1), 0.94);
  EXPECT_EQ(r.LookupZ(0, 200), 1.0);
  EXPECT_EQ(r.tCrit_, 126.2);

  rapidjson::Document small;
  small.Parse(R"({"use Kalrez": 1, "number of atoms": 3, "specific heat capacity": 2, "Tcrit": 5})");
  CGasCompressibilityTable s = MakeTable();
  s.ReadJson(small);
  EXPECT_EQ(s.usesKalrez_, 0);  // only the literal true counts
  EXPECT_EQ(s.atoms_, 3);
  EXPECT_EQ(s.tCrit_, 126.2);   // no "compressibility": constants untouched
  EXPECT_EQ(s.z_.GetRows(), 3u);
}

// Within a look-up run the temperature walks are answered from the ones kept;
// the answers, the values and the places each look-up leaves must be those
// of the walks themselves, ties on grid temperatures (whose interval depends
// on where the walk starts) and grids out of order included.
TEST(GasCompressibilityTable, ALookupRunGivesTheWalksAnswers) {
  CGasCompressibilityTable grid;
  grid.pressures_ = {0, 200, 400, 800};
  grid.temperatures_ = {60, 70, 80, 80, 120, 100, 200, 300};
  const uint32_t nt = grid.temperatures_.GetCount();
  grid.z_.Resize(4, nt);
  for (uint32_t i = 0; i < 4; ++i)
    for (uint32_t j = 0; j < nt; ++j) grid.z_(i, j) = 1.0 - 0.01 * i - 0.003 * j + (j % 3 == 0 ? 0.0007 : 0);
  grid.Reset();
  grid.tCrit_ = 126.2;
  grid.pCrit_ = 25500;
  const double temps[] = {298, 77, 80, 70, 80, 300, 80, 110, 60, 80, 200, 105, 300, 80, 77};
  struct SStep {
    double z;
    int32_t pressureHint, temperatureHint;
  };
  auto walk = [&](bool inRun) {
    CGasCompressibilityTable t = grid;
    std::vector<SStep> steps;
    std::unique_ptr<CGasCompressibilityTable::CLookupRun> run;
    if (inRun) run = std::make_unique<CGasCompressibilityTable::CLookupRun>(&t);
    for (int round = 0; round < 3; ++round)
      for (size_t k = 0; k < std::size(temps); ++k) {
        const double p = 50.0 * static_cast<double>(k % 9) + 100.0 * round;
        // Each point as the quantities ask it: twice at each temperature,
        // through GetZ too (which may look up a second temperature).
        const double other = temps[(k + 1) % std::size(temps)];
        steps.push_back({t.LookupZ(p, temps[k]), t.pressureHint_, t.temperatureHint_});
        steps.push_back({t.LookupZ(p, temps[k]), t.pressureHint_, t.temperatureHint_});
        steps.push_back({t.GetZ(p, other), t.pressureHint_, t.temperatureHint_});
        steps.push_back({t.GetZ(p, other), t.pressureHint_, t.temperatureHint_});
        steps.push_back({t.LookupZ(p, other), t.pressureHint_, t.temperatureHint_});
        // Places set from outside between two look-ups are where the next walks start.
        if (k % 4 == 3) t.temperatureHint_ = static_cast<int32_t>(k % 7);
        steps.push_back({t.LookupZ(p, other), t.pressureHint_, t.temperatureHint_});
      }
    return steps;
  };
  const std::vector<SStep> without = walk(false), within = walk(true);
  ASSERT_EQ(without.size(), within.size());
  for (size_t i = 0; i < without.size(); ++i) {
    EXPECT_EQ(std::memcmp(&without[i].z, &within[i].z, sizeof(double)), 0) << "look-up " << i;
    EXPECT_EQ(without[i].pressureHint, within[i].pressureHint) << "look-up " << i;
    EXPECT_EQ(without[i].temperatureHint, within[i].temperatureHint) << "look-up " << i;
  }
  // The ties are there: 80 K gives another interval after 300 K than after 70 K.
  CGasCompressibilityTable t = grid;
  t.LookupZ(100, 300);
  t.LookupZ(100, 80);
  const int32_t afterWarm = t.temperatureHint_;
  t.LookupZ(100, 70);
  t.LookupZ(100, 80);
  EXPECT_NE(afterWarm, t.temperatureHint_);
}

// The run keeps its walks for its own table only, and none after it ends.
TEST(GasCompressibilityTable, ALookupRunIsOfOneTableAndEndsWithItsScope) {
  CGasCompressibilityTable a = MakeTable(), b = MakeTable();
  b.temperatures_ = {70, 90, 300};
  CGasCompressibilityTable freshB = b;
  {
    const CGasCompressibilityTable::CLookupRun run(&a);
    EXPECT_DOUBLE_EQ(a.LookupZ(400, 80), 0.97);
    EXPECT_EQ(b.LookupZ(400, 80), freshB.LookupZ(400, 80));
  }
  // The grid changed after the run: the walk is taken again.
  a.temperatures_ = {70, 75, 85};
  a.temperatureHint_ = 0;
  CGasCompressibilityTable freshA = a;
  EXPECT_EQ(a.LookupZ(400, 80), freshA.LookupZ(400, 80));
  EXPECT_EQ(a.temperatureHint_, 1);
}

// Copies share their Z rows until one is changed: a change through any road
// (an element, a resize, a read, the interchange form) is the changed copy's
// alone, and a copy looks up what its source did.
TEST(GasCompressibilityTable, CopiesAreIndependentOnceChanged) {
  const auto source = MakeTable();
  const auto want = [&](const CGasCompressibilityTable& t) {
    EXPECT_EQ(t.z_.GetRows(), 3u);
    EXPECT_EQ(t.z_(1, 1), 0.97);
    EXPECT_EQ(t.z_(2, 1), 0.94);
  };
  {
    auto copy = source;
    EXPECT_EQ(copy.LookupZ(400, 80), 0.97);
    copy.z_(1, 1) = 0.5;
    EXPECT_EQ(copy.z_(1, 1), 0.5);
    EXPECT_EQ(copy.LookupZ(400, 80), 0.5);
    want(source);
  }
  {
    auto copy = source;
    auto second = copy;
    second.z_.Resize(2, 3);
    EXPECT_EQ(second.z_.GetRows(), 2u);
    want(copy);
    want(source);
    copy.z_[2].SetSize(2);
    EXPECT_EQ(copy.z_[2].GetCount(), 2u);
    EXPECT_EQ(source.z_[2].GetCount(), 3u);
  }
  {
    // The source changed after the copy: the copy keeps what it was given.
    auto changing = source;
    const auto copy = changing;
    std::stringstream ss;
    zad::WriteLE<uint8_t>(ss, 1);
    changing.pressures_.WriteBinary(ss);
    changing.temperatures_.WriteBinary(ss);
    zad::WriteLE<uint32_t>(ss, 3);
    zad::WriteLE<uint32_t>(ss, 3);
    for (int i = 0; i < 9; ++i) zad::WriteLE(ss, 0.25);
    ASSERT_TRUE(changing.Read(ss));
    EXPECT_EQ(changing.z_(2, 1), 0.25);
    want(copy);
    CNumMatrix<double>& own = changing.z_;  // the writers' reference road
    own(0, 0) = 7;
    EXPECT_EQ(changing.z_(0, 0), 7);
    EXPECT_EQ(copy.z_(0, 0), 1);
  }
  {
    auto copy = source;
    rapidjson::Document doc;
    doc.SetObject();
    copy.WriteJson(doc, doc.GetAllocator());
    doc["compressibility"][0][1].SetDouble(0.125);
    copy.ReadJson(doc);
    EXPECT_EQ(copy.z_(1, 1), 0.125);
    want(source);
  }
  // A table never given rows reads as the empty table and changes alone.
  CGasCompressibilityTable empty;
  auto other = empty;
  EXPECT_EQ(empty.z_.GetRows(), 0u);
  EXPECT_EQ(empty.z_.GetColumns(), 0u);
  other.z_.Resize(1, 1);
  EXPECT_EQ(empty.z_.GetRows(), 0u);
}
