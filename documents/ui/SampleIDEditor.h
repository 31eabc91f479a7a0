// SampleIDEditor: the page of default samples and methods on which the user
// sets how new samples are numbered and named (sequence, file-name template
// and, in method files, an own folder and own numbering) and the captions
// of the four user texts with their hide switches. A control that the
// family's form does not contain is left out. The naming control is the
// data the page restores when its edits are cancelled.
#pragma once
#include "forms/QdEditor.h"

class NewSampleIDControl;
class CSampleInformationBase;

class SampleIDEditor : public CQdEditor {
 public:
  enum : int {
    IDD_SAMPLE_ID_PAGE = 1163,
    IDC_LABEL1 = 1000,
    IDC_TEXT1 = 1012,
    IDC_HIDE2 = 1166,
    IDC_LABEL2 = 1031,
    IDC_TEXT2 = 1043,
    IDC_HIDE3 = 1167,
    IDC_LABEL3 = 1056,
    IDC_TEXT3 = 1066,
    IDC_HIDE4 = 1168,
    IDC_LABEL4 = 1224,
    IDC_TEXT4 = 1222,
    IDC_COMMENT = 1117,
  };

  SampleIDEditor(CContainer* container, NewSampleIDControl* control, CSampleInformationBase* info,
                 int templateId = IDD_SAMPLE_ID_PAGE);

  NewSampleIDControl* GetNamingControl() const { return control_; }
  CSampleInformationBase* GetInformation() const { return info_; }
  bool HasControl(int id) const;

 private:
  void BuildFields();
  NewSampleIDControl* control_;
  CSampleInformationBase* info_;
};
