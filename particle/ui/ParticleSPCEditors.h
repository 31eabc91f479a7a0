// The windows of the particle-sizing SPC documents: the document's page,
// the variable-list dialog with its four sub-dialogs (sample variables,
// analysis-condition variables, sizes, cumulative values) and the option
// page of the size-distribution history.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/GenericQuantities.h"
#include "forms/QdEditor.h"
#include "forms/QdFormDialog.h"
#include "particle/ParticleQuantities.h"
#include "reports/spc/ui/SPCReportOptEditor.h"

class CUserParameterList;
struct zEvent;

namespace NPartlib {

class CSPCOpt;
class CSPCPSDHistory;
class CVedezeSPCVarList;

class CVedezeSPCOptEditor : public CSPCReportOptEditor {
 public:
  CVedezeSPCOptEditor(int templateId, CSPCOpt* options, CContainer* frame);
  int OnEditVariables(zEvent* e) override;

 private:
  CSPCOpt* options_;
};

class CSPCVarListEditor : public CMessageFormDlg {
 public:
  enum : int {
    IDD = 24035, IDC_TEST = 6520, IDC_FIRST_PARAMETER = 6550, IDC_SECOND_PARAMETER = 6551, IDC_MINIMUM = 6580,
    IDC_SAMPLE_BUTTON = 6561, IDC_CONDITION_BUTTON = 6562, IDC_SIZE_BUTTON = 6563, IDC_CUMULATIVE_BUTTON = 6564,
  };
  enum : unsigned {
    IDS_NEEDS_SCALE = 16832, IDS_NEEDS_BASIS = 16833, IDS_POSITION_9 = 17473, IDS_POSITION_8 = 17472,
    IDS_CUMULATIVE_BUTTON = 16801,
  };
  static constexpr std::array<int, 11> kKindIds{6530, 6531, 6532, 6533, 6534, 6539, 6535, 6536, 6537, 6538, 6540};

  CSPCVarListEditor(plat::Window* parent, CVedezeSPCVarList& list, const CUserParameterList* parameters);
  bool InitFields() override;
  bool CanAccept() override;
  // The message that refuses the selections; empty when they are accepted.
  static CStr Validate(const CVedezeSPCVarList& list);
  // The sub-dialog of button 6561 to 6564, modally.
  bool OpenSubDialog(int buttonId);

 private:
  int OnButton(zEvent* e);
  CVedezeSPCVarList& list_;
  const CUserParameterList* parameters_;
  DGeneric0 first_, second_;
};

// Sizes (24036) and cumulative values (24037): ten entries with their
// choice and value, and the bases of their variables.
class CSPCEntriesEditor : public CMessageFormDlg {
 public:
  enum : int { IDD_SIZES = 24036, IDD_CUMULATIVES = 24037, IDC_LABEL = 6550 };
  CSPCEntriesEditor(plat::Window* parent, CVedezeSPCVarList& list, bool cumulative);
  bool InitFields() override;
  bool CanAccept() override;

 private:
  CVedezeSPCVarList& list_;
  bool cumulative_;
  std::array<short, 10> choices_{};
  std::array<DParticleSize, 10> sizes_;
  std::array<DCumulativeValue, 10> values_;
  std::array<short, 4> bases_{};
};

// Checks over a copy of flags: the sample variables (24038, 6510-6515) and
// the analysis-condition variables (24068, 6930-6939).
class CSPCFlagsEditor : public CMessageFormDlg {
 public:
  enum : int { IDD_SAMPLE = 24038, IDD_CONDITIONS = 24068, IDC_SAMPLE_FIRST = 6510, IDC_CONDITION_FIRST = 6930 };
  CSPCFlagsEditor(plat::Window* parent, int templateId, std::vector<short>& flags,
                  const CUserParameterList* parameters);
  bool InitFields() override;
  bool CanAccept() override;

 private:
  std::vector<short>& target_;
  std::vector<short> flags_;
  int templateId_;
  const CUserParameterList* parameters_;
};

class CSPCPSDHistoryEdit : public CQdEditor {
 public:
  enum : int { IDD = 6540, IDC_FIRST_MODE = 1332, IDC_LAST_MODE = 1336 };
  CSPCPSDHistoryEdit(CSPCPSDHistory& history, CContainer* frame);
};

void InstallParticleSPCEditors();

}  // namespace NPartlib
