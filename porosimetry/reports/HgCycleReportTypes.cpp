#include "porosimetry/reports/HgCycleReportTypes.h"

#include <memory>

#include "porosimetry/reports/HGOptionsReportType.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/HgUDRType.h"
#include "porosimetry/reports/PoreThroatRatio.h"
#include "porosimetry/reports/ReverberiReport.h"
#include "porosimetry/reports/SampleLogReport.h"

namespace {

template <class T>
CHgReportList::EntryMaker MakerOf() {
  return [](CHgReportList&) -> std::unique_ptr<CJaxtilReport> { return std::make_unique<T>(); };
}

}  // namespace

void InstallHgCycleReportTypes() {
  RegisterHgCycleReportMeta();
  CHgReportList::SetEntryMaker(NHgReportList::kPoreThroatRatio, MakerOf<CPoreThroatRatio>());
  CHgReportList::SetEntryMaker(NHgReportList::kReverberi, MakerOf<CReverberiReport>());
  CHgReportList::SetEntryMaker(NHgReportList::kUserDefined, MakerOf<NHgPoro::CUDRType>());
  CHgReportList::SetEntryMaker(NHgReportList::kOptions, MakerOf<CHGOptionsReportType>());
  CHgReportList::SetEntryMaker(NHgReportList::kSampleLog, MakerOf<CSampleLogReport>());
}
