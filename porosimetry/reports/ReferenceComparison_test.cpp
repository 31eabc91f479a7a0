#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/FileSystem.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"

namespace {

class ReferenceComparison : public zadtest::PoroSampleFixture {
 protected:
  // The sample's runs with every volume scaled, written to a file of its own.
  CFileSpec Written(const char* name, double scale) {
    std::vector<zadtest::SRawPoint> in, out;
    for (double p : {10.0, 100.0, 1000.0, 10000.0, 60000.0}) in.push_back({p, scale * (0.02 + 0.1 * std::log10(p))});
    for (double p : {20000.0, 500.0, 20.0}) out.push_back({p, scale * (0.3 + 0.05 * std::log10(p))});
    SetRuns({in, out});
    const CFileSpec spec = CFileSpec::FromNative(dir.File(name));
    EXPECT_TRUE(sample->SaveAs(spec));
    return spec;
  }
  void SetUp() override {
    PoroSampleFixture::SetUp();
    CJaxtilFileCache::Get().Clear();
    sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(0.5);
  }
  void TearDown() override {
    CJaxtilFileCache::Get().Clear();
    PoroSampleFixture::TearDown();
  }
  void SetFiles(const CFileSpec& reference, const CFileSpec& upper, const CFileSpec& lower) {
    CJaxtilReportParams& p = sample->GetReportOptions()->ReportParams;
    p.ReferenceFiles.GetRow(0).File = reference;
    p.SpecificationFiles.GetRow(0).File = upper;
    p.SpecificationFiles.GetRow(1).File = lower;
  }
};

}  // namespace

TEST_F(ReferenceComparison, ItselfAsReferenceAndABandAroundIt) {
  const CFileSpec high = Written("high.smp", 1.2), low = Written("low.smp", 0.8), narrow = Written("narrow.smp", 0.9);
  const CFileSpec self = Written("self.smp", 1.0);
  SetFiles(self, high, low);
  CJaxtilPreparedData data(sample.get(), nullptr);
  ASSERT_TRUE(data.Compute(false));
  EXPECT_TRUE(data.IsColumnAvailable(CPorosityInfo::refVolumeDelta));
  EXPECT_TRUE(data.IsColumnAvailable(CPorosityInfo::specVolumeExcess));
  for (unsigned s = 0; s < 2; ++s)
    for (unsigned i = 0; i < data.GetPointCount(s); ++i) {
      const CPorosityInfo& r = data.GetPoint(s, i);
      for (unsigned c = CPorosityInfo::refPercentDelta; c <= CPorosityInfo::specAreaExcess; ++c)
        EXPECT_NEAR(r.At(c), 0, 1e-5) << s << " " << i << " column " << c;
    }
  // The band below the sample: the volume excess is what lies above it.
  SetFiles(self, narrow, low);
  CJaxtilPreparedData again(sample.get(), nullptr);
  ASSERT_TRUE(again.Compute(false));
  // Files that did not change are not read again.
  const size_t loads = CJaxtilFileCache::Get().GetLoadCount();
  CJaxtilPreparedData third(sample.get(), nullptr);
  ASSERT_TRUE(third.Compute(false));
  EXPECT_EQ(CJaxtilFileCache::Get().GetLoadCount(), loads);
  for (unsigned i = 0; i < again.GetPointCount(0); ++i) {
    const CPorosityInfo& r = again.GetPoint(0, i);
    const double v = r.At(CPorosityInfo::cumVolume);
    EXPECT_NEAR(r.At(CPorosityInfo::specVolumeExcess), v - 0.9 * v, 1e-4) << i;
    EXPECT_NEAR(r.At(CPorosityInfo::specPercentExcess), 0, 1e-3) << "percents of their own totals agree";
  }
  // One limit file alone gives no band.
  SetFiles(self, narrow, CFileSpec());
  CJaxtilPreparedData one(sample.get(), nullptr);
  ASSERT_TRUE(one.Compute(false));
  EXPECT_FALSE(one.IsColumnAvailable(CPorosityInfo::specPercentExcess));
  EXPECT_TRUE(one.IsColumnAvailable(CPorosityInfo::refPercentDelta));
}

TEST_F(ReferenceComparison, MissingOrUnreadableReferenceLeavesTheColumnsUnavailable) {
  const std::string garbage = dir.File("garbage.smp");
  plat::WriteFileAtomic(garbage, std::string("not a sample file"));
  Written("self.smp", 1.0);
  for (const CFileSpec& ref : {CFileSpec::FromNative(dir.File("missing.smp")), CFileSpec::FromNative(garbage)}) {
    SetFiles(ref, CFileSpec(), CFileSpec());
    CJaxtilPreparedData data(sample.get(), nullptr);
    ASSERT_TRUE(data.Compute(false));
    EXPECT_FALSE(data.IsColumnAvailable(CPorosityInfo::refPercentDelta));
    EXPECT_EQ(data.GetPoint(0, 2).At(CPorosityInfo::refVolumeDelta), 0.0f);
  }
}
