#include "reports/framework/ReportID.h"

#include "core/FormatText.h"

namespace {
enum : unsigned { IDS_UNKNOWN = 10400, IDS_DYN_SERIES = 3432 };

unsigned LabelId(ReportID id) {
  switch (id) {
    case 100: case 2000: return 3400;
    case 101: case 1002: case 2018: return 3401;
    case 102: case 1000: return 3402;
    case 103: case 2001: return 3403;
    case 104: case 1004: case 2002: return 3404;
    case 112: case 1003: case 2019: return 3412;
    case 113: case 1005: return 3413;
    case 114: case 1006: return 3414;
    case 115: case 1010: return 3415;
    case 124: case 1008: case 2017: return 3424;
    case 125: return 3425;
    case 126: case 1011: return 3645;
    case 127: return 3646;
    case 128: return 3647;
    case 1001: return 3426;
    case 1007: return 3427;
    case 2020: return 3676;
    default: break;
  }
  if ((id >= 105 && id <= 111) || (id >= 116 && id <= 123)) return id + 3300u;
  if (id >= 2003 && id <= 2006) return 3428u + (id - 2003u);
  return IDS_UNKNOWN;
}
}  // namespace

CStr ReportIdLabel(ReportID id) {
  if (id >= 2007 && id <= 2016) return FormatTextWith(CStr(IDS_DYN_SERIES), static_cast<int>(id - 2006));
  return CStr(LabelId(id));
}
