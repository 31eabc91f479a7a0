// The porosimetry record bodies, the first byte choosing the reader: the
// pressure table, the mercury properties, the low-pressure evacuation, the
// equilibration options, the scan table of older files and the intrusion
// data. What reads is written, and that form reads back to the same bytes.
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "porosimetry/EquilOptions.h"
#include "porosimetry/IntrusionData.h"
#include "porosimetry/JaxtilPressureTable.h"
#include "porosimetry/LPEvacuation.h"
#include "porosimetry/MercuryProperties.h"

namespace {

constexpr uint8_t kKinds = 6;

std::unique_ptr<CDataContainer> MakeRecord(uint8_t kind) {
  switch (kind % kKinds) {
    case 0: return std::make_unique<CJaxtilPressureTable>();
    case 1: return std::make_unique<CMercuryProperties>(true);
    case 2: return std::make_unique<CLPEvacuation>();
    case 3: return std::make_unique<CEquilOptions>();
    default: return nullptr;
  }
}

}  // namespace

ZAD_FUZZ_TARGET(porosimetry_records) {
  if (size < 1) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const uint8_t kind = data[0] % kKinds;
  if (kind == 4) {
    CScanTable t;
    std::istringstream is(bytes);
    if (t.Load(is)) ZAD_FUZZ_CHECK(t.Rows.size() * 18 <= bytes.size());
    return 0;
  }
  if (kind == 5) {
    const SPenConstants pen;
    CIntrusionData d;
    std::istringstream is(bytes);
    if (!d.Read(is, pen)) {
      ZAD_FUZZ_CHECK(d.GetPointCount() == 0 && d.GetSegmentCount() == 0);
      return 0;
    }
    for (uint16_t i = 0; i < d.GetPointCount(); ++i) (void)d.GetSegmentOfPoint(i);
    std::ostringstream os;
    ZAD_FUZZ_CHECK(d.Write(os));
    CIntrusionData again;
    std::istringstream back(os.str());
    ZAD_FUZZ_CHECK(again.Read(back, pen));
    std::ostringstream os2;
    ZAD_FUZZ_CHECK(again.Write(os2));
    ZAD_FUZZ_CHECK(os.str() == os2.str());
    return 0;
  }
  auto record = MakeRecord(kind);
  std::istringstream is(bytes);
  if (!record->Load(is)) return 0;
  std::ostringstream os;
  ZAD_FUZZ_CHECK(record->Save(os));
  auto again = MakeRecord(kind);
  std::istringstream back(os.str());
  ZAD_FUZZ_CHECK(again->Load(back));
  std::ostringstream os2;
  ZAD_FUZZ_CHECK(again->Save(os2));
  ZAD_FUZZ_CHECK(os.str() == os2.str());
  return 0;
}
