// CROBaseEditor: the core of every report-options editor page: the list of
// the record's report types with a check mark per selected report (1221),
// the button that opens the options of the report under the cursor (1220,
// also a double-click), the overlay button (1217, when the form has it) and
// the combo from which the settings of another options file of the same
// kind are loaded (1171). The families' editors derive from it and add their
// own fields.
#pragma once
#include <functional>
#include <vector>

#include "forms/QdEditor.h"

class CReportOptionsBase;
class CQdCheckListBoxField;
class CQdButtonField;
class CFileSelectComboField;
struct zEvent;

// Told when the overlay list of the edited options changed.
class COverlaysMonitor {
 public:
  virtual ~COverlaysMonitor() = default;
  virtual void OnOverlaysChanged() = 0;
};

class CROBaseEditor : public CQdEditor {
 public:
  enum : int { IDC_SETTINGS_FILE = 1171, IDC_OVERLAYS = 1217, IDC_EDIT_REPORT = 1220, IDC_REPORT_LIST = 1221 };
  enum : int { kRpoFileKind = 4, kSpcFileKind = 9 };
  enum : unsigned { IDS_FOREIGN_SETTINGS_FILE = 1401, IDS_OTHER_KIND_SETTINGS_FILE = 1418 };

  CROBaseEditor(int templateId, CReportOptionsBase* options, CContainer* frame);
  ~CROBaseEditor() override;

  // Fields reloaded and the report list rebuilt from the selection.
  void UpdateFields() override;

  void AddOverlaysMonitor(COverlaysMonitor* monitor);
  void RemoveOverlaysMonitor(COverlaysMonitor* monitor);
  const std::vector<COverlaysMonitor*>& GetOverlaysMonitors() const { return monitors_; }

  int OnReportChecked(zEvent* e);
  int OnReportSelected(zEvent* e);
  int OnEditReportOptions(zEvent* e);
  int OnChooseOverlays(zEvent* e);
  int OnLoadSettingsFile(zEvent* e);

  CReportOptionsBase* GetOptions() const { return options_; }
  CQdCheckListBoxField* GetReportListField() const { return reportList_; }
  CQdButtonField* GetEditButton() const { return editButton_; }
  CFileSelectComboField* GetSettingsCombo() const { return settingsCombo_; }
  // The report-list index of the list's current line (-1 when none).
  int CurrentReportIndex() const;

  // Loads the settings of another options file into the edited options (the
  // step behind combo 1171, after the file's kind was checked); options of
  // their own kind replace it (the SPC documents ask and drop their records).
  virtual bool LoadSettingsFile(const CFileSpec& file);

  // Runs a load of settings into the options; when it fails the options
  // and their report types are put back as they were, so that a damaged
  // settings file costs nothing.
  // The page that edits `options` among the pages of `frame` and of the
  // windows it sits in (a report's own page is a child window of the
  // document's), or null.
  static CROBaseEditor* FindEditing(CContainer* frame, const CReportOptionsBase* options);
  static bool LoadKeepingOnFailure(CReportOptionsBase& options, const std::function<bool()>& load);

 private:
  std::vector<COverlaysMonitor*> monitors_;
  CReportOptionsBase* options_;
  CQdCheckListBoxField* reportList_ = nullptr;
  CQdButtonField* editButton_ = nullptr;
  CFileSelectComboField* settingsCombo_ = nullptr;
  // While the list is rebuilt its lines' marks are not the user's.
  bool refreshing_ = false;
};
