// The pages of a particle-sizing document: the sample information (with
// the entry-mode choice and the user parameters) of a sample, a method or
// the default sample, and the report selection of the family.
#pragma once
#include "documents/ui/SmpInfoEditorBase.h"

class CContainer;
class CFileSpec;
class CParticleSampleInfo;
class CQdEditor;
class CQdRadioField;

namespace NPartlib {

class CVedezeSample;

class CPartSampleInfoEditor : public SmpInfoEditorBase {
 public:
  enum : int { IDD_SAMPLE = 24000, IDD_DEFAULT = 24001, IDD_METHOD = 24002 };
  enum : int { IDC_ANALYSED = 1074, IDC_ENTERED = 1075, IDC_SAMPLE_LOG = 6245, IDC_LOAD_SETUP = 6000, IDC_MERGE = 6001 };
  enum : unsigned { IDS_LOAD_SETUP_TITLE = 18474 };
  // The entry mode is disabled while the sample has collected or entered data.
  static constexpr uint16_t kEntryModeMask = 3;
  static constexpr uint16_t kMergeMask = 6;

  // The sample, when given, is the one whose setup the load button replaces.
  CPartSampleInfoEditor(CContainer* parent, CParticleSampleInfo* info, int templateId = IDD_SAMPLE,
                        CVedezeSample* sample = nullptr);
  int OnEditSampleLog(zEvent*);
  virtual int OnLoadSetup(zEvent*);
  // The merge dialog of a measured sample. (OnMerge of the base is the
  // method combo's: a method chosen there is merged into the sample.)
  int OnMergeData(zEvent*);
  // Takes the information, conditions, report descriptions and entered data
  // of another sample or method file. A file that fails part way leaves the
  // records as they were and logs the file's error.
  bool LoadSetupFromFile(const CFileSpec& file);
  // Passes the hub's edit-disable notice for the edited document on to the
  // sample, then redraws the page.
  void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) override;
  void SetModified(bool modified) override;

 protected:
  // A sample's form (not a method's or the default sample's).
  bool IsSampleForm() const;
  bool IsMethodForm() const;

  CParticleSampleInfo* particleInfo_;
  CVedezeSample* sample_ = nullptr;
  int templateId_ = IDD_SAMPLE;
  CQdRadioField* mode_ = nullptr;
};

// The default sample's and a method's form. A method's samples start as
// analysed samples: its choice is 0 and cannot be changed.
class CDefPartSampleInfoEditor : public CPartSampleInfoEditor {
 public:
  CDefPartSampleInfoEditor(CContainer* parent, CParticleSampleInfo* info, bool method, CVedezeSample* sample = nullptr);
  // The status asked for at once (8 analysed, 4 entered); a refusal shows
  // message 1810 and puts the previous choice back, so the document and
  // the status agree.
  void OnEntryModeChanged();

 private:
  uint16_t previous_ = 0;
};

// The first page's quick set-up and the full pages edit the same records:
// a change made on one page is shown on the others. Called when the page
// is marked modified; the others load their fields once the page has
// stored the change (a field stores its text after marking its page).
void ShowChangeOnOtherPages(CQdEditor& page);

bool CreateVedezePages(CVedezeSample& sample, CContainer* parent);
// The pages, the report selection and the document container's provider.
void InstallParticleSamplePages();

}  // namespace NPartlib
