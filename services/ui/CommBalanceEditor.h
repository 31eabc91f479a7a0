// CCommBalanceEditor: the balance settings dialog. The user says whether a
// balance is connected, on which port and with which line parameters; OK
// writes the three private settings that CCommBalance reads. A connection
// that is open keeps its old settings until the port is opened again.
//
// Constructing it runs it (modally); afterwards IsAccepted tells whether the
// settings were written.
#pragma once
#include "core/Str.h"
#include "forms/QdFormDialog.h"

class CIniSettings;
class CQdComboBoxField;

enum : int {
  IDD_BALANCE_SETTINGS = 1385,
  IDC_BALANCE_NONE = 100,
  IDC_BALANCE_CONNECTED = 101,
  IDC_BALANCE_PORT = 102,
  IDC_BALANCE_PARAM = 103,
};

class CCommBalanceEditor : public CMessageFormDlg {
 public:
  // The ports offered besides the configured one: "COM1" to "COM19".
  static constexpr int kListedPorts = 19;
  // Typed parameters are read back in full (the settings are read into 25 characters).
  static constexpr int kParamLength = 24;

  // parent: null for the main window; settings: null for those of CCommBalance::Instance.
  explicit CCommBalanceEditor(plat::Window* parent = nullptr, CIniSettings* settings = nullptr);

  bool InitFields() override;
  bool CanAccept() override;
  bool IsAccepted() const { return accepted_; }

 private:
  CIniSettings* settings_;
  int connected_ = 0;
  CStr param_;
  CStr configuredPort_;
  CQdComboBoxField* port_ = nullptr;
  bool accepted_ = false;
};
