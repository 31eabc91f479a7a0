// The one-page (overview) editors of flow-chemisorption documents.
//
// CBasicSampleEditor (template 21000) shows a sample's two user texts, its
// mass, the sample's buttons, the report-options and analysis-conditions
// files and the method combo: choosing a method takes the method's set-up
// over while the sample holds no data, and the sample is named anew from the
// method's templates. CBasicMethodEditor (21002) is that page for a method,
// with where the method's samples go and how they are numbered;
// CBasicDefaultEditor (21001) the default sample's, with the sequence and
// file-name template of new samples. A breakthrough sample has no
// analysis-conditions files: that area is hidden.
#pragma once
#include "documents/HrxHub.h"
#include "forms/QdEditor.h"
#include "forms/SubEditor.h"

class CChemLibAnalysisConditions;
class CFileSelectComboField;
class CFlowChemSample;
class CQdComboBoxField;
struct zEvent;

namespace NFlowChem {

class CSampleInfo;

// The analysis-conditions area of the basic editors: the combo of the
// conditions files (*.ANC) and the text under it. A chosen file's program
// replaces the sample's and the combo goes on showing that file (the
// program keeps the description written in the file); one that does not
// read reports its error and leaves the program as it was.
class CNoviceAnalysisCondSubEditor : public CSubEditor {
 public:
  enum : int { IDC_CONDITIONS = 10005, IDC_TEXT = 10004, IDC_LABEL = 10006, kAncFileKind = 4 };
  static constexpr uint16_t kStatusMask = 3;
  CNoviceAnalysisCondSubEditor(CQdEditorBase* parent, CChemLibAnalysisConditions& conditions);
  int OnFileChosen(zEvent* event);
  CFileSelectComboField* GetCombo() const { return combo_; }
  void Refresh() override;

 private:
  // The file the program was last taken from, else its description.
  CStr ShownName() const;

  CChemLibAnalysisConditions& conditions_;
  CStr displayName_;
  CStr shown_;
  CFileSelectComboField* combo_ = nullptr;
};

class CBasicSampleEditor : public CQdEditor {
 public:
  enum : int { IDD_SAMPLE = 21000, IDD_DEFAULT = 21001, IDD_METHOD = 21002, IDC_METHOD = 1169 };
  enum : int { IDC_LABEL1 = 1000, IDC_TEXT1 = 1012, IDC_LABEL2 = 1031, IDC_TEXT2 = 1043 };
  enum : unsigned { IDS_PAGE_TITLE = 21009 };

  CBasicSampleEditor(int templateId, CFlowChemSample& sample, CContainer* parent);
  ~CBasicSampleEditor() override;

  // Combo 1169's choice changed: the method is applied to the sample.
  // Answers 1.
  int OnMethodSelected(zEvent* event);

  CFlowChemSample& GetSample() const { return sample_; }
  CSubEditor* GetInfoSection() const { return info_; }
  CQdComboBoxField* GetMethodCombo() const { return method_; }
  // The registration for the sample's analysis conditions.
  const CHrxKey& GetConditionsKey() const { return conditionsKey_; }

 private:
  CFlowChemSample& sample_;
  CSubEditor* info_ = nullptr;
  CHrxKey conditionsKey_;
  CQdComboBoxField* method_ = nullptr;
};

class CBasicMethodEditor : public CBasicSampleEditor {
 public:
  CBasicMethodEditor(CFlowChemSample& method, CContainer* parent);
};

class CBasicDefaultEditor : public CQdEditor {
 public:
  CBasicDefaultEditor(CFlowChemSample& sample, CContainer* parent);
  CSubEditor* GetInfoSection() const { return info_; }

 private:
  CSubEditor* info_ = nullptr;
};

// The information section of a basic editor: user texts 1 and 2 (51
// characters) with their captions, the mass fields, the sample's buttons,
// the report-options combo 10009 and, except on the breakthrough model, the
// analysis-conditions area.
CSubEditor* BuildBasicEditorFields(CSampleInfo& info, CQdEditor& editor, CCoordSubset* sample);

}  // namespace NFlowChem

// The one-page editor of the document; false when its form cannot be made.
bool CreateFlowChemBasicEditor(CFlowChemSample& sample, CContainer* parent);
// Installs the editors with the document and the sample information.
void InstallFlowChemBasicEditors();
