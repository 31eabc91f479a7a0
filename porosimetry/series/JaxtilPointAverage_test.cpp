#include "porosimetry/series/JaxtilPointAverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/FileSystem.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/series/testing/SeriesFixture.h"

using hgseries::CSeriesFolder;
using hgseries::SPoint;
using hgseries::SRun;

namespace {

std::vector<double> Grid(double lo, double hi, int n) {
  std::vector<double> p;
  for (int k = 0; k < n; ++k) p.push_back(lo * std::pow(hi / lo, static_cast<double>(k) / (n - 1)));
  return p;
}

// Rising runs over the pressures, falling ones back over them.
std::vector<SRun> Cycles(const std::vector<double>& p, int segments, double scale, double bend) {
  std::vector<SRun> runs;
  for (int s = 0; s < segments; ++s) {
    SRun r;
    for (size_t k = 0; k < p.size(); ++k) {
      const size_t j = s % 2 ? p.size() - 1 - k : k;
      const double x = std::log10(p[j] / p.front()) / std::log10(p.back() / p.front());
      const double v = scale * (0.05 + 0.25 * std::pow(x, bend)) + (s % 2 ? 0.02 * scale * (1 - x) : 0.01 * s * scale);
      r.push_back({p[j], v});
    }
    runs.push_back(r);
  }
  return runs;
}

std::string RunPython(const std::string& script) {
  std::string out;
  if (FILE* f = popen(("/usr/bin/python3 " + script + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    pclose(f);
  }
  return out;
}

// The numpy oracle: the mean of the inputs' volumes interpolated at the grid
// source's pressures inside the common range, segment by segment, as raw
// readings; one "p raw" line per point, "segment" between segments.
constexpr const char* kOracle = R"(
import sys, numpy as np
inputs = []
factor = None
for line in open(sys.argv[1]):
    w = line.split()
    if w[0] == 'factor': factor = float(w[1])
    elif w[0] == 'input': inputs.append([])
    elif w[0] == 'segment': inputs[-1].append([])
    else: inputs[-1][-1].append((float(w[0]), float(w[1])))
segments = min(len(i) for i in inputs)
for s in range(segments):
    runs = [np.array(i[s]) for i in inputs]
    firsts = [r[0, 0] for r in runs]; lasts = [r[-1, 0] for r in runs]
    lo, hi = (max(firsts), min(lasts)) if s % 2 == 0 else (max(lasts), min(firsts))
    if not hi > lo: continue
    grid = [p for p in runs[0][:, 0] if lo <= p <= hi]
    print('segment')
    for p in grid:
        vals = []
        for r in runs:
            o = np.argsort(r[:, 0]); vals.append(np.interp(p, r[o, 0], r[o, 1]))
        print('%.17g %.17g' % (p, np.mean(vals) * factor))
)";

class SampleAverageTest : public CSeriesFolder {};

}  // namespace

TEST_F(SampleAverageTest, TwoSamplesWithADamagedThirdAgainstNumpy) {
  const std::vector<double> pa = Grid(1, 30000, 25);
  // The second sample's pressures hold the first's inside its narrower
  // range and one more between each two of them.
  std::vector<double> pb;
  for (size_t k = 2; k + 2 < pa.size(); ++k) {
    pb.push_back(pa[k]);
    if (k + 3 < pa.size()) pb.push_back(std::sqrt(pa[k] * pa[k + 1]));
  }
  const CFileSpec a = WriteSample("a.SMP", Cycles(pa, 3, 1.0, 2.0), 1.0);
  const CFileSpec b = WriteSample("b.SMP", Cycles(pb, 2, 1.5, 3.0), 2.0);
  const CFileSpec c = Spec("c.SMP");
  std::ofstream(dir.File("c.SMP"), std::ios::binary) << std::string(300, '\x7f');

  CJaxtilPointAverage run;
  run.Files = {a, CFileSpec(), c, b};
  run.VolumeFactor = -1000.0 / 10.79;
  CIntrusionData out;
  ASSERT_TRUE(run.AveragePoints(out));
  EXPECT_EQ(run.GetCountedInputs(), 2u);
  ASSERT_EQ(run.GetLeftOut().size(), 1u);
  EXPECT_EQ(run.GetLeftOut()[0].GetFullPath(), c.GetFullPath());
  EXPECT_NEAR(run.MeanMass, 1.5, 1e-12);
  EXPECT_EQ(out.GetSegmentCount(), 2) << "the fewer segments of the two";

  // The inputs as the oracle reads them.
  const std::string table = dir.File("inputs.txt"), script = dir.File("oracle.py");
  {
    std::ofstream t(table);
    t.precision(17);
    t << "factor " << run.VolumeFactor << "\n";
    for (const CFileSpec& f : {a, b}) {
      CJaxtilPreparedData d(f, nullptr);
      ASSERT_TRUE(d.Compute(false));
      t << "input\n";
      for (unsigned s = 0; s < d.GetSegmentCount(); ++s) {
        t << "segment\n";
        for (unsigned i = 0; i < d.GetPointCount(s); ++i)
          t << d.GetPoint(s, i).At(CPorosityInfo::pressure) << " "
            << static_cast<double>(d.GetPoint(s, i).At(CPorosityInfo::cumVolume)) * d.GetSampleMass() << "\n";
      }
    }
    std::ofstream(script) << kOracle;
  }
  std::istringstream expected(RunPython(script + " " + table));
  std::vector<std::vector<std::pair<double, double>>> segments;
  for (std::string line; std::getline(expected, line);) {
    if (line == "segment") {
      segments.emplace_back();
      continue;
    }
    double p = 0, v = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf", &p, &v), 2) << line;
    ASSERT_FALSE(segments.empty());
    segments.back().push_back({p, v});
  }
  ASSERT_EQ(segments.size(), 2u);
  uint16_t i = 0;
  for (uint16_t s = 0; s < 2; ++s) {
    ASSERT_EQ(out.GetSegmentLength(s), segments[s].size()) << s;
    for (const auto& [p, v] : segments[s]) {
      EXPECT_NEAR(out.Points[i].Pressure, p, 1e-9 * p) << s << "/" << i;
      EXPECT_NEAR(out.Points[i].RawVolume, v, 1e-6 * std::fabs(v) + 1e-9) << s << "/" << i;
      ++i;
    }
  }
}

TEST_F(SampleAverageTest, TheNewSampleSavesAndReopensWithTheAveragedPoints) {
  const std::vector<double> p = Grid(1, 30000, 20);
  const CFileSpec a = WriteSample("a.SMP", Cycles(p, 2, 1.0, 2.0), 0.8);
  const CFileSpec b = WriteSample("b.SMP", Cycles(p, 2, 1.2, 2.0), 1.2);
  CJaxtilPointAverage run;
  run.Files = {CFileSpec(), a, b, CFileSpec()};
  const CFileSpec target = Spec("mean.SMP");
  std::unique_ptr<CJaxtilSample> s = run.MakeAveragedSample(target);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetStatus(), 32);
  EXPECT_NEAR(s->GetJaxtilSampleInfo()->GetSampleMass().GetValue(), 1.0, 1e-12);
  const CIntrusionData points = s->GetJaxtilCollectedData()->IntrusionData;
  ASSERT_EQ(points.GetSegmentCount(), 2);
  // With equal pressures the mean falls on the inputs' own points.
  CJaxtilPreparedData da(a, nullptr), db(b, nullptr);
  ASSERT_TRUE(da.Compute(false) && db.Compute(false));
  const double k = s->GetPenetrometerProp()->PenConstant.GetValue();
  for (uint16_t j = 0; j < points.GetSegmentLength(0); ++j) {
    const double va = da.GetPoint(0, j).At(CPorosityInfo::cumVolume) * 0.8;
    const double vb = db.GetPoint(0, j).At(CPorosityInfo::cumVolume) * 1.2;
    EXPECT_NEAR(points.Points[j].RawVolume * -k / 1000.0, (va + vb) / 2, 1e-6) << j;
  }
  ASSERT_NE(s->SaveAs(CFileSpec()), 0);
  s.reset();
  std::unique_ptr<CJaxtilSample> back(CJaxtilSample::CreateAndLoad(target, HRX_READER));
  ASSERT_TRUE(back && back->IsValid());
  EXPECT_EQ(back->GetStatus(), 32);
  const CIntrusionData& again = back->GetJaxtilCollectedData()->IntrusionData;
  ASSERT_EQ(again.GetPointCount(), points.GetPointCount());
  EXPECT_EQ(again.SegmentStarts, points.SegmentStarts);
  for (uint16_t j = 0; j < again.GetPointCount(); ++j) {
    EXPECT_FLOAT_EQ(again.Points[j].RawVolume, points.Points[j].RawVolume);
    EXPECT_FLOAT_EQ(again.Points[j].Pressure, points.Points[j].Pressure);
  }
  // It reduces like any analysed sample.
  CJaxtilPreparedData reduced(target, nullptr);
  EXPECT_TRUE(reduced.Compute(false));
  EXPECT_GT(reduced.GetState(), 2u);
}

TEST_F(SampleAverageTest, NothingReducibleMakesNoDocument) {
  std::ofstream(dir.File("bad.SMP"), std::ios::binary) << "garbage";
  CJaxtilPointAverage run;
  run.Files[2] = Spec("bad.SMP");
  CLogQuietScope quiet;
  EXPECT_EQ(run.MakeAveragedSample(Spec("none.SMP")), nullptr);
  EXPECT_FALSE(Spec("none.SMP").FileExists()) << "no file is left behind";
  CIntrusionData out;
  EXPECT_FALSE(run.AveragePoints(out));
  EXPECT_EQ(run.GetCountedInputs(), 0u);
  CJaxtilPointAverage empty;
  EXPECT_FALSE(empty.HasAnyFile());
  EXPECT_EQ(empty.MakeAveragedSample(Spec("none.SMP")), nullptr);
}

TEST_F(SampleAverageTest, ASegmentWithoutCommonRangeIsLeftOutAndTheNextFollows) {
  // The second sample's extrusion runs far below the first's.
  const std::vector<double> p = Grid(1, 30000, 20);
  std::vector<SRun> rb = Cycles(p, 3, 1.0, 2.0);
  for (SPoint& q : rb[1]) q.p = q.p / 1e6 + 0.1;
  const CFileSpec a = WriteSample("a.SMP", Cycles(p, 3, 1.0, 2.0));
  const CFileSpec b = WriteSample("b.SMP", rb);
  CJaxtilPointAverage run;
  run.Files = {a, b};
  CIntrusionData out;
  ASSERT_TRUE(run.AveragePoints(out));
  EXPECT_EQ(out.GetSegmentCount(), 2) << "segments 0 and 2";
}

// Two weighings carry the name "assembly mass": the empty penetrometer and
// the filled assembly of the sample information. Both are averaged, so the
// new sample's mercury mass is the mean of the inputs' own.
TEST_F(SampleAverageTest, BothAssemblyMassesAreAveragedSoTheMercuryMassIsTheMean) {
  const std::vector<double> p = Grid(1, 30000, 20);
  auto sa = Make("a.SMP", Cycles(p, 2, 1.0, 2.0), 0.8);
  auto sb = Make("b.SMP", Cycles(p, 2, 1.2, 2.0), 1.2);
  ASSERT_TRUE(sa && sb);
  sa->GetPenetrometerProp()->AssemblyMass = DAssemblyMass(60.0);
  sa->GetJaxtilSampleInfo()->AssemblyMass = DAssemblyMass(120.0);  // mercury 59.2
  sb->GetPenetrometerProp()->AssemblyMass = DAssemblyMass(64.0);
  sb->GetJaxtilSampleInfo()->AssemblyMass = DAssemblyMass(140.0);  // mercury 74.8
  const CFileSpec a = Write(*sa), b = Write(*sb);
  sa.reset();
  sb.reset();
  CJaxtilPointAverage run;
  run.Files = {a, CFileSpec(), b, CFileSpec()};
  const CFileSpec target = Spec("mean.SMP");
  std::unique_ptr<CJaxtilSample> s = run.MakeAveragedSample(target);
  ASSERT_TRUE(s);
  EXPECT_NEAR(run.MeanAssemblyMass, 62.0, 1e-9);
  EXPECT_NEAR(run.MeanFilledAssemblyMass, 130.0, 1e-9);
  EXPECT_NEAR(s->GetPenetrometerProp()->AssemblyMass.GetValue(), 62.0, 1e-9);
  EXPECT_NEAR(s->GetJaxtilSampleInfo()->AssemblyMass.GetValue(), 130.0, 1e-9);
  ASSERT_NE(s->SaveAs(CFileSpec()), 0);
  s.reset();
  CJaxtilPreparedData reduced(target, nullptr);
  ASSERT_TRUE(reduced.Compute(false));
  ASSERT_TRUE(reduced.GetSample());
  const double mercury = reduced.GetAssemblyMass() - reduced.GetSampleMass() -
                         reduced.GetSample()->GetPenetrometerProp()->AssemblyMass.GetValue();
  EXPECT_NEAR(mercury, (59.2 + 74.8) / 2, 1e-9);
}

TEST_F(SampleAverageTest, TheNewSampleGoesToTheLibraryFolderElseTheSamplesFolder) {
  const std::string lab = dir.Path() + "/Lab";
  ASSERT_EQ(plat::MakeDir(lab), 0);
  CFileSpec folder;
  folder.SetFolder(CFileSpec::FromNative(lab + "/").GetFolder());
  const CFileSpec inLibrary = CJaxtilPointAverage::NewSamplePath(folder);
  EXPECT_EQ(inLibrary.GetFolder(), folder.GetFolder());
  EXPECT_EQ(inLibrary.GetExtension().CollateNoCase(u".SMP"), 0) << inLibrary.GetFullPath().ToUtf8();
  EXPECT_FALSE(inLibrary.GetStem().IsEmpty());
  const CFileSpec fallback = CJaxtilPointAverage::NewSamplePath(CFileSpec());
  CFileSpec samples;
  samples.SetFolder(files->GetSampleDirectory());
  EXPECT_EQ(fallback.GetFolder(), samples.GetFolder());
  EXPECT_NE(fallback.GetFolder(), folder.GetFolder());
}
