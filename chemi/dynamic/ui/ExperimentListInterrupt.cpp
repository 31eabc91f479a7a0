#include "chemi/dynamic/ui/ExperimentListInterrupt.h"

#include <memory>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "forms/Field.h"
#include "platform/ui/Application.h"
#include "reports/framework/ReportOptionsBase.h"

namespace {

CExperimentListInterrupt::SQueue& Queue() {
  static CExperimentListInterrupt::SQueue queue;
  return queue;
}

OverlayList* OverlaysOf(CFlowChemSample* sample) {
  auto* options = sample ? dynamic_cast<CReportOptionsBase*>(sample->GetReportOptions()) : nullptr;
  return options ? options->GetOverlayList() : nullptr;
}

}  // namespace

void CExperimentListInterrupt::SetQueue(SQueue queue) { Queue() = std::move(queue); }

CExperimentListInterrupt::CExperimentListInterrupt(CObserver* observer, CQdField* list, CFlowChemSample* sample,
                                                   std::shared_ptr<CSelectedExperiments> selection,
                                                   uint16_t newFlag, uint16_t newSetting,
                                                   std::function<void(size_t count)> reload)
    : observer_(observer),
      list_(list),
      sample_(sample),
      selection_(std::move(selection)),
      newFlag_(newFlag),
      newSetting_(newSetting),
      reload_(std::move(reload)),
      alive_(std::make_shared<bool>(true)) {
  // The overlays' entries follow the sample's own experiments.
  if (CChemLibCollectedData* data = sample_ ? sample_->GetChemCollectedData() : nullptr)
    if (std::shared_ptr<CExperimentList> own = data->BuildExperimentGroups()) entryCount_ = own->GetCount();
  if (list_) list_->Enable(false);
  const SQueue& queue = Queue();
  if (!queue.push) {
    while (!finished_ && Run()) {
    }
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  handle_ = queue.push([this, alive]() -> bool {
    const std::shared_ptr<bool> still = alive.lock();
    if (!still || !*still) return false;
    return Run();
  });
}

CExperimentListInterrupt::~CExperimentListInterrupt() {
  *alive_ = false;
  // A job still waiting leaves the queue; one that has run its last pass is
  // no longer in it.
  if (!finished_ && handle_ && Queue().cancel) Queue().cancel(handle_);
  if (list_) list_->Enable(true);
}

bool CExperimentListInterrupt::Run() {
  if (finished_) return false;
  OverlayList* overlays = OverlaysOf(sample_);
  const uint16_t count = overlays ? overlays->GetCount() : 0;
  if (nextOverlay_ >= count || !selection_) {
    finished_ = true;
    handle_ = nullptr;
    if (list_) list_->Enable(true);
    // The observer may delete the job: nothing of it is touched after.
    if (CObserver* observer = observer_) observer->OnExperimentListFilled(this);
    return false;
  }
  {
    plat::WaitCursor wait;
    // A file that does not open adds nothing; the next one follows.
    std::unique_ptr<CFlowChemSample> overlay = sample_ ? sample_->OpenOverlaySample(nextOverlay_) : nullptr;
    CChemLibCollectedData* data = overlay ? overlay->GetChemCollectedData() : nullptr;
    if (std::shared_ptr<CExperimentList> groups = data ? data->BuildExperimentGroups() : nullptr) {
      selection_->SyncExperimentSelection(*groups, overlay->GetFileSpec(), false,
                                          static_cast<uint16_t>(entryCount_));
      entryCount_ += groups->GetCount();
      selection_->SetSelectionLabelStyle(1);
      selection_->InitNewSelections(newFlag_, newSetting_);
    }
  }
  ++nextOverlay_;
  // Entries past the last overlay's belong to a longer list of before.
  auto& rows = selection_->Rows();
  if (nextOverlay_ >= count && rows.size() > entryCount_)
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(entryCount_), rows.end());
  if (reload_) reload_(entryCount_);
  return true;
}
