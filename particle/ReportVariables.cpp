#include "particle/ReportVariables.h"

#include <istream>
#include <ostream>

#include "core/Str.h"
#include "core/StreamUtil.h"

namespace NPartlib {

namespace {
constexpr uint8_t kMarker = 0xE0;
}  // namespace

bool CVariable::Read(std::istream& is) {
  int32_t type = 0;
  if (IsStrRecordNext(is)) {
    is.get();
    if (!zad::ReadLE(is, type)) return false;
  } else {
    int16_t old = 0;
    if (!zad::ReadLE(is, old)) return false;
    type = old;
  }
  uint16_t option = 0;
  if (!zad::ReadLE(is, option)) return false;
  type_ = type;
  option_ = option;
  return true;
}

bool CVariable::Write(std::ostream& os) {
  zad::WriteLE<uint8_t>(os, kMarker);
  zad::WriteLE(os, type_);
  zad::WriteLE(os, option_);
  return os.good();
}

bool CStatVariable::Read(std::istream& is) {
  CVariable got;
  uint16_t flag = 0;
  if (!got.Read(is) || !zad::ReadLE(is, flag)) return false;
  Assign(got);
  selected_ = flag;
  return true;
}

bool CStatVariable::Write(std::ostream& os) {
  if (!CVariable::Write(os)) return false;
  zad::WriteLE(os, selected_);
  return os.good();
}

}  // namespace NPartlib
