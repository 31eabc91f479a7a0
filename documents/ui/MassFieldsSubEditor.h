// CMassFieldsSubEditor: the mass and density fields of a sample page. The
// net mass is either typed (mass type 0) or follows from gross − tare (mass
// type 1); every change keeps gross = tare + sample, and a read-only field
// shows the net mass as it will be used. The fields edit copies; the save
// step writes them into the sample-mass record, so a cancelled dialog leaves
// the record as it was.
#pragma once
#include <functional>
#include <memory>

#include "documents/SampleMass.h"
#include "documents/ui/PerGramImportNote.h"
#include "forms/QdNumericEditField.h"
#include "forms/SubEditor.h"

class CQdRadioField;
struct zEvent;

class CMassFieldsSubEditor : public CSubEditor {
 public:
  enum : int {
    IDC_MASS_TYPE_DIRECT = 4000,
    IDC_MASS_TYPE_DIFFERENCE = 4001,
    IDC_SAMPLE_MASS = 4002,
    IDC_TARE_MASS = 4008,
    IDC_GROSS_MASS = 4014,
    IDC_SHOWN_MASS = 4020,
    IDC_DENSITY = 4026,
    kLabelOffset = 30,  // label = value + 30, unit = value + 60
    kUnitOffset = 60,
  };

  // hasControl tells whether the form holds a control id; fields, labels and
  // units are made only for the controls the form has.
  CMassFieldsSubEditor(CQdEditorBase* parent, CSampleMass* mass, std::function<bool(int)> hasControl);

  // Called once the parent's window exists (and on every refresh of the
  // parent): gross = tare + sample, every field reloaded.
  void Refresh() override;
  // Writes the copies of the fields that are attached and hold no error into
  // the record, keeping its gross = sample + tare.
  void StoreInto();
  // On a page that edits the record in place every change is stored at once.
  void SetStoreOnChange(bool on) { storeOnChange_ = on; }
  // A changed net mass tells the note (a sample with points imported per
  // gram).
  void SetPerGramImportNote(std::function<double()> importMass, unsigned noteId) {
    note_ = std::make_unique<CPerGramImportNote>(std::move(importMass), noteId);
  }

  int OnSampleMassChanged(zEvent* e);
  int OnTareOrGrossChanged(zEvent* e);
  int SyncDisplay(zEvent* e);
  int OnMassTypeChanged(zEvent* e);

  const DSampleMass& GetSample() const { return sample_; }
  const DSampleMass& GetTare() const { return tare_; }
  const DSampleMass& GetGross() const { return gross_; }
  const DSampleMass& GetShown() const { return shown_; }
  const DSampleDensity& GetDensity() const { return density_; }
  uint32_t GetMassType() const { return massType_; }

 private:
  using Field = CQdNumericEditField<double>;
  Field* MakeField(int id, TFormattedNumeric<double>& value);
  static bool Usable(Field* f) { return f && f->GetWnd() && !f->HasError(); }
  static void Reload(Field* f) {
    if (f && f->GetWnd()) f->Load();
  }

  CSampleMass* mass_;
  std::function<bool(int)> hasControl_;
  bool storeOnChange_ = false;
  uint32_t massType_ = 0;
  DSampleMass sample_, tare_, gross_, shown_;
  DSampleDensity density_, shownDensity_;
  std::unique_ptr<CPerGramImportNote> note_;
  CQdRadioField* typeField_ = nullptr;
  Field* sampleField_ = nullptr;
  Field* tareField_ = nullptr;
  Field* grossField_ = nullptr;
  Field* shownField_ = nullptr;
  Field* densityField_ = nullptr;
};
