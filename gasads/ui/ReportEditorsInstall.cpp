#include "gasads/ui/ReportEditorsInstall.h"

#include "gasads/ui/BETEditor.h"

// One install call per method, each from its own editor files.
void InstallGasAdsReportEditors() {
  InstallBETEditors();
}
