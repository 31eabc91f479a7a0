// Reflection data of the report types whose settings are a selection of
// outputs (the options, sample-log and validation reports) and of the
// manufacturing isotherm report: each registers as a container root
// labelled from the report types' label series, its arrays element by
// element. Registered at start-up (ValidationReportType.cpp).
#include "gasads/reports/ReportTypesMeta.h"

#include <array>
#include <vector>

#include "core/Meta.h"
#include "gasads/reports/ManuIsothermReport.h"
#include "gasads/reports/OptionsReport.h"
#include "gasads/reports/ReportMetaLabels.h"
#include "gasads/reports/SampleLogReport.h"
#include "gasads/reports/ValidationReportType.h"

namespace {

using namespace NReportMeta;

// An array of yes/no flags, each element labelled by its index's text.
template <class C, size_t N>
NMeta::SMemberDesc SelectionFlagArray(const L& label, std::array<uint16_t, N> C::*member, std::function<CStr(int)> text) {
  std::vector<NMeta::SMemberDesc> elements;
  for (size_t i = 0; i < N; ++i)
    elements.push_back(NMeta::MakeMemberMeta<uint16_t>(L(), static_cast<int32_t>(i * sizeof(uint16_t)),
                                                       [](const uint16_t& v) { return NMeta::YesNoText(v != 0); }));
  NMeta::SMemberDesc d;
  d.accessor = NMeta::GetMetaDataFuncsArrayMember(std::move(elements), std::move(text));
  d.label = label.func;
  d.offset = NMeta::MemberOffset(member);
  return d;
}

// The one output of the options and sample-log reports: 3567, else 10400.
CStr SelectionOutputLabel(int v) { return CStr(static_cast<unsigned>(v == 0 ? 3567 : kOutsideTable)); }

const std::vector<L>& ManuGraphLabels() {
  static const std::vector<L> l = {NMeta::ParenLabel(L(3465), L(u"1")), NMeta::ParenLabel(L(3465), L(u"2")),
                                   NMeta::ParenLabel(L(3465), L(u"3")), NMeta::ParenLabel(L(3465), L(u"4"))};
  return l;
}

}  // namespace

void RegisterSelectionReportsMeta() {
  {
    using C = COptionsReportType;
    NMeta::Register<C>({SelectionFlagArray<C, 1>(Id(3564), &C::output, SelectionOutputLabel)}, Id(3401));
  }
  {
    using C = CSmpLogReportType;
    NMeta::Register<C>({SelectionFlagArray<C, 1>(Id(3564), &C::output, SelectionOutputLabel)}, Id(3412));
  }
  {
    using C = CValidationReportType;
    NMeta::Register<C>({SelectionFlagArray<C, C::SelCount>(Id(3564), &C::selection, &C::SelectionLabel)}, Id(3422));
  }
  {
    using C = CManuIsothermReport;
    NMeta::Register<C>(
        {
            ArrayMember<C, uint16_t, C::eGraphCount>(Id(3564), &C::selection, ManuGraphLabels()),
            NMeta::MakeMemberMeta<C, uint16_t>(Paren(3637, 3434), &C::overlays),
            NMeta::MakeMemberMeta<C, double>(Paren(3525, 3643), &C::referenceValue),
        },
        Id(3411));
  }
}
