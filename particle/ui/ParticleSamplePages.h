// The pages of a particle-sizing document: the sample information (with
// the entry-mode choice and the user parameters) of a sample, a method or
// the default sample, and the report selection of the family.
#pragma once
#include "documents/ui/SmpInfoEditorBase.h"

class CContainer;
class CParticleSampleInfo;
class CQdRadioField;

namespace NPartlib {

class CVedezeSample;

class CPartSampleInfoEditor : public SmpInfoEditorBase {
 public:
  enum : int { IDD_SAMPLE = 24000, IDD_DEFAULT = 24001, IDD_METHOD = 24002 };
  enum : int { IDC_ANALYSED = 1074, IDC_ENTERED = 1075, IDC_SAMPLE_LOG = 6245 };
  // The entry mode is disabled while the sample has collected or entered data.
  static constexpr uint16_t kEntryModeMask = 3;

  CPartSampleInfoEditor(CContainer* parent, CParticleSampleInfo* info, int templateId = IDD_SAMPLE);
  int OnEditSampleLog(zEvent*);

 protected:
  CParticleSampleInfo* particleInfo_;
  CQdRadioField* mode_ = nullptr;
};

// The default sample's and a method's form. A method's samples start as
// analysed samples: its choice is 0 and cannot be changed.
class CDefPartSampleInfoEditor : public CPartSampleInfoEditor {
 public:
  CDefPartSampleInfoEditor(CContainer* parent, CParticleSampleInfo* info, bool method);
  // The status asked for at once (8 analysed, 4 entered); a refusal shows
  // message 1810 and puts the previous choice back, so the document and
  // the status agree.
  void OnEntryModeChanged();

 private:
  uint16_t previous_ = 0;
};

bool CreateVedezePages(CVedezeSample& sample, CContainer* parent);
// The pages, the report selection and the document container's provider.
void InstallParticleSamplePages();

}  // namespace NPartlib
