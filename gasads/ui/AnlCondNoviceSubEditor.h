// CAnlCondNoviceSubEditor: the analysis-conditions area of the simplified
// sample editor — a combo of the *.ANC files whose choice loads a whole set
// of conditions into the sample. A file that cannot be read is reported and
// leaves the sample's conditions exactly as they were.
#pragma once
#include "forms/SubEditor.h"

class CFileSelectComboField;
class CFileSpec;
class CGasAdsAnalysisCond;
class CQdEditorBase;
struct zEvent;

class CAnlCondNoviceSubEditor : public CSubEditor {
 public:
  CAnlCondNoviceSubEditor(CQdEditorBase* parent, CGasAdsAnalysisCond* record, int comboId);
  ~CAnlCondNoviceSubEditor() override;

  int OnFileSelected(zEvent*);
  // Loads the conditions of the file; false (record unchanged, error
  // reported) when the file gives no readable conditions.
  bool LoadFrom(const CFileSpec& file);
  CFileSelectComboField* GetCombo() const { return combo_; }

 private:
  CGasAdsAnalysisCond* record_;
  CFileSelectComboField* combo_ = nullptr;
};

// Loads the conditions of a file into the record only when the file reads
// whole; otherwise reports the file's error and leaves the record (and its
// gas records) as they were.
bool LoadConditionsFrom(CGasAdsAnalysisCond& record, const CFileSpec& file);

CAnlCondNoviceSubEditor* CreateAnlCondNoviceSubEditor(CGasAdsAnalysisCond* record, CQdEditorBase* parent, int comboId);
// The analysis-conditions area of the gas-adsorption sample's simple editor.
void InstallAnlCondNoviceEditor();
