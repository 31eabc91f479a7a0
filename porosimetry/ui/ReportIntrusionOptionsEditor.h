// The intrusion options of a porosimetry sample's reports, opened from its
// Report Options page: the report parameters' corrections and compressibility
// source, and the primary pore graph's range kind with its pressure,
// pore-size and particle-size ranges, which every report that takes the
// primary graph's data is limited by. The fields write straight into the
// parameters and the graph; a revert gives both back as they were when the
// page opened.
#pragma once
#include <cstdint>
#include <functional>

#include "forms/QdEditor.h"
#include "porosimetry/PoroQuantities.h"
#include "porosimetry/reports/ReductionQuantities.h"

class CJaxtilReportParams;
class CJaxtilReport;

namespace NHgPoroUi {

// An editor that shows the sample's data and must compute it again when
// the options change: told of every click, of the range kind apart.
struct SIntrusionOptionsOwner {
  std::function<void()> onDataChanged;
  std::function<void()> onRangeKindChanged;
  explicit operator bool() const { return onDataChanged || onRangeKindChanged; }
};

class CReportIntrusionOptionsEditor : public CQdEditor {
 public:
  enum : int {
    IDD = 19090, IDD_INTERACTIVE = 19115, IDC_KEEP = 104, IDC_SMOOTH = 105, IDC_CORRECT = 2340, IDC_SOURCE_FIRST = 2341, IDC_SOURCE_LAST = 2343,
    IDC_KIND_FIRST = 3181, IDC_KIND_LAST = 3183, IDC_PRESSURE_LOW = 3161, IDC_PRESSURE_HIGH = 3162,
    IDC_PRESSURE_UNIT = 3164, IDC_PORE_LOW = 3173, IDC_PORE_HIGH = 3174, IDC_PORE_UNIT = 3176,
    IDC_PARTICLE_LOW = 3177, IDC_PARTICLE_HIGH = 3178, IDC_PARTICLE_UNIT = 3180,
  };
  enum : unsigned { IDS_PAGE_TITLE = 19150 };
  // formId 19090 from the Report Options page; 19115, with an owner, from
  // an interactive editor, which drags the ranges itself: no range fields.
  CReportIntrusionOptionsEditor(CContainer* parent, CJaxtilReportParams& params, CJaxtilReport& primaryGraph,
                                const CFileSpec& file, int formId = IDD, SIntrusionOptionsOwner owner = {});
  const void* Edited() const { return &graph_; }
  void RevertData() override;

 private:
  void Tell(const std::function<void()>& f) const {
    if (f) f();
  }

  CJaxtilReport& graph_;
  SIntrusionOptionsOwner owner_;
  DJaxtilPressure pressure_[2];
  DHGPoreSize pore_[2];
  DJaxtilParticleSize particle_[2];
  uint16_t kind_ = 0;
};

}  // namespace NHgPoroUi
