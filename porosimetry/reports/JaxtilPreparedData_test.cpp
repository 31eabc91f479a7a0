#include "porosimetry/reports/JaxtilPreparedData.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <cstring>
#include <memory>
#include <sstream>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleMass.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/JaxtilReport.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphData.h"

using zadtest::SRawPoint;
using PreparedDataTest = zadtest::PoroSampleFixture;

namespace {

class CRangeReport : public CJaxtilReport {
 public:
  CRangeReport(double low, double high) { SetPressureRange(DJaxtilPressure(low), DJaxtilPressure(high)); }
};

}  // namespace

TEST_F(PreparedDataTest, RangeCutsAndInsertedEndRecords) {
  // A range wholly below the first run: a record at its low end with no
  // volume, then one at its high end with the run's first volume.
  SetRuns({{{100, 0.01}, {200, 0.02}, {400, 0.04}}});
  {
    CRangeReport below(1, 50);
    CJaxtilPreparedData data(sample.get(), &below);
    ASSERT_EQ(data.GetStatus(), CJaxtilPreparedData::kPrepared);
    ASSERT_EQ(data.GetPointCount(0), 2);
    EXPECT_FLOAT_EQ(data.GetPoint(0, 0).At(CPorosityInfo::pressure), 1);
    EXPECT_FLOAT_EQ(data.GetPoint(0, 0).At(CPorosityInfo::cumVolume), 0);
    EXPECT_FLOAT_EQ(data.GetPoint(0, 1).At(CPorosityInfo::pressure), 50);
    EXPECT_NEAR(data.GetPoint(0, 1).At(CPorosityInfo::cumVolume), 0.01, 1e-6);
    EXPECT_TRUE(data.m_firstPointInserted);
  }
  // First raw points below the range start: an interpolated record at the
  // start, excluded points left out, volumes re-zeroed to the start.
  SetRuns({{{1, 0.0}, {2, 0.01}, {5, 0.02}, {10, 0.03, true}, {20, 0.04}, {40, 0.05}}});
  {
    CRangeReport from3(3, 61000);
    CJaxtilPreparedData data(sample.get(), &from3);
    EXPECT_EQ(data.GetSegmentCount(), 1);
    EXPECT_EQ(Column(data, 0, CPorosityInfo::pressure), (std::vector<double>{3, 5, 20, 40}));
    ASSERT_TRUE(data.Compute(false));
    const std::vector<double> v = Column(data, 0, CPorosityInfo::cumVolume);
    EXPECT_FLOAT_EQ(v[0], 0);
    EXPECT_NEAR(v[1] + data.m_volumeOffset, 0.02, 1e-6);
    EXPECT_GT(data.m_volumeOffset, 0.01);
    EXPECT_LT(data.m_volumeOffset, 0.02);
  }
  // An end inside the run: an interpolated record at the range's end; a
  // raw point exactly at the end is neither kept nor replaced.
  {
    CRangeReport upTo(3, 20);
    CJaxtilPreparedData data(sample.get(), &upTo);
    EXPECT_EQ(Column(data, 0, CPorosityInfo::pressure), (std::vector<double>{3, 5}));
    CRangeReport upTo30(3, 30);
    CJaxtilPreparedData data30(sample.get(), &upTo30);
    EXPECT_EQ(Column(data30, 0, CPorosityInfo::pressure), (std::vector<double>{3, 5, 20, 30}));
  }
}

TEST_F(PreparedDataTest, RunsPastTheHundredthAreLeftOutNotJoined) {
  std::vector<std::vector<SRawPoint>> runs;
  for (int r = 0; r < 101; ++r) {
    if (r % 2 == 0) runs.push_back({{100, 0.1 + r * 1e-3}, {1000, 0.2 + r * 1e-3}});
    else runs.push_back({{900, 0.19 + r * 1e-3}, {90, 0.11 + r * 1e-3}});
  }
  SetRuns(runs);
  CJaxtilPreparedData data(sample.get(), nullptr);
  EXPECT_EQ(data.GetSegmentCount(), CJaxtilPreparedData::kMaxSegments);
  EXPECT_EQ(data.GetDroppedRunCount(), 1u);
  // The last segment is the hundredth run, an extrusion, and nothing else.
  EXPECT_EQ(data.GetPointCount(99), 2);
  EXPECT_EQ(Column(data, 99, CPorosityInfo::pressure), (std::vector<double>{900, 90}));
}

TEST_F(PreparedDataTest, ComputedBlankOnAnExtrusionRun) {
  SetRuns({{{100, 0.1}, {1000, 0.2}, {30000, 0.3}, {60000, 0.4}}, {{30000, 0.35}, {500, 0.2}}});
  CJaxtilPenetrometerProp& pen = *sample->GetPenetrometerProp();
  pen.CorrectionType = 1;
  CEquilOptions& eq = sample->GetAnalysisCond()->HighPressureEquil;
  eq.equilMode = 0;
  eq.interval.SetValue(60);
  sample->GetJaxtilSampleInfo()->AssemblyMass.SetValue(1);  // no mercury mass: no volume term
  CJaxtilPreparedData data(sample.get(), nullptr);
  ASSERT_TRUE(data.Compute(false));
  const double l = 2.67e-7 + 1.23e-7, q = -2.78e-12;  // c = log10(60 / 6) = 1
  EXPECT_NEAR(data.m_compLinear, l, 1e-18);
  EXPECT_NEAR(data.m_compQuadratic, q, 1e-24);
  // Mass 0: the volumes stay absolute.
  const std::vector<double> v = Column(data, 1, CPorosityInfo::cumVolume);
  EXPECT_NEAR(v[0], 0.35 - ((30000 * q + l) * 30000 + 0.5 * 0.00885), 1e-6);
  EXPECT_NEAR(v[1], 0.2 - ((500 * q + l) * 500 + 500 * 8.7e-6), 1e-6);
  EXPECT_NEAR(Column(data, 0, CPorosityInfo::cumVolume)[1], 0.2 - (1000 * q + l) * 1000, 1e-6);
}

TEST_F(PreparedDataTest, MeasuredBlankAndMaterialCompressibility) {
  SetRuns({{{100, 0.1}, {1000, 0.2}, {30000, 0.3}}});
  CJaxtilPenetrometerProp& pen = *sample->GetPenetrometerProp();
  pen.CorrectionType = 0;
  pen.BlankAbsolute = true;
  // The blank run of another penetrometer fill: 0.01 mL per 30000 psia.
  CIntrusionData& blank = pen.BlankData;
  blank.Clear();
  const double k = pen.PenConstant.GetValue();
  const double bp[] = {0, 30000, 60000};
  for (uint16_t i = 0; i < 3; ++i) blank.AddPoint(i, bp[i], bp[i] / 3e6 / (-0.001 * k), 0, false);
  blank.AddSegmentStart(0);
  CJaxtilReportParams& params = sample->GetReportOptions()->ReportParams;
  params.CorrectCompressibility = true;
  params.CompressibilitySource = 1;
  CJaxtilMaterialProp& mat = *sample->GetMaterialProp();
  mat.LinearCompressibility.SetValue(-2.0e-7);
  mat.QuadraticCompressibility.SetValue(1.0e-12);
  sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(0.5);
  CJaxtilPreparedData data(sample.get(), nullptr);
  ASSERT_TRUE(data.Compute(false));
  const double p[] = {100, 1000, 30000}, v[] = {0.1, 0.2, 0.3};
  for (unsigned i = 0; i < 3; ++i) {
    const double blanked = (v[i] - p[i] / 3e6) / 0.5;
    EXPECT_NEAR(data.GetPoint(0, i).At(CPorosityInfo::rawCumVolume), blanked, 1e-6) << i;
    EXPECT_NEAR(data.GetPoint(0, i).At(CPorosityInfo::cumVolume), blanked - 2.0e-7 * p[i] + 1.0e-12 * p[i] * p[i],
                1e-6)
        << i;
  }
}

TEST_F(PreparedDataTest, FallingVolumeHeldUnlessKept) {
  SetRuns({{{100, 0.1}, {200, 0.08}, {400, 0.2}}});
  sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(0);
  for (bool keep : {false, true}) {
    sample->GetReportOptions()->ReportParams.KeepNonMonotonicVolumes = keep;
    CJaxtilPreparedData data(sample.get(), nullptr);
    ASSERT_TRUE(data.Compute(false));
    EXPECT_NEAR(data.GetPoint(0, 1).At(CPorosityInfo::cumVolume), keep ? 0.08 : 0.1, 1e-7) << keep;
  }
}

TEST_F(PreparedDataTest, AccessorsOutOfRange) {
  SetRuns({{{100, 0.1}, {400, 0.2}}, {{200, 0.15}}});
  CJaxtilPreparedData data(sample.get(), nullptr);
  ASSERT_TRUE(data.Compute(false));
  EXPECT_EQ(data.GetPointCount(5), 0);
  EXPECT_EQ(data.GetPoint(5, 0).At(CPorosityInfo::pressure), 0.0f);
  EXPECT_EQ(data.GetPoint(0, 9).At(CPorosityInfo::pressure), 0.0f);
  const TFormattedNumeric<double> c = data.GetPoint(0, 0).GetColumn(27);
  EXPECT_EQ(c.GetValue(), 0.0);
  EXPECT_EQ(&c.GetFmt(), &NHgPoro::JaxtilPressureFmt());
  // Extrusion increments are shown with their sign turned, cumulative
  // curves start from the intrusion's last point.
  std::vector<double> x, y;
  data.GetCurve(x, CPorosityInfo::pressure, y, CPorosityInfo::cumVolume, 1);
  EXPECT_EQ(x, (std::vector<double>{400, 200}));
  data.GetCurve(x, CPorosityInfo::pressure, y, CPorosityInfo::incVolume, 1);
  ASSERT_EQ(y.size(), 1u);
  EXPECT_NEAR(y[0], 0.05, 1e-6);
}

TEST(PorosityInfoTable, HandBuiltBytesReadAndWriteAlike) {
  // u16 count, the default record, then the records: 27 little-endian floats each.
  std::string bytes;
  auto f32 = [&bytes](float v) {
    char b[4];
    std::memcpy(b, &v, 4);
    bytes.append(b, 4);
  };
  bytes += std::string("\x02\x00", 2);
  for (int c = 0; c < 27; ++c) f32(c == 0 ? 0.5f : 0.0f);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 27; ++c) f32(static_cast<float>(r * 100 + c));
  CPorosityInfoTable table;
  std::istringstream in(bytes);
  ASSERT_TRUE(table.Read(in));
  ASSERT_EQ(table.GetCount(), 2u);
  EXPECT_EQ(table.GetDefault().At(0), 0.5f);
  EXPECT_EQ(table.GetAt(1).At(26), 126.0f);
  EXPECT_EQ(table.GetAt(7).At(0), 0.5f) << "out of range gives the default record";
  std::ostringstream out;
  ASSERT_TRUE(table.Write(out));
  EXPECT_EQ(out.str(), bytes);
  // A count past the bytes there: refused, the table as it was.
  CPorosityInfoTable other;
  std::istringstream cut(bytes.substr(0, bytes.size() - 5));
  EXPECT_FALSE(other.Read(cut));
  EXPECT_EQ(other.GetCount(), 0u);
  EXPECT_EQ(table.SetSize(4), 4u);
  EXPECT_EQ(table.GetAt(3).At(0), 0.5f);
  EXPECT_TRUE(table.RemoveAt(3));
  EXPECT_FALSE(table.RemoveAt(3));
}

TEST(PackedBedGeometry, FactorsPorosityClampAndZeroPressure) {
  struct SCase {
    double angle, bulk, skeletal, factor, porosity;
  };
  // Closest packing at 130 degrees; a porosity past cubic packing clamps;
  // below 100 degrees the 100-degree row holds.
  const SCase cases[] = {{130, 0.7405, 1.0, 8.32, 0.2595}, {130, 1.0, 2.0, 3.35, 0.4763},
                         {90, 1.0, 2.0, 1.14, 0.4763}, {180, 0.7405, 1.0, 11.32, 0.2595}};
  for (const SCase& c : cases) {
    CPackedBedGeometry g;
    g.SetUp(c.angle, 485, c.bulk, c.skeletal);
    ASSERT_TRUE(g.IsValid());
    EXPECT_NEAR(g.m_porosity, c.porosity, 1e-12);
    EXPECT_NEAR(g.m_factor, c.factor, 0.005) << c.angle << " " << c.porosity;
  }
  CPackedBedGeometry g;
  g.SetUp(130, 485, 1.0, 2.0);
  EXPECT_NEAR(g.m_voidVolume, 0.5, 1e-12);
  EXPECT_EQ(g.ParticleSizeAt(0), g.ParticleSizeAt(0.001));
  EXPECT_NEAR(g.ParticleSizeAt(100), g.m_factor * 485 * 2 / (100 * 6.89476), 1e-12);
  g.SetUp(130, 485, 2.0, 2.0);
  EXPECT_EQ(g.m_state, CPackedBedGeometry::kBulkNotBelowSkeletal);
  g.SetUp(130, 485, 0.0, 2.0);
  EXPECT_EQ(g.m_state, CPackedBedGeometry::kZeroDensity);
}

// The blank run of a second sample file, measured per gram: scaled by this
// sample's mass before it is taken off.
TEST_F(PreparedDataTest, MeasuredBlankFromASecondSampleFile) {
  SetRuns({{{0, 0}, {30000, 0.0025}, {60000, 0.005}}});
  sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(0.25);
  const CFileSpec blank = CFileSpec::FromNative(dir.File("blank.smp"));
  ASSERT_TRUE(sample->SaveAs(blank));
  sample.reset(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(dir.File("main.smp")), HRX_EDIT));
  ASSERT_TRUE(sample && sample->IsValid());
  sample->GetReportOptions()->ReportParams.SmoothDistributions = false;
  SetRuns({{{100, 0.1}, {1000, 0.2}, {30000, 0.3}}});
  sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(0.5);
  CJaxtilPenetrometerProp& pen = *sample->GetPenetrometerProp();
  ASSERT_TRUE(pen.SetBlankFromSample(blank, false));
  EXPECT_FALSE(pen.BlankAbsolute);
  pen.CorrectionType = 0;
  CJaxtilPreparedData data(sample.get(), nullptr);
  ASSERT_TRUE(data.Compute(false));
  EXPECT_TRUE(data.m_blankScaledByMass);
  // The blank holds 0.01 mL/g per 30000 psia: 0.5 g of it is taken off.
  const double p[] = {100, 1000, 30000}, v[] = {0.1, 0.2, 0.3};
  for (unsigned i = 0; i < 3; ++i)
    EXPECT_NEAR(data.GetPoint(0, i).At(CPorosityInfo::cumVolume), (v[i] - p[i] / 3e6 * 0.5) / 0.5, 1e-5) << i;
}

// Sizes grow to the left on logarithmic axes, a second y axis only for a
// real column, and the particle-percent axis alone follows "Cumulative";
// a later update turns the x axis and renames the y axes, scales kept.
TEST(PreparedDataGraphAxes, BuiltPerKindAndUpdatedInPlace) {
  struct SCase {
    unsigned xKind, y, y2;
    bool reversed, mirrored, hasY2;
    unsigned xColumn;
  };
  const SCase cases[] = {
      {0, CPorosityInfo::cumVolume, CPorosityInfo::kNoColumn, false, false, false, CPorosityInfo::pressure},
      {1, CPorosityInfo::logDiffVolume, CPorosityInfo::cumArea, true, false, true, CPorosityInfo::poreDiameter},
      {2, CPorosityInfo::particlePercent, CPorosityInfo::kNoColumn, true, true, false, CPorosityInfo::particleSize},
      {7, CPorosityInfo::incVolume, CPorosityInfo::kNoColumn, false, false, false, CPorosityInfo::pressure},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.xKind);
    CReportGraphData graph;
    graph.SetViewFlag(1);
    CJaxtilPreparedData::BuildGraphAxes(graph, c.xKind, c.y, c.y2);
    EXPECT_EQ(graph.GetViewFlag(), 0);
    CReportGraphAxis* x = graph.GetAxis(1);
    CReportGraphAxis* y = graph.GetAxis(2);
    ASSERT_TRUE(x && y);
    EXPECT_FALSE(x->IsLinear());
    EXPECT_TRUE(x->IsAutoMin() && x->IsAutoMax());
    EXPECT_EQ(x->reversed, c.reversed);
    EXPECT_TRUE(x->GetUnits() == CPorosityInfo::ColumnFormat(c.xColumn).units);
    EXPECT_EQ(x->GetTitle().GetText(), CJaxtilPreparedData::GetAxisKindTitle(c.xKind));
    EXPECT_EQ(y->GetTitle().GetText(), CJaxtilPreparedData::GetColumnTitle(c.y, true));
    EXPECT_FALSE(y->reversed);
    EXPECT_EQ(y->GetMirrorLink().selection != nullptr, c.mirrored);
    EXPECT_EQ(graph.HasAxis(3), c.hasY2);
  }
  EXPECT_TRUE(CJaxtilPreparedData::GetAxisKindTitle(7).IsEmpty());
  EXPECT_EQ(CJaxtilPreparedData::NormalizeAxisKind(7), 0u);

  CReportGraphData graph;
  CJaxtilPreparedData::BuildGraphAxes(graph, 0, CPorosityInfo::cumVolume, CPorosityInfo::incVolume);
  graph.GetAxis(1)->SetScale(false, false, false, 1.0, 1000.0);
  CJaxtilPreparedData::UpdateGraphAxes(graph, 1, CPorosityInfo::cumArea, CPorosityInfo::incArea);
  EXPECT_TRUE(graph.GetAxis(1)->reversed);
  EXPECT_EQ(graph.GetAxis(1)->GetTitle().GetText(), CJaxtilPreparedData::GetAxisKindTitle(1));
  EXPECT_DOUBLE_EQ(graph.GetAxis(1)->GetFixedMax(), 1000.0);
  EXPECT_EQ(graph.GetAxis(2)->GetTitle().GetText(), CJaxtilPreparedData::GetColumnTitle(CPorosityInfo::cumArea, true));
  EXPECT_EQ(graph.GetAxis(3)->GetTitle().GetText(), CJaxtilPreparedData::GetColumnTitle(CPorosityInfo::incArea, true));
}

// A data set made from a file whose sample did not load (none there, not a
// record file, a record file with nothing of the family in it) is a failed
// one: its densities and volumes answer 0 rather than reading a sample or
// penetrometer that is not there.
TEST_F(PreparedDataTest, AFailedFileGivesAFailedDataSetThatAnswersZero) {
  {
    const CFileSpec spec = CFileSpec::FromNative(dir.File("other.smp"));
    CSubsetFile other(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
    other.SetAttribute(FATTR_KIND, CStr(u"Sample"));
    ASSERT_TRUE(other.Store());
  }
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("junk.smp"), std::string(300, 'j')), 0);
  for (const char* name : {"missing.smp", "junk.smp", "other.smp"}) {
    SCOPED_TRACE(name);
    CLogQuietScope quiet;
    CJaxtilPreparedData data(CFileSpec::FromNative(dir.File(name)), nullptr);
    EXPECT_EQ(data.GetState(), CJaxtilPreparedData::kFailed);
    EXPECT_EQ(data.GetBulkVolume(), 0.0);
    EXPECT_EQ(data.GetApparentDensityAt(1000).GetValue(), 0.0);
    EXPECT_FALSE(data.IsMercuryMassNegative());
  }
}

// A point's decimal is the full decimal read of the float's shortest text,
// whatever road the conversion takes (the exact short road or the general
// reader) and whether or not the answer was kept from an earlier call.
TEST(PorosityInfoDecimal, EqualsTheFullReadOfTheShortestTextForEveryKindOfFloat) {
  auto reference = [](float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, v);
    double d = v;
    std::from_chars(text, written.ptr, d);
    return d;
  };
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); };
  // Every exponent and sign, with mantissas spread over the whole range,
  // subnormals and the largest floats included; each twice, so the second
  // answer comes from what was kept.
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits += 7919) {
    const uint32_t b = static_cast<uint32_t>(bits);
    float v;
    std::memcpy(&v, &b, sizeof v);
    const double want = reference(v);
    ASSERT_TRUE(same(CPorosityInfo::Decimal(v), want)) << b;
    ASSERT_TRUE(same(CPorosityInfo::Decimal(v), want)) << b;
  }
  for (float v : {0.0f, -0.0f, 0.62f, 0.1f, 60000.0f, 1e-7f, 3.4028235e38f, 1.4e-45f, 1e22f, 1e23f, -123456.79f,
                  std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min()})
    EXPECT_TRUE(same(CPorosityInfo::Decimal(v), reference(v))) << v;
  EXPECT_EQ(CPorosityInfo::Decimal(0.62f), 0.62);
}
