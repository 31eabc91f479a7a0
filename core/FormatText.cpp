#include "core/FormatText.h"

#include <locale>
#include <string>

#include "core/ProgramLocale.h"

namespace {

// The decimal mark of the program locale and nothing else of it: the texts
// are shown to the user, but a count or a year put into them is no amount
// to group into thousands.
class CShownPunct : public std::numpunct<wchar_t> {
 public:
  explicit CShownPunct(wchar_t point) : point_(point) {}

 protected:
  wchar_t do_decimal_point() const override { return point_; }
  std::string do_grouping() const override { return std::string(); }

 private:
  wchar_t point_;
};

// The locale the texts' numbers are written in, kept per thread while the
// program locale stays the same one.
const std::locale& ShownLocale() {
  struct SKept {
    bool ready = false;
    std::locale program, shown;
  };
  thread_local SKept kept;
  const std::locale& now = ProgramLocale();
  if (!kept.ready || !(kept.program == now)) {
    kept.ready = true;
    kept.program = now;
    const wchar_t point = std::use_facet<std::numpunct<wchar_t>>(now).decimal_point();
    kept.shown = std::locale(std::locale::classic(), new CShownPunct(point ? point : L'.'));
  }
  return kept.shown;
}

boost::wformat Tolerant(const CStr& text) {
  boost::wformat f(L"", ShownLocale());
  f.exceptions(boost::io::no_error_bits);
  try {
    f.parse(text.ToWide());
  } catch (const boost::io::format_error&) {
    // A malformed format string: the text is shown as it stands.
    f = boost::wformat(L"%1%", ShownLocale());
    f.exceptions(boost::io::no_error_bits);
    f % text.ToWide();
  }
  return f;
}

}  // namespace

boost::wformat FormatFromStringId(unsigned int id) { return Tolerant(CStr(id)); }

boost::wformat FormatFromText(const CStr& text) { return Tolerant(text); }

boost::wformat FormatFromText(const char16_t* text) { return Tolerant(text ? CStr(text) : CStr()); }

CStr DropEmptyUnitBrackets(const CStr& text) {
  std::u16string t = text.Std();
  for (size_t at = t.find(u"()"); at != std::u16string::npos; at = t.find(u"()", at)) {
    size_t from = at;
    while (from > 0 && t[from - 1] == u' ') --from;
    t.erase(from, at + 2 - from);
    at = from;
  }
  return CStr(t);
}
