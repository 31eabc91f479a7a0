#include "porosimetry/ui/ReverberiEditor.h"

#include "porosimetry/PoroQuantities.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/EventServer.h"
#include "forms/FieldContainer.h"
#include "forms/FormatId.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "forms/StaticField.h"
#include "porosimetry/JaxtilAnalysisCond.h"

CReverberiEditor::CReverberiEditor(CContainer* parent, CReverberiOptions* options, CJaxtilAnalysisCond* conditions,
                                   const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file), options_(options), conditions_(conditions) {
  if (!options_ || !conditions_ || !Exists()) return;
  TrackData(*options_);
  auto* first = AddNumericEditField(IDC_FIRST, options_->FirstPoreSize, IDC_FIRST_LABEL, IDC_FIRST_UNIT);
  auto* second = AddNumericEditField(IDC_SECOND, options_->SecondPoreSize, IDC_SECOND_LABEL, IDC_SECOND_UNIT);
  if (first && second) AddMinMaxSubEditor(this, first, second, 0);
  AddField(new CQdStaticField(IDC_RANGE));
  AddField(new CQdNumericEditField<unsigned short>(IDC_FIRST_COUNT, options_->FirstSizeCount, IDC_FIRST_COUNT_LABEL, 0));
  AddField(new CQdNumericEditField<unsigned short>(IDC_SECOND_COUNT, options_->SecondSizeCount,
                                                   IDC_SECOND_COUNT_LABEL, 0));
  for (auto* f : {first, second})
    if (f)
      for (int code : {kEventChanged, kEventEditChanged})
        f->GetChangedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
          UpdatePressureText();
          return 0;
        }, code, this});
  InitFields();
  UpdatePressureText();
  OnUnitSelectionChange();
  SetTitle(CStr(static_cast<unsigned>(IDS_PAGE_TITLE)));
  RefreshSampleStatus(false);
}

CStr CReverberiEditor::PoreSizeWord(int32_t choice) { return NHgPoro::PoreSizeWord(choice); }

void ShowPoreSizeWordIn(plat::Window& form) {
  const int32_t choice = UnitSelection_Poresize() ? UnitSelection_Poresize()->GetCurrent() : 2;
  const std::u16string now = NHgPoro::PoreSizeWord(choice).Std();
  const std::u16string other = NHgPoro::PoreSizeWord(choice == 2 ? 3 : 2).Std();
  for (plat::Window* w : form.GetChildren()) {
    if (!w) continue;
    std::u16string text = w->GetWindowText();
    bool changed = false;
    for (size_t at = text.find(other); at != std::u16string::npos; at = text.find(other, at + now.size())) {
      text.replace(at, other.size(), now);
      changed = true;
    }
    if (changed) w->SetWindowText(text);
  }
}

void CReverberiEditor::OnUnitSelectionChange() {
  if (!GetWnd()) return;
  ShowPoreSizeWordIn(*GetWnd());
  UpdateFields();
  UpdatePressureText();
}

CStr CReverberiEditor::GetPressureText() const {
  if (!options_ || !conditions_) return CStr();
  // The larger pores fill first, at the lower pressure, as mercury recedes.
  const DJaxtilPressure low =
      conditions_->GetPressureForPoreSize(DHGPoreSize(options_->SecondPoreSize.GetValue()), false);
  const DJaxtilPressure high =
      conditions_->GetPressureForPoreSize(DHGPoreSize(options_->FirstPoreSize.GetValue()), true);
  const CFmtNum& fmt = NHgPoro::JaxtilPressureFmt();
  return FormatStringId(IDS_RANGE, {fmt.Format(low.GetValue()), fmt.Format(high.GetValue()), fmt.units.GetLabel()});
}

void CReverberiEditor::UpdatePressureText() {
  if (plat::Window* w = GetDlgItem(IDC_RANGE)) w->SetWindowText(GetPressureText().View());
}

CReverberiEditor* OpenReverberiEditor(CJaxtilAnalysisCond& conditions, CDocumentContainer& container,
                                      CQdEditor& opener) {
  if (const int open = container.FindChildWithPage(CReverberiEditor::IDD); open >= 0) {
    container.ShowChild(open, true);
    container.ActivateChild(open);
    CContainer* child = container.GetChild(open);
    return child && !child->GetPages().empty() ? dynamic_cast<CReverberiEditor*>(child->GetPages().back()) : nullptr;
  }
  if (!conditions.ReverberiOptions || !GetDialogTemplateSize(CReverberiEditor::IDD).created) return nullptr;
  const int index = container.AddChild(&opener, nullptr);
  CContainer* child = index >= 0 ? container.GetChild(index) : nullptr;
  if (!child) return nullptr;
  auto* page = new CReverberiEditor(child, conditions.ReverberiOptions.get(), &conditions, conditions.GetFileSpec());
  child->SetTitle(page->GetStoredTitle());
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  container.ActivateChild(index);
  return page;
}
