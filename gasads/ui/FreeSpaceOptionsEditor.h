// CGasAdsFreespaceEditor: the form of the free-space options of the analysis
// conditions — the free-space type as a radio group and the settings of each
// type, enabled only while that type is chosen and disabled by the sample
// status. Marking it modified tells the other holders of the document that
// the free space (and so the quantities) will change.
#pragma once
#include "forms/QdEditor.h"
#include "gasads/FreeSpaceOptions.h"

class CQdRadioField;
class CQdCheckField;
template <class T>
class CQdNumericEditField;

class CGasAdsFreespaceEditor : public CQdEditor {
 public:
  enum : int {
    IDC_TYPE_FIRST = 11521,
    IDC_TYPE_LAST_SHORT = 11525,
    IDC_TYPE_LAST = 11528,
    IDC_VOLUME1_LABEL = 11530,
    IDC_VOLUME1 = 11531,
    IDC_VOLUME1_UNIT = 11532,
    IDC_VOLUME2_LABEL = 11533,
    IDC_VOLUME2 = 11534,
    IDC_VOLUME2_UNIT = 11535,
    IDC_TYPE0_OPTION = 11536,
    IDC_EVACUATION_LABEL = 11537,
    IDC_EVACUATION = 11540,
    IDC_OUTGAS = 11541,
    IDC_OUTGAS_LABEL = 11542,
    IDC_OUTGAS_DURATION = 11543,
    IDC_OUTGAS_UNIT = 11544,
    IDC_EVACUATION_UNIT = 11545,
    IDC_TYPE1_EVACUATION_LABEL = 12516,
    IDC_TYPE1_EVACUATION = 12517,
    IDC_TYPE1_EVACUATION_UNIT = 12518,
    IDC_TYPE1_VOLUME1_LABEL = 12519,
    IDC_TYPE1_VOLUME1 = 12520,
    IDC_TYPE1_VOLUME1_UNIT = 12521,
    IDC_TYPE1_VOLUME2_LABEL = 12522,
    IDC_TYPE1_VOLUME2 = 12523,
    IDC_TYPE1_VOLUME2_UNIT = 12524,
  };
  enum : int { IDD_FREESPACE = 5294, IDD_FREESPACE_1031 = 5279, IDD_FREESPACE_1042 = 5491 };
  enum : unsigned { IDS_VOLUME1_ALT_LABEL = 8189, IDS_VOLUME2_ALT_LABEL = 8190 };

  CGasAdsFreespaceEditor(int templateId, CGasAdsFreespace* options, CContainer* frame, const CFileSpec& file);
  ~CGasAdsFreespaceEditor() override;

  void SetModified(bool modified) override;

  CQdRadioField* GetTypeField() const { return type_; }
  int GetStatusMask() const { return mask_; }

 private:
  CGasAdsFreespace* options_;
  CQdRadioField* type_ = nullptr;
  uint16_t mask_ = 7;
};
