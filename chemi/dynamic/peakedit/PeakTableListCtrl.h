// CPeakTableListCtrl: the list beside a peaks graph, one row per apex (a
// peak or an interval), and CPeakListCtrlField, the list control field of
// the editor's form that holds it. Selecting a row highlights its mark and
// enables the delete buttons; Esc clears the selection and Delete removes
// the selected peak.
#pragma once
#include <memory>
#include <vector>

#include "core/Str.h"
#include "forms/QdListCtrlField.h"

class CPeakEditor;
class CPeakTableListCtrl;

class CPeakListCtrlField : public CQdListCtrlField {
 public:
  enum : int { kControlId = 100 };
  explicit CPeakListCtrlField(int controlId = kControlId);
  ~CPeakListCtrlField() override;

  bool SetContainer(CQdEditorBase* container) override;
  void OnListKey(int virtualKey, int repeatCount, int flags) override;
  // The list this field shows (owned by the field).
  void SetList(std::unique_ptr<CPeakTableListCtrl> list) { list_ = std::move(list); }
  CPeakTableListCtrl* GetList() const { return list_.get(); }

 private:
  std::unique_ptr<CPeakTableListCtrl> list_;
};

class CPeakTableListCtrl {
 public:
  CPeakTableListCtrl(CPeakEditor& owner, CPeakListCtrlField& field);
  virtual ~CPeakTableListCtrl() = default;

  virtual void Fill(int selectRow) = 0;
  virtual std::vector<CStr> GetColumnTitles() const = 0;
  virtual std::vector<CStr> GetRowTexts(int row) const = 0;
  virtual void OnSelectionChanged(int row) {}
  virtual int GetSelectedRow() const;
  // The selected row of the list itself, the first included.
  int GetListRow() const;
  virtual int GetRowCount() const;

  void Select(int row);
  void Show(bool show);
  CPeakListCtrlField& GetField() const { return field_; }
  // The field's key presses while a row is selected.
  void OnKey(int virtualKey);
  // Columns laid out once the field's control exists.
  void SetUpColumns();

 protected:
  // Rows replaced by these texts (redrawing held), the header set, the
  // columns sized, selectRow selected.
  void FillRows(int rows, int selectRow);
  CPeakEditor& owner_;
  CPeakListCtrlField& field_;

 private:
  int OnSelectionEvent();
  int OnClickEvent();
};
