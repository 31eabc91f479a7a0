// Spreadsheet workbooks in the binary format of the desktop spreadsheet
// programs of the 1997-2003 generation (BIFF8 records in an OLE2 compound
// file), which every spreadsheet program and most LIMS importers still read.
//
// The records of the Workbook stream are written here; the compound file
// around them (sectors, allocation tables, directory, mini stream) is left to
// the structured-file library behind this header.
//
// A sheet holds at most 65,536 rows and 256 columns: GetCell gives no cell
// outside them. Sheet names have 1 to 31 characters, none of []:*?/\, no
// apostrophe at either end, and are unique ignoring case; AddSheet and
// RenameSheet refuse any other name. Texts are kept as UTF-16 (sheet names
// too), numbers as doubles.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class WorkbookCell {
 public:
  enum EKind : int { kBlank = 0, kNumber = 1, kText = 2 };
  // A cell text holds at most 32,767 characters; the rest is cut.
  static constexpr size_t kMaxTextLength = 32767;

  void SetNumber(double v);
  void SetText(std::u16string_view text);
  int GetKind() const { return kind_; }
  double GetNumber() const { return number_; }
  const std::u16string& GetText() const { return text_; }

 private:
  int kind_ = kBlank;
  double number_ = 0;
  std::u16string text_;
};

class WorkbookSheet {
 public:
  static constexpr int kMaxRows = 65536;
  static constexpr int kMaxColumns = 256;

  explicit WorkbookSheet(std::u16string name) : name_(std::move(name)) {}
  const std::u16string& GetName() const { return name_; }
  // The cell at (row, column), made blank on first use; null outside the
  // sheet's limits.
  WorkbookCell* GetCell(int row, int column);
  const WorkbookCell* FindCell(int row, int column) const;
  // Cells by row, then column.
  const std::map<uint32_t, WorkbookCell>& GetCells() const { return cells_; }

 private:
  friend class Workbook;
  std::u16string name_;
  std::map<uint32_t, WorkbookCell> cells_;  // key row << 8 | column
};

class Workbook {
 public:
  static constexpr size_t kMaxSheetNameLength = 31;

  Workbook();
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  int GetSheetCount() const { return static_cast<int>(sheets_.size()); }
  // Replaces the sheets by count empty sheets named "Sheet1", "Sheet2", ...
  void CreateSheets(int count);
  bool RenameSheet(int index, std::u16string_view name);
  // position -1 (or any position past the end) appends. Null when the name is
  // not a valid sheet name or another sheet has it already.
  WorkbookSheet* AddSheet(std::u16string_view name, int position = -1);
  WorkbookSheet* GetSheet(int index);
  const WorkbookSheet* GetSheet(int index) const;

  // Whether name is a sheet name at all (not whether it is free).
  static bool IsValidSheetName(std::u16string_view name);
  // Whether a sheet other than `except` has the name, ignoring case.
  bool HasSheetNamed(std::u16string_view name, int except = -1) const;

  // The Workbook stream: every BIFF8 record, globals first. A workbook with
  // no sheet gets one empty sheet, as a file with no sheet opens nowhere.
  std::string BuildWorkbookStream() const;
  // The whole compound file.
  bool BuildFile(std::string& bytes, std::string* error = nullptr) const;
  // Writes the file beside nativePath and renames it over it, so a failure
  // leaves an existing file as it was. 0 or an errno value (EIO when the
  // compound file could not be built); error gets a description.
  int Save(const std::string& nativePath, std::string* error = nullptr) const;

 private:
  std::vector<std::unique_ptr<WorkbookSheet>> sheets_;
};

}  // namespace plat
