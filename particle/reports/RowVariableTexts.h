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
// A row graph's title by its x-axis kind (0 size, 1 phi size, 2 settling
// velocity).
CFormattedText RowGraphAxisTitle(const CRowVariable& variable, int xKind, uint16_t basis);

// An axis variable of the log-probability and number graphs: its plain
// (mode 0) axis title is its own text (16220 + type); the standard-deviation
// mode titles as a row variable.
class CNumRowVariable : public CRowVariable {
 public:
  using CRowVariable::CRowVariable;
  CFormattedText GetValueTitle(uint16_t basis) const;
};

}  // namespace NPartlib
