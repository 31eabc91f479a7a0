#include "chemi/static/IsothermSetChemiPhysi.h"

#include <algorithm>

#include "chemi/static/CAD.h"
#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatSample.h"
#include "chemi/static/CollectedData.h"
#include "core/FormatText.h"
#include "documents/FileSubsystem.h"

namespace NChemiNotebook {

std::shared_ptr<CIso> CIso::Create(const CFileSpec& sampleFile, uint16_t kind) {
  auto iso = std::make_shared<CIso>(sampleFile, kind);
  if (kind == 1 || kind == 2) iso->SetStatus(iso->LoadFromChemStatSample());
  return iso;
}

int CIso::LoadFromChemStatSample() {
  if (IsKind0()) return kNotLoaded;
  const CFileSpec& file = GetFileSpec();
  SetName(file.GetStem() + CStr(u" - ") +
          CStr(static_cast<unsigned>(IsKind1() ? IDS_FIRST_ANALYSIS : IDS_REPEAT_ANALYSIS)));
  if (!file.FileExists()) return kFileMissing;
  std::unique_ptr<CCoordSubset> holder(CreateChemStatSample(file, HRX_READER));
  auto* sample = dynamic_cast<CChemStatSample*>(holder.get());
  // A sample whose records could not be read holds defaults, not its points.
  if (!sample || !sample->IsValid() || sample->IsReadFailed()) return kOpenFailed;
  CollectedData* data = sample->GetChemStatCollectedData();
  if (!data) return kOpenFailed;
  CAD set(sample->GetReportOptions());
  CAnalysisConditions* conditions = sample->GetAnalysisConditions();
  set.InitFromCollectedData(conditions ? conditions->analysisAdsorptive.get() : nullptr, *data);
  if (set.Compute(data->GetFirstTable(), data->GetRepeatTable(), *data) != 0) return kPrepareFailed;
  const CChemStatPressureTable& table = set.GetTable(IsKind1() ? CAD::kFirst : CAD::kRepeat);
  const uint16_t n = table.GetCount();
  if (n < 2) return kTooFewPoints;
  SetPointsFromTable(table, n);
  // The analysis temperature, unless the points kept their own: then their mean.
  double bath = set.GetAnalysisTemperatureK();
  const uint16_t kept = std::min<uint16_t>(n, CChemStatPressureTable::kMaxPoints);
  if (table.GetFirstTemperature(0) > 0) {
    double sum = 0;
    for (uint16_t i = 0; i < kept; ++i) sum += table.GetFirstTemperature(i);
    bath = sum / kept;
  }
  SetBathTemp(bath);
  return GetBathTemp().GetValue() > 0 ? kLoaded : kFillFailed;
}

bool CIsothermSetChemiPhysi::AddFile(const CFileSpec& file, CStr& errors) {
  if (!file.FolderExists() || !file.FileExists()) {
    errors = FormatTextWith(CStr(static_cast<unsigned>(NGasNotebook::IDS_ISO_DOES_NOT_EXIST)), file.GetDisplayPath().ToWide());
    return false;
  }
  if (g_pFileSubsystem && g_pFileSubsystem->IsCategory2File(file)) return CIsothermSet::AddFile(file, errors);
  if (!g_pFileSubsystem || !g_pFileSubsystem->IsCategory1File(file)) return false;
  if (Contains(file)) return false;
  if (!AddIso(CIso::Create(file, 1), errors)) return false;
  return AddIso(CIso::Create(file, 2), errors);
}

}  // namespace NChemiNotebook
