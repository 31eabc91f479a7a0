#include "gasads/GasAdsSampleSource.h"

#include "documents/SampleInformation.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "reports/framework/ReportOptionsBase.h"

namespace {

CGasAdsCollectedData* CollectedDataOf(CGasAdsSample& sample) {
  return dynamic_cast<CGasAdsCollectedData*>(sample.GetCollectedData());
}

}  // namespace

CFileSpec CGasAdsSampleSource::GetFileSpec() const { return sample_.GetFileSpec(); }

CStr CGasAdsSampleSource::GetDescription() const {
  const CSampleInformationBase* info = sample_.GetSampleInfo();
  return info ? info->GetDescription() : CStr();
}

CReportOptionsBase* CGasAdsSampleSource::GetReportOptions() const {
  return dynamic_cast<CReportOptionsBase*>(sample_.GetReportOptions());
}

const CReportListBase* CGasAdsSampleSource::GetReportList() const {
  CReportOptionsBase* options = GetReportOptions();
  return options ? options->GetReportList() : nullptr;
}

CGasCollPressTable* CGasAdsSampleSource::GetCollectedPressTable() {
  CGasAdsCollectedData* data = CollectedDataOf(sample_);
  return data ? &data->GetPressTable() : nullptr;
}

CGasCompressibilityTable* CGasAdsSampleSource::GetCompressibilityTable() {
  CGasAdsCollectedData* data = CollectedDataOf(sample_);
  return data ? data->GetAdsorptiveCompressibilityTable() : nullptr;
}

CSampleBase* CGasAdsSampleSource::GetSampleDocument() const { return &sample_; }
