// The texts built from the particle report variables: column headings of
// the size tables and of the option rows, the names of the quantities, and
// the value, curve and graph titles of the row graphs. Unit labels go in as
// unit codes, so a heading follows the user's units when it is drawn.
#pragma once
#include <cstdint>

#include "core/Str.h"
#include "particle/ReportVariables.h"
#include "reports/framework/FormattedText.h"

namespace NPartlib {

// The basis name (volume, area, number, mass).
CStr BasisName(uint16_t basis);
// The heading of a table column: number is the count of tests (the spread
// headings name it), sieve chooses the sieve sense of the cumulative unit.
CFormattedText RowColumnHeader(const CRowVariable& variable, uint16_t basis, int number, bool sieve);
// The name of a column choice and of an option row.
CFormattedText VariableColumnHeader(const CVariable& variable, uint16_t basis);
CStr RowVariableName(const CRowVariable& variable);
CFormattedText RowValueTitle(const CRowVariable& variable, uint16_t basis);
CFormattedText RowGraphTitle(const CRowVariable& variable, uint16_t basis);
// The graph title by x-axis kind (0 size, 1 phi size, 2 settling velocity).
CFormattedText RowAxisTitle(const CRowVariable& variable, int xKind, uint16_t basis);

// An axis variable of the log-probability and number graphs: its plain
// (mode 0) axis title is its own text (16220 + type); the standard-deviation
// mode titles as a row variable.
class CNumRowVariable : public CRowVariable {
 public:
  using CRowVariable::CRowVariable;
  CFormattedText GetValueTitle(uint16_t basis) const;
};

}  // namespace NPartlib
