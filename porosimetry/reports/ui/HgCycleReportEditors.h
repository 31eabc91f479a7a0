// The options pages of the pore-throat ratio, Reverberi and user-defined
// reports, opened from the sample's Report Options page, and the same
// options as a dialog over an interactive editor.
#pragma once
#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class CJaxtilReport;
class CPoreThroatRatio;
class CReverberiReport;

class CPoreThroatRatioEditor : public CQdEditor {
 public:
  enum : int { IDD = 19081, IDC_GRAPH = 107, IDC_TABLE = 108 };
  CPoreThroatRatioEditor(CContainer* parent, CPoreThroatRatio* report, const CFileSpec& file);
  const void* Edited() const { return report_; }

 private:
  CPoreThroatRatio* report_;
};

// Per graph kind i (0 cumulative, 1 log differential, 2 map): its switch,
// whether every pair is shown or only those of a range of largest sizes,
// and whether the pore-size axis scales itself or keeps a range.
class CReverberiReportEditor : public CQdEditor, public CUnitSelectionChangeNotify {
 public:
  enum : int { IDD = 19092, IDC_TABLES = 2420, IDC_KIND = 2421, IDC_ALL = 2424, IDC_AUTO = 2427,
               IDC_SEGMENT_FROM = 2430, IDC_AXIS_FROM = 2433, IDC_SEGMENT_TO = 2436, IDC_AXIS_TO = 2439 };
  CReverberiReportEditor(CContainer* parent, CReverberiReport* report, const CFileSpec& file);
  const void* Edited() const { return report_; }
  // The captions name the pore size as the display shows it.
  void OnUnitSelectionChange() override;

 private:
  CReverberiReport* report_;
};

// The options of those two reports as dialogs (the interactive editors'
// Options command), on the templates of their pages.
class CPoreThroatRatioDlg : public CInteractiveModalDialog {
 public:
  CPoreThroatRatioDlg(CQdEditor* view, CPoreThroatRatio& report);
  bool InitFields() override;

 private:
  CPoreThroatRatio& report_;
};

class CReverberiReportDlg : public CInteractiveModalDialog {
 public:
  CReverberiReportDlg(CQdEditor* view, CReverberiReport& report);
  bool InitFields() override;

 private:
  CReverberiReport& report_;
};

// The three reports' pages open from the Report Options page from then on
// (the other report types' editors as before).
void InstallHgCycleReportEditors();
