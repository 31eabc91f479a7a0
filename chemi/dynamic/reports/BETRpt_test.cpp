// The BET report's points, results and stored forms; the regression against
// tests/flowing_gas_bet_oracle.py.
#include "chemi/dynamic/reports/BETRpt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/FileSystem.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "platform/testing/TestSupport.h"

namespace {

TEST(BETPoints, ThreePeaksOfOneExperimentGiveThePublishedPoints) {
  const std::vector<SBETPoint> p = MakeBETPoints({10, 20, 30}, {0.5, 0.3, 0.2}, 760, 760, 0.25);
  ASSERT_EQ(p.size(), 3u);
  const double want[3][4] = {{10, 0.1, 2.0, 0.1 / (0.9 * 2.0)},
                             {20, 0.2, 3.2, 0.2 / (0.8 * 3.2)},
                             {30, 0.3, 4.0, 0.3 / (0.7 * 4.0)}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(p[k].concentration, want[k][0]);
    EXPECT_DOUBLE_EQ(p[k].relativePressure, want[k][1]);
    EXPECT_DOUBLE_EQ(p[k].quantity, want[k][2]);
    EXPECT_DOUBLE_EQ(p[k].transform, want[k][3]);
  }
  // The single point is the last one: (1 - 0.3) 4.0.
  EXPECT_DOUBLE_EQ((1 - p[2].relativePressure) * p[2].quantity, 2.8);
  // No saturation pressure: no relative pressure, never a division by it.
  for (const SBETPoint& q : MakeBETPoints({10}, {0.5}, 760, 0, 1)) EXPECT_TRUE(std::isnan(q.relativePressure));
}

std::vector<double> Row(std::istream& is) {
  std::string line;
  std::getline(is, line);
  std::istringstream s(line);
  std::vector<double> r;
  double x;
  while (s >> x) r.push_back(x);
  return r;
}

TEST(BETPoints, RegressionAgreesWithAnIndependentFit) {
  if (std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs numpy";
  // Three experiments' worth of points.
  std::vector<SBETPoint> points;
  for (const auto& e : {MakeBETPoints({5, 10}, {0.3, 0.2}, 745, 760, 0.25),
                        MakeBETPoints({15, 20}, {0.6, 0.1}, 745, 760, 0.25),
                        MakeBETPoints({25, 30}, {0.7, 0.2}, 745, 760, 0.25)})
    points.insert(points.end(), e.begin(), e.end());
  CNumBETData input;
  for (const SBETPoint& p : points) {
    input.relativePressures.Append(p.relativePressure);
    input.quantities.Append(p.quantity);
    input.flags.Append(short{7});
  }
  input.crossSection = 0.162;
  const CNumBETCalculation calc(input);
  ASSERT_EQ(calc.GetStatus(), CNumBETCalculation::kComputed);

  plat::testing::TempDir dir;
  const std::string in = dir.File("in.txt"), out = dir.File("out.txt");
  {
    std::ofstream f(in);
    f.precision(17);
    for (const SBETPoint& p : points) f << "P " << p.relativePressure << ' ' << p.quantity << '\n';
    f << "S 0.162\n";
  }
  const std::string cmd = "/usr/bin/python3 '" + plat::JoinPath(plat::testing::SourceDir(),
                                                                 "tests/flowing_gas_bet_oracle.py") +
                          "' '" + in + "' '" + out + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream r(out);
  const std::vector<double> bet = Row(r);
  ASSERT_EQ(bet.size(), 5u);
  EXPECT_NEAR(calc.GetSlope(), bet[0], 1e-9 * std::fabs(bet[0]));
  EXPECT_NEAR(calc.GetIntercept(), bet[1], 1e-9 * std::fabs(bet[1]) + 1e-12);
  EXPECT_NEAR(calc.GetVm(), bet[2], 1e-9 * bet[2]);
  EXPECT_NEAR(calc.GetC(), bet[3], 1e-7 * std::fabs(bet[3]));
  EXPECT_NEAR(calc.GetSurfaceArea(), bet[4], 1e-9 * bet[4]);
}

// Report bodies as stored, written here byte by byte.
struct Bytes {
  std::string s;
  Bytes& u8(uint8_t v) {
    s.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  Bytes& f64(double d) {
    uint64_t b;
    std::memcpy(&b, &d, 8);
    for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(b >> (8 * i)));
    return *this;
  }
  // The base body: the word and an empty selection (prototype entry v1).
  Bytes& base(uint16_t word) { return u16(word).u8(1).u16(0).u16(0).u8(1).u16(1).u8(1).u16(0).u16(0); }
};

TEST(BETRecord, EveryVersionReadsItsFieldsAndTruncationFails) {
  struct Case {
    uint8_t v;
    std::string body;
    double cross, conc;
    uint16_t mode, summary, plot, isotherm;
  };
  const Case cases[] = {
      {1, Bytes().base(2).f64(0.2).f64(12.5).s, 0.2, 12.5, 0, 0, 0, 0},
      {2, Bytes().base(2).f64(0.3).f64(7.5).u16(1).u16(1).u16(0).u16(1).s, 0.3, 7.5, 1, 1, 0, 1},
      {3, Bytes().base(2).f64(0.4).u16(2).u16(0).u16(1).u16(0).s, 0.4, -1, 2, 0, 1, 0},
      {4, Bytes().base(2).u16(2).u16(1).u16(1).u16(1).s, -1, -1, 2, 1, 1, 1},
  };
  for (const Case& c : cases) {
    CBETRpt r(static_cast<CCoordSubset*>(nullptr));
    std::istringstream is(std::string(1, static_cast<char>(c.v)) + c.body);
    ASSERT_TRUE(r.Load(is)) << int(c.v);
    if (c.cross >= 0) {
      EXPECT_DOUBLE_EQ(r.legacyCrossSection.GetValue(), c.cross) << int(c.v);
    }
    if (c.conc >= 0) {
      EXPECT_DOUBLE_EQ(r.legacyConcentration.GetValue(), c.conc) << int(c.v);
    }
    EXPECT_EQ(r.mode, c.mode) << int(c.v);
    EXPECT_EQ(r.switches[0], c.summary) << int(c.v);
    EXPECT_EQ(r.switches[1], c.plot) << int(c.v);
    EXPECT_EQ(r.switches[2], c.isotherm) << int(c.v);
    // Cut anywhere, the read fails and leaves the reset values.
    CBETRpt cut(static_cast<CCoordSubset*>(nullptr));
    std::istringstream short_(std::string(1, static_cast<char>(c.v)) + c.body.substr(0, c.body.size() - 1));
    EXPECT_FALSE(cut.Load(short_)) << int(c.v);
    EXPECT_EQ(cut.mode, 0) << int(c.v);
  }
  // Written: version 4, the word 2, and the same four values back.
  CBETRpt r(static_cast<CCoordSubset*>(nullptr));
  r.mode = 2;
  r.switches = {1, 0, 1};
  std::ostringstream os;
  ASSERT_TRUE(r.Save(os));
  ASSERT_GE(os.str().size(), 3u);
  EXPECT_EQ(static_cast<uint8_t>(os.str()[0]), 4);
  EXPECT_EQ(os.str()[1], 2);
  EXPECT_EQ(os.str()[2], 0);
  CBETRpt back(static_cast<CCoordSubset*>(nullptr));
  std::istringstream is(os.str());
  ASSERT_TRUE(back.Load(is));
  EXPECT_EQ(back.mode, 2);
  EXPECT_EQ(back.switches, r.switches);
}

TEST(BETOutputs, CountsAndTitlesFollowTheModeAndSwitches) {
  // Without a sample every mode has no data: multi modes show the messages.
  struct Case {
    uint16_t mode;
    std::array<uint16_t, 3> switches;
    uint16_t count;
    std::vector<unsigned> titles;
  } cases[] = {
      {0, {1, 1, 1}, 1, {CBETRpt::IDS_SINGLE_PAGE}},
      {1, {0, 0, 0}, 1, {CBETRpt::IDS_MESSAGES_PAGE}},
      {2, {1, 0, 0}, 2, {CBETRpt::IDS_MESSAGES_PAGE, CBETRpt::IDS_SINGLE_PAGE}},
      {7, {1, 1, 1}, 0, {}},
  };
  for (const Case& c : cases) {
    CBETRpt r(static_cast<CCoordSubset*>(nullptr));
    r.mode = c.mode;
    r.switches = c.switches;
    ASSERT_EQ(r.GetOutputCount(), c.count) << c.mode;
    for (uint16_t j = 0; j < c.count; ++j) EXPECT_EQ(r.GetPageTitle(j), CStr(c.titles[j])) << c.mode << ' ' << j;
    EXPECT_EQ(r.GetPageTitle(c.count), CStr(static_cast<unsigned>(CBETRpt::IDS_NAME)));
  }
}

// The options table: the mode, the switches of the multi-experiment modes
// and one yes/no row per experiment of the selection, named by its label or,
// without one, by its position from 1; no selection rows at all for an empty
// selection.
TEST(BETOptionsTable, ModeSwitchesAndSelectionRows) {
  struct Case {
    uint16_t mode;
    size_t entries;
    size_t rows;
  } cases[] = {{0, 0, 1}, {1, 0, 4}, {1, 2, 7}, {0, 2, 4}};
  for (const Case& c : cases) {
    CBETRpt r(static_cast<CCoordSubset*>(nullptr));
    r.mode = c.mode;
    auto& rows = r.GetSelectedExperiments()->Rows();
    rows.resize(c.entries);
    if (c.entries) {
      rows[0].name = CStr(u"1: First");
      rows[1].included = 0;
    }
    CReportPageData page(CStr(u"p"));
    auto* item = dynamic_cast<CReportTableData*>(r.AddReportTable(page, true, nullptr));
    ASSERT_TRUE(item) << c.mode;
    ASSERT_EQ(item->GetColumn(0)->GetData()->GetCount(), c.rows) << c.mode << ' ' << c.entries;
    if (!c.entries) continue;
    const size_t at = c.rows - 3;
    EXPECT_EQ(item->GetColumn(0)->GetCellText(at), CStr(static_cast<unsigned>(CNexilReport::IDS_SELECTION_ROW)));
    EXPECT_EQ(item->GetColumn(0)->GetCellText(at + 1), CStr(u"1: First"));
    EXPECT_EQ(item->GetColumn(1)->GetCellText(at + 1), CStr(10348u));
    EXPECT_EQ(item->GetColumn(0)->GetCellText(at + 2), CStr(u"2"));
    EXPECT_EQ(item->GetColumn(1)->GetCellText(at + 2), CStr(10349u));
  }
}

}  // namespace
