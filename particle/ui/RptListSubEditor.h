// The report list of a particle sample as a check list: one line per named
// report, ticked while the report is printed, and (on editor pages) a
// button that opens the options of the report on the current line. The
// report-options page, the combined report's page and the report selection
// dialog all show their list this way.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdListField.h"
#include "forms/SubEditor.h"

class CParticleReport;
class CParticleReportList;
class CQdButtonField;
class CQdEditorBase;
struct zEvent;

// Lines are only made for present reports with a name, so a line finds its
// report through its item data (the report's position), never through the
// line's number.
class CReportCheckListBoxField : public CQdCheckListBoxField {
 public:
  using Reports = std::vector<std::shared_ptr<CParticleReport>>;
  CReportCheckListBoxField(int controlId, Reports& reports);

  // Fills the list again from the reports; the current line and the first
  // line shown stay where they were.
  void Load() override;
  CParticleReport* ReportOnLine(int line);
  CParticleReport* CurrentReport() { return ReportOnLine(GetCurSel()); }
  // The name of the report at a position; empty for none.
  CStr GetItemText(size_t position) const;
  // Called after a tick changed a report's enabled word.
  void SetOnReportChecked(std::function<void()> f) { onChecked_ = std::move(f); }

 private:
  int OnChecked(zEvent* e);

  Reports& reports_;
  bool filling_ = false;
  std::function<void()> onChecked_;
};

class CRptListSubEditor : public CSubEditor, public CUnitSelectionChangeNotify {
 public:
  // A button id of 0 makes the form without a button (the selection
  // dialog's).
  CRptListSubEditor(CQdEditorBase* editor, CParticleReportList& list, int buttonId, int listId);

  // Opens the options of the report on the current line, when it has any.
  int OnEditReport(zEvent* e);
  // The button is enabled only for a report with options.
  int OnSelChange(zEvent* e);
  // The report names follow the user's units.
  void OnUnitSelectionChange() override;
  void Refresh() override;

  CReportCheckListBoxField* GetList() const { return list_; }
  CQdButtonField* GetButton() const { return button_; }

 private:
  CParticleReportList& reports_;
  CReportCheckListBoxField* list_ = nullptr;
  CQdButtonField* button_ = nullptr;
};

// The sub-editor of CParticleReportList::AddListSubEditor, installed with
// the family's editors.
void InstallReportListSubEditor();
// The list's sub-editor on an editor page (installed first when needed).
CRptListSubEditor* AddReportListSubEditor(CParticleReportList& list, CQdEditorBase* editor, int buttonId, int listId);
