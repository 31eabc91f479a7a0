#include "chemi/static/ui/ChemStatConditionsEditor.h"

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/ui/ChemStatOptionPages.h"
#include "chemi/static/ui/PreparationEditor.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EditField.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "gasads/ui/PTable.h"
#include "platform/ui/DialogTemplate.h"

CChemStatConditionsEditor::CChemStatConditionsEditor(CAnalysisConditions& conditions, CContainer* frame,
                                                     const CFileSpec& file)
    : CQdEditor(static_cast<int>(conditions.GetEditorTemplateId()), frame, &conditions, file),
      conditions_(conditions) {
  const uint16_t mask = conditions_.GetStatusMask();
  std::vector<CQdField*> fields;
  fields.push_back(AddTextEditField(conditions_.description, kDescriptionChars, 0, IDC_DESCRIPTION));
  fields.push_back(
      AddNumericEditField(IDC_EVACUATION, conditions_.preAnalysisEvacTime, IDC_EVACUATION_LABEL, IDC_EVACUATION_UNIT));
  CQdCheckField* second = AddShortCheckField(reinterpret_cast<short&>(conditions_.secondEvacuation), IDC_SECOND_SWITCH);
  fields.push_back(second);
  CQdField* time =
      AddNumericEditField(IDC_SECOND_TIME, conditions_.secondEvacuationTime, IDC_SECOND_LABEL, IDC_SECOND_UNIT);
  fields.push_back(time);
  if (second && time) second->EnableWhenChecked(time, false);
  if (CQdButtonField* b = AddButtonField(IDC_PREPARATION)) b->setNotifyClicked([this] { ShowPreparation(); });
  if (CQdButtonField* b = AddButtonField(IDC_DOSING)) b->setNotifyClicked([this] { ShowOptionPage<CChemStatDosingEditor>(); });
  if (CQdButtonField* b = AddButtonField(IDC_EQUILIBRATION))
    b->setNotifyClicked([this] { ShowOptionPage<CChemStatEquilEditor>(); });
  // The target pressures: absolute, rising, edited row by row.
  targets_ = new NGasAds::CPTable(this, IDC_TARGETS, NGasAds::CPTable::kAbsoluteInterp, &conditions_.pressureTable,
                                  false, true);
  targets_->SetOrderRules(false);
  // Conditions without targets are kept and saved so.
  targets_->SetKeepsEmpty(true);
  targets_->SetRowButtons(IDC_TARGET_INSERT, IDC_TARGET_DELETE, IDC_TARGET_CLEAR, IDC_TARGET_APPEND);
  AddSubEditor(targets_);
  for (CQdField* f : fields)
    if (f) AddStatusField(f, mask);
  InitFields();
  if (const auto form = plat::FindDialogTemplate(static_cast<int>(conditions.GetEditorTemplateId())))
    SetTitle(CStr(form->caption));
}

bool CChemStatConditionsEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  RefreshSampleStatus(false);
  return ok;
}

template <class Page>
void CChemStatConditionsEditor::ShowOptionPage() {
  CContainer* frame = GetDocumentFrame();
  if (!frame) return;
  const std::vector<CQdEditor*>& pages = frame->GetPages();
  for (size_t i = 0; i < pages.size(); ++i)
    if (dynamic_cast<Page*>(pages[i])) {
      frame->ShowPage(static_cast<int>(i));
      return;
    }
  new Page(conditions_, frame, conditions_.GetFileSpec());
  frame->ShowPage(static_cast<int>(frame->GetPages().size()) - 1);
}

void CChemStatConditionsEditor::ShowPreparation() { ShowOptionPage<CPreparationEditor>(); }

void InstallChemStatConditionsPages() {
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        auto* conditions = dynamic_cast<CAnalysisConditions*>(&record);
        if (!conditions || conditions->GetParent() || (operation != 21 && operation != 23))
          return previous ? previous(container, record, operation, extra) : false;
        const int t = static_cast<int>(conditions->GetEditorTemplateId());
        for (int page : {t, static_cast<int>(CPreparationEditor::IDD_TEMPLATE),
                         CChemStatDosingEditor::TemplateFor(*conditions),
                         static_cast<int>(CChemStatEquilEditor::IDD_TEMPLATE)})
          if (!GetDialogTemplateSize(page).created) return false;
        const CFileSpec& file = conditions->GetFileSpec();
        new CChemStatConditionsEditor(*conditions, &container, file);
        new CPreparationEditor(*conditions, &container, file);
        new CChemStatDosingEditor(*conditions, &container, file);
        new CChemStatEquilEditor(*conditions, &container, file);
        return true;
      });
}
