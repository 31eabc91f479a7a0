// CAnlCondNoviceSubEditor: the analysis-conditions area of the simplified
// sample editor — a combo of the *.ANC files whose choice loads a whole set
// of conditions into the sample. A file that cannot be read is reported and
// leaves the sample's conditions exactly as they were.
#pragma once
#include "forms/SubEditor.h"

class CQdEditor;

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
// The description combo of a conditions page: the chosen file's conditions
// replace the record's when the file reads whole (the page's document is
// refreshed and marked modified); otherwise the page shows the record again.
void LoadChosenConditions(CQdEditor& page, CFileSelectComboField& combo, CGasAdsAnalysisCond& record);

CAnlCondNoviceSubEditor* CreateAnlCondNoviceSubEditor(CGasAdsAnalysisCond* record, CQdEditorBase* parent, int comboId);
// The analysis-conditions area of the gas-adsorption sample's simple editor.
void InstallAnlCondNoviceEditor();
