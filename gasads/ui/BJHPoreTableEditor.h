// The fixed pore table of a BJH or Dollimore-Heal tabular report, edited in
// a grid (CFPTable, control 11162) with its four row buttons on template
// 5119: as a page in a child window of the document frame
// (BJHPoreTableEditor, opened from the tabular options page) or as a modal
// dialog (CBJHPoreTableDlg, opened from the tabular options dialog). The
// grid keeps the entries largest first and refuses any size that is not
// positive; the dialog's Cancel and the page's revert put the table back.
#pragma once
#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class CContainer;
class CFixedPoreTable;
class CFPTable;

enum : int {
  IDD_BJH_PORE_TABLE = 5119, IDC_BJH_PORE_GRID = 11162, IDC_BJH_PORE_INSERT = 2162, IDC_BJH_PORE_DELETE = 2164,
  IDC_BJH_PORE_CLEAR = 2163, IDC_BJH_PORE_APPEND = 2160,
};

class BJHPoreTableEditor : public CQdEditor {
 public:
  // nameId: the string of the report's display name, shown in the title.
  BJHPoreTableEditor(CFixedPoreTable& table, CContainer* frame, unsigned nameId, const CFileSpec& file);
  ~BJHPoreTableEditor() override;
  CFPTable* GetGrid() const { return grid_; }
  CFixedPoreTable& GetTable() const { return table_; }

 private:
  CFixedPoreTable& table_;
  CFPTable* grid_ = nullptr;
};

class CBJHPoreTableDlg : public CInteractiveModalDialog {
 public:
  // parent: the tabular options dialog; owner: the editor that opened the
  // options dialog.
  CBJHPoreTableDlg(plat::Window* parent, CQdEditorBase* owner, CFixedPoreTable& table, unsigned nameId);
  ~CBJHPoreTableDlg() override;
  CFPTable* GetGrid() const { return grid_; }

 private:
  CFixedPoreTable& table_;
  CFPTable* grid_ = nullptr;
  unsigned nameId_;
};

// The window's own text (the template caption) as a format with the name.
CStr PoreTableTitle(const CStr& caption, unsigned nameId);
