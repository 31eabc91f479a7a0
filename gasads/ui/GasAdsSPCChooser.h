// The choosers of the gas-adsorption SPC variables: CGLSPCOptionsEditor
// (template 5000) with one check box per variable (control 1800 + the
// variable's chooser entry, see SPCChooserId) and a button (1899) that opens
// CGLSPCMoreOptionsEditor (template 5004) with the further variables. The
// further dialog works on a copy of the chooser's flags: OK hands its flags
// back, Cancel drops them. Accepting the chooser rebuilds the list from the
// checked boxes (each new variable with the values 760 and 0); cancelling
// it leaves the list as it was.
//
// The user-parameter boxes (1843-1845) carry the names of the current
// default sample's parameters; a parameter not offered for display, or no
// default sample at all, hides its box and clears its flag.
#pragma once
#include <array>
#include <cstdint>

#include "core/AdsorptionQuantities.h"
#include "forms/QdFormDialog.h"
#include "gasads/reports/GasAdsSPCVariable.h"

class CGLSPCOptionsEditor : public CMessageFormDlg {
 public:
  enum : int {
    IDD_CHOOSER = 5000,
    IDD_MORE = 5004,
    IDC_FIRST_VARIABLE = 1800,
    IDC_MORE = 1899,
    IDC_USER_PARAMETER_1 = 1843,
    IDC_BJH_AD_WIDTH = 1825,
    IDC_BJH_DES_WIDTH = 1826,
    IDC_DH_AD_WIDTH = 1851,
    IDC_DH_DES_WIDTH = 1852,
  };
  enum : unsigned { IDS_BJH_AD_WIDTH = 7824, IDS_BJH_DES_WIDTH = 7825, IDS_DH_AD_WIDTH = 7826, IDS_DH_DES_WIDTH = 7827 };
  using Flags = std::array<short, CGasLibSPCVariable::kCount>;

  CGLSPCOptionsEditor(plat::Window* parent, CGasLibSPCVarList& list);
  ~CGLSPCOptionsEditor() override;

  bool InitFields() override;
  // Rebuilds the list from the flags (always succeeds).
  bool CanAccept() override;
  // The further-variables dialog; true when it was accepted.
  bool RunMoreVariables();

  Flags& GetFlags() { return flags_; }
  const CStr& GetTitle() const { return title_; }

  // The pore-width boxes name the current pore dimension (either template).
  static void SetPoreWidthTexts(plat::Window& dialog);
  // The chooser entries each template holds.
  static bool InMainTemplate(int entry);

 private:
  CGasLibSPCVarList& list_;
  DPressureAbs pressure_;
  Flags flags_{};
  CStr title_;
};

class CGLSPCMoreOptionsEditor : public CMessageFormDlg {
 public:
  CGLSPCMoreOptionsEditor(CGLSPCOptionsEditor& chooser);
  bool InitFields() override;
  // OK: the chooser takes this dialog's flags.
  bool CanAccept() override;
  CGLSPCOptionsEditor::Flags& GetFlags() { return flags_; }

 private:
  CGLSPCOptionsEditor& chooser_;
  CGLSPCOptionsEditor::Flags flags_;
};

// Installs the chooser as the way the family's variable list is edited.
void InstallGasAdsSPCVariableChooser();
