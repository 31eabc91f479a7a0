// The windows of the porosimetry SPC documents: the document's page (the
// SPC page with the family's variables dialog behind its Variables
// button), the variables dialog (one box per variable in the family's
// order, with the pressure of the apparent-density variable) and the
// option page of the pore-size-distribution history.
#pragma once
#include <array>
#include <cstdint>

#include "forms/QdEditor.h"
#include "forms/QdFormDialog.h"
#include "porosimetry/PoroQuantities.h"
#include "porosimetry/series/SulvekSPCVariable.h"
#include "reports/spc/ui/SPCReportOptEditor.h"

class CHgporoSPCOpt;
class CSulvekSPCPSDHistory;
class CQdCheckField;

class CHgporoSPCOptEditor : public CSPCReportOptEditor {
 public:
  CHgporoSPCOptEditor(int templateId, CHgporoSPCOpt* options, CContainer* frame);
  ~CHgporoSPCOptEditor() override;
  int OnEditVariables(zEvent* e) override;

 private:
  CHgporoSPCOpt* options_;
};

class CSulvekSPCOptionsEditor : public CMessageFormDlg {
 public:
  enum : int {
    IDD = 19042, IDC_FIRST = 101, IDC_PRESSURE = 141, IDC_PRESSURE_LABEL = 139, IDC_PRESSURE_UNIT = 140,
    kPressurePosition = 16,
  };
  CSulvekSPCOptionsEditor(plat::Window* parent, CSulvekSPCVarList& list);
  bool InitFields() override;
  bool CanAccept() override;
  std::array<int16_t, NHgPoroSPC::kVariableCount>& Flags() { return flags_; }
  DJaxtilPressure& Pressure() { return pressure_; }

 private:
  CSulvekSPCVarList& list_;
  std::array<int16_t, NHgPoroSPC::kVariableCount> flags_{};
  DJaxtilPressure pressure_;
  bool bound_ = false;
};

class CSulvekSPCPSDHistoryEditor : public CQdEditor {
 public:
  enum : int {
    IDD = 19064, IDC_TITLE_FIRST = 1332, IDC_TITLE_LAST = 1333, IDC_VAR_FIRST = 531, IDC_VAR_LAST = 533,
    IDC_RUN_FIRST = 534, IDC_RUN_LAST = 535, IDC_RANGE_FIRST = 536, IDC_RANGE_LAST = 537,
  };
  CSulvekSPCPSDHistoryEditor(CSulvekSPCPSDHistory* history, CContainer* frame);
  ~CSulvekSPCPSDHistoryEditor() override;

 private:
  CSulvekSPCPSDHistory* history_;
};

// The variables dialog, the document's page and the history's page.
void InstallHgporoSPCEditors();
