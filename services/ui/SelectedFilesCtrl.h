// CSelectedFilesCtrl: the chosen-file list of the multi-file selection
// dialog (CFileListSelector). It is a coloured list (CQdFancyListCtrl) whose
// rows are the chosen full paths, in the order of the caller's list, which
// it edits in place: new paths go in before the row the user selected, or
// after those added last (files added one at a time keep the order they
// were added in), and Ctrl with the Up or Down arrow moves the entry at the
// caret one place. The list
// box of the template is a multiple-selection list.
// UI thread only.
#pragma once
#include <vector>

#include "core/Str.h"
#include "forms/ColoredListField.h"

class CSelectedFilesCtrl : public CQdFancyListCtrl {
 public:
  // The chosen files belong to the caller and must outlive the control.
  CSelectedFilesCtrl(CQdEditorBase* editor, int listControlId, std::vector<CStr>& files);

  // One row per chosen file, in order; the first row selected.
  void Refill();
  // Inserts the paths, in their order, before the first selected row when
  // the user selected other rows than the list did; when the selection is the one the list made
  // itself (its first row after a fill, the rows inserted last) or there is
  // none, after the rows inserted last (at the end when none were). Selects
  // exactly the inserted rows.
  void InsertFiles(const std::vector<CStr>& paths);
  // Swaps the entries of two rows, selects the moved one (now at the to
  // row) and scrolls it into view; false when a row is not in the list.
  bool MoveEntry(int fromRow, int toRow);
  // Up (0x26) or Down (0x28) on a caret row of the list moves its entry one
  // place (not beyond the ends) and marks the dialog modified; answers
  // whether the key was consumed (other keys and rows are not).
  bool HandleMoveKey(int virtualKey, int caretRow);
  void OnVKey(int virtualKey, int index) override { HandleMoveKey(virtualKey, index); }

  int GetRowCount() const;
  std::vector<int> GetSelectedRows() const;
  const std::vector<CStr>& GetFiles() const { return files_; }

 private:
  void ScrollIntoView(int row);

  std::vector<CStr>& files_;
  CQdEditorBase* editor_;
  // The selection the list made itself, and where the next paths go while
  // it stands (another selection is the user's).
  std::vector<int> ownSelection_;
  size_t nextInsert_ = 0;
};
