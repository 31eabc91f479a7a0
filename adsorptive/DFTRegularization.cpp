#include "adsorptive/DFTRegularization.h"

#include <cmath>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "core/Units.h"

namespace {

constexpr double kDefaults[CDFTRegularization::kChoices] = {
    0.0, 1e-05, 3.16e-05, 0.0001, 0.000316, 0.001, 0.00316, 0.01, 0.0316, 0.1, 0.316, 1.0, 3.16, 10.0, 0.2, 100.0};

uint16_t CheckedSelection(uint16_t s) { return s < CDFTRegularization::kChoices ? s : 0; }

}  // namespace

const CFmtNum& CDFTRegularization::ParamFmt() {
  static const CFmtNum fmt(0, 10, 0, SNumFormatSpec{8, 5, 0}, SNumFormatSpec{8, 5, 0}, NoUnits());
  return fmt;
}

double CDFTRegularization::DefaultParam(uint16_t i) { return i < kChoices ? kDefaults[i] : 0.0; }

CDFTRegularization::CDFTRegularization(double x) {
  Reset();
  const CFmtNum& f = ParamFmt();
  for (uint16_t i = 0; i < kChoices; ++i) {
    if (f.Format(x) == f.Format(kDefaults[i])) {
      selection = i;
      return;
    }
  }
  selection = kUserChoice;
  params[kUserChoice].SetValue(std::fabs(x));
}

void CDFTRegularization::Reset() {
  for (uint16_t i = 0; i < kChoices; ++i) params[i] = DRegParam(kDefaults[i]);
  flag = 1;
  selection = 0;
}

void CDFTRegularization::Serialize(SStreamRef& ref, uint8_t version) {
  if (!ref.IsGood()) return;
  if (!ref.IsReading()) {
    std::ostream& os = ref.GetOStream();
    zad::WriteLE(os, selection);
    for (uint16_t i = 0; i < kLastChoice; ++i) zad::WriteLE(os, params[i].GetValue());
    zad::WriteLE(os, flag);
    if (!os) ref.SetFail();
    return;
  }
  std::istream& is = ref.GetIStream();
  uint16_t sel = 0;
  const int count = version == 1 ? 5 : kLastChoice;
  double values[kLastChoice] = {};
  bool ok = zad::ReadLE(is, sel);
  for (int i = 0; ok && i < count; ++i) ok = zad::ReadLE(is, values[i]);
  uint16_t storedFlag = 1;
  if (ok && version >= 3) ok = zad::ReadLE(is, storedFlag);
  if (!ok) {
    ref.SetFail();
    return;
  }
  if (version == 1) {
    // The old five-value table: its chosen value becomes the user's own.
    const uint16_t s = CheckedSelection(sel);
    const double kept = s < 5 ? values[s] : params[s].GetValue();
    Reset();
    params[kUserChoice].SetValue(kept);
    selection = kUserChoice;
    return;
  }
  for (int i = 0; i < kLastChoice; ++i) params[i].SetValue(values[i]);
  params[kLastChoice] = DRegParam(kDefaults[kLastChoice]);
  selection = CheckedSelection(sel);
  flag = version >= 4 ? storedFlag : 1;
}

CStr CDFTRegularization::GetDescription() const {
  if (selection >= kChoices) return CStr();
  return CStr(FormatFromStringId(IDS_DFT_REG_DESCRIPTION) % ParamFmt().Format(GetSelectedParam()));
}

void CDFTRegularization::RegisterMeta() {
  using C = CDFTRegularization;
  using NMeta::SMemberLabel;
  // Choices 0 to 13 show their number, 14 the user's own, 15 the automatic one.
  const NMeta::TextConv<uint16_t> choiceText = [](const uint16_t& v) {
    if (v == kUserChoice) return CStr(3615u);
    if (v == kLastChoice) return CStr(3630u);
    return v < kUserChoice ? NMeta::detail::IntegerText(v) : NMeta::DefaultLabelText();
  };
  std::vector<NMeta::SMemberDesc> values;
  for (size_t i = 0; i < kChoices; ++i)
    values.push_back(NMeta::MakeMemberMeta<DRegParam>(SMemberLabel(), static_cast<int32_t>(i * sizeof(DRegParam))));
  NMeta::SMemberDesc table;
  table.accessor = NMeta::GetMetaDataFuncsArrayMember(std::move(values),
                                                      [](int i) { return NMeta::detail::IntegerText(i + 1); });
  table.label = SMemberLabel(uint16_t{3475}).func;
  table.offset = NMeta::MemberOffset(&C::params);
  NMeta::Register<C>({
      NMeta::MakeMemberMeta<C, uint16_t>(SMemberLabel(uint16_t{3465}), &C::selection, choiceText),
      table,
      // A 16-bit flag, shown as yes or no.
      NMeta::MakeMemberMeta<short>(NMeta::ParenLabel(SMemberLabel(uint16_t{3555}), SMemberLabel(uint16_t{3616})),
                                   NMeta::MemberOffset(&C::flag), NMeta::YesNoShortText),
  });
}

namespace {
[[maybe_unused]] const bool g_dftRegularizationMeta = (CDFTRegularization::RegisterMeta(), true);
}  // namespace
