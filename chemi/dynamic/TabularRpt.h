// The report options of older flow-chemisorption files: their report slots
// in the layout of the time, translated into today's report types, and the
// tabular report that no longer exists, read past where it is stored.
#pragma once
#include <cstdint>
#include <istream>

#include "core/DataContainer.h"

class CReportOptionsBase;

namespace NFlowChem::NDeprecated {

// Its stored body: u16 word, a selection record, u16 word, f64 value; all
// read and dropped. Nothing is written.
class CTabularRpt : public CDataContainer {
 public:
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream&) override { return true; }
};

}  // namespace NFlowChem::NDeprecated

namespace NFlowChem {

constexpr uint16_t kNoLegacyReport = 2000;
constexpr uint16_t kLegacyTabular = 1000;

// The report code of slot `index` of an older layout of `count` slots:
// 0 to 19 stand for types 910 to 929, 1000 the tabular report,
// kNoLegacyReport none.
uint16_t MapLegacyReportIndex(uint16_t index, uint16_t count, uint8_t kind);

// The body of report options stored in version 1 to 5: the title goes to
// the options, each stored slot into the options' report type of its code
// (or, where the options hold none, through the family's prototype, whose
// data are then forgotten). False for a layout it does not know (kind
// above 2, more than 20 slots, a slot without a report) or a damaged body;
// the caller then treats the record as unreadable.
bool ReadLegacyReportOptions(CReportOptionsBase& options, std::istream& is, uint8_t version);

}  // namespace NFlowChem
