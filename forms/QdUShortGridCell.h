// Unsigned 16-bit columns and cells of program grids: the column keeps its
// own copy of the numeric format; a cell holds its value as u16, parses typed
// text as a whole number in the user's display unit and answers its state:
// 0 valid, 1 empty, 2 out of the format's range, 4 not a number (a character
// that is not a digit, or more than 65535). The tables of several families
// share them with the double columns of the grid framework.
#pragma once
#include <cstdint>

#include "forms/QdGridField.h"

class CQdUShortColumnInfo : public CQdNumericColumnInfo {
 public:
  CQdUShortColumnInfo(int column, const CStr& heading, const CStr& unitText, const CFmtNum& fmt)
      : CQdNumericColumnInfo(column, heading, unitText, fmt) {
    integer = true;
  }
};

class CQdUShortGridCell : public CQdNumericGridCell {
 public:
  enum : int { kValid = 0, kEmpty = 1, kOutOfRange = 2, kRefused = 4 };

  CQdUShortGridCell(uint16_t value, bool emptyWhenZero, bool rangeChecking);

  bool IsValidChar(char32_t ch) const override;
  // Parses the text; true when the state is 0 afterwards.
  bool Check(const CStr& text) override;
  void RefreshText(plat::Grid& grid, int row, int col) override;
  void SetFormat(const CFmtNum* fmt, bool integer) override;
  // The state of the held value against the bound format, and the text it shows.
  void Validate();
  CStr GetText() const;

  uint16_t GetValue() const { return value16_; }
  int GetState() const { return errorCode; }
  int GetNumberStyle() const { return numberStyle_; }
  int GetMaxTextLength() const { return maxLength_; }

 private:
  uint16_t value16_;
  int numberStyle_ = 8;
  int maxLength_ = 0;
};

// Parses a whole number of 0 to 65535 as typed in the program locale (its
// grouping mark dropped); false for any other text (a sign, a decimal mark,
// a letter, too large).
bool ParseUnsignedShort(const CStr& text, uint16_t& value);

namespace grid16 {

// Appends data column dataCol (null when that is not the next column): its
// heading, its unit text (with "%Unit", "%min" and "%max") and a copy of the format.
CQdUShortColumnInfo* AddGridUShortColumn(int dataCol, const CStr& heading, const CStr& unitText, const CFmtNum& fmt,
                                         CQdGridSubEditor& grid);
// Places a 16-bit cell with the value at data row r, column c, adding rows
// up to r when r is past the last one. False when the grid has no cell there.
bool SetGridUShortCell(int r, int c, CQdGridSubEditor& grid, uint16_t value, bool emptyWhenZero);
// The same for a double value in a numeric column.
bool SetGridDoubleCell(int r, int c, CQdGridSubEditor& grid, double value);

}  // namespace grid16
