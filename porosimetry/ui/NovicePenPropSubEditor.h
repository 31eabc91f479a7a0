// The compact penetrometer panel of the one-page editors and of the
// sample-information pages: the penetrometer file chosen in a combo, the
// penetrometer's assembly mass, the blank correction in words and a button
// that opens the full penetrometer page beside the form.
#pragma once
#include "forms/SubEditor.h"

class CJaxtilPenetrometerProp;
class CFileSelectComboField;
class CQdEditor;

class CNovicePenPropSubEditor : public CSubEditor {
 public:
  enum : int { IDC_MASS = 106, IDC_MASS_LABEL = 107, IDC_MASS_UNIT = 108, IDC_EDIT = 1108, IDC_CORRECTION = 1101 };
  enum : unsigned { IDS_CORRECTION = 19100, IDS_BLANK_RUN = 19926, IDS_COMPUTED = 19928, IDS_NONE = 19930 };
  // massId 0: the panel's own mass controls (106, 107, 108).
  CNovicePenPropSubEditor(CQdEditor* host, CJaxtilPenetrometerProp* record, int fileId, int massId = 0);
  void Refresh() override;
  void OnEdit();
  // The blank correction in words.
  static CStr CorrectionText(const CJaxtilPenetrometerProp& record);

 private:
  CQdEditor* host_;
  CJaxtilPenetrometerProp* record_;
  CFileSelectComboField* combo_ = nullptr;
  CQdField* mass_ = nullptr;
};

// The panel added to the host's sub-editors (the host owns it).
CNovicePenPropSubEditor* CreateNovicePenPropSubEditor(CJaxtilPenetrometerProp& record, CQdEditor& host, int fileId,
                                                      int massId = 0);
