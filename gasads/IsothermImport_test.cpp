#include "gasads/IsothermImport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedDataTestSupport.h"
#include "models/GasCompressibilityTable.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "core/UnitTypes.h"
#include "core/Units.h"

using namespace NIsothermImport;
using cdtest::CReducible;
using cdtest::SSetup;

namespace {

// mmol/g in the stored quantity unit (cm3 STP/g), by the program's own unit.
double MmolPerGram(double v) {
  CUnitChoiceOverride o;
  for (const auto& f : UT_GasAmountAdsorbed().Factors())
    if (f->selection) o[f->selection] = kUnitMmolPerGram;
  return UT_GasAmountAdsorbed().FromDisplayWith(v, o);
}

std::string SharedIsotherm(const std::string& name) {
  std::ifstream in(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/" + name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The data lines of a shared isotherm under another header; pressures in bar
// become kPa.
std::string WithHeader(const std::string& csv, const std::string& header, bool barToKPa) {
  std::istringstream in(csv);
  std::string line, out = header + "\n";
  std::getline(in, line);  // the file's own header
  while (std::getline(in, line)) {
    if (barToKPa) {
      const size_t comma = line.find(',');
      std::ostringstream v;
      v.precision(17);
      v << std::stod(line.substr(0, comma)) * 100;
      line = v.str() + line.substr(comma);
    }
    out += line + "\n";
  }
  return out;
}

// The shortest text that reads back as v, "." whatever the locale.
std::string Shortest(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

struct SPoint {
  double p, q;
};
std::vector<SPoint> DataPoints(const std::string& csv) {
  std::vector<SPoint> v;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const size_t comma = line.find(',');
    v.push_back({std::stod(line.substr(0, comma)), std::stod(line.substr(comma + 1))});
  }
  return v;
}

struct CNoSample : CGadSampleSource {
  CFileSpec GetFileSpec() const override { return CFileSpec(); }
  CStr GetDescription() const override { return CStr(); }
  CReportOptionsBase* GetReportOptions() const override { return nullptr; }
  const CReportListBase* GetReportList() const override { return nullptr; }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
};

uint16_t Import(CGasAdsCollectedData& d, const std::string& text) {
  std::istringstream in(text, std::ios::binary);
  return d.ImportTextIsotherm(in, nullptr);
}

// The quantities a report run gives for the collected rows.
std::vector<double> Reduced(CGasAdsCollectedData& d, GAD& gad) {
  d.FillGAD(gad);
  std::vector<double> q;
  const CPressureTable& all = gad.MainIsotherm();
  for (uint16_t i = 0; i < all.GetCount(); ++i) q.push_back(all.GetRow(i).Value(4));
  return q;
}

const char* kMcmHeader = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch";

TEST(IsothermImport, HeaderRules) {
  struct Case {
    const char* text;
    bool accepted;
    int pressure, quantity;
  } cases[] = {
      {"Relative pressure   cm3/g\n0.1 2\n", true, kUnitRelative, kUnitCm3PerGram},
      {"relative PRESSURE, CM3/G\n0.1, 2\n", true, kUnitRelative, kUnitCm3PerGram},
      {"Absolute pressure (mmHg)\tQuantity (mmol/g)\n1\t2\n", true, kUnitMmHg, kUnitMmolPerGram},
      {"Absolute pressure (kPa), cm\xB3/g\n1, 2\n", true, kUnitKPa, kUnitCm3PerGram},
      {"Absolute (mbar) mmol/g\n1 2\n", true, kUnitMbar, kUnitMmolPerGram},
      {"# measured on Tuesday, absolute values\nRelative pressure cm3/g\n0.1 2\n", false, 0, 0},
      {"Absolute pressure (mmHg) mmol/g, also in mbar\n1 2\n", false, 0, 0},
      {"Relative pressure, cm3/g and mmol/g\n0.1 2\n", false, 0, 0},
      {"Pressure (mmHg) mmol/g\n1 2\n", false, 0, 0},              // absolute pressures need "Absolute"
      {"Absolute Relative pressure mmol/g\n1 2\n", false, 0, 0},   // two pressure keywords
      {"Quantity mmol/g then Relative pressure\n1 2\n", false, 0, 0},  // quantity first
      {"Relative pressure\nmmol/g\n1 2\n", false, 0, 0},            // quantity on the next line
      {"0.1 2\n0.2 3\n", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SHeader h;
    EXPECT_EQ(ParseTextIsothermHeader(c.text, h), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(h.pressureUnit, c.pressure);
      EXPECT_EQ(h.quantityUnit, c.quantity);
      EXPECT_EQ(std::string(c.text).substr(h.dataStart, 3).find_first_of("0123456789"), 0u);
    }
  }
  // The stream form leaves the stream at the first data line.
  std::istringstream in("Relative pressure cm3/g\n0.25 7\n");
  int p = 0, q = 0;
  ASSERT_TRUE(ParseTextIsothermHeader(in, p, q));
  std::string next;
  std::getline(in, next);
  EXPECT_EQ(next, "0.25 7");
}

TEST(IsothermImport, DataLinesAndEncodings) {
  std::vector<double> x, y;
  uint32_t tooLong = 0;
  const std::string text = "header\n0.1, 2\r\n0.2\t3\nword 4 5\n\n0.3 4 extra\n";
  ReadDataLines(text, 7, x, y, tooLong);
  EXPECT_EQ(x, (std::vector<double>{0.1, 0.2, 0.3}));
  EXPECT_EQ(y, (std::vector<double>{2, 3, 4}));
  EXPECT_EQ(tooLong, 0u);
  x.clear(), y.clear();
  const std::string longLine = "h\n1 2\n" + std::string(999, ' ') + "\n3 4\n" + std::string(1000, '7') + "\n5 6\n";
  ReadDataLines(longLine, 2, x, y, tooLong);
  EXPECT_EQ(tooLong, 5u);  // a line of 999 characters is still read
  EXPECT_EQ(x, (std::vector<double>{1, 3}));

  // "cm³/g" typed in a UTF-8 editor (with or without a mark) or saved as
  // UTF-16 matches the keyword of the byte B3.
  const std::string utf8 = "Relative pressure, Q (cm\xC2\xB3/g)\n0.1 2\n";
  std::u16string wide = u"Relative pressure, Q (cm\u00B3/g)\n0.1 2\n";
  std::string utf16le = "\xFF\xFE";
  for (char16_t c : wide) utf16le += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8, utf16le}) {
    std::istringstream in(bytes, std::ios::binary);
    const std::string ansi = ReadAsAnsi(in);
    SHeader h;
    ASSERT_TRUE(ParseTextIsothermHeader(ansi, h)) << ansi;
    EXPECT_EQ(h.quantityUnit, kUnitCm3PerGram);
  }
}

TEST(IsothermImport, OldDatesAndTimes) {
  auto local = [](int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = h, t.tm_min = mi, t.tm_sec = s;
    t.tm_isdst = 0;
    return static_cast<int64_t>(std::mktime(&t));
  };
  struct Case {
    const char* date;
    const char* time;
    bool dayFirst;
    int64_t expected;
  } cases[] = {
      {"03/07/98", "14:05:30", true, local(1998, 7, 3, 14, 5, 30)},
      {"03/07/98", "14:05:30", false, local(1998, 3, 7, 14, 5, 30)},
      {"12/31/79", "23:59:59", false, local(2079, 12, 31, 23, 59, 59)},
      {"01/01/80", "00:00:00", true, local(1980, 1, 1, 0, 0, 0)},
      {"Jul 03 98", "08:00:00", true, local(1998, 7, 3, 8, 0, 0)},
      {"dec 25 05", "12:00:00", false, local(2005, 12, 25, 12, 0, 0)},
      {"Xyz 25 05", "12:00:00", false, local(2005, 1, 25, 12, 0, 0)},  // unknown month: January
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseOldDateTime(c.date, c.time, c.dayFirst), c.expected) << c.date << " " << c.time;
  EXPECT_GE(ParseOldDateTime("", "", true), 0);
}

// The import round trip: every free-space type and reduction option an
// import can meet gives the imported quantities back through a report run.
TEST(IsothermImport, McmFortyOneComesBackThroughEveryReduction) {
  const std::string csv = SharedIsotherm("MCM-41_N2_77.355.csv");
  ASSERT_FALSE(csv.empty());
  const std::string text = WithHeader(csv, kMcmHeader, false);
  const std::vector<SPoint> points = DataPoints(csv);
  ASSERT_EQ(points.size(), 67u);

  struct Option {
    const char* what;
    std::vector<std::pair<int, bool>> options;
    uint16_t nonIdealityMode;
    bool compressibilitySwitch;
  } options[] = {
      {"plain", {}, 0, false},
      {"option 1031", {{CGasAdsCollectedData::kOptionNonIdealDoses, true}}, 0, false},
      {"option 8209", {{CGasAdsCollectedData::kOptionAlphaReduction, true}}, 1, false},
      {"compressibility switch", {}, 0, true},
  };
  const uint16_t types[] = {kFreeSpaceMeasured,    kFreeSpaceMeasuredEntered,      kFreeSpaceEntered,
                            kFreeSpaceQuasiEquilibrium, kFreeSpaceCalculated, kFreeSpaceCalculatedCorrection,
                            kFreeSpaceMeasuredAfter, kFreeSpaceNone};
  std::vector<double> dosesOfEnteredType;  // one per option: each takes its own road
  for (const Option& o : options) {
    for (uint16_t type : types) {
      SCOPED_TRACE(std::string(o.what) + " type " + std::to_string(type));
      SSetup s;
      s.method = type;
      s.options = o.options;
      CReducible r(s);
      CAdsorptiveDataSubset adsorptive;
      adsorptive.SetCompressibilityCorrection(true);
      r.data.SetAdsorptive(&adsorptive);
      r.data.GetFreespace().nonIdealityMode = o.nonIdealityMode;
      r.data.GetFreespace().nonIdealityFactor = DNonIdeality(6.6e-5);
      r.data.GetCompressibilityData().CorrectFreeSpace = o.compressibilitySwitch ? 1 : 0;
      if (type == kFreeSpaceQuasiEquilibrium)
        r.data.GetFreespace().table.Add(CQuasiPavrunePoint(3.5, 400, 0));
      EXPECT_EQ(Import(r.data, text), 67);
      ASSERT_EQ(r.data.GetRowCount(), 67);
      EXPECT_EQ(r.data.GetAdsorptionPointCount(), 41);
      if (type == kFreeSpaceEntered) dosesOfEnteredType.push_back(r.data.GetPressTable().Points().GetRow(60).Value(2));
      CNoSample source;
      GAD gad(source);
      const std::vector<double> q = Reduced(r.data, gad);
      EXPECT_EQ(gad.adsorptionCount, 41);
      ASSERT_EQ(q.size(), 67u);
      for (size_t i = 0; i < q.size(); ++i) {
        const double expected = MmolPerGram(points[i].q);
        ASSERT_NEAR(q[i], expected, 1e-9 * std::fabs(expected)) << i;
        ASSERT_NEAR(gad.MainIsotherm().GetRow(static_cast<uint16_t>(i)).Value(1), points[i].p, 1e-12) << i;
      }
    }
  }
  ASSERT_EQ(dosesOfEnteredType.size(), 4u);
  for (size_t a = 0; a < 4; ++a)
    for (size_t b = a + 1; b < 4; ++b) EXPECT_NE(dosesOfEnteredType[a], dosesOfEnteredType[b]) << a << " " << b;
}

// The quantities of a text isotherm are per gram: a mass typed after the
// import leaves them as they were, also after a save and a read (the mass
// the doses were derived with goes with the record). Doses that were
// measured are still divided by the mass the user types.
TEST(IsothermImport, AMassTypedLaterLeavesAPerGramIsothermAsImported) {
  const std::string csv = SharedIsotherm("MCM-41_N2_77.355.csv");
  const std::vector<SPoint> points = DataPoints(csv);
  for (const uint16_t type : {kFreeSpaceEntered, kFreeSpaceCalculated}) {
    SCOPED_TRACE(type);
    SSetup s;
    s.mass = 1.0;
    s.method = type;
    CReducible r(s);
    ASSERT_EQ(Import(r.data, WithHeader(csv, kMcmHeader, false)), 67);
    EXPECT_EQ(r.data.GetPerGramDoseMass(), 1.0);
    r.info.GetMass().SetSampleMass(0.1523);
    CNoSample source;
    GAD gad(source);
    std::vector<double> q = Reduced(r.data, gad);
    ASSERT_EQ(q.size(), 67u);
    for (size_t i = 0; i < q.size(); ++i) ASSERT_NEAR(q[i], MmolPerGram(points[i].q), 1e-9 * q[i]) << i;

    // Read back from the record's bytes: the per-gram mark stays.
    std::stringstream bytes;
    ASSERT_TRUE(r.data.Write(bytes));
    CReducible back(s);
    back.info.GetMass().SetSampleMass(0.1523);
    ASSERT_TRUE(back.data.Read(bytes));
    EXPECT_EQ(back.data.GetPerGramDoseMass(), 1.0);
    back.info.GetMass().SetSampleMass(2.5);
    q = Reduced(back.data, gad);
    ASSERT_EQ(q.size(), 67u);
    for (size_t i = 0; i < q.size(); ++i) ASSERT_NEAR(q[i], MmolPerGram(points[i].q), 1e-9 * q[i]) << i;

    // Measured doses: the same rows without the mark follow the mass.
    back.data.SetPerGramDoseMass(0);
    back.info.GetMass().SetSampleMass(0.5);
    const std::vector<double> atHalf = Reduced(back.data, gad);
    back.info.GetMass().SetSampleMass(0.25);
    const std::vector<double> atQuarter = Reduced(back.data, gad);
    if (type == kFreeSpaceEntered)
      for (size_t i = 0; i < atHalf.size(); ++i) ASSERT_NEAR(atQuarter[i], 2 * atHalf[i], 1e-9 * atHalf[i]) << i;
    else
      EXPECT_GT(atQuarter[40], 1.9 * atHalf[40]);
  }
}

// A relative pressure imported as such is compared and shown as it was
// typed: the reduction's (p/p0 x P0) / P0 gives 9.999999999999999e-05 back
// for 1e-4 and 0.030000000000000002 for 0.03, which fall outside range ends
// equal to them. A Po changed after the import moves them as it should.
TEST(IsothermImport, RelativePressuresStayAsTyped) {
  const double typed[] = {1e-4, 0.03, 0.05, 0.1, 0.3, 0.7, 0.9};
  SSetup s;
  s.po = 760;
  CReducible r(s);
  std::string text = "Relative pressure, cm3/g\n";
  for (double p : typed) text += Shortest(p) + ", " + Shortest(100 * p + 10) + "\n";
  ASSERT_EQ(Import(r.data, text), 7);
  CNoSample source;
  GAD gad(source);
  r.data.FillGAD(gad);
  bool anyNoise = false;
  for (size_t i = 0; i < std::size(typed); ++i) {
    EXPECT_EQ(gad.MainIsotherm().GetRow(static_cast<uint16_t>(i)).Value(1), typed[i]) << i;
    anyNoise = anyNoise || typed[i] * s.po / s.po != typed[i];
  }
  EXPECT_TRUE(anyNoise) << "the Po chosen shows the division's noise";
  // A new Po leaves the relative pressures as they were given and moves the
  // absolute pressures derived from them.
  r.data.GetPoAndT().EnteredPo = DPoPress(756.3);
  r.data.FillGAD(gad);
  EXPECT_EQ(gad.MainIsotherm().GetRow(4).Value(1), 0.3);
  EXPECT_NEAR(gad.MainIsotherm().GetRow(4).Value(3), 0.3 * 756.3, 1e-12);
}

// With the transpiration correction on, the recorded pressures of an
// import of absolute pressures are those that correct to the imported ones;
// relative pressures, read on no side of the tube, are not corrected: they
// stay as imported, and so do the quantities.
TEST(IsothermImport, TranspirationCorrectedRunsGiveTheImportBack) {
  const std::string csv = SharedIsotherm("MCM-41_N2_77.355.csv");
  const std::vector<SPoint> points = DataPoints(csv);
  CReportListBase none;
  CGasAdsReportOpt options(none, nullptr, false);
  options.SetTranspirationCorrection(1);
  options.SetTubeDiameter(9.53);
  CAdsorptiveDataSubset adsorptive;
  adsorptive.GetHardSphereDiameterRef() = 3.86;
  for (const bool relative : {false, true}) {
    SCOPED_TRACE(relative ? "relative" : "absolute");
    CReducible r;
    r.data.SetAdsorptive(&adsorptive);
    r.data.SetReportOptions(&options);
    const std::string text =
        relative ? WithHeader(csv, kMcmHeader, false)
                 : WithHeader(csv, "Absolute pressure (kPa), Quantity adsorbed (mmol/g)", true);
    ASSERT_EQ(Import(r.data, text), 67);
    const CPressureTable& rows = r.data.GetPressTable().Points();
    if (relative) {
      EXPECT_NEAR(rows.GetRow(0).Value(0), rows.GetRow(0).Value(3), 1e-12 * rows.GetRow(0).Value(3));
    }
    else EXPECT_GT(rows.GetRow(0).Value(0), rows.GetRow(0).Value(3) * 1.001);  // the lowest point is corrected most
    CNoSample source;
    GAD gad(source);
    const std::vector<double> q = Reduced(r.data, gad);
    ASSERT_EQ(q.size(), 67u);
    for (size_t i = 0; i < q.size(); ++i) {
      const CPressureData& row = gad.MainIsotherm().GetRow(static_cast<uint16_t>(i));
      if (relative) {
        ASSERT_EQ(row.Value(1), points[i].p) << i;
      }
      else {
        const double mmHg = points[i].p * 100 / 0.133322368;
        ASSERT_NEAR(row.Value(3), mmHg, 1e-6 * mmHg) << i;
      }
      ASSERT_NEAR(q[i], MmolPerGram(points[i].q), 1e-9 * MmolPerGram(points[i].q)) << i;
    }
  }
}

TEST(IsothermImport, AbsolutePressuresInKilopascals) {
  // p0 of nitrogen at 77.355 K: 1.013 bar.
  const double po = 101.3 / 0.133322368;  // mmHg
  const struct {
    const char* file;
    size_t rows;
  } files[] = {{"NaY_N2_77.355.csv", 102}, {"SiO2_N2_77.355.csv", 42}, {"Takeda5A_N2_77.355.csv", 131},
               {"UiO-66Zr_N2_77.355.csv", 113}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const std::string csv = SharedIsotherm(f.file);
    const std::vector<SPoint> points = DataPoints(csv);
    ASSERT_EQ(points.size(), f.rows);
    const std::string text = WithHeader(csv, "Absolute pressure (kPa), Quantity adsorbed (mmol/g)", true);
    SSetup s;
    s.po = po;
    CReducible r(s);
    EXPECT_EQ(Import(r.data, text), f.rows);
    ASSERT_EQ(r.data.GetRowCount(), f.rows);
    CNoSample source;
    GAD gad(source);
    const std::vector<double> q = Reduced(r.data, gad);
    ASSERT_GE(q.size(), 1u);
    const CPressureTable& rows = r.data.GetPressTable().Points();
    for (size_t i = 0; i < q.size(); ++i) {
      const double mmHg = points[i].p * 100 / 0.133322368;
      ASSERT_NEAR(rows.GetRow(static_cast<uint16_t>(i)).Value(0), mmHg, 1e-6 * mmHg) << i;
      ASSERT_NEAR(gad.MainIsotherm().GetRow(static_cast<uint16_t>(i)).Value(1), mmHg / po, 1e-6 * mmHg / po) << i;
      ASSERT_NEAR(q[i], MmolPerGram(points[i].q), 1e-9 * MmolPerGram(points[i].q)) << i;
    }
  }
}

// The message boxes of the log front end, as texts.
class CShownLog : public CLogUIInterface {
 public:
  explicit CShownLog(std::vector<std::u16string>* shown) : shown_(shown) {}
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry&) override {}
  int32_t ShowMessage(const SLogEntry& e, plat::Window*) override {
    shown_->push_back(e.text.GetString());
    return 0;
  }

 private:
  std::vector<std::u16string>* shown_;
};

class ImportMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    InstallLogUI(std::make_unique<CShownLog>(&shown));
  }
  void TearDown() override { ResetLogFrontEndForTests(); }
  std::vector<std::u16string> TakeMessages() { return std::exchange(shown, {}); }
  // The text of the one message box the import showed.
  std::u16string OnlyMessage() {
    auto texts = TakeMessages();
    EXPECT_EQ(texts.size(), 1u);
    return texts.empty() ? std::u16string() : texts.front();
  }
  static bool Has(const std::u16string& text, unsigned id) {
    const CStr part(id);
    return !part.IsEmpty() && text.find(part.Left(20).GetString()) != std::u16string::npos;
  }
  std::vector<std::u16string> shown;
};

TEST_F(ImportMessages, RefusedHeadersShowTheFormatAndChangeNothing) {
  const char* refused[] = {
      "Absolute pressure (mmHg) and (mbar), cm3/g\n1 2\n3 4\n",
      "# absolute values, see notes\nRelative pressure, cm3/g\n0.1 2\n0.2 3\n",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    CReducible r;
    r.data.GetPressTable().FillFromLists({1, 2}, {0.1, 0.2}, {3, 4}, {5, 6}, 1);
    EXPECT_EQ(Import(r.data, text), 0);
    const std::u16string m = OnlyMessage();
    EXPECT_TRUE(Has(m, IDS_NOT_IMPORTED));
    EXPECT_TRUE(Has(m, IDS_FORMAT_FIRST));
    EXPECT_TRUE(Has(m, IDS_FORMAT_LAST));
    EXPECT_EQ(r.data.GetRowCount(), 2);
    EXPECT_EQ(r.data.GetPressTable().Points().GetRow(1).Value(2), 6);
  }
}

TEST_F(ImportMessages, RowsTheDataCannotTakeAreCounted) {
  // Twenty points all taken: no message. Points that cannot be taken (no
  // Po) leave the rows as they were, and the counts say so.
  std::string text = "Relative pressure, cm3/g\n";
  for (int i = 1; i <= 20; ++i) text += std::to_string(0.04 * i) + " " + std::to_string(10 + i) + "\n";
  CReducible r;
  EXPECT_EQ(Import(r.data, text), 20);
  EXPECT_EQ(r.data.GetRowCount(), 20);
  EXPECT_TRUE(TakeMessages().empty());  // all taken: no message

  CReducible noPo;
  noPo.data.GetPoAndT().EnteredPo = DPoPress(0);
  EXPECT_EQ(Import(noPo.data, text), 20);
  const std::u16string m = OnlyMessage();
  EXPECT_TRUE(Has(m, IDS_NOT_IMPORTED));
  EXPECT_TRUE(Has(m, IDS_NO_ROWS));
  EXPECT_EQ(noPo.data.GetRowCount(), 0);

  // 18 rows held from an earlier import of 20 points: a difference of 2
  // warns; 19 does not.
  for (int held : {18, 19}) {
    SCOPED_TRACE(held);
    CReducible d;
    std::vector<double> v(static_cast<size_t>(held), 1.0);
    d.data.GetPressTable().FillFromLists(v, v, v, v, 0);
    d.data.GetPoAndT().EnteredPo = DPoPress(0);  // the new points cannot be taken
    Import(d.data, text);
    auto texts = TakeMessages();
    if (held == 18) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_TRUE(Has(texts[0], IDS_PARTLY_IMPORTED));
      EXPECT_TRUE(Has(texts[0], IDS_MISMATCH_1));
      EXPECT_TRUE(Has(texts[0], IDS_MISMATCH_2));
    } else {
      EXPECT_TRUE(texts.empty());
    }
  }
}

TEST_F(ImportMessages, ALineOverTheLimitEndsTheReadingAndKeepsThePointsBeforeIt) {
  std::string text = "Relative pressure, cm3/g\n0.1 2\n0.2 3\n" + std::string(1200, 'x') + "\n0.3 4\n";
  CReducible r;
  r.data.GetPressTable().FillFromLists({1, 2, 3}, {0.1, 0.2, 0.3}, {3, 4, 5}, {5, 6, 7}, 1);
  EXPECT_EQ(Import(r.data, text), 2);
  const std::u16string m = OnlyMessage();
  EXPECT_NE(m.find(u"Line 4 "), std::u16string::npos) << CStr(m.c_str()).ToUtf8();
  EXPECT_TRUE(Has(m, IDS_PARTLY_IMPORTED));
  // The two points before the long line replace the three rows held; the
  // point after it is not read.
  ASSERT_EQ(r.data.GetRowCount(), 2);
  EXPECT_DOUBLE_EQ(r.data.GetPressTable().Points().GetRow(1).Value(1), 0.2);
  EXPECT_DOUBLE_EQ(r.data.GetPressTable().Points().GetRow(1).Value(4), 3);

  // A long first data line leaves nothing to import: the rows stay, and the
  // counts tell of the difference.
  CReducible none;
  none.data.GetPressTable().FillFromLists({1, 2}, {0.1, 0.2}, {3, 4}, {5, 6}, 1);
  EXPECT_EQ(Import(none.data, "Relative pressure, cm3/g\n" + std::string(1000, '1') + "\n0.3 4\n"), 0);
  const std::u16string nothing = OnlyMessage();
  EXPECT_TRUE(Has(nothing, IDS_PARTLY_IMPORTED));
  EXPECT_NE(nothing.find(u"Line 2 "), std::u16string::npos);
  EXPECT_EQ(none.data.GetRowCount(), 2);
}

// A text written on a decimal-comma desktop would read as other numbers
// ("12,5<TAB>3,2" as 12 and 5): it is refused as a whole, the rows kept, and
// the message names the decimal comma and the line. Comma-separated pairs
// with decimal points stay as they were read.
TEST_F(ImportMessages, ADecimalCommaTextIsRefusedAndTheRowsKept) {
  for (const char* text : {"Relative pressure, cm3/g\n0,1\t2,5\n0,2\t3,5\n",
                           "Relative pressure, cm3/g\n0.05 1\n0,1;2,5\n0,2;3,5\n"}) {
    SCOPED_TRACE(text);
    CReducible r;
    r.data.GetPressTable().FillFromLists({1, 2}, {0.1, 0.2}, {3, 4}, {5, 6}, 1);
    EXPECT_EQ(Import(r.data, text), 0);
    const std::u16string m = OnlyMessage();
    EXPECT_TRUE(Has(m, IDS_NOT_IMPORTED));
    EXPECT_NE(m.find(u"decimal comma"), std::u16string::npos) << CStr(m.c_str()).ToUtf8();
    EXPECT_NE(m.find(u"0,1"), std::u16string::npos) << CStr(m.c_str()).ToUtf8();
    EXPECT_EQ(r.data.GetRowCount(), 2);
    EXPECT_EQ(r.data.GetPressTable().Points().GetRow(1).Value(2), 6);
  }
  CReducible comma;
  EXPECT_EQ(Import(comma.data, "Relative pressure, cm3/g\n0.1,2.5\n0.2,3.5\n"), 2);
  EXPECT_TRUE(TakeMessages().empty());
  ASSERT_EQ(comma.data.GetRowCount(), 2);
  EXPECT_DOUBLE_EQ(comma.data.GetPressTable().Points().GetRow(1).Value(1), 0.2);
}

// ---------------------------------------------------------------------------
// Into a sample, saved, and read back by another process

class ImportIntoSample : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    ResetGasAdsRecordFactories();
    UseGasAdsCollectedDataRecord();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetGasAdsRecordFactories();
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }
  static std::unique_ptr<CGasAdsSample> Open(const CFileSpec& f) {
    return std::unique_ptr<CGasAdsSample>(static_cast<CGasAdsSample*>(CreateGasAdsSample(f, HRX_EDIT)));
  }
  // The rows as text: adsorption count, then pressure, dose and minutes.
  static std::string RowsText(CGasAdsSample& s) {
    auto* d = dynamic_cast<CGasAdsCollectedData*>(s.GetCollectedData());
    if (!d) return "no collected data";
    std::string out = std::to_string(d->GetAdsorptionPointCount()) + "\n";
    const CPressureTable& rows = d->GetPressTable().Points();
    char line[128];
    for (uint16_t i = 0; i < rows.GetCount(); ++i) {
      std::snprintf(line, sizeof line, "%.17g %.17g %u\n", rows.GetRow(i).Value(0), rows.GetRow(i).Value(2),
                    rows.GetRow(i).minutes);
      out += line;
    }
    return out;
  }
  plat::testing::TempDir dir;
};

// Run by the test below in a fresh process: opens the sample named by the
// environment and writes its rows.
TEST_F(ImportIntoSample, DISABLED_ReadBackInAFreshProcess) {
  const char* in = std::getenv("ZAD_IMPORTED_SAMPLE");
  const char* out = std::getenv("ZAD_IMPORTED_ROWS");
  ASSERT_TRUE(in && out);
  auto s = Open(CFileSpec::FromNative(in));
  ASSERT_TRUE(s && s->IsValid());
  std::ofstream(out) << RowsText(*s);
}

TEST_F(ImportIntoSample, McmFortyOneIsSavedAndReadBackUnchanged) {
  const CFileSpec file = CFileSpec::FromNative(dir.File("MCM41.SMP"));
  std::string written;
  {
    auto s = Open(file);
    ASSERT_TRUE(s && s->IsValid());
    auto* d = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    ASSERT_NE(d, nullptr);
    // A new gas-adsorption sample: Po entered as 760 mmHg.
    EXPECT_EQ(d->GetPoAndT().PoOption, kPoEntered);
    EXPECT_EQ(d->GetPoAndT().EnteredPo.GetValue(), 760);
    EXPECT_EQ(Import(*d, WithHeader(SharedIsotherm("MCM-41_N2_77.355.csv"), kMcmHeader, false)), 67);
    ASSERT_EQ(d->GetRowCount(), 67);
    EXPECT_EQ(d->GetAdsorptionPointCount(), 41);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
    written = RowsText(*s);
  }
  const std::string rows = dir.File("rows.txt");
  const std::string command = "ZAD_IMPORTED_SAMPLE='" + file.NativePath() + "' ZAD_IMPORTED_ROWS='" + rows +
                              "' QT_QPA_PLATFORM=offscreen /proc/" + std::to_string(getpid()) +
                              "/exe --gtest_also_run_disabled_tests "
                              "--gtest_filter=ImportIntoSample.DISABLED_ReadBackInAFreshProcess >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(rows);
  const std::string back((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(back, written);
  EXPECT_EQ(back.substr(0, 3), "41\n");
}

}  // namespace
