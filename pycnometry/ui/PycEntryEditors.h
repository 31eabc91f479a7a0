// The options editors of the pycnometry report entries, each a page in a
// child window of the document's window: the combined report's own report
// list with the edit button of its selected entry, and the tabular report's
// title, seven columns and statistics flags. OpenPycEntryEditor finds the
// entry's editor; an entry whose editor this program does not have says so.
#pragma once
#include "forms/QdEditor.h"

namespace NPyc {

class CCombinedReportDataEdit;
class CPycReportCheckList;
class CReportZiri;
class CTabularReportDataEdit;

class CCombinedReportEditor : public CQdEditor {
 public:
  enum : int { IDD = 23005, IDC_EDIT = 1220, IDC_REPORTS = 1221 };
  CCombinedReportEditor(CContainer* frame, CCombinedReportDataEdit& entry);
  CPycReportCheckList* GetCheckList() const { return reports_; }

 private:
  void EditSelected();
  CCombinedReportDataEdit& entry_;
  CPycReportCheckList* reports_ = nullptr;
};

class CTabularReportEditor : public CQdEditor {
 public:
  enum : int { IDD = 23008, IDD_60F = 23009, IDC_TITLE = 101, IDC_FIRST_COLUMN = 102, IDC_FIRST_MEAN = 109,
               IDC_FIRST_SD = 119, IDC_FIRST_RSD = 129 };
  CTabularReportEditor(int templateId, CContainer* frame, CTabularReportDataEdit& entry);

 private:
  CTabularReportDataEdit& entry_;
};

// Opens (or brings forward) the entry's editor beside the calling page.
void OpenPycEntryEditor(CQdEditor& opener, CReportZiri& entry);

}  // namespace NPyc
