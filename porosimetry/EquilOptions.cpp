#include "porosimetry/EquilOptions.h"

#include <istream>
#include <ostream>

void CEquilOptions::Reset() {
  equilMode = 0;
  interval = UEquilInterval();
  rate = DEquilRate(0.0);
  specialMode = 0;
  specialModeVariant = 0;
}

bool CEquilOptions::Read(std::istream& is) {
  SStreamRef ref(&is);
  if (GetStoredVersion() >= 3) {
    ref.Value(equilMode);
    ::Serialize(ref, interval);
    ::Serialize(ref, rate);
    ref.Value(specialMode);
    ref.Value(specialModeVariant);
    return ref.IsGood();
  }
  // Older records kept one combined code in place of the mode and flags.
  uint16_t code = 0;
  ref.Value(code);
  equilMode = code == 1 ? 1 : 0;
  specialMode = code == 2 || code == 3 ? 1 : 0;
  specialModeVariant = code == 3 ? 1 : 0;
  ::Serialize(ref, interval);
  ::Serialize(ref, rate);
  return ref.IsGood();
}

bool CEquilOptions::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ref.Value(equilMode);
  ::Serialize(ref, interval);
  ::Serialize(ref, rate);
  ref.Value(specialMode);
  ref.Value(specialModeVariant);
  return ref.IsGood();
}
