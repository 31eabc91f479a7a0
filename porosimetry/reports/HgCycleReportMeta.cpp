// Reflection of the stored options of the pore-throat ratio, Reverberi,
// user-defined and options reports: the members a script or the record
// inspector lists, each with its label.
#include <mutex>

#include "core/Meta.h"
#include "porosimetry/reports/HGOptionsReportType.h"
#include "porosimetry/reports/HgCycleReportTypes.h"
#include "porosimetry/reports/HgUDRType.h"
#include "porosimetry/reports/PoreThroatRatio.h"
#include "porosimetry/reports/ReverberiReport.h"

namespace {

NMeta::SMemberLabel CycleLabel(unsigned id) { return NMeta::SMemberLabel(static_cast<unsigned short>(id)); }

// Element i of a std::array member, labelled with its own string.
template <class C, class T, size_t N>
NMeta::SMemberDesc Element(unsigned labelId, std::array<T, N> C::*member, size_t i) {
  return NMeta::MakeMemberMeta<T>(CycleLabel(labelId),
                                  NMeta::MemberOffset(member) + static_cast<int32_t>(i * sizeof(T)));
}

void RegisterCycleReportMeta() {
  using namespace NMeta;
  {
    using C = CPoreThroatRatio;
    Register<C>({MakeMemberMeta<C, bool>(CycleLabel(C::IDS_SHOW_GRAPH), &C::m_showGraph),
                 MakeMemberMeta<C, bool>(CycleLabel(C::IDS_SHOW_TABLE), &C::m_showTable)});
  }
  {
    using C = CReverberiReport;
    std::vector<SMemberDesc> m = {MakeMemberMeta<C, bool>(CycleLabel(C::IDS_TABLES), &C::m_ShowTables)};
    for (size_t i = 0; i < 3; ++i) {
      const auto kind = static_cast<unsigned>(C::IDS_KIND_FIRST + i);
      m.push_back(Element(kind, &C::m_ShowKind, i));
      m.push_back(Element(C::IDS_ALL_SEGMENTS, &C::m_AllSegments, i));
      m.push_back(Element(C::IDS_AUTO_AXIS, &C::m_AutoAxis, i));
      m.push_back(Element(C::IDS_DMAX, &C::m_SegmentFrom, i));
      m.push_back(Element(C::IDS_DMAX, &C::m_SegmentTo, i));
      m.push_back(Element(C::IDS_SIZE, &C::m_AxisFrom, i));
      m.push_back(Element(C::IDS_SIZE, &C::m_AxisTo, i));
    }
    Register<C>(std::move(m));
  }
  {
    using C = NHgPoro::SUDRConfig;
    Register<C>({MakeMemberMeta<C, int32_t>(CycleLabel(NHgPoro::CUDRType::IDS_SLOT_ROW), &C::hasScript),
                 MakeMemberMeta<C, int32_t>(CycleLabel(IDS_UDR_SCRIPTS_LABEL), &C::scriptId),
                 MakeMemberMeta<C, CStr>(CycleLabel(NHgPoro::CUDRType::IDS_TITLE_ROW), &C::title),
                 MakeMemberMeta<C, DJaxtilPressure>(CycleLabel(19295), &C::low),
                 MakeMemberMeta<C, DJaxtilPressure>(CycleLabel(19295), &C::high)});
  }
  {
    using C = CHGOptionsReportType;
    Register<C>({MakeMemberMeta<C, uint16_t>(CycleLabel(C::IDS_NAME), &C::optionWord)});
  }
}

}  // namespace

void RegisterHgCycleReportMeta() {
  static std::once_flag once;
  std::call_once(once, RegisterCycleReportMeta);
}
