#include "documents/ui/MassFieldsSubEditor.h"

#include "forms/EditorBase.h"
#include "forms/FieldData.h"
#include "forms/RadioField.h"

CMassFieldsSubEditor::CMassFieldsSubEditor(CQdEditorBase* parent, CSampleMass* mass, std::function<bool(int)> hasControl)
    : CSubEditor(parent), mass_(mass), hasControl_(std::move(hasControl)) {
  if (mass_) {
    massType_ = mass_->GetMassType();
    sample_ = mass_->GetSampleMass();
    tare_ = mass_->GetTareMass();
    density_ = mass_->GetDensity();
  }
  shown_ = sample_;
  shownDensity_ = density_;

  if (hasControl_(IDC_MASS_TYPE_DIRECT)) {
    // A stored type outside the buttons becomes 0 here.
    typeField_ = new CQdRadioField(IDC_MASS_TYPE_DIRECT, IDC_MASS_TYPE_DIFFERENCE, MakeFieldData(&massType_));
    if (!AddField(typeField_)) typeField_ = nullptr;
  }
  sampleField_ = MakeField(IDC_SAMPLE_MASS, sample_);
  tareField_ = MakeField(IDC_TARE_MASS, tare_);
  grossField_ = MakeField(IDC_GROSS_MASS, gross_);
  shownField_ = MakeField(IDC_SHOWN_MASS, shown_);
  densityField_ = MakeField(IDC_DENSITY, density_);

  if (typeField_) {
    if (sampleField_) typeField_->EnableWhenSelected(sampleField_, IDC_MASS_TYPE_DIRECT, true);
    if (tareField_) typeField_->EnableWhenSelected(tareField_, IDC_MASS_TYPE_DIFFERENCE, true);
    if (grossField_) typeField_->EnableWhenSelected(grossField_, IDC_MASS_TYPE_DIFFERENCE, true);
  }
  if (shownField_) shownField_->Disable();
  if (sampleField_)
    sampleField_->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CMassFieldsSubEditor::OnSampleMassChanged);
  for (Field* f : {tareField_, grossField_}) {
    if (f) f->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CMassFieldsSubEditor::OnTareOrGrossChanged);
  }
  if (densityField_)
    densityField_->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CMassFieldsSubEditor::SyncDisplay);
  if (typeField_)
    typeField_->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CMassFieldsSubEditor::OnMassTypeChanged);

  gross_.SetValue(tare_.GetValue() + sample_.GetValue());
  Reload(grossField_);
  SyncDisplay(nullptr);
}

CMassFieldsSubEditor::Field* CMassFieldsSubEditor::MakeField(int id, TFormattedNumeric<double>& value) {
  if (!hasControl_(id)) return nullptr;
  const int label = hasControl_(id + kLabelOffset) ? id + kLabelOffset : 0;
  const int unit = hasControl_(id + kUnitOffset) ? id + kUnitOffset : 0;
  // The field picks its number style (scientific 128, fixed 8) from the
  // notation of the quantity's edit format.
  auto* f = new Field(id, value, label, unit);
  return static_cast<Field*>(AddField(f));
}

void CMassFieldsSubEditor::Refresh() {
  // A page that edits the record in place shows what the record holds now:
  // the record may have been read again from a file behind the page.
  if (storeOnChange_ && mass_) {
    massType_ = mass_->GetMassType();
    sample_ = mass_->GetSampleMass();
    tare_ = mass_->GetTareMass();
    density_ = mass_->GetDensity();
    shown_ = sample_;
    shownDensity_ = density_;
  }
  gross_.SetValue(tare_.GetValue() + sample_.GetValue());
  for (Field* f : {sampleField_, tareField_, grossField_, shownField_, densityField_}) Reload(f);
  if (typeField_ && typeField_->GetWnd()) {
    typeField_->Load();
    typeField_->ApplyRules();
  }
  SyncDisplay(nullptr);
}

int CMassFieldsSubEditor::OnSampleMassChanged(zEvent*) {
  gross_.SetValue(tare_.GetValue() + sample_.GetValue());
  Reload(grossField_);
  SyncDisplay(nullptr);
  if (storeOnChange_) StoreInto();
  if (note_) note_->MassChanged(sample_.GetValue());
  return 1;
}

int CMassFieldsSubEditor::OnMassTypeChanged(zEvent*) {
  if (storeOnChange_) StoreInto();
  return 1;
}

int CMassFieldsSubEditor::OnTareOrGrossChanged(zEvent*) {
  sample_.SetValue(gross_.GetValue() - tare_.GetValue());
  Reload(tareField_);
  Reload(grossField_);
  SyncDisplay(nullptr);
  if (storeOnChange_) StoreInto();
  if (note_) note_->MassChanged(sample_.GetValue());
  return 1;
}

int CMassFieldsSubEditor::SyncDisplay(zEvent* e) {
  // A density typed on a page goes into the record at once.
  if (e && storeOnChange_) StoreInto();
  // Both masses are compared in the sample mass's own format.
  const CFmtNum& fmt = sample_.GetFmt();
  const bool massSame = fmt.Format(sample_.GetValue()) == fmt.Format(shown_.GetValue());
  const bool densitySame = density_.Format() == shownDensity_.Format();
  if (massSame && densitySame) return 0;
  Reload(sampleField_);
  shown_ = sample_;
  Reload(shownField_);
  shownDensity_ = density_;
  return 0;
}

void CMassFieldsSubEditor::StoreInto() {
  if (!mass_) return;
  if (typeField_ && typeField_->GetWnd()) mass_->SetMassType(static_cast<CSampleMass::EMassType>(massType_ ? 1 : 0));
  // The record's setters keep gross = sample + tare: the tare goes first, then
  // the mass the user entered decides the other one.
  if (Usable(tareField_)) mass_->SetTareMass(tare_.GetValue());
  const bool difference = mass_->GetMassType() == CSampleMass::kGrossMinusTare;
  if (difference) {
    if (Usable(grossField_)) mass_->SetGrossMass(gross_.GetValue());
    else if (Usable(sampleField_)) mass_->SetSampleMass(sample_.GetValue());
  } else {
    if (Usable(sampleField_)) mass_->SetSampleMass(sample_.GetValue());
    else if (Usable(grossField_)) mass_->SetGrossMass(gross_.GetValue());
  }
  if (Usable(densityField_)) mass_->SetDensity(density_.GetValue());
}
