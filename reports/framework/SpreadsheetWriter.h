// CSpreadsheetWriter: one workbook being exported, over the platform's
// workbook writer. It keeps the sheet-limit bookkeeping: every cell asked for
// is counted by its true row and column, cells beyond a sheet's 65,536 rows
// or 256 columns are dropped, and Save answers message 10383 when any was.
#pragma once
#include <memory>
#include <vector>

#include "core/Str.h"

namespace plat {
class Workbook;
class WorkbookSheet;
}  // namespace plat

class CSpreadsheetWriter {
 public:
  explicit CSpreadsheetWriter(const CStr& path);
  ~CSpreadsheetWriter();
  CSpreadsheetWriter(const CSpreadsheetWriter&) = delete;
  CSpreadsheetWriter& operator=(const CSpreadsheetWriter&) = delete;

  // A sheet named by the title made legal (SanitizeSheetTitle), "Sheet n"
  // when that is empty, and made distinct from the sheets before it ignoring
  // case by "(1)", "(2)", ... It becomes the current sheet.
  void AddSheet(const CStr& title);
  void SetNumber(int row, int column, double value);  // NaN and infinities give no cell
  void SetText(int row, int column, const CStr& text);
  // Saves the workbook beside the path and renames it over it. The result's
  // message holds string 10383 when cells were dropped, and the reason when
  // the file could not be written (an existing file is then unchanged).
  struct SSaveResult {
    bool written = false;
    CStr limitMessage;
    CStr error;
  };
  SSaveResult Save();

  int GetLargestRow() const { return largestRow_; }
  int GetLargestColumn() const { return largestColumn_; }
  int GetSheetCount() const { return sheetCount_; }
  const CStr& GetSheetTitle() const { return sheetTitle_; }
  const plat::Workbook& GetWorkbook() const { return *workbook_; }

  // Every backslash, "/", "*", "[", "]", ":" and "?" becomes "-", as does an
  // apostrophe at either end; control characters become blanks; the result
  // is cut to 31 characters.
  static CStr SanitizeSheetTitle(const CStr& title);
  // The sheet names of pages with these titles: a title longer than 26
  // characters keeps its first 5 and last 15 with "..." between them; each
  // is then made legal; an empty one becomes "Sheet n" (n its position from
  // 1), and a name already given, ignoring case, gets "(1)", "(2)", ... (cut
  // to fit 31). Names are compared once legal: "A:B" and "A?B" would
  // otherwise give two sheets named "A-B", which a workbook cannot hold.
  static std::vector<CStr> MakeSheetNames(const std::vector<CStr>& titles);

 private:
  CStr path_;
  CStr sheetTitle_;
  int largestRow_ = 0;
  int largestColumn_ = 0;
  int sheetCount_ = 0;
  std::unique_ptr<plat::Workbook> workbook_;
  plat::WorkbookSheet* current_ = nullptr;
};
