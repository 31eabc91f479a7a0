#include "chemi/dynamic/reports/NexilReport.h"

#include <istream>
#include <map>
#include <ostream>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentPeakValues.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/PeakSignalSource.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "reports/framework/ReportOptionsBase.h"
#include "reports/framework/ReportTables.h"

SExperimentHeading::SExperimentHeading(CExperiment& experiment, int32_t at)
    : index(at),
      peakCount(static_cast<uint16_t>(NExperimentPeaks::PeakCount(experiment))),
      hasChannel100(experiment.HasChannel(100)),
      description(experiment.GetDescription()),
      typeName(static_cast<unsigned>(IDS_TYPE_FIRST + 2u * experiment.GetExperimentType())),
      calibrationName(experiment.GetShownCalibrationName()),
      startValue(experiment.InterpolateChannelAtTime(experiment.GetStartMinutes())),
      initialValue(experiment.GetInitialValue()),
      inverted(experiment.GetInvertSignal() != 0),
      usesCalibration(NExperimentPeaks::UsesCalibration(experiment)),
      experiment(&experiment) {}

CNexilReport::CNexilReport(const CFileSpec& file, EHrxState state)
    : CReportTypeBase(file, state, kChemDynFlag), selection_(std::make_shared<CSelectedExperiments>()) {}

CNexilReport::CNexilReport(CCoordSubset* owner)
    : CReportTypeBase(owner, kChemDynFlag), selection_(std::make_shared<CSelectedExperiments>()) {}

CNexilReport::~CNexilReport() = default;

void CNexilReport::Reset() { selection_->Reset(); }

bool CNexilReport::Read(std::istream& is) {
  uint16_t word = 0;
  if (!zad::ReadLE(is, word)) return false;
  // Older files kept the selection of the type in the type itself.
  if (word < kBodyWord) {
    if (auto* options = dynamic_cast<CReportOptionsBase*>(GetParent())) {
      if (word == 1) options->SelectReport(GetReportListId());
      else options->DeselectReport(GetReportListId());
    }
  }
  return selection_->Load(is);
}

bool CNexilReport::Write(std::ostream& os) {
  zad::WriteLE(os, kBodyWord);
  return selection_->Save(os);
}

CChemLibCollectedData* CNexilReport::GetCollectedData() const {
  CCoordSubset* options = GetParent();
  auto* sample = options ? dynamic_cast<CFlowChemSample*>(options->GetParent()) : nullptr;
  return sample ? sample->GetChemCollectedData() : nullptr;
}

void CNexilReport::AddSelectionRows(CReportOptionsTable& table) const {
  const size_t n = selection_->GetCount();
  if (n == 0) return;
  table.AddIdRow(IDS_SELECTION_ROW, CStr(u" "));
  for (size_t i = 0; i < n; ++i) {
    CStr label = selection_->GetAt(i).GetLabel();
    if (label.IsEmpty()) label = FormatTextWith(CStr(u"%d"), static_cast<int>(i + 1));
    table.AddBoolTextRow(label, selection_->IsExperimentIncluded(i));
  }
}

namespace {
std::map<uint16_t, CNexilReport::OptionsEditor>& Editors() {
  static std::map<uint16_t, CNexilReport::OptionsEditor> editors;
  return editors;
}
}  // namespace

void CNexilReport::SetOptionsEditor(uint16_t listId, OptionsEditor editor) {
  if (editor) Editors()[listId] = std::move(editor);
  else Editors().erase(listId);
}

int CNexilReport::EditWithDialogs(plat::Window* parent) {
  const auto it = Editors().find(GetReportListId());
  return it != Editors().end() && it->second(*this, parent) ? 1 : 0;
}
