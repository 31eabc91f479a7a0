#include "reports/framework/ui/ReportFrameworkUi.h"

#include "reports/framework/ui/OverlayChooser.h"
#include "reports/framework/ui/ReportDestinationStep.h"
#include "reports/framework/ui/ReportDestSubEditor.h"
#include "reports/framework/ui/ReportSelectDlg.h"

void InstallReportFrameworkUi() {
  InstallReportSelectDialog();
  InstallOverlayChooser();
  InstallReportDestinationStep();
  InstallReportDestinationEditors();
}
