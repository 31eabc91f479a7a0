// A new porosimetry sample in a temporary folder, with the family
// registered (its report options own the report list), whose runs a test sets point by point; mass 0 and plain
// distributions unless the test changes them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleMass.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/JaxtilPreparedData.h"

namespace zadtest {

struct SRawPoint {
  double p, v;  // psia, mL
  bool excluded = false;
};

class PoroSampleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroFamily();
    InstallHgReportList();
    sample.reset(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(dir.File("s.smp")), HRX_EDIT));
    ASSERT_TRUE(sample && sample->IsValid());
    sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(0);
    sample->GetReportOptions()->ReportParams.SmoothDistributions = false;
  }
  void TearDown() override {
    sample.reset();
    CJaxtilReportOptions::SetListFactory({});
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  // Runs of raw points; volumes in mL through the penetrometer constant.
  void SetRuns(const std::vector<std::vector<SRawPoint>>& runs) {
    CIntrusionData& d = sample->GetJaxtilCollectedData()->IntrusionData;
    d.Clear();
    const double k = sample->GetPenetrometerProp()->PenConstant.GetValue();
    for (const auto& run : runs) {
      d.AddSegmentStart(d.GetPointCount());
      for (const SRawPoint& r : run) {
        const uint16_t n = d.GetPointCount();
        d.AddPoint(n, r.p, r.v / (-0.001 * k), 60000u * n, false);
        d.Points[n].Excluded = r.excluded ? 1 : 0;
      }
    }
  }
  std::vector<double> Column(const CJaxtilPreparedData& data, unsigned segment, unsigned column) {
    std::vector<double> out;
    for (unsigned i = 0; i < data.GetPointCount(segment); ++i) out.push_back(data.GetPoint(segment, i).At(column));
    return out;
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CJaxtilSample> sample;
};

}  // namespace zadtest
