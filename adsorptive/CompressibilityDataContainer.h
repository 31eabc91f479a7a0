// CCompressibilityDataContainer: the tabulated non-ideality data of an
// adsorptive (a CGasCompressibilityTable) together with its free-space
// correction switch, as one stored record. The table's numerics and its own
// binary form are in models/.
#pragma once
#include <cstdint>

#include "core/DataContainer.h"
#include "models/GasCompressibilityTable.h"

class CCompressibilityDataContainer : public CDataContainer {
 public:
  CCompressibilityDataContainer() = default;
  CCompressibilityDataContainer(const CCompressibilityDataContainer& o) : CDataContainer(o) { *this = o; }
  CCompressibilityDataContainer& operator=(const CCompressibilityDataContainer& o);
  CCompressibilityDataContainer& operator=(const CGasCompressibilityTable& table);

  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CGasCompressibilityTable table;
  int16_t CorrectFreeSpace = 0;
};

// Every member of the table, the lookup hints and the text included.
void CopyCompressibilityTable(CGasCompressibilityTable& to, const CGasCompressibilityTable& from);
// Equal members (the lookup hints aside), for tests and change checks.
bool SameCompressibilityTable(const CGasCompressibilityTable& a, const CGasCompressibilityTable& b);

namespace NCompressibility {
void RegisterMeta();
}
