// The check list of a porosimetry report list: one line per report the list
// offers (its name with the instance suffix), checked when the report is
// selected; a check mark changed on the current line selects or deselects
// that report at once. Lines carry their entry's list position as item
// data, so a line's place is not its position where entries are left out.
// CReportListDlg shows the list alone (template 1254) before a report run
// that asks first.
#pragma once
#include <functional>

#include "core/Str.h"
#include "forms/QdFormDialog.h"
#include "forms/QdListField.h"

class CHgReportListBase;
struct zEvent;

namespace NHgPoroUi {

class CReportCheckListBoxField : public CQdCheckListBoxField {
 public:
  using ItemText = std::function<CStr(const CHgReportListBase& list, unsigned position)>;
  CReportCheckListBoxField(int controlId, CHgReportListBase& list, ItemText text);
  bool SetContainer(CQdEditorBase* container) override;
  void Load() override;
  // The list position of a line, or -1.
  int PositionOfLine(int line);
  // The position of the current line, or -1.
  int SelectedPosition();

 private:
  int OnChecked(zEvent*);
  CHgReportListBase& list_;
  ItemText text_;
};

// The item text the report options give their check lists.
CStr ReportItemText(const CHgReportListBase& list, unsigned position);

class CReportListDlg : public CQdFormDialog {
 public:
  enum : int { IDD = 1254, IDC_REPORTS = 2233 };
  CReportListDlg(plat::Window* parent, CHgReportListBase& list);

 private:
  CReportCheckListBoxField* reports_ = nullptr;
};

}  // namespace NHgPoroUi
