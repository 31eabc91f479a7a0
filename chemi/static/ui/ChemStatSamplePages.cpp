#include "chemi/static/ui/ChemStatSamplePages.h"

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/ui/ChemStatConditionsEditor.h"
#include "chemi/static/ui/ChemStatOptionPages.h"
#include "chemi/static/ui/ChemStatSampleInfoEditor.h"
#include "chemi/static/ui/PreparationEditor.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/SmpInfoEditorBase.h"
#include "forms/Container.h"
#include "platform/ui/DialogTemplate.h"

bool CreateChemStatSamplePages(CChemStatSample& sample, CContainer* parent) {
  if (!parent) return false;
  CChemStatSampleInfo* info = sample.GetChemStatSampleInfo();
  CAnalysisConditions* conditions = sample.GetAnalysisConditions();
  if (!info || !conditions) return false;
  // A page whose template cannot be made stops the chain: no window with
  // half its pages.
  const int t = static_cast<int>(conditions->GetEditorTemplateId());
  for (int page : {t, static_cast<int>(CPreparationEditor::IDD_TEMPLATE), CChemStatDosingEditor::TemplateFor(*conditions),
                   static_cast<int>(CChemStatEquilEditor::IDD_TEMPLATE)})
    if (!GetDialogTemplateSize(page).created) return false;
  bool ok = false;
  if (GetDialogTemplateSize(CChemStatSampleInfoEditor::IDD_TEMPLATE).created)
    ok = (new CChemStatSampleInfoEditor(parent, sample))->Exists();
  else
    ok = (new SmpInfoEditorBase(parent, info))->Exists();
  const CFileSpec& file = sample.GetFileSpec();
  new CChemStatConditionsEditor(*conditions, parent, file);
  new CPreparationEditor(*conditions, parent, file);
  new CChemStatDosingEditor(*conditions, parent, file);
  if (ChemStatConditionsUseEquilibrationPage(*conditions)) new CChemStatEquilEditor(*conditions, parent, file);
  if (!parent->GetPages().empty()) parent->ShowPage(0);
  return ok;
}

void InstallChemStatSamplePages() {
  CChemStatSample::SetPageFactory(
      [](CChemStatSample& sample, CContainer* parent) { return CreateChemStatSamplePages(sample, parent); });
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        if (auto* sample = dynamic_cast<CChemStatSample*>(&record); sample && (operation == 21 || operation == 23))
          return sample->CreateEditPages(&container);
        return previous ? previous(container, record, operation, extra) : false;
      });
}
