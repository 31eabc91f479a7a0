#include "chemi/static/reports/ui/ChemiUDREditor.h"
#include "chemi/static/reports/ui/ChemStatAnalysisEditor.h"

#include "chemi/static/reports/ChemiUDRType.h"
#include "chemi/static/reports/ui/ChemStatPressuresDialog.h"
#include "chemi/static/reports/ui/ChemiUDRInteractive.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"

namespace NStaticChemi {

void CUDREditPressures::Edit(int slot) {
  if (!editor || slot < 0 || slot > 4) return;
  SUDRConfig& config = *report_.GetChemiState()->configs[static_cast<size_t>(slot)];
  CChemStatPressureRange own;
  own.Assign(report_.firstRange);
  report_.firstRange.Assign(config.range);
  CQdEditorBase* form = editor;
  const bool ok = RunChemStatPressuresDialog(report_, editor->GetWnd(), false, [form] { form->SetModified(true); });
  if (ok) config.range.Assign(report_.firstRange);
  report_.firstRange.Assign(own);
  if (ok && changed) changed(slot);
}

}  // namespace NStaticChemi

void InstallChemiUDREditors() {
  CChemStatReportType::SetOptionsEditor(
      NStaticChemi::CUDRType::kListId, [](CChemStatReportType& report, plat::Window* parent) {
        auto* udr = dynamic_cast<NStaticChemi::CUDRType*>(&report);
        auto* container = dynamic_cast<CContainer*>(parent);
        constexpr int kTemplate = NStaticChemi::CUDRType::kOptionsDialog;
        if (!udr || !container || !GetDialogTemplateSize(kTemplate).created) return false;
        // Scripts put in here are approved for the file whose options hold them.
        const CFileSpec source = udr->GetScriptSource().IsEmpty() ? udr->GetFileSpec() : udr->GetScriptSource();
        // A range typed here for a slot whose view is open reaches that view
        // at once, else the view's next point click would put its old range back.
        auto* pressures = new NStaticChemi::CUDREditPressures(*udr);
        pressures->changed = [udr](int slot) { NStaticChemi::CUDRInteractiveEditor::RefreshSlotViews(*udr, slot); };
        new CUDREditor(kTemplate, udr->GetState(), pressures, udr, source, container);
        ShowChemStatOptionsPage(*container, udr->GetDisplayName());
        return true;
      });
  NStaticChemi::InstallChemiUDRInteractiveEditors();
}
