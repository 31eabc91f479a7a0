#include "particle/reports/ParticleReportTypes.h"

#include <memory>

#include "particle/ParticleReportDesc.h"
#include "particle/reports/ParticleTables.h"
#include "particle/reports/RowGraphs.h"

namespace NPartlib {

namespace {

template <class T>
void Register(int id) {
  CVedezeReportList::SetMaker(id, [](CPartReportOpt& options, CCoordSubset* link) -> std::shared_ptr<CParticleReport> {
    return std::make_shared<T>(options, link);
  });
}

}  // namespace

void InstallParticleReportTypes() {
  Register<CStdClassTable>(1);
  Register<CSieveTable>(2);
  Register<CSizeTable>(3);
  Register<CCumulativeTable>(4);
  Register<CCumulativeGraph>(5);
  Register<CFrequencyGraph>(6);
  Register<CDiffFromRefGraph>(7);
  Register<COutOfSpecGraph>(8);
  Register<CRosinRammlerGraph>(9);
  Register<CSpecificArea>(11);
  Register<CAreaInInterval>(12);
}

}  // namespace NPartlib
