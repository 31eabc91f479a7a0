#include "core/Meta.h"

#include <boost/format.hpp>
#include <charconv>
#include <locale>
#include <sstream>

namespace NMeta {

namespace {
enum : unsigned { IDS_META_ABSENT = 10400, IDS_META_YES = 10348, IDS_META_NO = 10349 };
}

SMemberLabel::SMemberLabel(unsigned short id) : func([id] { return CStr(static_cast<unsigned>(id)); }) {}
SMemberLabel::SMemberLabel(const wchar_t* text) : func([t = CStr(text)] { return t; }) {}
SMemberLabel::SMemberLabel(const char16_t* text) : func([t = CStr(text)] { return t; }) {}

const LabelFunc& DefaultLabel() {
  static const LabelFunc f = [] { return CStr(); };
  return f;
}

SMemberLabel CommaLabel(const SMemberLabel& a, const SMemberLabel& b) {
  return SMemberLabel(LabelFunc([fa = a.func, fb = b.func] { return fa() + u", " + fb(); }));
}

SMemberLabel CommaLabel(const SMemberLabel& a, const SMemberLabel& b, const SMemberLabel& c) {
  return SMemberLabel(
      LabelFunc([fa = a.func, fb = b.func, fc = c.func] { return fa() + u", " + fb() + u", " + fc(); }));
}

SMemberLabel ParenLabel(const SMemberLabel& a, const SMemberLabel& b) {
  return SMemberLabel(LabelFunc([fa = a.func, fb = b.func] { return fa() + u" (" + fb() + u")"; }));
}

SMemberLabel NumberedLabel(unsigned short id, int n) {
  return SMemberLabel(LabelFunc([id, n] {
    CStr pattern(static_cast<unsigned>(id));
    try {
      return CStr(boost::wformat(pattern.ToWide()) % n);
    } catch (const boost::io::format_error&) {
      return pattern;  // a pattern without a place for the number
    }
  }));
}

CStr DefaultLabelText() { return CStr(static_cast<unsigned>(IDS_META_ABSENT)); }
CStr YesNoText(bool b) { return CStr(static_cast<unsigned>(b ? IDS_META_YES : IDS_META_NO)); }
CStr YesNoShortText(const short& v) { return YesNoText(v != 0); }
CStr YesNoLongText(const int32_t& v) { return YesNoText(v != 0); }

SMeta::SMeta(CStr value_, CStr text_, const LabelFunc& label_)
    : value(std::move(value_)), text(std::move(text_)), label(label_ ? label_() : DefaultLabel()()) {}

const SMeta* SMeta::Find(const CStr& memberLabel) const {
  for (const auto& m : members)
    if (m.label == memberLabel) return &m;
  return nullptr;
}

STypeValue& EmptyTypeValue(const SMemberRef&, STypeValue&) {
  static SMeta empty;
  empty = SMeta();
  return empty;
}

namespace {
thread_local bool t_deferTables = false;
}

CDeferTables::CDeferTables() : was_(t_deferTables) { t_deferTables = true; }
CDeferTables::~CDeferTables() { t_deferTables = was_; }
bool CDeferTables::Active() { return t_deferTables; }

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

const SMemberDesc& FindMetaData(const std::type_info& type) {
  static const SMemberDesc fallback;
  const auto& r = GetRegistry();
  auto it = r.find(std::type_index(type));
  return it != r.end() ? it->second : fallback;
}

Accessor GetMetaDataFuncsArrayMember(std::vector<SMemberDesc> elements, std::function<CStr(int)> indexLabel) {
  return [elements = std::move(elements), indexLabel](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    if (!ref.address) {
      detail::AddAbsent(ref, target);
      return target;
    }
    const char* base = static_cast<const char*>(ref.address);
    SMeta record(CStr(), CStr(), ref.label);
    record.members.reserve(elements.size());
    SMeta one;
    for (size_t i = 0; i < elements.size(); ++i) {
      const auto& e = elements[i];
      detail::ClearScratch(one);
      if (e.accessor) e.accessor(SMemberRef{base + e.offset, e.label, nullptr}, one);
      detail::MoveMembersPrefixed(one, indexLabel ? indexLabel(static_cast<int>(i)) : CStr(), record);
    }
    target.AddMember(std::move(record));
    return target;
  };
}

namespace detail {

namespace {
// A number as a wide stream in the classic locale writes it: printf's %.*g
// (a negative precision is the stream's default, 6). Descriptions of long
// tables write hundreds of thousands of these; to_chars gives the same
// characters without a stream and a locale per number.
CStr GeneralText(double v, int precision) {
  if (precision < 0) precision = 6;
  char buf[96];
  if (precision <= 64) {
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    if (r.ec == std::errc()) return CStr(std::u16string(buf, r.ptr));
  }
  std::wostringstream os;
  os.imbue(std::locale::classic());
  os.precision(precision);
  os << v;
  return CStr(os.str().c_str());
}
}  // namespace

CStr NumberText(double v, int precision) { return GeneralText(v, precision); }

CStr IntegerText(long long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return CStr(std::u16string(buf, r.ptr));
}

CStr QuantityValueText(double v) { return GeneralText(v, 6); }

CStr QuantityText(double internal, const CFmtNum& fmt) {
  CStr r = fmt.Format(internal);
  r += u' ';
  r += fmt.units.GetLabel();
  return r;
}

CStr QuotedText(const CStr& s) {
  // Text that the trip through wide characters would alter (a NUL, a
  // surrogate) takes that trip, so that it reads as it always has.
  for (char16_t c : s.View())
    if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) return CStr(boost::wformat(L"\"%s\"") % s.ToWide());
  std::u16string r;
  r.reserve(s.View().size() + 2);
  r += u'"';
  r += s.View();
  r += u'"';
  return CStr(std::move(r));
}

CStr EnumValueText(long long v) { return IntegerText(v); }

void ClearScratch(SMeta& one) {
  one.members.clear();
  if (one.deferred) one.deferred.reset();
  if (!one.entries.empty()) one.entries.clear();
  if (!one.value.IsEmpty()) one.value = CStr();
  if (!one.text.IsEmpty()) one.text = CStr();
  if (!one.label.IsEmpty()) one.label = CStr();
}

void MoveMembersPrefixed(SMeta& one, const CStr& prefix, SMeta& record) {
  for (auto& m : one.members) {
    if (!prefix.IsEmpty()) m.label = prefix + m.label;
    record.AddMember(std::move(m));
  }
}

void AddAbsent(const SMemberRef& ref, STypeValue& target) {
  target.AddMember(SMeta(DefaultLabelText(), DefaultLabelText(), ref.label));
}

}  // namespace detail
}  // namespace NMeta
