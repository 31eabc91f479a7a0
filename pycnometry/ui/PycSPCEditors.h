// The windows of the pycnometry SPC documents: the document's page with
// the series type (standard or foam), the dialog in which the user ticks
// the variables a list follows (one box per variable, ids 100 to 179) and,
// for a foam list, the five pages of further foam variables it opens.
#pragma once
#include <array>
#include <cstdint>

#include "forms/QdFormDialog.h"
#include "reports/spc/ui/SPCReportOptEditor.h"

class CQdRadioField;
struct zEvent;

namespace NPyc {

class CSPCOpt;
class CSPCVarList;

class CSPCOptEditor : public CSPCReportOptEditor {
 public:
  enum : int { IDD = 23024, IDC_STANDARD = 100, IDC_FOAM = 101 };
  CSPCOptEditor(int templateId, CSPCOpt* options, CContainer* frame);
  ~CSPCOptEditor() override;
  int OnEditVariables(zEvent* e) override;
  CQdRadioField* GetTypeField() const { return type_; }

 private:
  int OnTypeClicked(zEvent*);
  CSPCOpt* options_;
  CQdRadioField* type_ = nullptr;
};

using SPCFlags = std::array<uint16_t, 80>;

class CSPCVarListEditor : public CMessageFormDlg {
 public:
  enum : int {
    IDD_STANDARD = 23025, IDD_FOAM = 23026, IDD_STANDARD_ASPHALT = 23038, IDD_FOAM_ASPHALT = 23039,
    IDD_FOAM_PAGE_FIRST = 23027, IDC_FIRST_VARIABLE = 1300, IDC_FIRST_USER_PARAMETER = 1305,
    IDC_FIRST_PAGE_BUTTON = 1390, IDC_LAST_PAGE_BUTTON = 1394,
  };
  static constexpr int kAsphaltFlag = 15;
  static int TemplateFor(const CSPCVarList& list);

  CSPCVarListEditor(plat::Window* parent, int templateId, CSPCVarList& list);
  bool InitFields() override;
  bool CanAccept() override;
  const SPCFlags& GetSelected() const { return selected_; }
  SPCFlags& Selected() { return selected_; }
  // Opens the foam page of button 1390 + k (k 0 to 4) modally.
  bool OpenFoamPage(int k);

 private:
  int OnPageButton(zEvent* e);
  CSPCVarList& list_;
  bool isFoam_;
  SPCFlags selected_{};
};

class CSPCFoamEditor : public CMessageFormDlg {
 public:
  CSPCFoamEditor(plat::Window* parent, int templateId, SPCFlags& target);
  bool InitFields() override;
  bool CanAccept() override;

 private:
  SPCFlags flags_;
  SPCFlags& target_;
};

// The variables dialog of the list and the page of the SPC documents.
void InstallPycSPCEditors();

}  // namespace NPyc
