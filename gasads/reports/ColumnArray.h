// CColumnArray<E,6>: the column choice of a tabular pore-size report. Six
// positions, each holding one value of the report's column enumeration (0 is
// "no column" in every report that has one), and one data vector per
// position that the report fills while it builds its table (never stored).
// The column dialog edits any column array through CColumnArrayBase.
//
// Record (version 1): the six position values as u16, in position order; 13
// bytes with the version byte. A value outside the enumeration is kept as
// read.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/DataContainer.h"
#include "core/Str.h"
#include "models/NumVector.h"

class CColumnArrayBase : public CDataContainer {
 public:
  static constexpr size_t kPositions = 6;

  CColumnArrayBase() = default;
  CColumnArrayBase(const CColumnArrayBase&) = default;
  CColumnArrayBase& operator=(const CColumnArrayBase&) = default;

  // Every position to 0; an instance sets its own defaults.
  void Reset() override { kinds.fill(0); }
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The texts offered for a position, one per value of the enumeration in
  // value order (the dialog stores the index of the chosen text).
  virtual void GetColumnChoices(unsigned index, std::vector<CStr>& out) const = 0;
  // Stores the value when it is not negative and the index below 6.
  virtual void SetColumn(int index, int value);
  // The value of the position; 0 for an index outside 0..5.
  virtual uint16_t GetColumn(int index) const;

  // The data of the column a position shows (filled by the report).
  CNumVector<double>& ColumnData(size_t index) { return columnData[index % kPositions]; }
  const CNumVector<double>& ColumnData(size_t index) const { return columnData[index % kPositions]; }

  std::array<uint16_t, kPositions> kinds{};
  std::array<CNumVector<double>, kPositions> columnData;
  CNumVector<double> spareData;
};

template <class E, size_t N = 6>
class CColumnArray : public CColumnArrayBase {
  static_assert(N == CColumnArrayBase::kPositions, "column arrays have six positions");

 public:
  using Enum = E;
  E GetKind(int index) const { return static_cast<E>(GetColumn(index)); }
  void SetKind(int index, E value) { SetColumn(index, static_cast<int>(value)); }
};
