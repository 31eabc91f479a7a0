// Report values without units: free-width fixed notation with 0, 1, 4 or 6
// decimals (edit width 12). The range is every positive normal double (not
// every double); the default is 0.
#pragma once
#include "core/FormattedNumeric.h"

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
