// The options editors of the pycnometry report entries, each a page in a
// child window of the document's window: the combined report's own report
// list with the edit button of its selected entry; the tabular report's
// title, seven columns and statistics flags; the summary report's statistics
// flags and limits per result; the equilibration report's quantity, runs,
// pages and axes; the trend plot's choices, lines and axes; the user-defined
// report's script slots. OpenPycEntryEditor finds the entry's editor; an
// entry whose editor this program does not have says so.
#pragma once
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdEditor.h"
#include "forms/QdNumericEditField.h"

class CGraphAxisOptions;
class CQdCheckField;
class CQdField;
class CQdFieldContainerBase;
class CQdEditorBase;
class CFmtNum;

namespace NPyc {

class CCombinedReportDataEdit;
class CContainerHandle;
class CEquilReportDataEdit;
class CPycReportCheckList;
class CReportZiri;
class CSummaryReportDataEdit;
class CTabularReportDataEdit;
class CTrendPlotDataEdit;

class CCombinedReportEditor : public CQdEditor {
 public:
  enum : int { IDD = 23005, IDC_EDIT = 1220, IDC_REPORTS = 1221 };
  CCombinedReportEditor(CContainer* frame, CCombinedReportDataEdit& entry);
  CPycReportCheckList* GetCheckList() const { return reports_; }

 private:
  void EditSelected();
  CCombinedReportDataEdit& entry_;
  CPycReportCheckList* reports_ = nullptr;
};

class CTabularReportEditor : public CQdEditor {
 public:
  enum : int { IDD = 23008, IDD_60F = 23009, IDC_TITLE = 101, IDC_FIRST_COLUMN = 102, IDC_FIRST_MEAN = 109,
               IDC_FIRST_SD = 119, IDC_FIRST_RSD = 129 };
  CTabularReportEditor(int templateId, CContainer* frame, CTabularReportDataEdit& entry);
  // The owning window's pages show the entry's title: they are updated once
  // this view is gone.
  ~CTabularReportEditor() override;

 private:
  CTabularReportDataEdit& entry_;
  std::shared_ptr<CContainerHandle> owner_;
};

class CSummaryReportEditor : public CQdEditor {
 public:
  enum : int { IDD = 23006, IDD_60F = 23007, IDC_FIRST_MEAN = 100, IDC_FIRST_SD = 110, IDC_FIRST_RSD = 120,
               IDC_FIRST_CHECK = 130, IDC_FIRST_LOWER_LABEL = 140, IDC_FIRST_LOWER = 150, IDC_FIRST_LOWER_UNIT = 160,
               IDC_FIRST_UPPER_LABEL = 170, IDC_FIRST_UPPER = 180, IDC_FIRST_UPPER_UNIT = 190 };
  CSummaryReportEditor(int templateId, CContainer* frame, CSummaryReportDataEdit& entry);

 private:
  CSummaryReportDataEdit& entry_;
};

class CEquilReportEditor : public CQdEditor, public CUnitSelectionChangeNotify {
 public:
  enum : int { IDD = 23012, IDC_X_AXIS = 100, IDC_Y_AXIS = 110, IDC_Y_UNIT = 114, IDC_QUANTITY = 120,
               IDC_FIRST_CYCLE = 121, IDC_CYCLE_STEP = 122, IDC_CYCLE_COUNT = 123, IDC_POINT_STEP = 124,
               IDC_LINES = 125, IDC_SYMBOLS = 126, IDC_TABLE = 127, IDC_GRAPH = 128, IDC_OVERLAY_NONE = 129,
               IDC_OVERLAY_ONE = 130 };
  CEquilReportEditor(int templateId, CQdEditor& owner, CEquilReportDataEdit& entry, CContainer* frame);
  void OnUnitSelectionChange() override;

 private:
  // Keeps the y range inside the quantity's limits and shows the y unit
  // only for a quantity that has units.
  void ApplyQuantityRule(uint16_t q);
  void OnQuantityChosen();
  CQdEditor& owner_;
  CEquilReportDataEdit& entry_;
  CContainer* frame_;
};

// A value of the trend plot that counts only while its line is shown: with
// the line off, nothing typed there is an error.
class CTrendNumericEditField : public CQdNumericEditField<double> {
 public:
  CTrendNumericEditField(int controlId, TFormattedNumeric<double>& quantity, int labelId, int unitId,
                         const uint16_t* showFlag)
      : CQdNumericEditField<double>(controlId, quantity, labelId, unitId), showFlag_(showFlag) {}
  int Validate() override { return showFlag_ && *showFlag_ == 0 ? 0 : CQdNumericEditField<double>::Validate(); }

 private:
  const uint16_t* showFlag_;
};

// The axis limits drawn into a quantity's range, then shown in its format.
void ClampAxisOptionsToFormat(const CFmtNum& fmt, CGraphAxisOptions& options);

// The trend plot's settings form, shared by the entry's editor view and its
// interactive editor: the X, Y and overlay choices, the reference lines and
// their values (and, but in the interactive editor, the line and symbol
// boxes). The form's fields live in the host editor; the host says what a
// refresh and a modification mean for it.
class CTrendPlotBaseEditor {
 public:
  enum : int { IDC_X = 101, IDC_Y = 102, IDC_OVERLAY = 103, IDC_MEAN = 104, IDC_TARGET_ON = 105, IDC_TARGET = 106,
               IDC_TARGET_UNIT = 107, IDC_SIGMA_ON = 108, IDC_SIGMA = 109, IDC_SIGMA_LABEL = 110,
               IDC_LIMITS_ON = 111, IDC_LOWER_LABEL = 112, IDC_LOWER = 113, IDC_LOWER_UNIT = 114,
               IDC_UPPER_LABEL = 115, IDC_UPPER = 116, IDC_UPPER_UNIT = 117, IDC_LINES = 118, IDC_SYMBOLS = 119,
               IDC_X_UNIT = 124 };
  enum : int { kInteractiveTemplate = 23034 };
  CTrendPlotBaseEditor(int templateId, CTrendPlotDataEdit& entry, CQdEditorBase& form);
  virtual ~CTrendPlotBaseEditor() = default;
  CTrendPlotBaseEditor(const CTrendPlotBaseEditor&) = delete;
  CTrendPlotBaseEditor& operator=(const CTrendPlotBaseEditor&) = delete;

  // The X and Y formats follow the choices; the range values are drawn into
  // the Y quantity's range and shown in its format; ends with the refresh.
  void UpdateFormats();
  // "Y against X", for the editor's title.
  CStr TrendTitle() const;
  // The format steps without the fields' update: the unit labels of X and Y
  // given are shown or hidden. False when a choice is out of range.
  static bool ApplyTrendFormats(CTrendPlotDataEdit& entry, CQdFieldContainerBase& form, int xUnitId,
                                std::initializer_list<int> yUnitIds);

 protected:
  // Adds the form's fields to the host in their order; call before the
  // host initialises its fields.
  void AddTrendFields();
  // Hooks the fields' change notices; call once the host's fields exist.
  void ConnectTrendFields();
  virtual void RefreshTrend() = 0;
  virtual void SetTrendModified() = 0;
  // An X or Y choice changed.
  virtual void OnTrendAxisChosen() { UpdateFormats(); }
  void MarkTrendModified();
  // The four values, for a host that reacts to typing as well.
  const std::vector<CQdField*>& TrendValueFields() const { return values_; }

  CTrendPlotDataEdit& trend_;

 private:
  int templateId_;
  CQdEditorBase& form_;
  CQdField* xField_ = nullptr;
  CQdField* yField_ = nullptr;
  CQdField* overlayField_ = nullptr;
  std::vector<CQdCheckField*> boxes_;
  std::vector<CQdField*> values_;
};

class CTrendPlotEditor : public CQdEditor, public CTrendPlotBaseEditor, public CUnitSelectionChangeNotify {
 public:
  enum : int { IDD = 23011, IDC_X_AXIS = 120, IDC_Y_AXIS = 140 };
  CTrendPlotEditor(CQdEditor& owner, CTrendPlotDataEdit& entry, CContainer* frame);
  void OnUnitSelectionChange() override { UpdateFormats(); }
  void UpdateTitle();

 protected:
  void RefreshTrend() override { UpdateTitle(); }
  void SetTrendModified() override { SetModified(true); }

 private:
  CQdEditor& owner_;
  CContainer* frame_;
};

// Opens (or brings forward) the entry's editor beside the calling page.
void OpenPycEntryEditor(CQdEditor& opener, CReportZiri& entry);

}  // namespace NPyc
