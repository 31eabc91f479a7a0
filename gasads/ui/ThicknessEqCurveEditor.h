// The editors of a user-defined thickness curve: the point grid
// (CTCurveTable: relative pressure and thickness, one row per point, at
// least one row), its row commands, the import and export of a *.THK file
// and the curve's name. The form view (CTCurveFileEditor) is a page in a
// child window of the report editor's document frame and tells its owner of
// every change; the dialog (CTCurveFileDlg) keeps or restores the curve as a
// whole with OK or Cancel.
//
// A typed value is checked before it reaches the curve: a refused value
// leaves the curve as it was and the cell marked. Import and export use the
// thickness-curve file (stored units whatever is displayed); a file that
// cannot be read or written is reported with its path and changes nothing.
#pragma once
#include <functional>
#include <string>

#include "forms/QdEditor.h"
#include "forms/QdGridField.h"
#include "gasads/ui/ThicknessCurveGrid.h"
#include "reports/output/InteractiveModalDialog.h"

class Equation;
class CQdTextEditField;

enum : int {
  IDC_TCURVE_GRID = 100, IDC_TCURVE_IMPORT = 101, IDC_TCURVE_EXPORT = 102, IDC_TCURVE_NAME = 103,
  IDC_TCURVE_INSERT = 2162, IDC_TCURVE_DELETE = 2164, IDC_TCURVE_CLEAR = 2163, IDC_TCURVE_APPEND = 2160,
};

class CTCurveTable : public CQdGridSubEditor {
 public:
  enum : unsigned {
    IDS_INSERT_REFUSED = 5053, IDS_PRESSURE = 5604, IDS_PRESSURE_UNIT = 7312, IDS_THICKNESS = 5592,
    IDS_THICKNESS_UNIT = 5603, IDS_IMPORT_TITLE = 5596, IDS_EXPORT_TITLE = 5597, IDS_FILTER = 1338,
  };
  static constexpr int kMaxRows = 10000;
  static constexpr int kNameLength = 54;

  // onChanged: the host's reaction to a change of the curve (may be empty);
  // onNameChanged: the host reloads its name field and title.
  CTCurveTable(CQdEditorBase* parent, int gridId, Equation& curve, std::function<void()> onChanged,
               std::function<void(const std::string& path)> onImported);
  ~CTCurveTable() override;

  void DefineColumns() override;
  void Refresh() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  bool InsertDataRow(int row) override;
  bool DeleteDataRow(int row) override;
  void ClearRows() override;
  bool AppendDataRow() override;

  // Rebuilds the grid from the curve; an empty curve gets the minimum point.
  void Fill();
  // Buttons 101 and 102: the file is chosen by the user.
  void ImportFile();
  void ExportFile();
  // The same on a given path; false (with the message shown) when nothing
  // was read or written.
  bool ImportFrom(const std::string& path);
  bool ExportTo(const std::string& path);

  NThicknessCurveFile::SPoints GetPoints() const;
  // The value a typed text stands for in a column (stored units); false
  // when it is not a number.
  static bool ParseCell(int col, const CStr& text, double& value);
  // Where the file dialogs open (tests answer them).
  using PathChooser = std::function<bool(bool save, std::string& path)>;
  static void SetPathChooserForTests(PathChooser chooser);

 private:
  void SetPoints(const NThicknessCurveFile::SPoints& points);
  void FillRow(int row, const NThicknessCurveFile::SPoints& points);
  void NotifyChanged();
  bool ChoosePath(bool save, std::string& path);

  Equation& curve_;
  std::function<void()> onChanged_;
  std::function<void(const std::string&)> onImported_;
};

// Builds the grid with its row commands, the file buttons and the name field
// into a host; answers the grid.
CTCurveTable* BuildThicknessCurveFields(CQdEditorBase& host, Equation& curve, std::function<void()> onChanged,
                                        std::function<void(const std::string& path)> onImported);

class CTCurveFileEditor : public CQdEditor {
 public:
  // text: the opener's frame text, kept for the page's title.
  CTCurveFileEditor(Equation& curve, CContainer* frame, const CStr& text, const CFileSpec& file,
                    std::function<void()> ownerChanged);
  ~CTCurveFileEditor() override;
  void RevertData() override;
  CTCurveTable* GetTable() const { return table_; }
  Equation& GetCurve() const { return curve_; }

 private:
  void OnCurveChanged();
  Equation& curve_;
  CStr text_;
  std::function<void()> ownerChanged_;
  CTCurveTable* table_ = nullptr;
};

class CTCurveFileDlg : public CInteractiveModalDialog {
 public:
  CTCurveFileDlg(plat::Window* parent, CQdEditorBase* editor, Equation& curve);
  bool InitFields() override;
  CTCurveTable* GetTable() const { return table_; }

 private:
  Equation& curve_;
  CTCurveTable* table_ = nullptr;
};
