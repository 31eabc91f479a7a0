#include "particle/reports/ParticleReportTypes.h"

#include <memory>

#include "documents/HrxHub.h"
#include "particle/ParticleReportDesc.h"
#include "particle/PreparedData.h"
#include "particle/RefCache.h"
#include "particle/VedezeSample.h"
#include "particle/reports/BaselineGraph.h"
#include "particle/reports/CombinedDesc.h"
#include "particle/reports/LogProbability.h"
#include "particle/reports/NumberGraphDesc.h"
#include "particle/reports/PartUserReport.h"
#include "particle/reports/ParticleTables.h"
#include "particle/reports/ReportOptionsRows.h"
#include "particle/reports/RowGraphs.h"

namespace NPartlib {

namespace {

template <class T>
void Install(int id) {
  CVedezeReportList::SetMaker(id, [](CPartReportOpt& options, CCoordSubset* link) -> std::shared_ptr<CParticleReport> {
    return std::make_shared<T>(options, link);
  });
}

// A comparison file read as a particle sample, kept only for its prepared
// data (which name the sample and the test its own reports show).
std::unique_ptr<CPreparedData> ReadComparisonSample(const CFileSpec& path) {
  auto sample = std::make_unique<CVedezeSample>(path, HRX_READER);
  sample->InitAfterCreate(true);
  if (sample->IsReadFailed()) return nullptr;
  std::unique_ptr<CPreparedData> data = sample->PrepareData();
  if (!data) return nullptr;
  data->SetTestSelection(sample->GetReportOptions().GetTestSelection());
  if (data->GetSampleName().IsEmpty()) data->SetSampleName(path.GetFileName());
  return data;
}

}  // namespace

void RegisterParticleReportTypes() {
  Install<CStdClassTable>(1);
  Install<CSieveTable>(2);
  Install<CSizeTable>(3);
  Install<CCumulativeTable>(4);
  Install<CCumulativeGraph>(5);
  Install<CFrequencyGraph>(6);
  Install<CDiffFromRefGraph>(7);
  Install<COutOfSpecGraph>(8);
  Install<CRosinRammlerGraph>(9);
  Install<CLogProbability>(10);
  Install<CSpecificArea>(11);
  Install<CAreaInInterval>(12);
  Install<CSpecificNumber>(13);
  Install<CNumberInInterval>(14);
  Install<CVedezeBaselineGraph>(CVedezeBaselineGraph::kId);
  Install<CVedezeCombinedDesc>(CVedezeReportList::kCombinedId);
  // The user-defined report keeps its scripts itself: no options, no link.
  CVedezeReportList::SetMaker(CVedezeReportList::kUserDefinedId,
                              [](CPartReportOpt&, CCoordSubset*) -> std::shared_ptr<CParticleReport> {
                                return std::make_shared<CUDRType>();
                              });
  CRefCache::SetSampleOpener(ReadComparisonSample);
  CPartReportOpt::SetOptionsTableBuilder(&BuildReportOptionsRows);
}

}  // namespace NPartlib
