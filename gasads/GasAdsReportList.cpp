#include "gasads/GasAdsReportList.h"

#include "documents/FileSubsystem.h"
#include "reports/framework/ReportListBase.h"

CReportListBase* GetGasAdsReportList() {
  if (!g_pFileSubsystem) return nullptr;
  return static_cast<CReportListBase*>(g_pFileSubsystem->GetReportList(kGasAdsReportList));
}
