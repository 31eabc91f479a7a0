// The uptake of pulse and temperature-programmed experiments and the metal
// results it gives: a hand calculation for a 1 % platinum catalyst, the
// uncalibrated area reference, the injections that showed no peak, and the
// stored forms of both report types.
#include "chemi/dynamic/reports/ActiveSurfacePeakCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "chemi/dynamic/reports/ActiveSurfaceReport.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentPeakValues.h"
#include "chemi/dynamic/reports/PulseChemi.h"
#include "adsorptive/GasDescription.h"
#include "models/ActiveSurfaceCalc.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/FlowChemRecordBytes.h"

namespace {

namespace fc = zadtest::flowchem;

// A pulse experiment whose peaks (maximum at minute t, area, calibrated
// volume) follow injections at the given minutes.
struct SPulse {
  std::vector<std::array<double, 3>> peaks;  // max minute, area, volume
  std::vector<double> injections;            // minutes
  bool calibrated = true;
  uint16_t type = 4;
};

std::unique_ptr<CExperiment> Make(const SPulse& p) {
  fc::SExperiment s;
  s.type = p.type;
  s.useFitPeaks = 0;
  s.fitSets.clear();
  s.useCalibration = p.calibrated ? 1 : 0;
  // A gas stream, no vapour: the loop's gas at its entered concentration.
  s.vapourName = "None";
  s.vapourMnemonic = "";
  s.peaks.clear();
  for (const auto& [minute, area, volume] : p.peaks) {
    fc::SPeak k;
    const auto ms = static_cast<uint32_t>(minute * 60000);
    k.start = ms - 6000;
    k.center = ms;
    k.stop = ms + 6000;
    k.area = area;
    k.quantity = volume;
    k.retT = 35;
    s.peaks.push_back(k);
  }
  auto e = std::make_unique<CExperiment>();
  std::istringstream is(fc::Experiment(s, 28), std::ios::binary);
  EXPECT_TRUE(e->Load(is));
  for (double t : p.injections) {
    e->Recorded().statusCodes.push_back(1);
    e->Recorded().statusTimes.push_back(static_cast<uint32_t>(t * 60000));
  }
  return e;
}

std::shared_ptr<const MetalTable> Platinum(double percent = 1.0) {
  fc::SMetal pt;
  pt.percent = percent;
  auto t = std::make_shared<MetalTable>();
  std::istringstream is(fc::MetalTable({pt}), std::ios::binary);
  EXPECT_TRUE(t->Load(is));
  return t;
}

// Saturated at 0.08 cm3 STP from the third injection on.
SPulse FourPulses() {
  return {{{1.5, 0.2, 0.02}, {2.5, 0.5, 0.05}, {3.5, 0.8, 0.08}, {4.5, 0.8, 0.08}}, {1, 2, 3, 4}};
}

TEST(ActiveSurfacePeakCalc, OnePercentPlatinumAgreesWithTheHandCalculation) {
  auto e = Make(FourPulses());
  ASSERT_TRUE(NExperimentPeaks::UsesCalibration(*e));
  const double m = 0.5;
  CActiveSurfacePeakCalc c(*e, 0, nullptr, Platinum(), CStr(u"Hydrogen"), 0, 1, m);
  ASSERT_EQ(c.GetStatus(), CActiveSurfacePeakCalc::kValid);
  EXPECT_FALSE(c.IsFirstPeakDominant());
  EXPECT_EQ(c.GetInjectionsBeforeFirstPeak(), 0u);
  EXPECT_EQ(c.GetUnmatchedInjections(), 0u);
  // Each injection keeps the shortfall of its peak below the saturated one.
  const double want[4] = {0.06 / m, 0.03 / m, 0, 0};
  ASSERT_EQ(c.GetPoints().size(), 4u);
  double sum = 0;
  for (size_t j = 0; j < 4; ++j) {
    sum += want[j];
    EXPECT_NEAR(c.GetPoints()[j].uptake, want[j], 1e-12) << j;
    EXPECT_NEAR(c.GetPoints()[j].cumulative, sum, 1e-12) << j;
  }
  const double v = 0.18;
  EXPECT_NEAR(c.GetTotalUptake(), v, 1e-12);

  // By hand: 1 % Pt (195.09 g/mol, 0.08 nm2, 21.45 g/cm3), two Pt per H2.
  const double n = 0.01 / 195.09;
  const double dispersion = v * 2 / 22414 * 100 / n;
  const double perSample = v * 2 / 22414 * 6.02214129e23 * 0.08 / 1e18;
  const double perMetal = perSample / 0.01;
  const double size6 = 1e10 / (21.45 * 1e6 * perMetal) * 6;
  EXPECT_NEAR(c.GetDispersion(), dispersion, 1e-9);
  EXPECT_NEAR(c.GetDispersion(), 31.33, 0.01);
  EXPECT_NEAR(c.GetMetalAreaPerSample(), perSample, 1e-12);
  EXPECT_NEAR(c.GetMetalAreaPerMetal(), perMetal, 1e-9);
  EXPECT_NEAR(c.GetCrystalliteSizeFactor6(), size6, 1e-9);
  EXPECT_NEAR(c.GetCrystalliteSizeFactor5(), size6 * 5 / 6, 1e-9);
  // Particle size in nm times the dispersion as a fraction: near 1.1 for Pt.
  EXPECT_NEAR(c.GetCrystalliteSizeFactor6() / 10 * c.GetDispersion() / 100, 1.1, 0.05);
}

// Platinum that takes two atoms per hydrogen molecule and one per carbon
// monoxide molecule.
std::shared_ptr<const MetalTable> PlatinumForHydrogenAndMonoxide() {
  auto metal = [](const std::u16string& name) {
    zadtest::CRecordBytes b;
    b.U8(5).Str(name).F64(195.09).F64(0.08).F64(1.0).F64(100).U16(1).U16(0).F64(21.45);
    b.U8(2);
    for (int i = 0; i < 12; ++i) {
      const char* gas = i == 0 ? "Hydrogen" : i == 1 ? "Carbon monoxide" : "";
      const char* mnemonic = i == 0 ? "H2" : i == 1 ? "CO" : "";
      b.Raw(fc::Gas(gas, mnemonic)).F64(i == 0 ? 2.0 : 1.0);
    }
    return b.F64(1.0).Get();
  };
  zadtest::CRecordBytes t;
  t.U8(1).U16(1).U16(0).Raw(metal(u"")).Raw(metal(u"Platinum"));
  auto table = std::make_shared<MetalTable>();
  std::istringstream is(t.Get(), std::ios::binary);
  EXPECT_TRUE(table->Load(is));
  return table;
}

// The uptake gas is the experiment's loop gas, as the Calibration dialog
// sets it: carbon monoxide counts one platinum atom per molecule where
// hydrogen counts two. An experiment without a gas (an imported file before a gas is chosen) falls
// back to the first stoichiometry, hydrogen's.
TEST(ActiveSurfacePeakCalc, DispersionFollowsTheChosenGasAsAnIndependentCalculationGivesIt) {
  if (std::system("/usr/bin/python3 -c 'pass' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is needed";
  const SPulse pulses = FourPulses();
  const double mass = 0.5;
  plat::testing::TempDir dir;
  const std::string in = dir.File("in.txt"), out = dir.File("out.txt");
  {
    std::ofstream f(in);
    f.precision(17);
    f << "M " << mass << "\nMETAL 1.0 195.09\n";
    for (const auto& p : pulses.peaks) f << "PEAK " << p[2] << '\n';
    f << "GAS Hydrogen 2\nGAS CO 1\n";
  }
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/pulse_dispersion_oracle.py");
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + in + "' '" + out + "'").c_str()), 0);
  std::ifstream r(out);
  std::string name;
  double hydrogenUptake = 0, hydrogen = 0, monoxideUptake = 0, monoxide = 0;
  ASSERT_TRUE(r >> name >> hydrogenUptake >> hydrogen >> name >> monoxideUptake >> monoxide);

  struct SCase {
    const char16_t *name, *mnemonic;
    double uptake, dispersion;
  } const cases[] = {
      {u"Carbon monoxide", u"CO", monoxideUptake, monoxide},
      {u"Hydrogen", u"H2", hydrogenUptake, hydrogen},
      {nullptr, nullptr, hydrogenUptake, hydrogen},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.mnemonic ? CStr(c.mnemonic).ToUtf8() : std::string("no gas"));
    auto e = Make(pulses);
    GasDescription gas;
    if (c.name) {
      gas.SetName(CStr(c.name));
      gas.SetMnemonic(CStr(c.mnemonic));
    }
    e->SetGas2(gas);
    CActiveSurfacePeakCalc calc(*e, 0, nullptr, PlatinumForHydrogenAndMonoxide(), UptakeGasName(e->GetGas2()), 0,
                                1, mass);
    ASSERT_EQ(calc.GetStatus(), CActiveSurfacePeakCalc::kValid);
    EXPECT_NEAR(calc.GetTotalUptake(), c.uptake, 1e-12);
    EXPECT_NEAR(calc.GetDispersion(), c.dispersion, 1e-9);
  }
  // Carbon monoxide gives half of hydrogen's dispersion here.
  EXPECT_NEAR(monoxide * 2, hydrogen, 1e-9);
}

// The points table's uptake of each injection and its running sum are two
// columns a reader must tell apart.
TEST(ActiveSurfacePeakCalc, UptakeAndCumulativeColumnsAreTitledApart) {
  const CStr uptake(static_cast<unsigned>(NUptakePage::IDS_COL_UPTAKE)),
      cumulative(static_cast<unsigned>(NUptakePage::IDS_COL_CUMULATIVE));
  EXPECT_NE(uptake, cumulative);
  EXPECT_NE(cumulative.ToUtf8().find("Cumulative"), std::string::npos) << cumulative.ToUtf8();
}

TEST(ActiveSurfacePeakCalc, MetalStatesAndMissingMetals) {
  auto e = Make(FourPulses());
  // No loading: status 2, no metal results.
  CActiveSurfacePeakCalc none(*e, 0, nullptr, Platinum(0), CStr(u"Hydrogen"), 0, 1, 0.5);
  EXPECT_EQ(none.GetStatus(), CActiveSurfacePeakCalc::kNoLoading);
  EXPECT_EQ(none.GetDispersion(), 0);
  // Without a table the calculation answers an empty one.
  CActiveSurfacePeakCalc noTable(*e, 0, nullptr, nullptr, CStr(u"Hydrogen"), 0, 1, 0.5);
  EXPECT_EQ(noTable.GetStatus(), CActiveSurfacePeakCalc::kNoLoading);
  // A gas without a stoichiometry on the metal uses its default factor and
  // names the metal.
  CActiveSurfacePeakCalc other(*e, 0, nullptr, Platinum(), CStr(u"Carbon monoxide"), 0, 1, 0.5);
  ASSERT_TRUE(other.GetActiveSurfaceCalc());
  EXPECT_EQ(other.GetActiveSurfaceCalc()->DefaultedNames(), std::vector<CStr>{CStr(u"Platinum")});
  // A mass of 0 is taken as 1 g.
  CActiveSurfacePeakCalc massless(*e, 0, nullptr, Platinum(), CStr(u"Hydrogen"), 0, 1, 0);
  EXPECT_NEAR(massless.GetTotalUptake(), 0.09, 1e-12);
}

TEST(ActiveSurfacePeakCalc, UncalibratedPeaksAreScaledByTheSaturatedArea) {
  SPulse p = FourPulses();
  p.calibrated = false;
  auto e = Make(p);
  ASSERT_FALSE(NExperimentPeaks::UsesCalibration(*e));
  // Two saturated peaks averaged; a count beyond the peaks is cut to them.
  for (const auto& [asked, kept] : {std::pair<uint16_t, uint16_t>{2, 2}, {9, 4}}) {
    CActiveSurfacePeakCalc c(*e, 0, nullptr, Platinum(), CStr(u"Hydrogen"), 0, asked, 1);
    EXPECT_EQ(c.GetSaturationPeakCount(), kept);
    const double s = c.GetInjectionVolumeStp();
    ASSERT_GT(s, 0);
    const double mean = kept == 2 ? 0.8 : (0.2 + 0.5 + 0.8 + 0.8) / 4;
    double sum = 0;
    for (size_t j = 0; j < 4; ++j) {
      const double u = p.peaks[j][1] * s / mean;
      EXPECT_NEAR(c.GetPoints()[j].volume, u, 1e-12) << j;
      sum += std::max(0.0, s - u);
      EXPECT_NEAR(c.GetPoints()[j].cumulative, sum, 1e-12) << j;
    }
  }
  // Every saturated peak of area 0: no peak gas. The first peak then counts
  // as dominant and nothing is taken up; with a dose before the first peak
  // it is not, and each injection is taken up whole.
  SPulse flat = p;
  for (auto& k : flat.peaks) k[1] = 0;
  for (const bool doseBefore : {false, true}) {
    SCOPED_TRACE(doseBefore);
    if (doseBefore) flat.injections.insert(flat.injections.begin(), 0.5);
    auto f = Make(flat);
    CActiveSurfacePeakCalc c(*f, 0, nullptr, Platinum(), CStr(u"Hydrogen"), 0, 1, 2);
    EXPECT_EQ(c.IsFirstPeakDominant(), !doseBefore);
    for (const SUptakePoint& q : c.GetPoints()) {
      EXPECT_EQ(q.volume, 0);
      EXPECT_NEAR(q.uptake, doseBefore ? c.GetInjectionVolumeStp() / 2 : 0, 1e-12);
    }
  }
}

TEST(ActiveSurfacePeakCalc, InjectionsWithoutPeaksAreBookedWhole) {
  struct Case {
    const char* name;
    SPulse pulse;
    uint32_t before, unmatched;
    bool dominant;
    double total;  // cm3 STP/g, calibrated, last peak as reference (0.08)
  } cases[] = {
      // Two doses taken up whole before the first peak: one counted at the
      // first row (the first injection is the first peak's).
      {"before", {{{2.5, 0.5, 0.05}, {3.5, 0.8, 0.08}}, {1, 2, 3}}, 1, 1, false, 0.08 + 0.03},
      // A dose between the peaks without its own peak: booked at row 2.
      {"between", {{{1.5, 0.5, 0.05}, {3.5, 0.8, 0.08}}, {1, 2, 3}}, 0, 1, false, 0.03 + 0.08},
      // A first peak far above the last: the excess over the reference.
      {"dominant", {{{1.5, 2.0, 0.2}, {2.5, 0.8, 0.08}}, {1, 2}}, 0, 0, true, 0.12},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto e = Make(k.pulse);
    CActiveSurfacePeakCalc c(*e, 0, nullptr, Platinum(), CStr(u"Hydrogen"), 0, 1, 1);
    EXPECT_EQ(c.GetInjectionsBeforeFirstPeak(), k.before);
    EXPECT_EQ(c.GetUnmatchedInjections(), k.unmatched);
    EXPECT_EQ(c.IsFirstPeakDominant(), k.dominant);
    EXPECT_NEAR(c.GetTotalUptake(), k.total, 1e-12);
    // Every injection its row, in order; the rows add up to the total, and
    // an injection without a peak takes up its whole dose (the reference).
    const size_t injections = k.pulse.injections.size();
    ASSERT_EQ(c.GetPoints().size(), injections);
    double sum = 0;
    for (size_t r = 0; r < injections; ++r) {
      const SUptakePoint& p = c.GetPoints()[r];
      sum += p.uptake;
      EXPECT_NEAR(p.cumulative, sum, 1e-12) << r;
      const bool empty = r < k.before || (std::string(k.name) == "between" && r == 1);
      EXPECT_EQ(p.withoutPeak, empty) << r;
      if (empty) {
        EXPECT_NEAR(p.uptake, 0.08, 1e-12) << r;
      }
    }
    EXPECT_NEAR(sum, k.total, 1e-12);
    EXPECT_EQ(c.GetPeakPoints().size(), k.pulse.peaks.size());
  }
}

TEST(ActiveSurfacePeakCalc, ActiveSurfaceFormSumsCalibratedVolumes) {
  SPulse p{{{3, 1, 0.04}, {6, 1, -0.02}}, {}};
  p.type = 0;
  auto e = Make(p);
  CActiveSurfacePeakCalc c(*e, 2, Platinum(), CStr(u"Hydrogen"), 0.25);
  EXPECT_FALSE(c.IsPulseForm());
  ASSERT_EQ(c.GetPoints().size(), 2u);
  EXPECT_NEAR(c.GetPoints()[1].cumulative, 0.06 / 0.25, 1e-12);
  EXPECT_EQ(c.GetStatus(), CActiveSurfacePeakCalc::kValid);
  // Uncalibrated: no points whether it has peaks or not.
  p.calibrated = false;
  auto u = Make(p);
  CActiveSurfacePeakCalc n(*u, 2, Platinum(), CStr(u"Hydrogen"), 0.25);
  EXPECT_EQ(n.GetStatus(), CActiveSurfacePeakCalc::kNotCalibrated);
  EXPECT_TRUE(n.GetPoints().empty());
  EXPECT_TRUE(CActiveSurfaceReport::UsesExperimentType(0) && CActiveSurfaceReport::UsesExperimentType(5));
  EXPECT_FALSE(CActiveSurfaceReport::UsesExperimentType(3) || CActiveSurfaceReport::UsesExperimentType(4) ||
               CActiveSurfaceReport::UsesExperimentType(6));
}

// ---------------------------------------------------------------- bodies

std::string Base() {
  // Word 2 and an empty selection (count, reserved, the default entry).
  zadtest::CRecordBytes b;
  b.U16(2).U8(1).U16(0).U16(0).U8(1).U16(1).U8(1).U16(0).U16(0);
  return b.Get();
}

bool LoadPulse(CPulseChemi& r, uint8_t v, const std::string& body) {
  std::istringstream is(std::string(1, static_cast<char>(v)) + body, std::ios::binary);
  return r.Load(is);
}

TEST(PulseChemiRecord, EveryVersionReadsItsFields) {
  fc::SMetal pd;
  pd.name = u"Palladium";
  const std::string older = fc::OldMetalTable({pd});
  struct Case {
    uint8_t v;
    std::string tail;
    uint16_t choice;
    short peaks;
    bool metals;
    double percent;
  } cases[] = {
      {0, older, 0, 1, true, 0},
      {1, older, 0, 1, true, 0},
      {2, older + zadtest::CRecordBytes().F64(12.5).Get(), 0, 1, true, 12.5},
      {3, "", 0, 1, false, 0},
      {4, zadtest::CRecordBytes().U16(1).Get(), 1, 1, false, 0},
      {5, zadtest::CRecordBytes().U16(1).U16(7).Get(), 1, 7, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(int{k.v});
    CPulseChemi r(static_cast<CCoordSubset*>(nullptr));
    const std::string body = Base() + k.tail;
    ASSERT_TRUE(LoadPulse(r, k.v, body));
    EXPECT_EQ(r.referenceChoice, k.choice);
    EXPECT_EQ(r.saturationPeaks.GetValue(), k.peaks);
    EXPECT_EQ(r.legacyMetals.GetCount() != 0, k.metals);
    if (k.metals) {
      EXPECT_NE(r.legacyMetals.FindMetal(CStr(u"Palladium")), MetalTable::kNotFound);
    }
    EXPECT_DOUBLE_EQ(r.legacyGasPercent.GetValue(), k.percent);
    // Handed to a pulse experiment only from the oldest bodies.
    auto e = Make(FourPulses());
    const uint16_t before = e->GetMetalTable().FindMetal(CStr(u"Palladium"));
    r.ApplyLegacySettings(*e);
    EXPECT_EQ(e->GetMetalTable().FindMetal(CStr(u"Palladium")) != MetalTable::kNotFound,
              k.metals || before != MetalTable::kNotFound);
    if (k.v == 2) {
      EXPECT_DOUBLE_EQ(e->GetActiveGasConcentration().GetValue(), 12.5);
    }
    // Cut short: false, and the fields back at their defaults.
    if (!k.tail.empty()) {
      CPulseChemi cut(static_cast<CCoordSubset*>(nullptr));
      EXPECT_FALSE(LoadPulse(cut, k.v, body.substr(0, body.size() - 1)));
      EXPECT_EQ(cut.referenceChoice, 0);
      EXPECT_EQ(cut.saturationPeaks.GetValue(), 1);
      EXPECT_EQ(cut.legacyMetals.GetCount(), 0u);
    }
  }
  // Written as version 5 (the selection in its current form) and read back;
  // a later version is refused.
  CPulseChemi r(static_cast<CCoordSubset*>(nullptr));
  r.referenceChoice = 1;
  r.saturationPeaks = ISaturationPeaks(3);
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(r.Save(os));
  const std::string saved = os.str();
  ASSERT_GT(saved.size(), 5u);
  EXPECT_EQ(saved[0], '\x05');
  EXPECT_EQ(saved.substr(saved.size() - 4), zadtest::CRecordBytes().U16(1).U16(3).Get());
  CPulseChemi back(static_cast<CCoordSubset*>(nullptr));
  std::istringstream is(saved, std::ios::binary);
  ASSERT_TRUE(back.Load(is));
  EXPECT_EQ(back.referenceChoice, 1);
  EXPECT_EQ(back.saturationPeaks.GetValue(), 3);
  CPulseChemi later(static_cast<CCoordSubset*>(nullptr));
  EXPECT_FALSE(LoadPulse(later, 6, saved.substr(1)));
}

TEST(ActiveSurfaceRecord, BaseBodyOnly) {
  CActiveSurfaceReport r(static_cast<CCoordSubset*>(nullptr));
  std::istringstream is(std::string(1, '\x01') + Base(), std::ios::binary);
  ASSERT_TRUE(r.Load(is));
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(r.Save(os));
  CActiveSurfaceReport back(static_cast<CCoordSubset*>(nullptr));
  std::istringstream again(os.str(), std::ios::binary);
  EXPECT_TRUE(back.Load(again));
  EXPECT_EQ(os.str()[0], '\x01');
  CActiveSurfaceReport cut(static_cast<CCoordSubset*>(nullptr));
  std::istringstream short_(std::string(1, '\x01') + Base().substr(0, 3), std::ios::binary);
  EXPECT_FALSE(cut.Load(short_));
}

}  // namespace
