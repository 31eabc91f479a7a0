// The sample-information forms of gas-adsorption documents:
// CGasAdsSmpInfoEditor for a sample (template 5364) and, on it,
// CGasAdsDefSmpInfoEditor for the default sample (5363) and a method (5540).
// Beyond the common texts and mass they edit the kind of the sample's data
// (analysed or entered), the three user parameters and, on models with a
// sample tube, the tube by file (the combo) or in its own window (button
// 12707, at most one window per form).
#pragma once
#include <functional>

#include "documents/ui/SmpInfoEditorBase.h"
#include "documents/ui/UserParameterEditor.h"
#include "forms/SubEditor.h"

class CGasAdsSmpInfo;
class CUserParameterList;
class CNoviceSampleTubeEditor;
class CQdRadioField;
class CQdButtonField;
class CSampleTubeEditor;

class CGasAdsSmpInfoEditor : public SmpInfoEditorBase {
 public:
  enum : int {
    IDC_TUBE_AREA = 10000,
    IDC_TUBE = 10001,
    IDC_EDIT_TUBE = 12707,
    IDC_KIND_ANALYSED = 1074,
    IDC_KIND_ENTERED = 1075,
    IDC_LOAD_FROM_SAMPLE = 500,
    IDC_SAMPLE_LOG = 501,
    IDC_PARAMETER_NAME = 2184,   // ... 2186
    IDC_PARAMETER_VALUE = 2187,  // ... 2189
    IDC_PARAMETER_FLAG = 2190,   // ... 2192
  };
  enum : int { kOptionTube = 1035, kFlagNoDataKind = 7 };
  static constexpr uint16_t kDataKindMask = 3;
  static constexpr uint16_t kSampleLoadMask = 39;
  static constexpr uint16_t kDefaultLoadMask = 103;

  // owner: the sample (or default sample, method) whose information it is.
  CGasAdsSmpInfoEditor(int templateId, CGasAdsSmpInfo* info, CContainer* parent, CCoordSubset* owner);
  ~CGasAdsSmpInfoEditor() override;

  int OnEditSampleTube(zEvent* event);
  int OnEditSampleLog(zEvent* event);
  int OnLoadFromSample(zEvent* event);
  int OnMerge(zEvent* event) override;
  bool LoadFromSample(const CFileSpec& path);

  CGasAdsSmpInfo* GetInfo() const { return info_; }
  CNoviceSampleTubeEditor* GetNoviceTubeEditor() const { return novice_; }
  CSampleTubeEditor* GetTubeEditor() const { return tubeEditor_; }
  CQdRadioField* GetDataKindField() const { return kind_; }

  // The sample file of the copy button (the program's file selector by
  // default); false when the user cancelled.
  using FileChooser = std::function<bool(CFileSpec& path)>;
  static void SetFileChooserForTests(FileChooser chooser);

 protected:
  // isDefault: the form of a default sample or method (the data-kind change
  // only requests the status; the copy button has its own mask).
  CGasAdsSmpInfoEditor(int templateId, CGasAdsSmpInfo* info, CContainer* parent, CCoordSubset* owner, bool isDefault,
                       bool isMethod);
  void OnTubeEditorClosed();

 private:
  void Build(bool isDefault, bool isMethod);

  CGasAdsSmpInfo* info_;
  CCoordSubset* owner_;
  CNoviceSampleTubeEditor* novice_ = nullptr;
  CSampleTubeEditor* tubeEditor_ = nullptr;
  CQdRadioField* kind_ = nullptr;
  bool comboWasEnabled_ = false;
  bool isDefault_ = false;
};

class CGasAdsDefSmpInfoEditor : public CGasAdsSmpInfoEditor {
 public:
  CGasAdsDefSmpInfoEditor(int templateId, CGasAdsSmpInfo* info, CContainer* parent, CCoordSubset* owner,
                          bool isMethod);
  // The status asked for the new data kind (8 for analysed, 4 for entered);
  // a refusal shows message 1810 and leaves the choice.
  void OnCollectedDataTypeChanged();
};

// Installs the forms behind CGasAdsSmpInfo's editor operations.
void InstallGasAdsSmpInfoEditors();
