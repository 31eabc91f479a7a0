// The export-options dialog of the flow-chemisorption export: which sections
// a sample's page holds, which experiments, how its recorded data are
// thinned or cut to a time range, whether peaks are given per sample mass,
// and (with a destination) where the export goes.
//
// Cancel gives the options back as they were when the dialog opened,
// the experiments ticked in its list included: the dialog keeps a copy of
// the selection of its own rather than a second reference to it.
#pragma once
#include <memory>
#include <vector>

#include "forms/QdFormDialog.h"

class CFlowChemExportOptions;
class CFlowChemSample;
class CReportDest;
class CReportDestSubEditor;
class CQdCheckListBoxField;
class CQdCheckField;
class CQdField;

class CFlowChemExportOptionsEditor : public CMessageFormDlg {
 public:
  enum : int { IDD_WITH_DESTINATION = 21006, IDD_WITHOUT_DESTINATION = 21116, IDD_BREAKTHROUGH = 21121 };
  enum : int { IDC_LIST = 300, IDC_NO_LIST = 301, IDC_NO_LIST_LABEL = 302 };

  // sample and destination may be null: the other file kinds, or no
  // destination fields.
  CFlowChemExportOptionsEditor(CFlowChemSample* sample, CReportDest* destination, CFlowChemExportOptions& options,
                               bool showSteps);
  ~CFlowChemExportOptionsEditor() override;

  static int TemplateFor(const CFlowChemSample* sample, const CReportDest* destination);

  bool InitFields() override;
  bool CanAccept() override;
  bool CanCancel() override;
  CQdCheckListBoxField* GetList() const { return list_; }

 private:
  CFlowChemExportOptions& options_;
  std::unique_ptr<CFlowChemExportOptions> snapshot_;
  CReportDestSubEditor* destEditor_ = nullptr;
  CQdCheckListBoxField* list_ = nullptr;
  size_t listed_ = 0;
  std::vector<CQdCheckField*> rules_;
  // Edit fields and the box that must be ticked (and enabled) for them.
  std::vector<std::pair<CQdCheckField*, CQdField*>> dependents_;
};
