// The options pages of the flow-chemisorption BET and Langmuir reports: the
// experiments the report may include (a checked list of the sample's
// flowing-gas experiments), and the report's own choices. The BET page's
// output boxes decide the pages of its multi-experiment modes, so they show
// in those modes and hide in the single-experiment mode.
#pragma once
#include <functional>
#include <memory>

#include "chemi/dynamic/ui/ExperimentListField.h"
#include "forms/QdEditor.h"

class CBETRpt;
class CLangmuirRpt;
class CTPVRpt;
class CSummaryRpt;
class CNexilReport;
class CQdCheckField;
class CQdCheckListBoxField;
class CQdListBoxField;
class CQdRadioField;

// The experiment rows of a report's options page: the experiment list
// field over the report's selection, or a disabled note when the sample has
// no experiments.
class CSelectedExperiments;

class CNexilExperimentRows {
 public:
  enum : int { IDC_LIST = 300, IDC_NONE = 301 };
  CNexilExperimentRows(CQdEditor& editor, CNexilReport& report, const SExperimentListOptions& options,
                       std::initializer_list<unsigned> none);
  // After the fields have their windows: the selection in step with the
  // sample, the page's own first-showing rule, then the list's rules.
  void Fill();
  CExperimentListField* GetList() const { return list_; }
  // A page's own rule for the first showing, run on the synchronised
  // selection before the list's rules.
  std::function<void(CSelectedExperiments&)> firstShowing;

 private:
  CQdEditor& editor_;
  CNexilReport& report_;
  CExperimentListField* list_ = nullptr;
  CQdListBoxField* none_ = nullptr;
};

class CBETRptEditor : public CQdEditor {
 public:
  enum : int {
    IDD_EDITOR = 21024, IDC_MODE_FIRST = 101, IDC_MODE_LAST = 103, IDC_SUMMARY = 104, IDC_PLOT = 105,
    IDC_ISOTHERM = 106,
  };
  enum : unsigned { IDS_NO_EXPERIMENTS = 21856, IDS_OPEN_SAMPLE = 21857 };
  CBETRptEditor(CBETRpt* report, CContainer* frame);
  ~CBETRptEditor() override;
  bool InitFields() override;
  // The output boxes show while a multi-experiment mode is chosen.
  void ShowOutputChoices();

 private:
  CBETRpt* report_;
  std::unique_ptr<CNexilExperimentRows> rows_;
  CQdRadioField* mode_ = nullptr;
  CQdCheckField* outputs_[3] = {nullptr, nullptr, nullptr};
};

class CLangmuirRptEditor : public CQdEditor {
 public:
  enum : int { IDD_EDITOR = 21042, IDC_RESULTS = 101, IDC_PLOT = 102, IDC_ISOTHERM = 103 };
  enum : unsigned { IDS_OPEN_SAMPLE = 21141 };
  CLangmuirRptEditor(CLangmuirRpt* report, CContainer* frame);
  ~CLangmuirRptEditor() override;
  bool InitFields() override;

 private:
  std::unique_ptr<CNexilExperimentRows> rows_;
};

// The total-pore-volume page: its flowing-gas experiments (the first of the
// highest concentration ticked on the first showing) and the factor that
// turns the adsorbed gas volume into the volume of the liquid adsorbate.
class CTPVRptEditor : public CQdEditor {
 public:
  enum : int { IDD_EDITOR = 21043, IDC_FACTOR = 100, IDC_FACTOR_LABEL = 101 };
  enum : unsigned { IDS_NO_SAMPLE = 21133, IDS_OPEN_SAMPLE = 21134 };
  CTPVRptEditor(CTPVRpt* report, CContainer* frame);
  ~CTPVRptEditor() override;
  bool InitFields() override;

 private:
  std::unique_ptr<CNexilExperimentRows> rows_;
};

// The breakthrough summary's page: its breakthrough experiments. On its
// first showing the helium and argon signals (labels with a word 4 or 40)
// are left out and the selection counts as the user's.
class CSummaryRptEditor : public CQdEditor {
 public:
  enum : int { IDD_EDITOR = 21125 };
  enum : unsigned { IDS_NO_SAMPLE = 21843, IDS_OPEN_SAMPLE = 21844 };
  CSummaryRptEditor(CSummaryRpt* report, CContainer* frame);
  ~CSummaryRptEditor() override;
  bool InitFields() override;

 private:
  std::unique_ptr<CNexilExperimentRows> rows_;
};

// Installs the pages as the BET, Langmuir, total-pore-volume and summary
// reports' option editors.
void InstallNexilReportEditors();
