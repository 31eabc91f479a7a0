// CGasAdsDoseOptEditor: the dose options of the analysis conditions. Table
// models list the dose entries (a pressure and how its doses are sized) and
// edit one at a time in CGasAdsDoseOptEntryDlg; the pressures must rise and
// may then fall, never twice the same. Block models show the low-pressure
// dose, volume increment and tolerances, which the pressure options keep
// (the dose record has nowhere to store them).
#pragma once
#include <cstdint>
#include <vector>

#include "forms/QdEditor.h"
#include "forms/QdFormDialog.h"
#include "gasads/DoseOptions.h"
#include "gasads/PressureOptions.h"

class CQdButtonField;
class CQdListBoxField;
struct zEvent;

namespace NDoseOrder {
// Where a new entry of pressure p goes with the list selection sel; false
// (pos: the entry showing the same pressure) when one shows it already.
bool FindInsertPosition(const CGasAdsDoseOpt& d, uint16_t sel, double p, uint16_t& pos);
// Whether the pressures, p standing in for entry sel, rise strictly and then
// fall strictly.
bool IsValidOrder(const CGasAdsDoseOpt& d, uint16_t sel, double p);
// Whether two pressures show the same text.
bool SameText(double a, double b);
}  // namespace NDoseOrder

class CGasAdsDoseOptEditor;

class CGasAdsDoseOptEntryDlg : public CMessageFormDlg {
 public:
  enum : int {
    IDD_ENTRY = 5211,
    IDC_PRESSURE = 11661,
    IDC_PRESSURE_LABEL = 11662,
    IDC_TYPE_INCREMENT = 11663,
    IDC_TYPE_SECOND = 11664,
    IDC_INCREMENT = 11665,
    IDC_INCREMENT_LABEL = 11666,
    IDC_SECOND = 11667,
    IDC_SECOND_LABEL = 11670,
  };
  CGasAdsDoseOptEntryDlg(plat::Window* parent, CGasAdsDoseOptEntry* entry, CGasAdsDoseOptEditor* owner, bool first,
                         bool absolute);
  bool InitFields() override;

 private:
  void Accepted();
  CGasAdsDoseOptEntry* entry_;
  CGasAdsDoseOptEditor* owner_;
  bool first_;
  bool absolute_;
  DPressureAbs absolutePressure_;
};

class CGasAdsDoseOptEditor : public CQdEditor {
 public:
  enum : int {
    IDD_DOSE = 5186,
    IDD_DOSE_8208 = 5031,
    IDC_EDIT = 11652,
    IDC_PRESSURE_HEADER = 11653,
    IDC_DOSE_HEADER = 11654,
    IDC_INSERT = 11655,
    IDC_DELETE = 11657,
    IDC_PRESSURE_CAPTION = 11658,
    IDC_DOSE_CAPTION = 11659,
    IDC_CLEAR = 2163,
    IDC_LIST = 11651,
    IDC_LOW_DOSE_ON = 11621,
    IDC_LOW_DOSE = 11622,
    IDC_LOW_DOSE_UNIT = 11623,
    IDC_VOLUME_ON = 11624,
    IDC_VOLUME = 11625,
    IDC_VOLUME_UNIT = 11626,
    IDC_ABS_TOL = 11627,
    IDC_ABS_TOL_LABEL = 11630,
    IDC_ABS_TOL_UNIT = 11631,
    IDC_REL_TOL = 11632,
    IDC_REL_TOL_LABEL = 11633,
    IDC_REL_TOL_UNIT = 11634,
    IDC_RANGE_ON = 11635,
    IDC_RANGE_DOSE = 11636,
    IDC_RANGE_DOSE_UNIT = 11637,
    IDC_RANGE_TEXT = 11640,
    IDC_RANGE_LOW = 11641,
    IDC_RANGE_LOW_LABEL = 11642,
    IDC_RANGE_LOW_UNIT = 11643,
    IDC_RANGE_HIGH = 11644,
    IDC_RANGE_HIGH_LABEL = 11645,
    IDC_RANGE_HIGH_UNIT = 11646,
    IDC_RANGE_DOSE_LABEL = 11647,
  };
  enum : unsigned { IDS_EDIT_TITLE = 6781, IDS_INSERT_TITLE = 6782, IDS_BAD_ORDER = 6784, IDS_LAST_ENTRY = 6785,
                    IDS_CLEAR_ALL = 6786 };

  // pressure: the record that keeps the block fields (block models); null
  // shows the block read-only.
  CGasAdsDoseOptEditor(int templateId, CGasAdsDoseOpt* dose, CGasAdsPressureOpt* pressure, CContainer* frame,
                       const CFileSpec& file, bool absolute);
  ~CGasAdsDoseOptEditor() override;

  void SetAbsoluteMode(bool absolute);
  void OnUnitsChanged();
  void UpdateButtons();
  bool IsTableMode() const { return list_ != nullptr; }
  bool IsLocked() const { return locked_; }
  uint16_t GetSelection() const { return sel_; }
  void Select(uint16_t row);

  int OnInsert(zEvent*);
  int OnEdit(zEvent*);
  int OnDelete(zEvent*);
  int OnClearAll(zEvent*);
  int OnListSelChange(zEvent*);
  int OnListDoubleClick(zEvent*);

 private:
  bool RunEntryDialog(CGasAdsDoseOptEntry& entry, unsigned titleId, bool first);
  void FillList();
  bool Has(int id) const;

  CQdButtonField* insert_ = nullptr;
  CQdButtonField* edit_ = nullptr;
  CQdButtonField* clear_ = nullptr;
  CQdButtonField* delete_ = nullptr;
  CQdListBoxField* list_ = nullptr;
  uint16_t sel_ = 0;
  CGasAdsDoseOpt* dose_;
  CGasAdsPressureOpt* pressure_;
  int templateId_;
  bool absolute_;
  bool locked_ = false;
  std::vector<CQdField*> block_;
  CGasAdsPressureOpt shownOnly_;
};
