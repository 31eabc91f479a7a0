#include "gasads/ui/ManuIsothermEditor.h"

#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/QdFormView.h"
#include "gasads/reports/ManuIsothermReport.h"
#include "gasads/ui/RawNumericField.h"

CManuIsothermEditor::CManuIsothermEditor(CManuIsothermReport& r, CContainer* frame)
    : CQdEditor(IDD_MANU_ISOTHERM_OPTIONS, frame, &r, r.GetFileSpec()) {
  auto check = [this](uint16_t& member, int id) { return AddShortCheckField(reinterpret_cast<short&>(member), id); };
  CQdCheckField* first = check(r.selection[0], IDC_MANU_PAGE_1);
  CQdCheckField* second = check(r.selection[1], IDC_MANU_PAGE_2);
  CQdNumericEditField<double>* value = AddRawNumericField(*this, IDC_MANU_VALUE, &r.referenceValue, 9, 4,
                                                          IDC_MANU_VALUE_LABEL, IDC_MANU_VALUE_UNIT, NoUnits());
  if (value) value->SetRange(kMinValue, kMaxValue);
  // The value belongs to the second page: kept, but not editable, while that
  // page is off.
  if (second && value) second->EnableWhenChecked(value, false);
  check(r.selection[2], IDC_MANU_PAGE_3);
  check(r.selection[3], IDC_MANU_PAGE_4);
  check(r.overlays, IDC_MANU_OVERLAYS);
  InitFields();
  if (first) first->SetFocus();
}

void InstallManuIsothermEditors() {
  SReportEditors e;
  e.options = [](CReportType& report, plat::Window* frame) {
    auto* manu = dynamic_cast<CManuIsothermReport*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!manu || !container || !GetDialogTemplateSize(IDD_MANU_ISOTHERM_OPTIONS).created) return false;
    new CManuIsothermEditor(*manu, container);
    container->ShowPage(static_cast<int>(container->GetPages().size()) - 1, true);
    return true;
  };
  CReportType::SetEditors(CManuIsothermReport::kListId, std::move(e));
}
