// The unit selection dialog: one modeless window, opened from the main menu
// (command 1100), in which the user picks the display unit of every family of
// quantities that has a dialog row. A click applies the choice at once and
// every open view redraws in the new units; OK stores every selection in the
// profile file, Cancel (or closing the window) puts back the choices that
// were current when the dialog opened.
//
// CBaseUnitsDialogHandler is the one process-wide owner of the menu command:
// it knows the template, the open dialog (at most one) and how to reach the
// main window and the profile file.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/UnitSelection.h"
#include "forms/QdFormDialog.h"

class CQdMenu;
class CQdRadioField;
struct zEvent;

enum : uint32_t { ID_UNIT_SELECTION_DIALOG = 1100 };

class CUnitSelDlg;

class CBaseUnitsDialogHandler {
 public:
  static CBaseUnitsDialogHandler& Get();

  uint16_t GetTemplateId() const { return templateId_; }
  void SetTemplateId(uint16_t id) { templateId_ = id; }
  CUnitSelDlg* GetOpenDialog() const { return open_; }
  void SetOpenDialog(CUnitSelDlg* dlg) { open_ = dlg; }
  // Clears the pointer only when it still names this dialog.
  void ClearOpenDialog(const CUnitSelDlg* dlg) {
    if (open_ == dlg) open_ = nullptr;
  }

  // The start-up's answers: the main window (parent of the dialog) and the
  // full path of the profile file (where OK stores the choices).
  std::function<plat::Window*()> mainWindow;
  std::function<CStr()> profilePath;

  // Menu command 1100: raises the open dialog, or opens a new one. Answers 1.
  int OnMenuCommand(zEvent* e);
  // The same, for callers without an event; answers the dialog shown.
  CUnitSelDlg* ShowDialog();

 private:
  uint16_t templateId_ = 30000;
  CUnitSelDlg* open_ = nullptr;
};

class CUnitSelDlg : public CMessageFormDlg {
 public:
  // Builds the fields of every row and creates the window modelessly under
  // parent. The dialog deletes itself when its window is destroyed.
  CUnitSelDlg(plat::Window* parent, uint16_t templateId);
  ~CUnitSelDlg() override;

  bool CanAccept() override;
  bool CanCancel() override;

  // The three index arrays, one element per dialog row.
  const std::vector<int32_t>& GetChecked() const { return checked_; }
  const std::vector<int32_t>& GetApplied() const { return applied_; }
  const std::vector<int32_t>& GetInitial() const { return initial_; }
  CQdRadioField* GetRowField(size_t row) const { return row < fields_.size() ? fields_[row] : nullptr; }

 protected:
  bool OnInitDialog() override;
  void OnDestroying() override;

 private:
  int OnRowClicked(size_t row);

  std::vector<SUnitSelDlgEntry> rows_;
  std::vector<int32_t> checked_, applied_, initial_;
  // The selection's own id at opening: what Cancel puts back, also for a
  // selection whose current id has no button in its row.
  std::vector<int32_t> initialIds_;
  std::vector<CQdRadioField*> fields_;  // owned by the editor's field list
};

// Stores the template id, replaces the dialog rows and subscribes menu
// command 1100 on the menu. mainWindow and profilePath are the start-up's
// answers (see CBaseUnitsDialogHandler).
void RegisterUnitSelMenu(uint16_t templateId, const std::vector<SUnitSelDlgEntry>& rows, CQdMenu& menu,
                         std::function<plat::Window*()> mainWindow, std::function<CStr()> profilePath);
