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

// The three user parameters on a form (any family's sample information).
// The full layout edits each row's flag (check boxes 2190-2192), name
// (2184-2186, at most 16 characters) and value (2187-2189, -1000 to 1000),
// the name and value shown while the row's box is checked. The compact
// layout shows the name as text and the value of each row whose flag is 0,
// and its heading 2193 while any row is shown.
enum : int { IDC_USER_PARAMETER_NAME = 2184, IDC_USER_PARAMETER_VALUE = 2187, IDC_USER_PARAMETER_FLAG = 2190,
             IDC_USER_PARAMETERS_SHOWN = 2193 };

class CParameterSubEditor : public CSubEditor {
 public:
  CParameterSubEditor(CQdEditorBase* parent, CUserParameterList& list);
  // Run when the editor initialises its fields: names, shown rows, heading.
  void Refresh() override;
  CUserParameterList& GetList() const { return list_; }

 private:
  CUserParameterList& list_;
};

CSubEditor* AddParameterFields(CUserParameterList& list, CQdEditorBase& editor);
CParameterSubEditor* AddParameterSubEditor(CUserParameterList& list, CQdEditorBase& editor);
// The full layout when the form has controls 2184 and 2190, the compact one
// when it has 2184 only, nothing (null) without 2184. The editor owns the
// sub-editor answered.
CSubEditor* AttachToDialog(CUserParameterList& list, CQdEditorBase& editor);

// Installs the forms behind CGasAdsSmpInfo's editor operations.
void InstallGasAdsSmpInfoEditors();
