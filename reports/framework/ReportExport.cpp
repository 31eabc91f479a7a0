#include "reports/framework/ReportExport.h"

namespace {
SReportExportHost& Host() {
  static SReportExportHost host;
  return host;
}
}  // namespace

void SetReportExportHost(SReportExportHost host) { Host() = std::move(host); }
const SReportExportHost& GetReportExportHost() { return Host(); }

CReportExportWait::CReportExportWait() {
  if (Host().beginWait) Host().beginWait();
}

CReportExportWait::~CReportExportWait() {
  if (Host().endWait) Host().endWait();
}

void CReportExportWait::Pass() {
  if (Host().processPendingEvents) Host().processPendingEvents();
  if (Host().beginWait) Host().beginWait();
}
