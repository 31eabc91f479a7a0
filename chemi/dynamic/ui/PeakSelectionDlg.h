// The peak selection of one experiment of a signal graph (dialog 21020): a
// check list of the experiment's peaks and the kind of label the graph
// writes beside them. Without an experiment the dialog offers only the label
// kind that new experiments receive. Cancel gives back what the dialog
// changed.
#pragma once
#include <cstdint>
#include <optional>

#include "chemi/dynamic/SelectExperiment.h"
#include "forms/QdFormDialog.h"
#include "forms/QdListField.h"

// The check list of a CSelectedPeaks: one row per peak, ticked while the
// peak is selected; a tick or a click on the mark toggles the peak.
class CPeakListField : public CQdCheckListBoxField {
 public:
  CPeakListField(int controlId, CSelectedPeaks& peaks);
  void Load() override;

 private:
  CSelectedPeaks& peaks_;
};

class CPeakSelectionDlg : public CQdFormDialog {
 public:
  enum : int { IDD_DIALOG = 21020, IDC_PEAKS = 100, IDC_NONE = 101, IDC_LABEL_FIRST = 102, IDC_LABEL_LAST = 105 };
  enum : unsigned { IDS_NO_EXPERIMENT = 21961 };
  // The peaks and the label kind of one selection entry.
  CPeakSelectionDlg(plat::Window* parent, CSelectExperiment& entry);
  // Only the label kind new entries receive; restored on Cancel.
  CPeakSelectionDlg(plat::Window* parent, uint16_t& newEntryLabelKind);
  bool InitFields() override;
  CPeakListField* GetPeakList() const { return peaks_; }

 private:
  void OnCancel() override;
  CPeakListField* peaks_ = nullptr;
  // The entry as it was, copied whole: the peaks' texts are not stored, so
  // a round trip through the record would lose them.
  CSelectExperiment* entry_ = nullptr;
  std::optional<CSelectExperiment> savedEntry_;
  uint16_t savedKind_ = 0;
  uint16_t* restore_ = nullptr;
};
