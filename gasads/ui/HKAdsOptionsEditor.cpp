#include "gasads/ui/HKAdsOptionsEditor.h"

#include "adsorptive/AdsorptiveFileCatalog.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "core/UnitTypes.h"
#include "forms/QdComboField.h"
#include "forms/QdNumericEditField.h"
#include "gasads/reports/GasAdsReportQuantities.h"

namespace {

enum : int {
  IDC_UNIT_1 = 11234, IDC_UNIT_2 = 11237, IDC_LABEL_3 = 11255, IDC_UNIT_3 = 11256, IDC_LABEL_4 = 11241,
  IDC_UNIT_4 = 11250, IDC_LABEL_5 = 11252, IDC_UNIT_5 = 11253, IDC_UNIT_6 = 11261, IDC_UNIT_7 = 11264,
  IDC_LABEL_8 = 11270, IDC_UNIT_8 = 11271, IDC_LABEL_9 = 11331, IDC_UNIT_9 = 11332, IDC_LABEL_10 = 11334,
  IDC_UNIT_10 = 11335,
};

CQdNumericEditField<double>* Length(CQdFieldContainerBase& c, int id, double& v, int width, int unit, double lo,
                                    double hi) {
  auto* f = static_cast<CQdNumericEditField<double>*>(
      c.AddField(new CQdNumericEditField<double>(id, v, width, 3, 0, unit, UT_SmallLength())));
  if (f) f->SetRange(lo, hi);
  return f;
}

CQdNumericEditField<double>* Scientific(CQdFieldContainerBase& c, int id, double& v, int label, int unit,
                                        const CFmtNum& fmt) {
  auto* f = static_cast<CQdNumericEditField<double>*>(
      c.AddField(new CQdNumericEditField<double>(id, v, 10, 3, 1, label, unit, CUnits())));
  if (f) f->SetRange(fmt.minimum, fmt.maximum);
  return f;
}

}  // namespace

HKAdsOptionsEditor::HKAdsOptionsEditor(plat::Window* parent, CHKPhysicalParams& table, bool editable,
                                       const SAdsAttributeFilter& adsorbates)
    : CMessageFormDlg(parent, IDD_HK_ADS_OPTIONS), table_(table), saved_(table), editable_(editable),
      adsorbateFilter_(adsorbates) {
  shown_ = table_.SelectedAdsorbent;
  adsorbent_ = *table_.GetParameter(shown_);
  const int row = table_.FindByName(table_.AdsorbateName);
  if (row >= 0) adsorbate_ = *table_.GetAt(static_cast<uint16_t>(row));
  scratch_ = shown_;
  BuildFields();
}

void HKAdsOptionsEditor::BuildFields() {
  adsorbents_ = static_cast<CQdComboBoxTypedField<int>*>(
      AddField(new CQdComboBoxTypedField<int>(IDC_HKADS_ADSORBENT, &scratch_)));
  if (adsorbents_) {
    for (size_t i = 0; i < table_.Adsorbents.GetCount(); ++i) {
      const CStr& name = table_.Adsorbents.GetAt(i).Name;
      if (!name.IsEmpty()) adsorbents_->AddItem(name, static_cast<int>(i), static_cast<int>(i) == shown_);
    }
    adsorbents_->setNotifyChanged([this] { OnAdsorbentSelected(); });
  }
  Length(*this, IDC_HKADS_ADSORBENT_DIAMETER, adsorbent_.Params.diameter, 7, IDC_UNIT_1, 2, 100);
  Length(*this, IDC_HKADS_ADSORBENT_ZERO, adsorbent_.Params.zeroDistance, 6, IDC_UNIT_2, 1, 10);
  CQdField* values[6] = {
      Scientific(*this, IDC_HKADS_ADSORBENT_POLAR, adsorbent_.Params.polarizability, IDC_LABEL_3, IDC_UNIT_3,
                 HKParamPolarFmt()),
      Scientific(*this, IDC_HKADS_ADSORBENT_SUSCEPT, adsorbent_.Params.susceptibility, IDC_LABEL_4, IDC_UNIT_4,
                 HKParamMagSusceptFmt()),
      Scientific(*this, IDC_HKADS_ADSORBENT_DENSITY, adsorbent_.Params.surfaceDensity, IDC_LABEL_5, IDC_UNIT_5,
                 HKParamDensityFmt()),
      nullptr, nullptr, nullptr};
  // The adsorbate is named by typing or choosing: the adsorptives of the
  // catalogue, a browse entry for another adsorptive file, and the known
  // sets, each with its row.
  adsorbates_ = static_cast<CGasMnemonicComboBox*>(
      AddField(new CGasMnemonicComboBox(IDC_HKADS_ADSORBATE, CollectAdsorptiveMnemonics({adsorbateFilter_}), CStr())));
  if (adsorbates_) {
    for (int i = 0; i < table_.GetAdsorbateCount(); ++i) {
      const CStr& name = table_.GetAt(static_cast<uint16_t>(i))->Name;
      if (!name.IsEmpty()) adsorbates_->AddItem(name, i, false);
    }
    adsorbates_->AddItem(adsorbates_->GetBrowseEntryText(), -1, false);
    adsorbates_->setNotifyChanged([this] { OnAdsorbateSelected(); });
  }
  Length(*this, IDC_HKADS_ADSORBATE_DIAMETER, adsorbate_.Params.diameter, 7, IDC_UNIT_6, 2, 100);
  Length(*this, IDC_HKADS_ADSORBATE_ZERO, adsorbate_.Params.zeroDistance, 6, IDC_UNIT_7, 1, 10);
  values[3] = Scientific(*this, IDC_HKADS_ADSORBATE_POLAR, adsorbate_.Params.polarizability, IDC_LABEL_8, IDC_UNIT_8,
                         HKParamPolarFmt());
  values[4] = Scientific(*this, IDC_HKADS_ADSORBATE_SUSCEPT, adsorbate_.Params.susceptibility, IDC_LABEL_9,
                         IDC_UNIT_9, HKParamMagSusceptFmt());
  values[5] = Scientific(*this, IDC_HKADS_ADSORBATE_DENSITY, adsorbate_.Params.surfaceDensity, IDC_LABEL_10,
                         IDC_UNIT_10, HKParamDensityFmt());
  if (!editable_)
    for (CQdField* f : values)
      if (f) f->Disable();
}

bool HKAdsOptionsEditor::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  if (adsorbents_) adsorbents_->SelectString(table_.GetParameter(shown_)->Name, true);
  if (adsorbates_) {
    const bool was = adsorbates_->EnableNotify(false);
    if (adsorbates_->SelectString(adsorbate_.Name, true) < 0) adsorbates_->SetWindowText(adsorbate_.Name.Std());
    adsorbates_->EnableNotify(was);
  }
  if (!editable_) {
    for (int id : {IDC_HKADS_ADSORBENT_POLAR, IDC_HKADS_ADSORBENT_SUSCEPT, IDC_HKADS_ADSORBENT_DENSITY,
                   IDC_HKADS_ADSORBATE_POLAR, IDC_HKADS_ADSORBATE_SUSCEPT, IDC_HKADS_ADSORBATE_DENSITY})
      if (CQdField* f = FindFieldByKey(true, static_cast<uintptr_t>(id))) f->Disable();
  }
  return ok;
}

void HKAdsOptionsEditor::ReloadAll() {
  const bool was = adsorbates_ ? adsorbates_->EnableNotify(false) : false;
  UpdateFields();
  if (adsorbates_) adsorbates_->EnableNotify(was);
}

void HKAdsOptionsEditor::OnAdsorbentSelected() {
  if (!adsorbents_) return;
  const int sel = adsorbents_->GetCurSel();
  if (sel < 0) return;
  const int row = adsorbents_->GetItemData(sel);
  if (row == shown_) return;
  *table_.GetParameter(shown_) = adsorbent_;
  shown_ = row;
  adsorbent_ = *table_.GetParameter(shown_);
  ReloadAll();
}

bool HKAdsOptionsEditor::StoreAdsorbate() {
  if (adsorbate_.Name.IsEmpty()) return true;
  return table_.StoreParameter(adsorbate_) >= 0;
}

void HKAdsOptionsEditor::OnAdsorbateSelected() {
  if (!adsorbates_) return;
  // The browse entry asks for an adsorptive file and adds its adsorptive.
  adsorbates_->OnSelect(6, 0);
  const int sel = adsorbates_->GetCurSel();
  if (sel < 0) return;
  const CStr name = adsorbates_->GetText(sel);
  if (adsorbates_->IsBrowseText(name)) return;
  StoreAdsorbate();
  const int row = table_.FindByName(name);
  if (row >= 0) {
    adsorbate_ = *table_.GetAt(static_cast<uint16_t>(row));
  } else {
    adsorbate_ = CPhysParameter();
    adsorbate_.Name = name;
  }
  ReloadAll();
}

bool HKAdsOptionsEditor::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  // A name typed rather than chosen names the adsorbate too.
  if (adsorbates_ && adsorbates_->Exists()) {
    const CStr typed(adsorbates_->GetWindowText());
    if (!typed.IsEmpty() && typed.Std() != adsorbate_.Name.Std()) {
      const int row = table_.FindByName(typed);
      if (row >= 0) {
        adsorbate_ = *table_.GetAt(static_cast<uint16_t>(row));
      } else {
        CPhysParameter fresh = adsorbate_;
        fresh.Name = typed;
        adsorbate_ = fresh;
      }
    }
  }
  table_.Select(shown_);
  *table_.GetParameter(shown_) = adsorbent_;
  // A full table takes no new adsorbate: the selected one stays.
  if (StoreAdsorbate() && !adsorbate_.Name.IsEmpty()) table_.AdsorbateName = adsorbate_.Name;
  return true;
}

bool HKAdsOptionsEditor::CanCancel() {
  table_ = saved_;
  return CMessageFormDlg::CanCancel();
}
