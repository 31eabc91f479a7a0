#include "core/FormatText.h"

namespace {

boost::wformat Tolerant(const CStr& text) {
  boost::wformat f;
  f.exceptions(boost::io::no_error_bits);
  try {
    f.parse(text.ToWide());
  } catch (const boost::io::format_error&) {
    // A malformed format string: the text is shown as it stands.
    f = boost::wformat(L"%1%");
    f.exceptions(boost::io::no_error_bits);
    f % text.ToWide();
  }
  return f;
}

}  // namespace

boost::wformat FormatFromStringId(unsigned int id) { return Tolerant(CStr(id)); }

boost::wformat FormatFromText(const CStr& text) { return Tolerant(text); }

boost::wformat FormatFromText(const char16_t* text) { return Tolerant(text ? CStr(text) : CStr()); }
