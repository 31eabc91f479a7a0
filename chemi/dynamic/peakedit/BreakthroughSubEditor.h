// CBreakthroughSubEditor: the breakthrough editor's panel beside the graph —
// the switches that shift every component curve to a common zero and scale
// it to a common height (kept for the next run), the commands that find,
// delete and clear the intervals of every experiment, and the interval
// table of the current experiment.
#pragma once
#include <memory>
#include <vector>

#include "chemi/dynamic/peakedit/PeakEditorPanel.h"

class CPeakEditor;
class CPeakEditorData;
class CPeakListCtrlField;
class CQdButtonField;
class CQdCheckField;
struct zEvent;

namespace NBreakthrough {
class CIntervalTable;
class CEditGraphWin;
}  // namespace NBreakthrough

class CBreakthroughSubEditor : public CPeakEditorPanel {
 public:
  enum : int { IDC_NORMALIZE = 112, IDC_ZERO = 113, IDC_FIND = 114, IDC_DELETE = 115, IDC_CLEAR = 116, IDC_LIST = 117 };

  CBreakthroughSubEditor(CPeakEditor& editor, std::shared_ptr<CPeakEditorData> data);
  ~CBreakthroughSubEditor() override;

  static bool ReadZeroSetting();
  static bool ReadNormalizeSetting();

  void InitPanel() override;
  void ShowCurrentExperiment() override;
  CPeakTableListCtrl* GetListControl() const override;
  void EnableDeleteButtons(bool on) override;
  bool IsDeleteEnabled() const override;
  void AfterGraphEdit() override;
  void DisableAllRemembering() override;
  void RestoreEnabled() override;

  // The graph changed the intervals: the curves are built again and the
  // table refilled with select selected (-1 none).
  void OnIntervalsChanged(int select);

  int OnZeroChanged(zEvent*);
  int OnNormalizeChanged(zEvent*);
  int OnFind(zEvent*);
  int OnDelete(zEvent*);
  int OnClear(zEvent*);

 private:
  CQdButtonField* Button(int id, int (CBreakthroughSubEditor::*handler)(zEvent*));

  CPeakEditor& editor_;
  std::shared_ptr<CPeakEditorData> data_;
  bool zero_ = false, normalize_ = false;
  CQdCheckField* zeroField_ = nullptr;
  CQdCheckField* normalizeField_ = nullptr;
  CQdButtonField* delete_ = nullptr;
  CPeakListCtrlField* listField_ = nullptr;
  NBreakthrough::CIntervalTable* list_ = nullptr;
  std::vector<bool> savedEnabled_;
};
