// The user parameters of a sample's information: three rows, each a name, a
// number and a show/hide flag, which the sample-information records of gas
// adsorption, porosimetry, particle sizing and pycnometry store alike.
//
// CUserParameter body (version 2): the name (string record; a 16-byte narrow
// block, read up to its first zero byte, in versions 0 and 1), f64 value, u16
// display flag. The table always holds three rows (see core/DynamicTable.h).
#pragma once
#include <cstdint>
#include <iosfwd>

#include "core/DynamicTable.h"
#include "core/Str.h"

class CUserParameter : public CDataContainer {
 public:
  enum : unsigned { IDS_PARAMETER = 1677, IDS_META_NAME = 3464, IDS_META_VALUE = 8646, IDS_META_HIDE = 8647 };
  CUserParameter() { Reset(); }

  uint8_t GetVersion() const override { return 2; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  // Also takes the records of version 0, which the common frame refuses.
  bool Load(std::istream& is) override;
  bool SameValues(const CUserParameter& o) const {
    return Name.Collate(o.Name) == 0 && Value == o.Value && DisplayFlag == o.DisplayFlag;
  }

  static void RegisterMeta();

  CStr Name;
  double Value = 0.0;
  int16_t DisplayFlag = 1;
};

class CUserParameterList : public TDynamicTableDC<CUserParameter, 3> {
 public:
  CUserParameterList() { CUserParameterList::Reset(); }
  // Every row to its defaults, named "<parameter> 1" to "<parameter> 3".
  void Reset() override;
};
