// The experiments a graph of the flow-chemisorption reports draws (dialog
// 21122): a check list of the sample's experiments and, while overlays are
// included, of the overlay samples' experiments after them; button 1217
// chooses the overlay samples. Overlay samples are read one after the other
// with the window kept responsive between them. Cancel gives back the
// selection, the overlay list and the include-overlays flag.
#pragma once
#include <cstdint>
#include <optional>

#include "chemi/dynamic/SelectExperiment.h"
#include "core/FileSpec.h"
#include "forms/QdFormDialog.h"

class CChemLibCollectedData;
class CNexilReportOptions;
class CQdCheckListBoxField;

class CSelectExperimentsDlg : public CMessageFormDlg {
 public:
  enum : int { IDD_DIALOG = 21122, IDC_LIST = 300, IDC_OVERLAYS = 1217 };
  // The list shows only when the sample has experiments, its file is known
  // and there is a selection to edit.
  CSelectExperimentsDlg(plat::Window* parent, CChemLibCollectedData* data, const CFileSpec& sampleFile,
                        CNexilReportOptions* options, CSelectedExperiments* selection);
  bool InitFields() override;
  // Brings the selection in step with the sample and the overlays and lists it.
  void FillList();
  CQdCheckListBoxField* GetList() const { return list_; }

 private:
  void OnCancel() override;
  void ChooseOverlays();
  void Reload(size_t rows);
  CChemLibCollectedData* data_;
  CFileSpec sampleFile_;
  CNexilReportOptions* options_;
  CSelectedExperiments* selection_;
  CQdCheckListBoxField* list_ = nullptr;
  uint8_t savedOverlayFlag_ = 0;
  // The selection as it was, copied whole: the peaks' texts of its entries
  // are not stored, so a round trip through the record would lose them.
  std::optional<CSelectedExperiments> savedSelection_;
};
