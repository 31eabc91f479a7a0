#include "particle/reports/SPCOpt.h"

#include <new>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "particle/PreparedData.h"
#include "particle/VedezeSample.h"
#include "particle/reports/PartlibSPCVariable.h"
#include "particle/reports/SPCPSDHistory.h"
#include "reports/framework/ReportListBase.h"
#include "reports/spc/SPCData.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCLegacyImport.h"
#include "reports/spc/SPCTabularReport.h"

namespace NPartlib {

namespace {

CSPCOpt::OptionsEditorOpener& InstalledOpener() {
  static CSPCOpt::OptionsEditorOpener o;
  return o;
}

}  // namespace

CSPCOpt::CSPCOpt(const CFileSpec& path, const CReportListBase* prototypes, EHrxState mode)
    : CSPCReportOpt(path, prototypes, mode, std::make_unique<CVedezeSPCVarList>(), kTypeId) {
  Register();
  NumberDuplicateGraphSets();
}

CSPCOpt::~CSPCOpt() = default;

CVedezeSPCVarList* CSPCOpt::GetVedezeVarList() const { return dynamic_cast<CVedezeSPCVarList*>(GetVarList()); }

std::shared_ptr<CSPCData> CSPCOpt::MakeSampleRecord(const CFileSpec& file,
                                                    const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) {
  const CVedezeSPCVarList* list = GetVedezeVarList();
  if (!list) return nullptr;
  // A sample that cannot be read, or that holds nothing to report, is named
  // for the user and left out: a row without values would pass for a
  // sample whose values are all missing.
  const auto leaveOut = [&file](unsigned id) {
    LogWarning(FormatTextWith(CStr(id), file.GetDisplayPath().ToWide()));
    return std::shared_ptr<CSPCData>();
  };
  if (!file.FolderExists() || !file.FileExists()) return leaveOut(IDS_SAMPLE_UNREADABLE);
  std::unique_ptr<CSampleBase> opened = MakeVedezeSample(file, HRX_READER);
  auto* sample = dynamic_cast<CVedezeSample*>(opened.get());
  if (!sample || !sample->IsValid() || sample->IsReadFailed()) return leaveOut(IDS_SAMPLE_UNREADABLE);
  std::unique_ptr<CPreparedData> data = sample->PrepareData();
  if (!data) return leaveOut(IDS_SAMPLE_WITHOUT_DATA);
  return ComputeSPCData(*sample, *data, vars, *list, list->testSelector);
}

// The older SPC data file holds only the other families' settings (their
// variable ids and samples mean nothing here): every part of this family
// becomes a document with its own defaults.
bool CSPCOpt::ImportLegacyPart(int) { return true; }

bool CSPCOpt::EditOptions(plat::Window* parent) { return InstalledOpener() ? InstalledOpener()(*this, parent) : false; }

void CSPCOpt::SetOptionsEditorOpener(OptionsEditorOpener opener) { InstalledOpener() = std::move(opener); }

CCoordSubset* CreateSPCOptions(const CFileSpec& path, EHrxState mode) {
  const CReportListBase* prototypes =
      g_pFileSubsystem ? dynamic_cast<const CReportListBase*>(g_pFileSubsystem->GetReportList(CSPCOpt::kReportListId))
                       : nullptr;
  return new (std::nothrow) CSPCOpt(path, prototypes, mode);
}

void RegisterSPCOptions() { RegisterSampleType(CSPCOpt::kTypeId, &CreateSPCOptions, 0, 0); }

bool RegisterSPCReportList(CFileSubsystem* files) {
  if (!files) return false;
  CRegisteredReportList* registered = files->GetReportList(CSPCOpt::kReportListId);
  if (!registered) registered = files->AddReportList(CSPCOpt::kReportListId, new CReportListBase);
  auto* list = dynamic_cast<CReportListBase*>(registered);
  if (!list) return false;
  const CFileSpec spec = MakeSPCFileSpec(CSPCOpt::kFamily);
  list->SetListId(1);
  list->Reset();
  list->SetOwnsItems(1);
  std::vector<uint16_t> order = {CSPCTabularReport::kTypeId, CSPCPSDHistory::kTypeId};
  for (uint16_t t = CSPCGraphSet::kFirstTypeId; t <= CSPCGraphSet::kLastTypeId; ++t) order.push_back(t);
  for (uint16_t type : order) {
    std::unique_ptr<CReportTypeBase> report;
    unsigned name = CSPCOpt::IDS_GRAPH_SET_NAME;
    if (type == CSPCTabularReport::kTypeId) {
      report.reset(new (std::nothrow) CSPCTabularReport(spec, HRX_NONE));
      name = CSPCOpt::IDS_TABULAR_NAME;
    } else if (type == CSPCPSDHistory::kTypeId) {
      report.reset(new (std::nothrow) CSPCPSDHistory(spec, HRX_NONE));
      name = CSPCOpt::IDS_HISTORY_NAME;
    } else {
      report.reset(new (std::nothrow) CSPCGraphSet(spec, HRX_NONE, type));
    }
    if (!report) {
      LogMessageBox(FormatTextWith(CStr(IDS_SPC_CANNOT_CREATE_REPORT), CStr(name).ToWide()), nullptr, 2);
      return false;
    }
    list->Add(report.release());
  }
  return true;
}

}  // namespace NPartlib
