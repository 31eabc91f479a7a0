#include "gasads/reports/SummaryPassFail.h"

#include <istream>
#include <ostream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "gasads/reports/GasAdsReportFormats.h"

namespace {

CStr Bounded(const CStr& text) {
  return text.GetLength() > CSummaryPassFail::kMaxMessage ? text.Left(CSummaryPassFail::kMaxMessage) : text;
}

}  // namespace

void CSummaryPassFail::RegisterMeta() {
  using C = CSummaryPassFail;
  using NMeta::CommaLabel;
  using NMeta::ParenLabel;
  using L = NMeta::SMemberLabel;
  NMeta::SMemberDesc item = NMeta::MakeMemberMeta<C, uint16_t>(L(uint16_t{IDS_ITEM}), &C::item_);
  // The item is shown by the label of its result.
  item.accessor = [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) {
      NMeta::detail::AddAbsent(ref, target);
      return target;
    }
    const uint16_t v = *static_cast<const uint16_t*>(ref.address);
    target.AddMember(NMeta::SMeta(NMeta::detail::EnumValueText(v), GetOptionLabelFn(v).func(), ref.label));
    return target;
  };
  auto limitMeta = [](unsigned short which, CPassFailLimit C::*member) {
    NMeta::SMemberDesc d;
    d.label = ParenLabel(L(uint16_t{IDS_LIMIT}), L(which)).func;
    d.offset = NMeta::MemberOffset(member);
    d.accessor = [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
      if (!ref.address) {
        NMeta::detail::AddAbsent(ref, target);
        return target;
      }
      const auto& q = *static_cast<const TFormattedNumeric<double>*>(ref.address);
      target.AddMember(NMeta::SMeta(NMeta::detail::QuantityValueText(q.GetValue()),
                                    NMeta::detail::QuantityText(q.GetValue(), q.GetFmt()), ref.label));
      return target;
    };
    return d;
  };
  NMeta::Register<C>({
      NMeta::MakeMemberMeta<C, uint16_t>(L(uint16_t{IDS_ENABLED}), &C::enabled_),
      item,
      NMeta::MakeMemberMeta<C, uint16_t>(L(uint16_t{IDS_LOWER_TEST}), &C::lowerTest_),
      NMeta::MakeMemberMeta<C, uint16_t>(L(uint16_t{IDS_UPPER_TEST}), &C::upperTest_),
      NMeta::MakeMemberMeta<C, double>(
          ParenLabel(L(uint16_t{IDS_PRESSURE}), CommaLabel(L(uint16_t{IDS_PRESSURE_KIND}), L(uint16_t{IDS_ADSORPTION}))),
          &C::item7Pressure_),
      NMeta::MakeMemberMeta<C, double>(
          ParenLabel(L(uint16_t{IDS_PRESSURE}), CommaLabel(L(uint16_t{IDS_PRESSURE_KIND}), L(uint16_t{IDS_DESORPTION}))),
          &C::item8Pressure_),
      limitMeta(IDS_LOWER_TEST, &C::lower_),
      limitMeta(IDS_UPPER_TEST, &C::upper_),
      NMeta::MakeMemberMeta<C, CStr>(ParenLabel(L(uint16_t{IDS_MESSAGE}), L(uint16_t{IDS_UPPER_TEST})),
                                     &C::upperMessage_),
      NMeta::MakeMemberMeta<C, CStr>(ParenLabel(L(uint16_t{IDS_MESSAGE}), L(uint16_t{IDS_LOWER_TEST})),
                                     &C::lowerMessage_),
                     },
                     L(uint16_t{IDS_CLASS}));
}

namespace {
[[maybe_unused]] const bool g_summaryPassFailMeta = (CSummaryPassFail::RegisterMeta(), true);
}

CPassFailLimit::CPassFailLimit() : TFormattedNumeric<double>(&GenericFmt()) {}

CSummaryPassFail::CSummaryPassFail() = default;

void CSummaryPassFail::Reset() {
  enabled_ = 0;
  item_ = 0;
  lowerTest_ = 0;
  upperTest_ = 0;
  item7Pressure_ = kDefaultRelativePressure;
  item8Pressure_ = kDefaultRelativePressure;
  lowerMessage_ = CStr();
  upperMessage_ = CStr();
}

TFormattedNumeric<double> CSummaryPassFail::GetLimitFormat() const {
  const CFmtNum& fmt = NResultItems::Format(item_);
  return TFormattedNumeric<double>(&fmt, fmt.defaultValue);
}

void CSummaryPassFail::SetItem(uint16_t item) {
  item_ = item;
  const CFmtNum& fmt = NResultItems::Format(item_);
  upper_.Rebind(fmt, fmt.defaultValue);
  lower_.Rebind(fmt, fmt.defaultValue);
}

void CSummaryPassFail::SetLowerMessage(const CStr& text) { lowerMessage_ = Bounded(text); }
void CSummaryPassFail::SetUpperMessage(const CStr& text) { upperMessage_ = Bounded(text); }

bool CSummaryPassFail::Read(std::istream& is) {
  uint8_t version = 0;
  // A record that cannot supply its version byte counts as version 1.
  if (!zad::ReadLE(is, version)) {
    is.clear(is.rdstate() & ~std::ios::failbit & ~std::ios::eofbit);
    version = 1;
  }
  uint16_t enabled = 0, item = 0, lowerTest = 0, upperTest = 0;
  double p7 = 0, p8 = 0, lower = 0, upper = 0;
  if (!zad::ReadLE(is, enabled) || !zad::ReadLE(is, item) || !zad::ReadLE(is, lowerTest) ||
      !zad::ReadLE(is, upperTest) || !zad::ReadLE(is, p7) || !zad::ReadLE(is, p8) || !zad::ReadLE(is, lower) ||
      !zad::ReadLE(is, upper))
    return false;
  CStr upperText, lowerText;
  if (version >= 2) {
    // A text reader that finds no text record reads nothing and says
    // nothing: anything else here is damage.
    auto text = [&is](CStr& out) {
      if (!IsStrRecordNext(is) && !IsLegacyStrRecordNext(is)) is.setstate(std::ios::failbit);
      else out.Read(is);
    };
    text(upperText);
    if (is) text(lowerText);
  } else {
    upperText.ReadAnsi(is, kMaxMessage);
    if (is) lowerText.ReadAnsi(is, kMaxMessage);
  }
  if (!is) return false;
  enabled_ = enabled;
  lowerTest_ = lowerTest;
  upperTest_ = upperTest;
  item7Pressure_ = p7;
  item8Pressure_ = p8;
  SetItem(item);
  lower_.Rebind(lower_.GetFmt(), lower);
  upper_.Rebind(upper_.GetFmt(), upper);
  upperMessage_ = Bounded(upperText);
  lowerMessage_ = Bounded(lowerText);
  return static_cast<bool>(is);
}

bool CSummaryPassFail::Write(std::ostream& os) {
  zad::WriteLE(os, kVersion);
  zad::WriteLE(os, enabled_);
  zad::WriteLE(os, item_);
  zad::WriteLE(os, lowerTest_);
  zad::WriteLE(os, upperTest_);
  zad::WriteLE(os, item7Pressure_);
  zad::WriteLE(os, item8Pressure_);
  zad::WriteLE(os, lower_.GetValue());
  zad::WriteLE(os, upper_.GetValue());
  upperMessage_.Write(os);
  lowerMessage_.Write(os);
  return static_cast<bool>(os);
}

bool CSummaryPassFail::operator==(const CSummaryPassFail& o) const {
  return enabled_ == o.enabled_ && item_ == o.item_ && lowerTest_ == o.lowerTest_ && upperTest_ == o.upperTest_ &&
         item7Pressure_ == o.item7Pressure_ && item8Pressure_ == o.item8Pressure_ &&
         &lower_.GetFmt() == &o.lower_.GetFmt() && lower_.GetValue() == o.lower_.GetValue() &&
         upper_.GetValue() == o.upper_.GetValue() && lowerMessage_ == o.lowerMessage_ &&
         upperMessage_ == o.upperMessage_;
}
