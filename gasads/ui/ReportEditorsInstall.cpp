#include "gasads/ui/ReportEditorsInstall.h"

#include "gasads/ui/AlphaSEditorInteractive.h"
#include "gasads/ui/BETEditor.h"
#include "gasads/ui/BJHEditor.h"
#include "gasads/ui/DFTEditor.h"
#include "gasads/ui/DubininEditor.h"
#include "gasads/ui/DiffHysteresisReportEditor.h"
#include "gasads/ui/GasAdsUDREditor.h"
#include "gasads/ui/HKEditor.h"
#include "gasads/ui/IsothermEditor.h"
#include "gasads/ui/LangmuirEditor.h"
#include "gasads/ui/ManuIsothermEditor.h"
#include "gasads/ui/MPEditor.h"
#include "gasads/ui/ModelReportEditors.h"
#include "gasads/ui/SummaryEditor.h"
#include "gasads/ui/TPlotEditor.h"
#include "gasads/ui/ValidationEditor.h"

// One install call per method, each from its own editor files.
void InstallGasAdsReportEditors() {
  InstallBETEditors();
  InstallGasAdsUDREditors();
  InstallTPlotEditors();
  InstallSummaryEditors();
  InstallAlphaSEditors();
  InstallLangmuirEditors();
  InstallModelReportEditors();
  InstallDubininEditors();
  InstallHKEditors();
  InstallMPEditors();
  InstallDiffHysteresisEditors();
  InstallIsothermEditors();
  InstallManuIsothermEditors();
  InstallValidationEditors();
  InstallBJHEditors();
  InstallDFTEditors();
}
