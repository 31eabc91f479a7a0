// CBreakthroughSubEditor: the breakthrough editor's panel beside the graph —
// the switches that shift every component curve to a common zero and scale
// it to a common height (kept for the next run), the commands that find,
// delete and clear the intervals of every experiment, the interval table of
// the current experiment, the sample's mass, and per gas the adsorptive
// file that gives its components (a change recomputes every interval).
#pragma once
#include <memory>
#include <vector>

#include "chemi/dynamic/peakedit/PeakEditorPanel.h"
#include "core/FileSpec.h"
#include "core/Str.h"
#include "documents/SampleMass.h"

class CContainer;
class CFileSelectComboField;
class CPeakEditor;
class CPeakEditorData;
class CPeakListCtrlField;
class CQdButtonField;
class CQdCheckField;
class CChemLibCollectedData;
template <class T>
class CQdNumericEditField;

namespace NFlowChem {
class CSelectiveAdsData;
}
struct zEvent;

namespace NBreakthrough {
class CIntervalTable;
class CEditGraphWin;
}  // namespace NBreakthrough

class CBreakthroughSubEditor : public CPeakEditorPanel {
 public:
  enum : int { IDC_NORMALIZE = 112, IDC_ZERO = 113, IDC_FIND = 114, IDC_DELETE = 115, IDC_CLEAR = 116, IDC_LIST = 117 };
  enum : int { IDC_GAS_FILE = 100, IDC_GAS_EDIT = 106, kMaxGases = 6 };
  enum : int { IDC_MASS = 4002, IDC_MASS_LABEL = 4032, IDC_MASS_UNIT = 4062 };
  enum : unsigned { IDS_NO_FILE = 3358 };
  // Only the adsorptive files this program wrote are offered.
  static constexpr const char16_t* kGasFileProgram = u"Zadoravo";
  // An adsorptive file the gases can be bound to: attributes 4 and 6.
  struct SCandidate {
    CFileSpec file;
    CStr name, mnemonic;
  };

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
  int OnMassChanged(zEvent*);

  // Gas i: its edit button opens its adsorptive record; its combo binds it
  // to a file (the first entry: none).
  void OnGasEdit(int i);
  void OnGasFileSelected(int i);
  void ApplyGasData(int i);
  void RefreshGasControls(int i);
  void RebuildCandidateList();
  // Every gas again from its file (the fields were reloaded).
  void Refresh() override;
  // The adsorptive windows the edit buttons opened, closed at once (the
  // editor goes).
  void CloseGasWindows();
  size_t CountGasWindows() const { return gasWindows_.size(); }
  const std::vector<SCandidate>& GetCandidates() const { return candidates_; }
  CFileSelectComboField* GetGasCombo(int i) const { return i >= 0 && i < static_cast<int>(gasCombos_.size()) ? gasCombos_[static_cast<size_t>(i)] : nullptr; }
  CQdButtonField* GetGasButton(int i) const { return i >= 0 && i < static_cast<int>(gasButtons_.size()) ? gasButtons_[static_cast<size_t>(i)] : nullptr; }

 private:
  // Watches one adsorptive window: when it closes, its gas is refreshed.
  class CGasWindow;
  // The adsorptive files a gas can be bound to, each shown by its name.
  class CGasFileCombo;
  void OnGasWindowClosed(CGasWindow* window);
  int GasCount() const;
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
  CChemLibCollectedData* collected_ = nullptr;
  DSampleMass mass_;
  CQdNumericEditField<double>* massField_ = nullptr;
  std::vector<SCandidate> candidates_;
  std::vector<std::shared_ptr<NFlowChem::CSelectiveAdsData>> records_;
  std::vector<CFileSelectComboField*> gasCombos_;
  // The name of each gas's chosen file (empty: none); the combos keep it
  // chosen when they list the folder again.
  CStr gasFiles_[kMaxGases];
  std::vector<CQdButtonField*> gasButtons_;
  bool refreshing_ = false;
  std::vector<std::unique_ptr<CGasWindow>> gasWindows_;
};
