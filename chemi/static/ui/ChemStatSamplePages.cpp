#include "chemi/static/ui/ChemStatSamplePages.h"

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/ui/ChemStatBasicEditors.h"
#include "chemi/static/ui/ChemStatConditionsEditor.h"
#include "chemi/static/ui/ChemStatOptionPages.h"
#include "chemi/static/ui/ChemStatSampleInfoEditor.h"
#include "chemi/static/ui/PreparationEditor.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/SmpInfoEditorBase.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "gasads/DegasCond.h"
#include "platform/ui/DialogTemplate.h"

bool CreateChemStatSamplePages(CChemStatSample& sample, CContainer* parent) {
  if (!parent) return false;
  CChemStatSampleInfo* info = sample.GetChemStatSampleInfo();
  CAnalysisConditions* conditions = sample.GetAnalysisConditions();
  if (!info || !conditions) return false;
  // A page whose template cannot be made stops the chain: no window with
  // half its pages.
  if (!CreateChemStatInformationPage(sample, parent)) return false;
  // The degas conditions where the model degasses and the user shows them.
  if (CDegasCond* degas = sample.GetDegasConditions();
      degas && sample.GetSubsetOptions().IsOn(CChemStatSample::kOptDegas) && g_pFileSubsystem &&
      g_pFileSubsystem->ShowDegasConditions())
    if (!GetDialogTemplateSize(static_cast<int>(degas->GetDialogTemplate())).created || !degas->CreateEditorPage(parent))
      return false;
  const int t = static_cast<int>(conditions->GetEditorTemplateId());
  for (int page : {t, static_cast<int>(CPreparationEditor::IDD_TEMPLATE), CDosingEditor::TemplateFor(*conditions),
                   static_cast<int>(CEquilibrationEditor::IDD_TEMPLATE)})
    if (!GetDialogTemplateSize(page).created) return false;
  const CFileSpec& file = sample.GetFileSpec();
  new CAnalysisConditionsEditor(*conditions, parent, file);
  new CPreparationEditor(*conditions, parent, file);
  new CDosingEditor(*conditions, parent, file);
  if (ChemStatConditionsUseEquilibrationPage(*conditions)) new CEquilibrationEditor(*conditions, parent, file);
  if (!parent->GetPages().empty()) parent->ShowPage(0);
  return true;
}

void InstallChemStatSamplePages() {
  CChemStatSample::SetPageFactory(
      [](CChemStatSample& sample, CContainer* parent) { return CreateChemStatSamplePages(sample, parent); });
  CChemStatSample::SetBasicEditorFactory(
      [](CChemStatSample& sample, CContainer* parent) { return CreateChemStatBasicEditor(sample, parent); });
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        // The overview is the one-page editor, the edit view every page.
        if (auto* sample = dynamic_cast<CChemStatSample*>(&record); sample && operation == 23)
          return sample->OpenBasicEditor(&container);
        if (auto* sample = dynamic_cast<CChemStatSample*>(&record); sample && operation == 21)
          return sample->CreateEditPages(&container);
        return previous ? previous(container, record, operation, extra) : false;
      });
}
