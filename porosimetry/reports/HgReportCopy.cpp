#include "porosimetry/reports/HgReportCopy.h"

#include "porosimetry/reports/JaxtilReport.h"

void NHgPoro::CopyReportBase(const CJaxtilReport& from, CJaxtilReport& to) {
  to.SetStoredVersion(from.GetStoredVersion());
  to.SetEnabled(from.GetEnabled());
  to.SetName(from.GetName());
  const auto p = from.GetPressureRange();
  to.SetPressureRange(p.first, p.second);
  const auto d = from.GetPoreSizeRange();
  to.SetPoreSizeRange(d.first, d.second);
  const auto s = from.GetParticleSizeRange();
  to.SetSecondPoreSizeRange(s.first, s.second);
  to.SetRangeKind(from.GetRangeKind());
  to.SetInstanceSuffix(from.GetInstanceSuffix());
  to.SetShowOverlays(from.GetShowOverlays());
}

namespace {

NHgPoro::ReportEditorOpener& ReportEditorOpenerSlot() {
  static NHgPoro::ReportEditorOpener opener;
  return opener;
}

NHgPoro::PressureRangeDialog& PressureRangeDialogSlot() {
  static NHgPoro::PressureRangeDialog dialog;
  return dialog;
}

NHgPoro::OptionsDialog& OptionsDialogSlot() {
  static NHgPoro::OptionsDialog dialog;
  return dialog;
}

}  // namespace

void NHgPoro::SetReportEditorOpener(ReportEditorOpener opener) { ReportEditorOpenerSlot() = std::move(opener); }
NHgPoro::ReportEditorOpener NHgPoro::GetReportEditorOpener() { return ReportEditorOpenerSlot(); }

bool NHgPoro::OpenReportEditor(CJaxtilReport& report, CQdEditor* opener) {
  return opener && ReportEditorOpenerSlot() && ReportEditorOpenerSlot()(report, *opener);
}

void NHgPoro::SetPressureRangeDialog(PressureRangeDialog dialog) { PressureRangeDialogSlot() = std::move(dialog); }

bool NHgPoro::RunPressureRangeDialog(CJaxtilReport& report, CQdEditorBase* editor) {
  return PressureRangeDialogSlot() && PressureRangeDialogSlot()(report, editor);
}

void NHgPoro::SetOptionsDialog(OptionsDialog dialog) { OptionsDialogSlot() = std::move(dialog); }
NHgPoro::OptionsDialog NHgPoro::GetOptionsDialog() { return OptionsDialogSlot(); }

bool NHgPoro::RunOptionsDialog(CJaxtilReport& report, CQdEditor* view, int context) {
  return OptionsDialogSlot() && OptionsDialogSlot()(report, view, context);
}
