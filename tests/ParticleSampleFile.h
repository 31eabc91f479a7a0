// A sedimentation sample written by the family's own classes, as the
// analyzer's program leaves it: three tests of a ground quartz in water,
// each reduced at the 156 standard classes from a log-normal mass
// distribution (medians 12, 15 and 18 µm, σ = ln 2), status 1. Optionally a
// fourth test that was never reduced and whose readings cannot be reduced
// (the first reading at time 0).
#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "documents/FileManager.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/ParticleSizeList.h"
#include "particle/TestData.h"
#include "particle/VedezeSample.h"

namespace zadtest {

// The fraction coarser than size s of a log-normal mass distribution.
inline double LogNormalCoarser(double s, double median, double sigma) {
  return 0.5 * std::erfc(std::log(s / median) / (sigma * std::sqrt(2.0)));
}

inline const double kParticleMedians[3] = {12.0, 15.0, 18.0};

inline std::shared_ptr<NPartlib::CVedezeTestData> ReducedLogNormalTest(double median) {
  auto test = std::make_shared<NPartlib::CVedezeTestData>();
  test->SetCellTemperature(25.0);
  test->SetFullScalePeriod(0.002);
  test->SetSampleDensity(DVedezeSampleDensity(2.65));
  test->SetLiquid(0.997, 0.89);
  const std::vector<double>& sizes = CStdClasses40PerDecade::Shared().Values();
  for (unsigned k = 0; k < sizes.size(); ++k)
    test->GetReduced().SetCumulativeAt(k, DCumulativeValue(LogNormalCoarser(sizes[k], median, std::log(2.0))));
  // A profile of ten minutes.
  for (int i = 0; i < 100; ++i)
    test->GetRawProfile().Points().push_back({static_cast<int64_t>(600 * (i + 1)), 3.0f, 0.0015f});
  test->GetStart() = CReportDateTime::FromTime(1797400800);
  test->SetReduced(true);
  return test;
}

inline std::shared_ptr<NPartlib::CVedezeTestData> UnreducibleTest() {
  auto test = std::make_shared<NPartlib::CVedezeTestData>();
  test->SetCellTemperature(25.0);
  test->SetFullScalePeriod(0.002);
  for (int i = 0; i < 100; ++i)
    test->GetRawProfile().Points().push_back({static_cast<int64_t>(i * 600), 3.0f, 0.0015f});
  test->SetReduced(false);
  return test;
}

// Writes the sample; false when it could not be written. The report list is
// stored with the report types registered in this process: a file for the
// program needs the program's types registered first.
inline bool WriteParticleSample(const std::string& path, const std::string& id, bool withFailingTest = false,
                                const CStr& comment = CStr(),
                                const std::function<void(NPartlib::CVedezeSample&)>& adjust = nullptr) {
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_SAMPLE, CStr(u"Zadoravo Particle Sizing"));
  bool ok = false;
  {
    std::unique_ptr<CCoordSubset> doc(NPartlib::CreateVedezeSample(CFileSpec::FromNative(path), HRX_EDIT));
    auto* s = dynamic_cast<NPartlib::CVedezeSample*>(doc.get());
    if (s && s->IsValid()) {
      s->GetParticleSampleInfo()->SetDescription(CStr::FromUtf8(id));
      s->GetParticleSampleInfo()->SetComment(comment);
      NPartlib::CVedezeAnalysisCond& cond = *s->GetAnalysisCond();
      cond.GetSampleProperties().Name = CStr(u"Quartz");
      cond.GetSampleProperties().Density = DVedezeSampleDensity(2.65);
      cond.GetLiquidProperties().Name = CStr(u"Water");
      cond.GetLiquidProperties().FixedDensity.SetValue(0.997);
      cond.GetLiquidProperties().FixedViscosity.SetValue(0.89);
      NPartlib::CVedezeCollectedData& c = *s->GetVedezeCollectedData();
      c.GetSampleProperties().Name = CStr(u"Quartz");
      c.GetSampleProperties().Density = DVedezeSampleDensity(2.65);
      c.GetLiquidProperties() = cond.GetLiquidProperties();
      c.SetAnalysisBaselinePeriod(0.001);
      for (unsigned i = 0; i < 3; ++i) c.GetTestDataList().SetTest(i, ReducedLogNormalTest(kParticleMedians[i]));
      if (withFailingTest) c.GetTestDataList().SetTest(3, UnreducibleTest());
      s->SetStatus(1);
      if (adjust) adjust(*s);
      ok = s->SaveAs(CFileSpec()) != 0;
    }
  }
  CFileManager::Destroy();
  return ok;
}

}  // namespace zadtest
