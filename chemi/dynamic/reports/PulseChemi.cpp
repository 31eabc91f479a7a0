#include "chemi/dynamic/reports/PulseChemi.h"

#include <istream>
#include <ostream>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/LegacyChemRecords.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

constexpr uint8_t kFirstWithoutMetals = 3;
constexpr uint8_t kFirstWithChoice = 4;
constexpr uint8_t kFirstWithPeakCount = 5;

}  // namespace

CPulseChemi::CPulseChemi(const CFileSpec& file, EHrxState state) : CNexilReport(file, state) {
  Reset();
  Register();
}

CPulseChemi::CPulseChemi(CCoordSubset* owner) : CNexilReport(owner) {
  Reset();
  SetValid(true);
}

CReportTypeBase* CPulseChemi::Clone(CCoordSubset* owner) const {
  auto* copy = new CPulseChemi(owner);
  copy->Register();
  return copy;
}

void CPulseChemi::Reset() {
  CNexilReport::Reset();
  referenceChoice = 0;
  saturationPeaks = ISaturationPeaks();
  legacyMetals.Clear();
  legacyGasPercent = DMetalPercent();
}

bool CPulseChemi::Load(std::istream& is) {
  // The oldest bodies were stored as version 0, which the common record
  // reader refuses.
  uint8_t v = 0;
  if (!zad::ReadLE(is, v) || v > GetVersion()) {
    Reset();
    return false;
  }
  SetStoredVersion(v);
  if (!Read(is)) {
    Reset();
    return false;
  }
  return true;
}

bool CPulseChemi::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  Reset();
  if (!CNexilReport::Read(is)) return false;
  if (v < kFirstWithoutMetals) {
    CNexilxxMetalTable older;
    if (!older.Load(is)) return false;
    CopyToMetalTable(older, legacyMetals, {});
    if (v == 2) {
      double percent = 0;
      if (!zad::ReadLE(is, percent)) return false;
      legacyGasPercent = DMetalPercent(percent);
    }
    return !is.fail();
  }
  uint16_t choice = 0;
  int16_t peaks = 1;
  if (v >= kFirstWithChoice && !zad::ReadLE(is, choice)) return false;
  if (v >= kFirstWithPeakCount && !zad::ReadLE(is, peaks)) return false;
  referenceChoice = choice;
  saturationPeaks = ISaturationPeaks(peaks);
  return !is.fail();
}

bool CPulseChemi::Write(std::ostream& os) {
  if (!CNexilReport::Write(os)) return false;
  zad::WriteLE(os, referenceChoice);
  zad::WriteLE(os, static_cast<int16_t>(saturationPeaks.GetValue()));
  return os.good();
}

void CPulseChemi::ApplyLegacySettings(CExperiment& experiment) const {
  const uint8_t v = GetStoredVersion();
  if (v >= kFirstWithoutMetals) return;
  experiment.SetMetalTable(legacyMetals);
  if (v == 2) experiment.SetActiveGasConcentration(legacyGasPercent.GetValue(), true);
}

bool CPulseChemi::PrepareCalcs(CFlowChemSample& sample) {
  // Nothing of an earlier run may stay for the page or the statistics.
  calcs_.clear();
  ClearMessages();
  auto* info = dynamic_cast<NFlowChem::CSampleInfo*>(sample.GetSampleInfo());
  std::shared_ptr<MetalTable> metals = info ? info->GetMetalTable() : nullptr;
  if (!metals) return false;
  const double mass = info->GetSampleMass().GetValue();
  CChemLibCollectedData* data = sample.GetChemCollectedData();
  std::shared_ptr<CExperimentList> list = data ? data->BuildExperimentGroups() : nullptr;
  if (!list) return true;
  const CSelectedExperiments& selection = *GetSelectedExperiments();
  for (size_t i = 0; i < list->GetCount() && i <= 0xFFFF; ++i) {
    CExperiment* e = list->GetAt(i);
    if (!e || !selection.IsExperimentIncluded(i) || e->GetExperimentType() != kExperimentType) continue;
    const GasDescription& gas = e->IsVaporExperiment() ? e->GetGas3() : e->GetGas2();
    calcs_.push_back(std::make_shared<CActiveSurfacePeakCalc>(
        *e, static_cast<int32_t>(i), data, metals, UptakeGasName(gas), referenceChoice,
        static_cast<uint16_t>(saturationPeaks.GetValue()), mass));
  }
  return true;
}

CReportDataItemBase* CPulseChemi::BuildPage(uint16_t, CFlowChemSample&, CReportPageData& page,
                                            CReportDataItemBase* after) {
  CReportOptionsTable title(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_PAGE_TABLE))), 75, 775);
  CReportDataItemBase* item = title.GetItem(after);
  if (!after) item->ClearAnchor();
  return BuildUptakePages(page, item, calcs_, *this);
}

CReportDataItemBase* CPulseChemi::AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor) {
  CReportOptionsTable::Ptr table = CReportOptionsTable::CreateWithLabels(
      showLabels, &page, CFormattedText(CStr(static_cast<unsigned>(IDS_NAME))), 75, 775);
  table->AddIdRow(IDS_REFERENCE_ROW, CStr(static_cast<unsigned>(IDS_REFERENCE_FIRST + (referenceChoice == 1 ? 1 : 0))));
  if (referenceChoice == 0)
    table->AddTextRow(CStr(u" "), FormatTextWith(CStr(static_cast<unsigned>(IDS_SATURATION_FORMAT)),
                                                 static_cast<int>(saturationPeaks.GetValue())));
  AddSelectionRows(*table);
  return table->GetItem(anchor);
}
