#include "chemi/static/reports/ChemStatReportTypes.h"

#include <functional>
#include <vector>

#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/reports/ChemStatAnalysisReportType.h"
#include "chemi/static/reports/ChemStatLogReport.h"
#include "chemi/static/reports/ChemiFreundlichReport.h"
#include "chemi/static/reports/ChemiIsothermReport.h"
#include "chemi/static/reports/ChemiLangmuirReport.h"
#include "chemi/static/reports/ChemiManuIsothermReport.h"
#include "chemi/static/reports/ChemiTemkinReport.h"
#include "chemi/static/reports/ChemiUDRType.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "reports/framework/ReportListBase.h"

namespace {

enum : unsigned { IDS_STATCHEM_PROTOTYPE_FAILED = 1560 };

}  // namespace

bool RegisterChemStatReportTypes(CFileSubsystem& files, const CFileSpec& defaultFile) {
  auto* fresh = new CReportListBase;
  // The subsystem keeps an earlier list of that id rather than take this one.
  CRegisteredReportList* held = files.AddReportList(CChemStatReportOptions::kReportList, fresh);
  if (held != fresh) delete fresh;
  auto* list = static_cast<CReportListBase*>(held);
  list->SetListId(1);
  list->SetOwnsItems(1);
  list->Reset();
  const std::vector<std::function<CReportTypeBase*()>> makers = {
      [&] { return new CChemiIsothermReport(defaultFile, HRX_READER); },
      [&] { return new CChemStatDifferenceReportType(defaultFile, HRX_READER); },
      [&] { return new CChemStatSinfeltReportType(defaultFile, HRX_READER); },
      [&] { return new CChemiLangmuirReportType(defaultFile, HRX_READER); },
      [&] { return new CChemiFreundlichReportType(defaultFile, HRX_READER); },
      [&] { return new CChemiTemkinReportType(defaultFile, HRX_READER); },
      [&] { return new NStaticChemi::CUDRType(defaultFile, HRX_READER); },
      [&] { return new CChemStatOptionsReport(defaultFile, HRX_READER); },
      [&] { return new CChemStatLogReport(defaultFile, HRX_READER); },
      [&] { return new CChemiManuIsothermReport(defaultFile, HRX_READER); },
  };
  for (const auto& make : makers) {
    CReportTypeBase* type = make();
    if (type->IsValid()) {
      list->Add(type);
      continue;
    }
    LogMessageBox(CStr(FormatFromStringId(IDS_STATCHEM_PROTOTYPE_FAILED) % type->GetDisplayName().ToWide()), nullptr, 2);
    delete type;
    return false;
  }
  return true;
}
