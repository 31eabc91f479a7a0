// Report values without units: free-width fixed notation with 0, 1, 4 or 6
// decimals (edit width 12). The range is every positive normal double (not
// every double); the default is 0. Besides them the generic number of every
// report (DGeneric): a value without a quantity of its own, such as a graph
// axis limit.
#pragma once
#include "core/FormattedNumeric.h"

// Dimensionless, -10000 to 10000, default 0; fields 11 wide with 4 decimals.
const CFmtNum& GenericFmt();
class DGeneric : public TFormattedNumeric<double> {
 public:
  DGeneric() : TFormattedNumeric<double>(&GenericFmt()) {}
  explicit DGeneric(double v) : TFormattedNumeric<double>(&GenericFmt(), v) {}
};

const CFmtNum& Generic0Fmt();
const CFmtNum& Generic1Fmt();
const CFmtNum& Generic4Fmt();
const CFmtNum& Generic6Fmt();

#define ZAD_GENERIC_QUANTITY(Name, FmtFn)                                \
  class Name : public TFormattedNumeric<double> {                       \
   public:                                                              \
    Name() : TFormattedNumeric<double>(&FmtFn()) {}                     \
    explicit Name(double v) : TFormattedNumeric<double>(&FmtFn(), v) {} \
  };

ZAD_GENERIC_QUANTITY(DGeneric0, Generic0Fmt)
ZAD_GENERIC_QUANTITY(DGeneric1, Generic1Fmt)
ZAD_GENERIC_QUANTITY(DGeneric4, Generic4Fmt)
ZAD_GENERIC_QUANTITY(DGeneric6, Generic6Fmt)

#undef ZAD_GENERIC_QUANTITY
