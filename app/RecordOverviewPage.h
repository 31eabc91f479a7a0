// CRecordOverviewPage: the page a document container shows for a record
// whose family has brought no editor of its own: the file, the document
// type, the instrument model, the status and the description the record
// file holds. It edits nothing; the record is kept whole when it is saved.
#pragma once
#include "forms/QdEditor.h"

class CCoordSubset;

class CRecordOverviewPage : public CQdEditor {
 public:
  enum : int {
    IDD = 31200,
    IDC_FILE = 2101,
    IDC_TYPE = 2102,
    IDC_MODEL = 2103,
    IDC_STATUS = 2104,
    IDC_DESCRIPTION = 2105,
  };
  CRecordOverviewPage(CContainer* frame, CCoordSubset& record);
  // The texts again from the record (after a save under a new name).
  void UpdateFields() override;

 private:
  CCoordSubset& record_;
};

// Makes document containers show the overview page for every view of a
// record; the families replace it with their editors.
void InstallRecordOverviewPages();
