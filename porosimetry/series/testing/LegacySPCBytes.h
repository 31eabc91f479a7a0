// Test support (included by tests only): the bodies of the older SPC data
// file's records, built field by field as that file held them.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "core/FileSpec.h"
#include "core/StreamUtil.h"
#include "core/Str.h"
#include "reports/framework/ReportDest.h"
#include "reports/output/GraphAxisOptions.h"
#include "reports/spc/SPCSampleList.h"

namespace hgseries {

struct LegacyBytes {
  std::ostringstream os{std::ios::binary};
  template <class T>
  LegacyBytes& put(T v) {
    zad::WriteLE(os, v);
    return *this;
  }
  LegacyBytes& str(const CStr& s) {
    s.Write(os);
    return *this;
  }
  LegacyBytes& record(CDataContainer& c) {
    c.Save(os);
    return *this;
  }
  LegacyBytes& raw(const std::string& b) {
    os.write(b.data(), static_cast<std::streamsize>(b.size()));
    return *this;
  }
  std::string bytes() const { return os.str(); }
};

inline std::string LegacyCommon(const std::vector<CFileSpec>& files, int16_t tabular) {
  CReportDest dest;
  CSPCSampleList list;
  list.SetFiles(files);
  return LegacyBytes()
      .record(dest)
      .put<int16_t>(1)
      .str(u"a")
      .put<int16_t>(0)
      .str(u"b")
      .put<int16_t>(tabular)
      .put<int16_t>(1)
      .put(0.2)
      .put(2.5)
      .record(list)
      .bytes();
}

inline std::string LegacyAxis() {
  CGraphAxisOptions axis;
  return LegacyBytes().record(axis).bytes();
}

// Ids 113 and 115, a negative (dropped) marker entry and an id the family
// refuses (200).
inline std::string LegacyVars() {
  return LegacyBytes()
                                    .put<uint8_t>(0)
                                    .put<uint16_t>(4)
                                    .put<uint16_t>(0).put<int16_t>(113).put(0.0).put(0.0)
                                    .put<uint16_t>(0).put<int16_t>(115).put(0.0).put(0.0)
                                    .put<uint16_t>(1)
                                    .put<uint16_t>(0).put<int16_t>(200).put(0.0).put(0.0)
                                    .bytes();
}


}  // namespace hgseries
