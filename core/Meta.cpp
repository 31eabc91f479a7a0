#include "core/Meta.h"

#include <boost/format.hpp>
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
    for (size_t i = 0; i < elements.size(); ++i) {
      const auto& e = elements[i];
      SMeta one;
      if (e.accessor) e.accessor(SMemberRef{base + e.offset, e.label, nullptr}, one);
      CStr prefix = indexLabel ? indexLabel(static_cast<int>(i)) : CStr();
      for (auto& m : one.members) {
        m.label = prefix + m.label;
        record.AddMember(std::move(m));
      }
    }
    target.AddMember(std::move(record));
    return target;
  };
}

namespace detail {

CStr NumberText(double v, int precision) {
  std::wostringstream os;
  os.imbue(std::locale::classic());
  os.precision(precision);
  os << v;
  return CStr(os.str().c_str());
}

CStr IntegerText(long long v) {
  std::wostringstream os;
  os.imbue(std::locale::classic());
  os << v;
  return CStr(os.str().c_str());
}

CStr QuantityValueText(double v) {
  std::wostringstream os;
  os.imbue(std::locale::classic());
  os << v;
  return CStr(os.str().c_str());
}

CStr QuantityText(double internal, const CFmtNum& fmt) {
  CStr r = fmt.Format(internal);
  r += u' ';
  r += fmt.units.GetLabel();
  return r;
}

CStr QuotedText(const CStr& s) { return CStr(boost::wformat(L"\"%s\"") % s.ToWide()); }

CStr EnumValueText(long long v) { return CStr(boost::wformat(L"%d") % v); }

void AddAbsent(const SMemberRef& ref, STypeValue& target) {
  target.AddMember(SMeta(DefaultLabelText(), DefaultLabelText(), ref.label));
}

}  // namespace detail
}  // namespace NMeta
