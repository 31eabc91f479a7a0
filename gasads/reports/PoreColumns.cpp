#include "gasads/reports/PoreColumns.h"

#include "core/FormatText.h"
#include "core/Meta.h"

namespace {

CStr Id(unsigned id) { return CStr(id); }
CStr WithArg(unsigned pattern, unsigned arg) { return FormatTextWith(CStr(pattern), CStr(arg).ToWide()); }

}  // namespace

void CPoreColumns::Reset() {
  using namespace NPoreCols;
  kinds = {kWidth, kCumVolume, kIncVolume, kCumArea, kIncArea, kNone};
}

void CPoreColumns::GetColumnChoices(unsigned, std::vector<CStr>& out) const {
  out.push_back(Id(5290));
  out.push_back(WithArg(7433, 10107));
  out.push_back(Id(5292));
  out.push_back(Id(5293));
  out.push_back(WithArg(5294, 10106));
  out.push_back(WithArg(5295, 10106));
  out.push_back(Id(5296));
  out.push_back(Id(5297));
  out.push_back(WithArg(5298, 10106));
  out.push_back(WithArg(5299, 10106));
}

CStr NPoreCols::EPoreColsLabel(uint16_t value) {
  using NMeta::CommaLabel;
  using NMeta::ParenLabel;
  using NMeta::SMemberLabel;
  switch (value) {
    case kNone: return SMemberLabel(static_cast<unsigned short>(3590))();
    case kWidth: return ParenLabel(3644, 3581)();
    case kIncVolume: return ParenLabel(3525, CommaLabel(3581, 3532))();
    case kCumVolume: return ParenLabel(3525, CommaLabel(3581, 3584))();
    case kVolumeDW: return ParenLabel(8815, 3581)();
    case kVolumeDLogW: return ParenLabel(8816, 3581)();
    case kIncArea: return ParenLabel(3585, CommaLabel(3581, 3532))();
    case kCumArea: return ParenLabel(3585, CommaLabel(3581, 3584))();
    case kAreaDW: return ParenLabel(8817, 3581)();
    case kAreaDLogW: return ParenLabel(8818, 3581)();
    default: return CStr(static_cast<unsigned>(10400));
  }
}
