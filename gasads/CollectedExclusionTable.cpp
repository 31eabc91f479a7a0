#include "gasads/CollectedExclusionTable.h"

#include <algorithm>
#include <memory>

#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleSource.h"
#include "gasads/GasCollPressTable.h"
#include "gasads/PressureTable.h"
#include "reports/framework/ReportListBase.h"

uint32_t CCollectedExclusionTable::GetRowCount() const { return rows_.GetCount(); }

bool CCollectedExclusionTable::GetExclusionBit(uint32_t row, int bit) const {
  return row < rows_.GetCount() && bit >= 0 && rows_.GetRow(static_cast<uint16_t>(row)).TestFlag(static_cast<uint32_t>(bit));
}

void CCollectedExclusionTable::SetExclusionBit(uint32_t row, int bit, bool on) {
  if (row < rows_.GetCount() && bit >= 0) rows_.GetRow(static_cast<uint16_t>(row)).SetFlag(static_cast<uint32_t>(bit), on);
}

void CCollectedExclusionTable::SetExclusionColumn(int bit, const std::vector<bool>& bits) {
  if (bit < 0) return;
  const uint16_t n = static_cast<uint16_t>(std::min<size_t>(rows_.GetCount(), bits.size()));
  for (uint16_t r = 0; r < n; ++r) rows_.GetRow(r).SetFlag(static_cast<uint32_t>(bit), bits[r]);
}

const CReportListBase* CCollectedExclusionTable::GetReportList() const { return &rows_.GetReportList(); }

CGasAdsSample* ReportOwnerSample(const CReportType& report) {
  auto* options = dynamic_cast<CGasAdsReportOpt*>(report.GetParent());
  return options ? dynamic_cast<CGasAdsSample*>(options->GetParent()) : nullptr;
}

namespace {

CGasAdsCollectedData* CollectedOf(const CReportType& report) {
  CGasAdsSample* sample = ReportOwnerSample(report);
  return sample ? dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData()) : nullptr;
}

// The data set and the source it reads, alive as long as the data set.
struct SOwnedDataSet {
  explicit SOwnedDataSet(CGasAdsSample& sample) : source(sample), data(source) {}
  CGasAdsSampleSource source;
  GAD data;
};

}  // namespace

void ApplyStoredReportExclusions(CGasAdsSample& sample) {
  auto* options = dynamic_cast<CReportOptionsBase*>(sample.GetReportOptions());
  if (!options) return;
  const CReportListBase& list = options->GetReports();
  // A type still waiting to be read applies its exclusions when it is read.
  for (uint16_t i = 0; i < list.GetCount(); ++i)
    if (!list.IsLoadPending(i))
      if (auto* type = dynamic_cast<CReportType*>(list.GetAt(i))) type->ApplyStoredExclusions();
  if (auto* subset = dynamic_cast<CReportOptionsSubset*>(options)) subset->SetExclusionsApplied();
}

void InstallGasAdsExclusionHooks() {
  SGasAdsReportHooks hooks = CReportType::GetFamilyHooks();
  hooks.exclusionTable = [](const CReportType& report) -> CPointExclusionTable* {
    CGasAdsCollectedData* data = CollectedOf(report);
    if (!data) return nullptr;
    // One table is asked at a time, on the user-interface thread.
    static std::unique_ptr<CCollectedExclusionTable> table;
    table = std::make_unique<CCollectedExclusionTable>(data->GetPressTable().Points());
    return table.get();
  };
  hooks.makeDataSet = [](const CReportType& report) -> std::shared_ptr<CReportDataSet> {
    CGasAdsSample* sample = ReportOwnerSample(report);
    CGasAdsCollectedData* data = CollectedOf(report);
    if (!sample || !data) return nullptr;
    auto owned = std::make_shared<SOwnedDataSet>(*sample);
    data->FillGAD(owned->data);
    return std::shared_ptr<CReportDataSet>(owned, &owned->data);
  };
  hooks.storeExclusions = [](CReportType& report, const std::shared_ptr<CReportDataSet>& data) {
    if (auto* gad = dynamic_cast<GAD*>(data.get())) gad->SyncExclusionsToSample(report.GetReportListId());
  };
  CReportType::SetFamilyHooks(std::move(hooks));
}
