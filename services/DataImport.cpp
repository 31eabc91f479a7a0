#include "services/DataImport.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/ClassicNumber.h"
#include "core/FormatText.h"
#include "platform/Text.h"

namespace NDataImport {
namespace {

constexpr size_t kChunk = 1 << 16;

// Copies units of one or two bytes (little-endian), making line ends CR LF.
template <int kUnit>
bool CopyUnits(std::ostream& out, std::istream& in) {
  std::string buf(kChunk, '\0'), outBuf;
  outBuf.reserve(kChunk * 2 + 4);
  const auto put = [&](unsigned u) {
    outBuf.push_back(static_cast<char>(u & 0xFF));
    if (kUnit == 2) outBuf.push_back(static_cast<char>(u >> 8));
  };
  bool afterCr = false;
  size_t carried = 0;  // an odd byte waiting for its partner
  while (in.good()) {
    in.read(buf.data() + carried, static_cast<std::streamsize>(kChunk - carried));
    const size_t have = carried + static_cast<size_t>(in.gcount());
    const size_t whole = have - have % kUnit;
    for (size_t i = 0; i < whole; i += kUnit) {
      unsigned u = static_cast<unsigned char>(buf[i]);
      if (kUnit == 2) u |= static_cast<unsigned>(static_cast<unsigned char>(buf[i + 1])) << 8;
      if (afterCr && u != '\n') put('\n');
      if (u == '\n' && !afterCr) put('\r');
      put(u);
      afterCr = u == '\r';
    }
    carried = have - whole;
    if (carried) buf[0] = buf[whole];
    out.write(outBuf.data(), static_cast<std::streamsize>(outBuf.size()));
    outBuf.clear();
  }
  if (afterCr) put('\n');
  out.write(outBuf.data(), static_cast<std::streamsize>(outBuf.size()));
  return out.good();
}

bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsPieceSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n'; }

// ParseNumber, also telling how many bytes of text the number took.
bool ParseNumberAt(std::string_view s, double& value, size_t& used) {
  size_t i = 0;
  while (i < s.size() && IsNumberSpace(s[i])) ++i;
  const size_t begin = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // An exponent mark without digits makes the whole reading fail, as the
    // stream extraction of the classic locale has it: "1e" is not 1.
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j >= s.size() || !IsDigit(s[j])) return false;
    while (j < s.size() && IsDigit(s[j])) ++j;
    i = j;
  }
  // Only the characters checked above reach the conversion, so neither hex
  // nor "inf" nor "nan" can be read, and the C locale makes '.' the mark.
  const std::string number(s.substr(begin, i - begin));
  char* stop = nullptr;
  errno = 0;
  const double v = ClassicStrtod(number.c_str(), &stop);
  if (stop != number.c_str() + number.size()) return false;
  if (errno == ERANGE && std::isinf(v)) return false;  // too large; too small is 0 or subnormal
  value = v;
  used = i;
  return true;
}

// The first two pieces of a line; second ends where its piece ends.
struct SPieces {
  std::string_view first, second;
  size_t secondAt = 0;
  int count = 0;
};

SPieces FirstTwoPieces(std::string_view s) {
  SPieces p;
  size_t i = 0;
  while (p.count < 2) {
    while (i < s.size() && IsPieceSeparator(s[i])) ++i;
    if (i >= s.size()) break;
    const size_t b = i;
    while (i < s.size() && !IsPieceSeparator(s[i])) ++i;
    if (p.count == 0) {
      p.first = s.substr(b, i - b);
    } else {
      p.second = s.substr(b, i - b);
      p.secondAt = b;
    }
    ++p.count;
  }
  return p;
}

// One line through the stream's buffer, as getline would read it: the line
// feed is taken but not kept, at most kMaxNumberLine bytes are kept and the
// rest of a longer line is passed over. Sets eofbit at the end, and failbit
// as well when nothing at all could be read.
void ReadLine(std::istream& is, std::string& line, bool& truncated, int64_t& consumed) {
  line.clear();
  truncated = false;
  consumed = 0;
  std::streambuf* sb = is.rdbuf();
  for (;;) {
    const int c = sb->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      is.setstate(consumed == 0 ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
      return;
    }
    ++consumed;
    if (c == '\n') return;
    if (line.size() < kMaxNumberLine)
      line.push_back(static_cast<char>(c));
    else
      truncated = true;
  }
}

// A field of a decimal-comma line: blanks around it, a sign, digits, at
// most one comma followed by digits, an optional exponent. hasComma tells
// whether it had the comma.
bool IsDecimalCommaField(std::string_view f, bool& hasComma) {
  size_t b = 0, e = f.size();
  while (b < e && IsNumberSpace(f[b])) ++b;
  while (e > b && IsNumberSpace(f[e - 1])) --e;
  size_t i = b;
  if (i < e && (f[i] == '+' || f[i] == '-')) ++i;
  size_t digits = 0;
  for (; i < e && IsDigit(f[i]); ++i) ++digits;
  hasComma = false;
  if (i < e && f[i] == ',') {
    hasComma = true;
    size_t after = 0;
    for (++i; i < e && IsDigit(f[i]); ++i) ++after;
    if (after == 0) return false;
    digits += after;
  }
  if (digits == 0) return false;
  if (i < e && (f[i] == 'e' || f[i] == 'E')) {
    ++i;
    if (i < e && (f[i] == '+' || f[i] == '-')) ++i;
    if (i >= e || !IsDigit(f[i])) return false;
    while (i < e && IsDigit(f[i])) ++i;
  }
  return i == e;
}

unsigned char FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

}  // namespace

bool CopyWithCrLf(std::ostream& out, std::istream& in, int32_t encoding) {
  if (encoding == kEncodingAnsi || encoding == kEncodingUtf8) return CopyUnits<1>(out, in);
  if (encoding == kEncodingUtf16Le) return CopyUnits<2>(out, in);
  return false;
}

std::u16string Utf16BytesToText(std::string_view bytes, bool bigEndian) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    text.push_back(static_cast<char16_t>(bigEndian ? (a << 8 | b) : (a | b << 8)));
  }
  return text;
}

bool TextBytesToString(CStr& text, std::string_view bytes, int32_t encoding) {
  switch (encoding) {
    case kEncodingAnsi:
      text = CStr(plat::AnsiToUtf16(bytes));
      return true;
    case kEncodingUtf8:
      if (bytes.empty()) return false;
      text = CStr(plat::Utf8ToUtf16(bytes));
      return true;
    case kEncodingUtf16Le:
      text = CStr(Utf16BytesToText(bytes, false));
      return true;
    default:
      return false;
  }
}

int64_t FindInStream(std::istream& is, std::string_view text, int64_t start) {
  if (text.empty() || text.size() > kMaxFindText || start < -1) return -1;
  if (start >= 0) is.seekg(start);
  const std::streampos from = is.tellg();
  if (from == std::streampos(-1)) {
    is.clear();
    return -1;
  }
  const size_t n = text.size();
  const unsigned char first = static_cast<unsigned char>(text[0]);
  const unsigned char firstCapital = static_cast<unsigned char>(first - 32);
  // The last n bytes read, in a ring; the stream stands just after them, so a
  // match leaves it where the answer says.
  unsigned char window[kMaxFindText];
  std::streambuf* sb = is.rdbuf();
  for (int64_t read = 0;;) {
    const int c = sb->sbumpc();
    if (c == std::char_traits<char>::eof()) break;
    window[read % n] = static_cast<unsigned char>(c);
    ++read;
    if (read < static_cast<int64_t>(n)) continue;
    const size_t head = static_cast<size_t>((read - n) % n);
    const unsigned char b = window[head];
    if (b != first && b != firstCapital) continue;
    size_t k = 0;
    while (k < n && FoldAscii(window[(head + k) % n]) == FoldAscii(static_cast<unsigned char>(text[k]))) ++k;
    if (k == n) return static_cast<int64_t>(from) + read;
  }
  is.clear();
  return -1;
}

bool ParseNumber(std::string_view text, double& value) {
  size_t used = 0;
  return ParseNumberAt(text, value, used);
}

bool ParseNumberPair(std::string_view text, double& x, double& y) {
  const SPieces p = FirstTwoPieces(text);
  double a = 0, b = 0;
  if (p.count < 2 || !ParseNumber(p.first, a) || !ParseNumber(p.second, b)) return false;
  x = a;
  y = b;
  return true;
}

CStr DecimalCommaMessage(std::string_view line) {
  // The line as the user wrote it, a long one cut; its bytes may be of any
  // code page, so only ASCII is shown as it is.
  std::u16string shown;
  for (char c : line.substr(0, 80)) {
    const auto u = static_cast<unsigned char>(c);
    shown += c == '\t' ? u' ' : u < 0x80 && u >= 0x20 ? static_cast<char16_t>(u) : u'?';
  }
  if (line.size() > 80) shown += u"...";
  return CStr(FormatFromStringId(IDS_DECIMAL_COMMA_LINE) % plat::Utf16ToWide(shown));
}

bool IsDecimalCommaLine(std::string_view line) {
  const size_t split = line.find_first_of("\t;");
  if (split == std::string_view::npos) return false;
  // The first field, and the second up to the next tab or semicolon; blanks
  // before the first field do not count.
  size_t b = 0;
  while (b < split && IsNumberSpace(line[b])) ++b;
  const std::string_view first = line.substr(b, split - b);
  size_t s = split + 1;
  while (s < line.size() && (line[s] == '\t' || line[s] == ';' || IsNumberSpace(line[s]))) ++s;
  size_t t = line.find_first_of("\t;", s);
  if (t == std::string_view::npos) t = line.size();
  const std::string_view second = line.substr(s, t - s);
  bool commaA = false, commaB = false;
  return IsDecimalCommaField(first, commaA) && IsDecimalCommaField(second, commaB) && (commaA || commaB);
}

bool ReadNumberPairs(std::istream& is, std::vector<double>& x, std::vector<double>& y, int64_t maxCount,
                     int64_t end, std::string* decimalCommaLine) {
  if (decimalCommaLine) decimalCommaLine->clear();
  if (end < -1) return false;
  if (!is.good()) return true;
  const std::streampos from = is.tellg();
  if (from == std::streampos(-1)) return false;
  int64_t pos = static_cast<int64_t>(from), lastGood = pos;
  std::string line;
  line.reserve(kMaxNumberLine);
  for (int64_t count = 0; count < maxCount;) {
    bool truncated = false;
    int64_t consumed = 0;
    ReadLine(is, line, truncated, consumed);
    pos += consumed;
    if (decimalCommaLine && (end == -1 || pos - consumed < end)) {
      std::string_view l(line);
      if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
      if (IsDecimalCommaLine(l)) {
        *decimalCommaLine = std::string(l);
        is.clear();
        is.seekg(lastGood);
        return true;
      }
    }
    const SPieces p = FirstTwoPieces(line);
    double a = 0, b = 0;
    size_t usedA = 0, usedB = 0;
    // Of a line cut at the length limit, a number that runs up to the cut
    // may go on beyond it; such a pair is not taken.
    if (p.count == 2 && ParseNumberAt(p.first, a, usedA) && ParseNumberAt(p.second, b, usedB) &&
        (!truncated || p.secondAt + usedB < line.size())) {
      x.push_back(a);
      y.push_back(b);
      ++count;
      lastGood = pos;
    }
    if (end != -1 && pos > end) {
      is.clear();
      is.seekg(lastGood);
      return true;
    }
    if (!is.good()) return true;
  }
  return true;
}

}  // namespace NDataImport
