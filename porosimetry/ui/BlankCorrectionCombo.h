// The blank-correction drop-down of the porosimetry interactive editor: no
// correction, the computed one, the blank run of the file already chosen,
// and an entry that chooses a (new) blank sample file.
#pragma once
#include "forms/QdComboField.h"

class CFileSpec;
class CJaxtilPenetrometerProp;

class CBlankCorrectionCombo : public CQdComboBoxField {
 public:
  enum : int { IDC_COMBO = 2322 };
  enum : unsigned { IDS_CHOOSE_BLANK = 20050, IDS_COMPUTED = 20051, IDS_NONE = 20052, IDS_CHOOSE_FIRST = 20053,
                    IDS_CHOOSE_OTHER = 20054 };
  // The item data of the entries.
  enum : int { kNone = 0, kComputed = 1, kBlankRun = 2, kChoose = 3 };

  explicit CBlankCorrectionCombo(CJaxtilPenetrometerProp& record, int controlId = IDC_COMBO);

  const void* GetDataAddress() const override { return &record_; }
  bool SetContainer(CQdEditorBase* container) override;
  // Fills the list again from the record and selects its correction.
  void Load() override;
  // The chosen entry sets the correction (or chooses a blank sample); true
  // when the record changed.
  bool Save() override;

 private:
  CJaxtilPenetrometerProp& record_;
};

// The file selector over the samples folder for the blank run: one *.SMP
// that exists. False when the user cancelled.
bool ChooseBlankSampleFile(CFileSpec& chosen);
