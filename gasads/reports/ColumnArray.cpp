#include "gasads/reports/ColumnArray.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"

bool CColumnArrayBase::Read(std::istream& is) {
  std::array<uint16_t, kPositions> read{};
  for (uint16_t& v : read) zad::ReadLE(is, v);
  if (!is.good()) return false;
  kinds = read;
  return true;
}

bool CColumnArrayBase::Write(std::ostream& os) {
  for (uint16_t v : kinds) zad::WriteLE(os, v);
  return os.good();
}

void CColumnArrayBase::SetColumn(int index, int value) {
  if (value < 0 || index < 0 || index >= static_cast<int>(kPositions)) return;
  kinds[static_cast<size_t>(index)] = static_cast<uint16_t>(value);
}

uint16_t CColumnArrayBase::GetColumn(int index) const {
  return index >= 0 && index < static_cast<int>(kPositions) ? kinds[static_cast<size_t>(index)] : 0;
}
