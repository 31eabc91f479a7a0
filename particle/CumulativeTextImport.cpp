#include "particle/CumulativeTextImport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cwctype>

#include "core/ClassicNumber.h"
#include "core/FormatText.h"
#include "core/Str.h"
#include "services/DataImport.h"

namespace NPartlib {

namespace {
// The parser's own messages run to 18440; 18441 tells that the sample's
// distribution data (entered or merge data) changed.
enum : unsigned {
  IDS_IMPORT_EMPTY_TEXT = 18443,
  IDS_IMPORT_BAD_DATA_LINE = 18762,
  IDS_IMPORT_BAD_PERCENT_LINE = 18766,
};
}  // namespace

std::optional<std::u16string> DecodeImportText(const std::string& bytes, CStr& message) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.empty()) {
    message = CStr(static_cast<unsigned>(IDS_IMPORT_EMPTY_TEXT));
    return std::nullopt;
  }
  if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    message = CStr(18442u);
    return std::nullopt;
  }
  if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
    std::u16string out = NDataImport::Utf16BytesToText(std::string_view(bytes).substr(2), byte(0) == 0xFE);
    if (out.empty()) {
      message = CStr(static_cast<unsigned>(IDS_IMPORT_EMPTY_TEXT));
      return std::nullopt;
    }
    return out;
  }
  // 8-bit text in the ANSI code page. Only 7-bit characters can belong to
  // data lines; the code page only matters for the header keywords.
  CStr text;
  if (!NDataImport::TextBytesToString(text, bytes, 0)) {
    message = CStr(static_cast<unsigned>(IDS_IMPORT_EMPTY_TEXT));
    return std::nullopt;
  }
  return std::u16string(text.GetString());
}

}  // namespace NPartlib

namespace {

std::u16string Lower(std::u16string s) {
  for (char16_t& c : s) c = static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
  return s;
}

std::u16string Keyword(unsigned id) { return Lower(CStr(id).GetString()); }

bool Has(const std::u16string& line, const std::u16string& key) {
  return !key.empty() && line.find(key) != std::u16string::npos;
}

// A header line with units in parentheses ends the header: its first "("
// stands after its first character and before its first ")", or it has no ")".
bool EndsHeader(const std::u16string& line) {
  const size_t open = line.find(u'(');
  const size_t close = line.find(u')');
  if (open == std::u16string::npos || open == 0 || close == 0) return false;
  return close == std::u16string::npos || open < close;
}

// Lines end at a line feed; a carriage return before it is kept (it is white
// space to the data parser and harmless to the keyword search).
bool NextLine(const std::u16string& text, size_t& pos, std::u16string& line) {
  if (pos >= text.size()) return false;
  const size_t end = text.find(u'\n', pos);
  line = text.substr(pos, end == std::u16string::npos ? std::u16string::npos : end - pos);
  pos = end == std::u16string::npos ? text.size() : end + 1;
  return true;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

// A number at the start of an ASCII piece, C locale; a unit or a percent
// sign after it is ignored. A digit in what follows means two numbers run
// together through a separator this reader does not know (a decimal comma
// with ";" between the columns): the piece is marked glued.
bool LeadingNumber(const std::string& piece, double& v, bool& glued) {
  if (piece.empty()) return false;
  char* end = nullptr;
  v = ClassicStrtod(piece.c_str(), &end);
  if (end == piece.c_str() || !std::isfinite(v)) return false;
  for (const char* c = end; *c; ++c)
    if (*c >= '0' && *c <= '9') glued = true;
  return true;
}

}  // namespace

void CCumulativeTextImport::Fail(unsigned messageId) {
  ok_ = false;
  messages_ += CStr(messageId);
}

CCumulativeTextImport::ELine CCumulativeTextImport::ParseDataLine(const std::u16string& line, double& size,
                                                                   double& value) const {
  const std::u16string head = line.substr(0, 999);
  std::string ascii;
  for (char16_t c : head) {
    if (c > 127) return kNotData;
    ascii.push_back(static_cast<char>(c));
  }
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : ascii) {
    if (c == ' ' || c == ',' || c == '\t' || c == '\n') {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece.push_back(c);
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  if (pieces.size() < 2) return kNotData;
  double a = 0, b = 0;
  bool glued = false;
  if (!LeadingNumber(pieces[0], a, glued) || !LeadingNumber(pieces[1], b, glued)) return kNotData;
  // A comma between two digits on a line of more numbers than the two
  // columns is a decimal comma (columns split by tabs or blanks): read as a
  // separator it would give the integer parts of the size and the value.
  // A line whose columns are split by commas alone (no tab or blank
  // between its fields) uses the comma as the separator.
  const size_t first = ascii.find_first_not_of(" \t\r\n"), last = ascii.find_last_not_of(" \t\r\n");
  const bool otherSeparator = first != std::string::npos &&
                              ascii.substr(first, last - first + 1).find_first_of(" \t") != std::string::npos;
  if (pieces.size() > 2 && otherSeparator) {
    bool decimalComma = false;
    for (size_t i = 1; i + 1 < ascii.size(); ++i)
      if (ascii[i] == ',' && std::isdigit(static_cast<unsigned char>(ascii[i - 1])) &&
          std::isdigit(static_cast<unsigned char>(ascii[i + 1])))
        decimalComma = true;
    double c = 0;
    bool ignored = false;
    if (decimalComma && LeadingNumber(pieces[2], c, ignored)) return kBadData;
  }
  size = sizeFirst_ ? a : b;
  value = sizeFirst_ ? b : a;
  if (relation_ == 0) value *= 0.01;
  if (sense_ == 0) value = 1.0 - value;
  if (sizeKind_ == 0) size *= 2.0;
  // A cumulative fraction lies from 0 to 1 and a particle has a size.
  if (glued || !(size > 0) || !(value >= 0 && value <= 1)) return kBadData;
  return kData;
}

CCumulativeTextImport::CCumulativeTextImport(const std::u16string& text) {
  const std::u16string signature = Keyword(15395);
  // The program calls the mass basis "Mass"; the analyzer's files say
  // "Volume" for the same distribution (one density throughout).
  const std::u16string kinds[8] = {Keyword(15360), Keyword(15361), Keyword(15362), Keyword(15363),
                                   Keyword(15364), Keyword(15365), Keyword(15366), Keyword(15367)};
  const std::u16string sense6 = Keyword(10017), sense7 = Keyword(10019);
  const std::u16string fraction = Keyword(10013), percent = Keyword(10015);
  const std::u16string percentSign = u"(" + Keyword(10014) + u")";
  const std::u16string diameter = Keyword(10009), radius = Keyword(10011);

  size_t pos = 0;
  std::u16string raw, line;
  bool ended = false;
  unsigned headerLines = 0;
  while (NextLine(text, pos, raw)) {
    ++headerLines;
    line = Lower(raw);
    if (Has(line, signature)) signature_ = true;
    if (Has(line, kinds[0]) || Has(line, kinds[1]) || Has(line, kinds[6]) || Has(line, kinds[7])) kind_ = 1;
    else if (Has(line, kinds[2]) || Has(line, kinds[3])) kind_ = 2;
    else if (Has(line, kinds[4]) || Has(line, kinds[5])) kind_ = 3;
    if (Has(line, sense6)) sense_ = 1;
    else if (Has(line, sense7)) sense_ = 0;
    if (Has(line, fraction)) relation_ = 1;
    else if (Has(line, percent) || Has(line, percentSign)) relation_ = 0;
    if (Has(line, diameter)) sizeKind_ = 1;
    else if (Has(line, radius)) sizeKind_ = 0;
    // The first line with units in parentheses is the column line; what
    // follows it is data.
    if (EndsHeader(line)) {
      ended = true;
      break;
    }
  }
  // A text without a column line ends its header with an empty line, which
  // names no columns.
  if (!ended) line.clear();

  if (!signature_) Fail(18439);
  if (sense_ == 2) Fail(18433);
  if (relation_ == 2) Fail(18434);
  if (sizeKind_ == 2) Fail(18435);
  if (kind_ == 0) Fail(18436);
  if (!ok_) return;

  const std::u16string& sizeKey = sizeKind_ == 1 ? diameter : radius;
  const std::u16string& valueKey = sense_ == 1 ? sense6 : sense7;
  const size_t sizeAt = line.find(sizeKey), valueAt = line.find(valueKey);
  if (sizeAt == std::u16string::npos || valueAt == std::u16string::npos || !EndsHeader(line)) {
    Fail(18437);
    return;
  }
  sizeFirst_ = sizeAt < valueAt;

  unsigned lineNumber = headerLines;
  while (NextLine(text, pos, raw)) {
    ++lineNumber;
    size_t b = 0, e = raw.size();
    while (b < e && IsSpace(raw[b])) ++b;
    while (e > b && IsSpace(raw[e - 1])) --e;
    if (b == e) continue;
    double size = 0, value = 0;
    const std::u16string trimmed = raw.substr(b, e - b);
    const ELine got = ParseDataLine(trimmed, size, value);
    if (got == kNotData) break;
    if (got == kBadData) {
      // One wrong line makes the whole text suspect: nothing is kept.
      sizes_.clear();
      values_.clear();
      ok_ = false;
      // The range the message names is the one of the header's values.
      const unsigned message = relation_ == 0 ? NPartlib::IDS_IMPORT_BAD_PERCENT_LINE : NPartlib::IDS_IMPORT_BAD_DATA_LINE;
      messages_ += FormatTextWith(CStr(message), lineNumber,
                                  CStr(trimmed.substr(0, 80)).ToWide());
      return;
    }
    sizes_.push_back(size);
    values_.push_back(value);
  }
  if (sizes_.empty()) {
    Fail(18438);
    return;
  }
  if (sizes_.size() < 2) return;
  bool rising = true, falling = true;
  for (size_t i = 1; i < sizes_.size(); ++i) {
    if (!(sizes_[i] > sizes_[i - 1])) rising = false;
    if (sizes_[i] > sizes_[i - 1]) falling = false;
  }
  if (rising) return;
  if (falling) {
    std::reverse(sizes_.begin(), sizes_.end());
    std::reverse(values_.begin(), values_.end());
    return;
  }
  sizes_.clear();
  values_.clear();
  Fail(18440);
}
