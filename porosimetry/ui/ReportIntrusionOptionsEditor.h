// The intrusion options of a porosimetry sample's reports, opened from its
// Report Options page: the report parameters' corrections and compressibility
// source, and the primary pore graph's range kind with its pressure,
// pore-size and particle-size ranges, which every report that takes the
// primary graph's data is limited by. The fields write straight into the
// parameters and the graph; a revert gives both back as they were when the
// page opened.
#pragma once
#include <cstdint>

#include "forms/QdEditor.h"
#include "porosimetry/PoroQuantities.h"
#include "porosimetry/reports/ReductionQuantities.h"

class CJaxtilReportParams;
class CJaxtilReport;

namespace NHgPoroUi {

class CReportIntrusionOptionsEditor : public CQdEditor {
 public:
  enum : int {
    IDD = 19090, IDC_KEEP = 104, IDC_SMOOTH = 105, IDC_CORRECT = 2340, IDC_SOURCE_FIRST = 2341, IDC_SOURCE_LAST = 2343,
    IDC_KIND_FIRST = 3181, IDC_KIND_LAST = 3183, IDC_PRESSURE_LOW = 3161, IDC_PRESSURE_HIGH = 3162,
    IDC_PRESSURE_UNIT = 3164, IDC_PORE_LOW = 3173, IDC_PORE_HIGH = 3174, IDC_PORE_UNIT = 3176,
    IDC_PARTICLE_LOW = 3177, IDC_PARTICLE_HIGH = 3178, IDC_PARTICLE_UNIT = 3180,
  };
  enum : unsigned { IDS_PAGE_TITLE = 19150 };
  CReportIntrusionOptionsEditor(CContainer* parent, CJaxtilReportParams& params, CJaxtilReport& primaryGraph,
                                const CFileSpec& file);
  void RevertData() override;

 private:
  CJaxtilReport& graph_;
  DJaxtilPressure pressure_[2];
  DHGPoreSize pore_[2];
  DJaxtilParticleSize particle_[2];
  uint16_t kind_ = 0;
};

}  // namespace NHgPoroUi
