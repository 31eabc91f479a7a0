#include "chemi/dynamic/ui/BreakthroughImport.h"

#include <memory>
#include <string>
#include <vector>

#include "chemi/dynamic/BreakthroughLog.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/MSExperiment.h"
#include "chemi/dynamic/reports/NexilGraph.h"
#include "chemi/dynamic/ui/MassSpecImport.h"
#include "core/FormatText.h"
#include "documents/FAttrGroup.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "reports/framework/ReportOptionsBase.h"

namespace NFlowChem {

namespace {

enum : unsigned {
  IDS_LOG_NOT_READ = 22891,
  IDS_LOG_TAGS_MISSING = 21168,
  IDS_LOG_BAD_LINE = 22995,
  IDS_NO_MASS_TO_CHARGE = 22973,
  IDS_BREAKTHROUGH_COMMENT = 22085,
};
constexpr uint16_t kBreakthroughType = 14;
constexpr int64_t kMaxLogBytes = 512ll << 20;

}  // namespace

uint16_t ImportBreakthroughLog(CFlowChemSample& sample, CStr& message, const CFileSpec& file,
                               const std::vector<CFileSpec>* massSpecFiles) {
  const std::wstring name = file.GetFileName().ToWide();
  std::string bytes;
  SBreakthroughLog log;
  if (plat::ReadFile(file.NativePath(), bytes, kMaxLogBytes) != 0) log.error = SBreakthroughLog::kBadHeader;
  else log = ReadBreakthroughLog(bytes);
  switch (log.error) {
    case SBreakthroughLog::kNone: break;
    case SBreakthroughLog::kMissingTags:
      message += CStr(FormatFromStringId(IDS_LOG_TAGS_MISSING) % name % log.missing.ToWide());
      return 0;
    default:
      message += CStr(FormatFromStringId(IDS_LOG_NOT_READ) % name);
      if (log.badLine > 0) message += CStr(FormatFromStringId(IDS_LOG_BAD_LINE) % log.badLine);
      return 0;
  }
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  if (!data) return 0;
  if (CSubsetFile* own = sample.GetSubsetFile()) {
    own->SetAttribute(FATTR_APP_NAME, CStr(u"Breakthrough"));
    own->SetAttribute(FATTR_SECOND_NAME, CStr(u"Breakthrough"));
  }
  CFileSpec shown = file;
  shown.SetExtension(CStr(u".SMP"));
  const std::vector<CFileSpec> chosen = massSpecFiles ? *massSpecFiles : SelectMassSpecFiles(shown);
  if (chosen.empty()) return 0;
  CExperiment* parent = ImportMassSpecFiles(sample, chosen);
  if (!parent) return 0;
  parent->SetExperimentType(kBreakthroughType);
  const std::shared_ptr<CExperimentList> linked = data->GetLinkedExperiments(parent);
  std::vector<int> ratios;
  for (CExperiment* e : linked->Items()) {
    auto* ms = dynamic_cast<CMSExperiment*>(e);
    if (!ms) continue;
    const int ratio = MassToChargeFromName(ms->GetDescription());
    if (ratio < 0) {
      message += CStr(IDS_NO_MASS_TO_CHARGE);
      return 0;
    }
    SBreakthroughSeries series = log.series;
    series.massToCharge = static_cast<uint32_t>(ratio);
    ms->SetBreakthroughData(series);
    ratios.push_back(ratio);
  }
  // One gas per flow controller, from the adsorptive file its label names;
  // its components carry the mass-to-charge ratios of their spectra, so
  // each recorded channel knows its share of every gas.
  data->SetGases(log.flowControllerLabels, ratios);
  data->SetLinkedExperimentType(kBreakthroughType);
  data->SetComment(CStr(IDS_BREAKTHROUGH_COMMENT));
  if (!sample.SaveAs(CFileSpec())) return 0;
  if (auto* info = dynamic_cast<CSampleInfo*>(sample.GetSampleInfo())) {
    CFileSpec named = file;
    named.SetExtension(CStr(u".SMP"));
    info->SetDescriptionFromImport(named);
  }
  // The graphs of the new sample show breakthrough curves against time.
  if (auto* options = dynamic_cast<CReportOptionsBase*>(sample.GetReportOptions()))
    CNexilGraph::PresetBreakthroughGraphs(*options);
  sample.SetStatus(1);
  return 1;
}

void InstallBreakthroughImport() {
  SetBreakthroughImporter([](CFlowChemSample& sample, CStr& message, const CFileSpec& log) {
    return ImportBreakthroughLog(sample, message, log);
  });
}

}  // namespace NFlowChem
