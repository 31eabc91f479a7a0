// Signed 16-bit columns and cells of program grids: the column keeps its own
// copy of the numeric format; a cell holds its value as a signed 16-bit
// number, reads typed text as a whole number in the user's display unit and
// answers its state: 0 valid, 1 empty, 2 out of range as displayed, 4 not a
// number (or outside -32768..32767). Range tests compare the values as the
// grid shows them (ShortDisplayValue).
#pragma once
#include <cstdint>

#include "forms/QdGridField.h"

class CQdShortColumnInfo : public CQdNumericColumnInfo {
 public:
  CQdShortColumnInfo(int column, const CStr& heading, const CStr& unitText, const CFmtNum& fmt)
      : CQdNumericColumnInfo(column, heading, unitText, fmt) {
    integer = true;
  }
};

class CQdShortGridCell : public CQdNumericGridCell {
 public:
  enum : int { kValid = 0, kEmpty = 1, kOutOfRange = 2, kNotANumber = 4 };

  CQdShortGridCell(short value, bool emptyWhenZero, bool rangeChecking);

  bool IsValidChar(char32_t ch) const override;
  // Takes the typed text; true when the state is 0 afterwards. A text that
  // does not read or is out of range keeps the previous value.
  bool Check(const CStr& text) override;
  void RefreshText(plat::Grid& grid, int row, int col) override;
  void SetFormat(const CFmtNum* fmt, bool integer) override;
  // The state of the held value against the bound format, and the text it shows.
  void Validate();
  CStr GetText() const;

  short GetValue() const { return value16_; }
  int GetState() const { return errorCode; }
  int GetMaxTextLength() const { return maxLength_; }

 private:
  short value16_;
  int maxLength_ = 0;
};

// Appends data column dataCol (null, grid unchanged, when that is not the
// next column): its heading (with "%Unit"), its unit text (with "%Unit",
// "%min" and "%max") and a copy of the format of a 16-bit quantity type.
CQdShortColumnInfo* AddShortColumn(int dataCol, const CStr& heading, const CStr& unitText, const CFmtNum& fmt,
                                   CQdGridSubEditor& grid);
// Places a signed 16-bit cell with the value at data row r, column c, adding
// rows up to r when r is past the last one. False when the grid has no cell there.
bool SetShortCell(int r, int c, CQdGridSubEditor& grid, short value, bool emptyWhenZero);
