#include "gasads/reports/PoreColumns.h"

#include "core/FormatText.h"
#include "core/Meta.h"
#include "reports/framework/ReportMeta.h"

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

void CPoreColumns::RegisterMeta() {
  using A = CColumnArray<NPoreCols::EPoreCols, 6>;
  // The six positions, numbered from 1, each shown as its column's label.
  std::vector<NMeta::SMemberDesc> positions;
  for (size_t i = 0; i < kPositions; ++i)
    positions.push_back(NMeta::MakeMemberMeta<uint16_t>(NMeta::SMemberLabel(), static_cast<int32_t>(i * sizeof(uint16_t)),
                                                        [](const uint16_t& v) { return NPoreCols::EPoreColsLabel(v); }));
  NMeta::SMemberDesc kindsMember;
  kindsMember.accessor = NMeta::GetMetaDataFuncsArrayMember(std::move(positions), NReportMeta::PositionLabel);
  kindsMember.label = NMeta::SMemberLabel(static_cast<unsigned short>(3589)).func;
  kindsMember.offset = NMeta::MemberOffset<A, std::array<uint16_t, kPositions>>(&A::kinds);
  NMeta::Register<A>({kindsMember});
  NMeta::Register<CPoreColumns>({NMeta::GetMetaDataFuncsContainerBase<CPoreColumns, A>()});
}

namespace {
[[maybe_unused]] const bool g_poreColumnsMeta = (CPoreColumns::RegisterMeta(), true);
}
