// CFileListSelector: the program's own file dialog (CFileSelector) with a
// second list, the files chosen so far (CSelectedFilesCtrl). The user
// browses folders in the file list as usual and moves files into the chosen
// list with the add button or a double-click, removes entries, and reorders
// them with Ctrl and the arrow keys. The chosen list, owned by the caller
// and edited in place, is the result: report overlays (at most 25 files),
// isotherm combination and cross-sample reports (no maximum) use it.
//
// The dialog edits the caller's list and flag directly, so a cancelled run
// may have changed them too; a caller that needs the old list keeps a copy.
// UI thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "documents/ui/FileSelector.h"

class CSelectedFilesCtrl;
class CQdButtonField;
class CQdCheckField;

enum : int {
  IDD_FILE_LIST_SELECTOR = 31700,
  IDC_FLIST_ADD = 1444,
  IDC_FLIST_SEVERAL = 1445,
  IDC_FLIST_CHOSEN = 1450,
  IDC_FLIST_REMOVE = 1451,
};
enum : unsigned { IDS_FLIST_MAXIMUM_REACHED = 2722 };

// Selection parameters for the dialog: the own list of kind 11 on the
// dialog's template, several files at once, without file name and text.
SFileSelectParams GetFileListSelectParams();

class CFileListSelector : public CFileSelector {
 public:
  // The parameters, the chosen files and the flag must outlive the dialog.
  // mode: the statuses the file selector allows; maximum < 0: no maximum.
  CFileListSelector(SFileSelectParams& params, std::vector<CStr>& chosenFiles, short& severalFiles, uint32_t mode,
                    const CStr& initialPath, CFileSelectorInfo* info, int32_t maximum);

  // Runs the form dialog (whatever the selection kind): IDOK or IDCANCEL.
  int DoModal();

  bool InitFields() override;
  // A file that is chosen already is not listed.
  void AddListItem(SFileSelectorEntry& entry, int index) override;
  // The chosen list is the result: accepting never waits for a selection.
  void UpdateAcceptButton() override;
  int OnListDoubleClick(zEvent* e) override;
  // Remembers the folder; the file list's selection is not taken.
  bool CanAccept() override;

  // The selected rows of the file list into the chosen list (up to the
  // maximum); 0 when no row is selected.
  int AddSelectedFiles(zEvent* e);
  // The selected entries out of the chosen list; 0 when none is selected.
  int RemoveSelectedFiles(zEvent* e);
  void UpdateButtons();

  CSelectedFilesCtrl& GetChosenList() { return *chosen_; }
  int32_t GetMaximum() const { return maximum_; }

 private:
  bool HasMaximum() const { return maximum_ >= 0; }
  void EnableAccept();
  // Without a maximum the check box decides whether the lists and buttons show.
  void ShowListsAsChecked();

  std::vector<CStr>& files_;
  short& several_;
  int32_t maximum_;
  CSelectedFilesCtrl* chosen_ = nullptr;  // owned by the editor
  CQdButtonField* removeButton_ = nullptr;
  CQdButtonField* addButton_ = nullptr;
  CQdCheckField* severalCheck_ = nullptr;
};
