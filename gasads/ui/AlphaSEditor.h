// The option editors of the alpha-s report: the form view (CAlphaSEditor)
// and the modal dialog (CAlphaSDlg); the interactive part is in
// AlphaSEditorInteractive.h, the reference grid in AlphaSEditorTable.h. The
// form view and the dialog share one field list and the reference table
// through CAlphaSBaseEditor, which also reads and writes the reference as
// an "*.ALS" file (NAlsFile).
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "core/QdPoint.h"
#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class CAlphaSReportType;
class CQdEditorBase;
class CQdFieldContainerBase;

enum : int {
  IDC_ALS_TABLE = 100, IDC_ALS_RANGE_LOW = 101, IDC_ALS_RANGE_HIGH = 102, IDC_ALS_OPEN = 103, IDC_ALS_SAVE = 104,
  IDC_ALS_NAME = 105, IDC_ALS_AREA_LABEL = 106, IDC_ALS_AREA = 107, IDC_ALS_AREA_UNIT = 108,
  IDC_ALS_AMOUNT04_LABEL = 109, IDC_ALS_AMOUNT04 = 110, IDC_ALS_AMOUNT04_UNIT = 111,
  // The unit the reference files keep the amount in, whatever unit is shown.
  IDC_ALS_AMOUNT04_STORED = 28600,
  IDC_ALS_INSERT = 2162, IDC_ALS_DELETE = 2164, IDC_ALS_CLEAR = 2163, IDC_ALS_APPEND = 2160,
  IDC_ALS_PRESSURES = 11020, IDC_ALS_TABULAR = 11016, IDC_ALS_PLOT = 11014, IDC_ALS_OVERLAY = 11046,
  IDC_ALS_AUTO_X = 11032, IDC_ALS_AUTO_Y = 11033, IDC_ALS_X_MIN = 11034, IDC_ALS_X_MAX = 11035,
  IDC_ALS_Y_MIN = 11036, IDC_ALS_Y_MAX = 11037,
};

// The row rules of the reference table over its points (p/p0, alpha-s).
namespace NAlphaSTable {

constexpr double kMinPressure = 1e-9;
constexpr double kMinAlphaS = 1e-4;
constexpr double kMaxPressure = 1.0;
constexpr double kMaxAlphaS = 1000;
enum : unsigned { IDS_INSERT_REFUSED = 7296 };

// Whether v may stand in row a of column 0 (p/p0) or 1 (alpha-s): strictly
// between its neighbours, the minimum point below row 0 and the maxima
// above the last row.
bool AcceptsValue(const std::vector<CQdPoint>& points, int a, int column, double v);
// A point before row a: half of row 0, else the mid-point of rows a - 1
// and a. False (nothing changed) when row a lies at the minimum point.
bool InsertPoint(std::vector<CQdPoint>& points, int a);
// Twice the single row, or the straight-line extension of the last two,
// each value kept in its range; false without rows.
bool AppendPoint(std::vector<CQdPoint>& points);
// Refused at the one row the table keeps.
bool DeletePoint(std::vector<CQdPoint>& points, int a);
// An empty table holds the minimum point.
void FillUp(std::vector<CQdPoint>& points);

}  // namespace NAlphaSTable

class CAlphaSBaseEditor;
class CAlphaSTable;
class CContainer;

class CAlphaSBaseEditor {
 public:
  enum : unsigned { IDS_OPEN_TITLE = 7295, IDS_SAVE_TITLE = 7300, IDS_AMOUNT_UNKNOWN = 7301 };
  static constexpr int kNameChars = 54;
  enum : int { kDirectoryKind = 11 };
  // Chooses the file to open (save false) or to write (save true); false
  // when the user cancels. Tests install their own.
  using FileChooser = std::function<bool(bool save, CFileSpec& file)>;
  static void SetFileChooserForTests(FileChooser chooser);

  CAlphaSBaseEditor(CAlphaSReportType& report, CQdEditorBase& host);
  virtual ~CAlphaSBaseEditor();
  // The interactive editor recalculates; the form view and dialog do not.
  virtual void OnOptionsChanged() {}
  virtual void SetReferenceName(const CStr& text);

  // Reads the file into the report's table and area (and the reference's
  // n(0.4) when the file has it); a file that cannot be opened is shown
  // (5593) and changes nothing; one without points is shown and leaves an
  // empty table. True when points were read.
  bool ReadReferenceFile(const CFileSpec& file);
  // Writes the table; a failure is shown and answers false, an existing
  // file stays as it was.
  bool WriteReferenceFile(const CFileSpec& file);
  bool OpenReferenceFile();
  bool SaveReferenceFile();
  void OnReportPressures();

  CAlphaSReportType& GetReportType() const { return report_; }
  CAlphaSTable* GetTable() const { return table_; }
  CQdEditorBase& GetHost() const { return host_; }

 protected:
  // The field list over the report (the range fields only when the
  // template has them).
  void BuildFields(CQdFieldContainerBase& container, int templateId);

 private:
  CAlphaSReportType& report_;
  CQdEditorBase& host_;
  CAlphaSTable* table_ = nullptr;
};

// The option fields of the interactive editor on the page that hosts it
// (template 5463, without the range fields): a changed option calls
// onChanged, where the editor recalculates.
class CAlphaSFieldSet : public CAlphaSBaseEditor {
 public:
  CAlphaSFieldSet(CAlphaSReportType& report, CQdEditorBase& page, int templateId, std::function<void()> onChanged);
  void OnOptionsChanged() override {
    if (onChanged_) onChanged_();
  }

 private:
  std::function<void()> onChanged_;
};

class CAlphaSDlg : public CInteractiveModalDialog, public CAlphaSBaseEditor {
 public:
  enum : int { IDD = 5276 };
  CAlphaSDlg(CQdEditorBase* editor, CAlphaSReportType& report);
  bool InitFields() override;
};

class CAlphaSEditor : public CQdEditor, public CAlphaSBaseEditor {
 public:
  enum : int { IDD = 5276, IDD_INTERACTIVE = 5463 };
  CAlphaSEditor(int templateId, CAlphaSReportType& report, CContainer* frame);
};

