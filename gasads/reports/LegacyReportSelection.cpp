#include "gasads/reports/LegacyReportSelection.h"

#include <array>

namespace NLegacyReportSelection {
namespace {

struct STable {
  std::array<uint16_t, kColumns> recordFlag{};
  std::array<uint16_t, kColumns> staticOption{};
};

STable& Table() {
  static STable table;
  return table;
}

bool Valid(EColumn c) { return c >= 0 && c < kColumns; }

}  // namespace

void SetRecordFlag(EColumn column, uint16_t value) {
  if (Valid(column)) Table().recordFlag[column] = value;
}

void SetStaticOption(EColumn column, unsigned value) {
  if (Valid(column)) Table().staticOption[column] = static_cast<uint16_t>(value & 0xFFu);
}

uint16_t GetRecordFlag(EColumn column) { return Valid(column) ? Table().recordFlag[column] : 0; }

uint16_t GetStaticOption(EColumn column) { return Valid(column) ? Table().staticOption[column] : 0; }

bool IsSelected(EColumn column) { return GetRecordFlag(column) != 0 && GetStaticOption(column) != 0; }

void Clear() { Table() = STable{}; }

}  // namespace NLegacyReportSelection
