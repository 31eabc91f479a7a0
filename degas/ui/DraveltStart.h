// CDraveltStart: the modal dialog in which the user gives gas-adsorption
// sample files to the free ports of a degas unit and reviews each port's
// degas conditions before the runs start. A port that is already running
// shows its sample and cannot be changed.
#pragma once
#include <array>

#include "degas/Dravelt.h"
#include "forms/QdFormDialog.h"

class CQdButtonField;
class CQdStaticField;
class CNoviceDegasCondEditor;

enum : int {
  IDD_DRAVELT_START = 5060,
  IDC_DRAVELT_START_SAMPLE = 302,
  IDC_DRAVELT_START_LABEL = 303,
  IDC_DRAVELT_START_COND = 304,
  IDC_DRAVELT_START_CHOOSE = 305,
  IDC_DRAVELT_START_REMOVE = 306,
};

enum : unsigned { IDS_DRAVELT_TOO_MANY_FILES = 8403, IDS_DRAVELT_CHOOSE_TITLE = 1613 };

class CDraveltStart : public CMessageFormDlg {
 public:
  CDraveltStart(plat::Window* parent, const std::array<SDraveltStartEntry, 6>& entries, const CStr& title);
  bool InitFields() override;

  bool IsChosen(int port) const { return chosen_[static_cast<size_t>(port)]; }
  const std::array<bool, 6>& GetChosen() const { return chosen_; }
  bool IsLocked(int port) const { return locked_[static_cast<size_t>(port)]; }

  // The files given from the port upward, as the file selector hands them.
  void TakeFiles(int port, const std::vector<CFileSpec>& files);
  void OnChoose(int port);
  void OnRemove(int port);

 private:
  void UpdateAccept();

  std::array<SDraveltStartEntry, 6> entries_;
  std::array<bool, 6> locked_{};
  std::array<bool, 6> chosen_{};
  CStr title_;
  std::array<CQdStaticField*, 6> sample_{};
  std::array<CQdStaticField*, 6> label_{};
  std::array<CQdButtonField*, 6> choose_{}, remove_{};
  std::array<CNoviceDegasCondEditor*, 6> editors_{};
};

// Runs the dialog for the unit's start (the window layer's part of it).
bool RunDraveltStartDialog(CDravelt& unit, std::array<SDraveltStartEntry, 6>& entries, const CStr& title,
                           std::array<bool, 6>& chosen);
