#include "porosimetry/series/HgporoSPCOpt.h"

#include <array>
#include <memory>
#include <new>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/UserParameters.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/reports/PorosimetrySummary.h"
#include "porosimetry/series/SulvekSPCPSDHistory.h"
#include "reports/framework/ReportListBase.h"
#include "reports/spc/SPCData.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCLegacyImport.h"
#include "reports/spc/SPCTabularReport.h"

namespace {

CHgporoSPCOpt::OptionsEditorOpener& HgSPCOpener() {
  static CHgporoSPCOpt::OptionsEditorOpener opener;
  return opener;
}

// The value of one variable, or false when the variable has no source.
bool HgSPCValue(uint16_t id, const CBaseSPCVariable& v, const CJaxtilSample& sample, const CJaxtilPreparedData& data,
                const CPorosimetrySummary& summary, double& out) {
  const CJaxtilSampleInfo& info = *sample.GetJaxtilSampleInfo();
  const CJaxtilAnalysisCond& cond = *sample.GetAnalysisCond();
  const CJaxtilPenetrometerProp* pen = sample.GetPenetrometerProp();
  switch (id) {
    case 100: out = info.GetSampleMass().GetValue(); return true;
    case 101: out = info.AssemblyMass.GetValue(); return true;
    case 102: out = cond.LowPressureEquil.interval.GetValue(); return true;
    case 103: out = cond.LowPressureEquil.rate.GetValue(); return true;
    case 104: out = cond.LPEvacuation.GetEvacPressure().GetValue(); return true;
    case 105: out = cond.LPEvacuation.GetEvacTime().GetValue(); return true;
    // The high-pressure record, the one the reduction of that part uses
    // (older documents recorded the low-pressure one twice; their stored
    // values stay as they are).
    case 106: out = cond.HighPressureEquil.interval.GetValue(); return true;
    case 107: out = cond.HighPressureEquil.rate.GetValue(); return true;
    case 108: out = data.GetMercuryDensity(); return true;
    case 109: if (!pen) return false; out = pen->PenVolume.GetValue(); return true;
    case 110: if (!pen) return false; out = pen->AssemblyMass.GetValue(); return true;
    case 111: out = summary.m_LinearCompressibility.GetValue(); return true;
    case 112: out = summary.m_QuadraticCompressibility.GetValue(); return true;
    case 113: out = data.m_totalIntrusion; return true;
    case 114: out = data.m_totalPoreArea; return true;
    case 115: out = data.m_medianVolumeDiameter; return true;
    case 116: out = data.m_medianAreaDiameter; return true;
    case 117: out = data.m_averageDiameter; return true;
    case 118: out = data.GetApparentDensityAt(v.GetParameter()).GetValue(); return true;
    case 119: out = data.m_apparentDensity; return true;
    case 120: out = data.GetPorosity().GetValue(); return true;
    case 121: out = data.m_percentStemUsed; return true;
    case 122: out = summary.m_BreakthroughRatio.GetValue(); return true;
    case 123: out = summary.m_MayerStowePorosity.GetValue(); return true;
    case 124: out = summary.m_ThresholdPressure.GetValue(); return true;
    case 125: out = summary.m_ThresholdPoreSize.GetValue(); return true;
    case 126: out = summary.m_FormationFactor.GetValue(); return true;
    case 127: out = summary.m_Permeability.GetValue(); return true;
    case 128: out = summary.m_Tortuosity.GetValue(); return true;
    case 129: out = summary.m_TortuosityFactor.GetValue(); return true;
    case 130: out = summary.m_FractalDimension2; return true;
    case 131: out = summary.m_FractalDimension1; return true;
    case 132: case 133: case 134:
      out = info.UserParameters.GetAt(static_cast<size_t>(id - 132)).Value;
      return true;
    default: return false;
  }
}

}  // namespace

CHgporoSPCOpt::CHgporoSPCOpt(const CFileSpec& path, const CReportListBase* prototypes, EHrxState mode)
    : CSPCReportOpt(path, prototypes, mode, std::make_unique<CSulvekSPCVarList>(), kTypeId) {}

CHgporoSPCOpt::~CHgporoSPCOpt() = default;

void CHgporoSPCOpt::SetOptionsEditorOpener(OptionsEditorOpener opener) { HgSPCOpener() = std::move(opener); }

bool CHgporoSPCOpt::EditOptions(plat::Window* parent) {
  return HgSPCOpener() ? HgSPCOpener()(*this, parent) : false;
}

std::shared_ptr<CSPCData> CHgporoSPCOpt::CalcSampleData(const CFileSpec& file,
                                                        const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) {
  auto record = std::make_shared<CSPCData>(file);
  const CFileSpec spec = record->GetFileSpec();
  if (!spec.FolderExists() || !spec.FileExists()) return record;
  std::unique_ptr<CJaxtilSample> sample(CJaxtilSample::CreateAndLoad(spec, HRX_READER));
  if (!sample || !sample->IsValid() || sample->GetStatus() == 8) return record;
  if (!sample->GetJaxtilSampleInfo() || !sample->GetAnalysisCond() || !sample->GetJaxtilCollectedData())
    return record;
  CJaxtilReportOptions* options = sample->GetReportOptions();
  auto* list = options ? dynamic_cast<CHgReportList*>(options->GetReportList()) : nullptr;
  auto* summary = list ? dynamic_cast<CPorosimetrySummary*>(list->GetReport(NHgReportList::kSummary)) : nullptr;
  auto* graph = list ? dynamic_cast<CPorosimetryGraph*>(list->GetReport(NHgReportList::kPrimaryGraph)) : nullptr;
  if (!summary || !graph) return record;

  auto* compressibility =
      dynamic_cast<CMaterialCompressibility*>(list->GetReport(NHgReportList::kMaterialCompressibility));
  // A list without its compressibility report gives no compressibility
  // correction rather than one fitted with a default report.
  CJaxtilPreparedData data(sample.get(), graph);
  data.SetCompressibilityReport(compressibility);
  data.Compute(false);
  if (data.GetState() <= CJaxtilPreparedData::kPrepared) return record;
  summary->ComputeResults(data, true);

  record->AssignText(sample->GetJaxtilSampleInfo()->GetDescription());
  const CJaxtilCollectedData& collected = *sample->GetJaxtilCollectedData();
  const int64_t low = collected.LowPressureEnd.ToTime(), high = collected.HighPressureEnd.ToTime();
  const int64_t when = low > high ? low : high;
  if (when > 0) record->ResetWithTime(when);

  for (const auto& v : vars) {
    if (!v) continue;
    const uint16_t id = v->GetId();
    if (id < NHgPoroSPC::kFirstId || id > NHgPoroSPC::kLastId) continue;
    double value = 0;
    if (!HgSPCValue(id, *v, *sample, data, *summary, value)) continue;
    if (NHgPoroSPC::PassesStoreRule(id, value)) record->SetVariableValue(*v, value);
  }
  return record;
}

bool CHgporoSPCOpt::ImportLegacyPart(int part) {
  if (part < 0 || part > 2) {
    SetDefaults();
    return false;
  }
  std::array<uint16_t, 4> words{};
  if (!ImportLegacySPCPart(*this, part, part == 2 ? &words : nullptr)) return false;
  if (part != 2) return true;
  // The history's four settings, as they were stored.
  if (auto* history = dynamic_cast<CSulvekSPCPSDHistory*>(GetReportList()->FindById(kPSDHistoryListId)))
    history->SetSettings(words[0], words[1], words[2], words[3]);
  return true;
}

CCoordSubset* CreateHgporoSPCOpt(const CFileSpec& path, EHrxState mode) {
  const CReportListBase* prototypes =
      g_pFileSubsystem ? dynamic_cast<const CReportListBase*>(g_pFileSubsystem->GetReportList(CHgporoSPCOpt::kReportListId))
                       : nullptr;
  auto* options = new (std::nothrow) CHgporoSPCOpt(path, prototypes, mode);
  if (!options) return nullptr;
  options->Register();
  options->NumberDuplicateGraphSets();
  options->GetOverlayList()->SetChooserMode(4, 5);
  return options;
}

void RegisterHgporoSPCOpt() { RegisterSampleType(CHgporoSPCOpt::kTypeId, &CreateHgporoSPCOpt, 0, 0); }

bool RegisterHgporoSPCReports(CFileSubsystem* files) {
  if (!files) return false;
  CRegisteredReportList* registered = files->GetReportList(CHgporoSPCOpt::kReportListId);
  if (!registered) registered = files->AddReportList(CHgporoSPCOpt::kReportListId, new CReportListBase);
  auto* list = dynamic_cast<CReportListBase*>(registered);
  if (!list) return false;
  list->SetListId(1);
  list->Reset();
  list->SetOwnsItems(1);
  const CFileSpec spec = MakeSPCFileSpec(CHgporoSPCOpt::kFamily);
  std::vector<uint16_t> order = {CSPCTabularReport::kTypeId, CSulvekSPCPSDHistory::kTypeId};
  for (uint16_t type = CSPCGraphSet::kFirstTypeId; type <= CSPCGraphSet::kLastTypeId; ++type) order.push_back(type);
  for (uint16_t type : order) {
    std::unique_ptr<CReportTypeBase> report;
    unsigned name = IDS_SPC_GRAPH_SET_NAME;
    if (type == CSPCTabularReport::kTypeId) {
      report.reset(new (std::nothrow) CSPCTabularReport(spec, HRX_NONE));
      name = IDS_SPC_TABULAR_NAME;
    } else if (type == CSulvekSPCPSDHistory::kTypeId) {
      report.reset(new (std::nothrow) CSulvekSPCPSDHistory(spec, HRX_NONE));
      name = CSulvekSPCPSDHistory::IDS_NAME;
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
