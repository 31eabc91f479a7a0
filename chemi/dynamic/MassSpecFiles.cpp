#include "chemi/dynamic/MassSpecFiles.h"

#include "chemi/dynamic/SignalFormats.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <locale>

#include "core/ProgramLocale.h"
#include "platform/Text.h"

namespace NFlowChem {

std::string& FixDecimalSeparator(std::string& text) {
  const char mark = std::use_facet<std::numpunct<char>>(ProgramLocale()).decimal_point();
  const char own = mark == '\0' ? '.' : mark;
  const char other = own == '.' ? ',' : '.';
  std::replace(text.begin(), text.end(), other, own);
  return text;
}

namespace {

// Lines at LF, a CR before it (and any CR at the end) dropped; the last line
// counts without its line end; an empty tail after the last LF is no line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    at = end + 1;
  }
  return out;
}

// Every field between separators, empty ones kept.
std::vector<std::string_view> SplitTokens(std::string_view line, std::string_view separators) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (true) {
    const size_t end = line.find_first_of(separators, at);
    out.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return out;
}

std::vector<std::string_view> NonEmpty(const std::vector<std::string_view>& fields) {
  std::vector<std::string_view> out;
  for (std::string_view f : fields)
    if (!f.empty()) out.push_back(f);
  return out;
}

bool Contains(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }
bool StartsWith(std::string_view s, std::string_view what) { return s.substr(0, what.size()) == what; }

std::string Unquoted(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '"') out.push_back(c);
  return out;
}

CStr Name(std::string_view s) { return CStr(plat::AnsiToUtf16(s)); }

// The longest leading number of a field, '.' or ',' its decimal mark; false
// when the field holds none.
bool LeadingNumber(std::string_view field, double& out) {
  size_t a = 0;
  while (a < field.size() && (field[a] == ' ' || field[a] == '\t')) ++a;
  std::string s(field.substr(a, 64));
  for (char& c : s)
    if (c == ',') c = '.';
  const char* begin = s.data();
  if (!s.empty() && s[0] == '+') ++begin;
  double v = 0;
  const auto r = std::from_chars(begin, s.data() + s.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr == begin || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// A value of a row: 0 with the warning when the field is missing or holds
// no number; a plain 0 not written as a decimal also warns, as it may be a
// field that lost its digits.
double Value(const std::vector<std::string_view>& fields, size_t k, bool& warning) {
  double v = 0;
  std::string field;
  if (k < fields.size()) field.assign(fields[k].substr(0, 64));
  if (k >= fields.size() || !LeadingNumber(FixDecimalSeparator(field), v)) {
    warning = true;
    return 0;
  }
  if (v == 0 && !Contains(fields[k], "0.0") && !Contains(fields[k], "0,0")) warning = true;
  return v;
}

// Appends a row in time order: a later time goes to the end, an earlier one
// before the first later stored time, an equal one is dropped.
void InsertSorted(CNexilMassSpecInfo& f, double t, const std::vector<double>& row) {
  auto at = std::upper_bound(f.times.begin(), f.times.end(), t);
  if (at != f.times.begin() && *(at - 1) == t) return;
  const auto k = at - f.times.begin();
  f.times.insert(at, t);
  for (size_t c = 0; c < f.values.size(); ++c) f.values[c].insert(f.values[c].begin() + k, row[c]);
}

void StartChannels(CNexilMassSpecInfo& f) { f.values.assign(f.names.size(), {}); }

// Rows kept up to the first time that goes back; every list as long as the
// times.
void TruncateAtTimeReversal(CNexilMassSpecInfo& f, size_t announced) {
  for (size_t i = 1; i < f.times.size(); ++i)
    if (f.times[i] < f.times[i - 1]) {
      f.times.resize(i);
      break;
    }
  for (std::vector<double>& v : f.values) v.resize(f.times.size(), 0.0);
  if (f.times.size() < announced) f.warning = true;
}

bool ReadAsc(std::string_view bytes, CNexilMassSpecInfo& f) {
  if (!StartsWith(bytes, "Sourcefile")) return false;
  const std::vector<std::string_view> lines = SplitLines(bytes);
  if (lines.size() < 7) return false;
  for (std::string_view n : NonEmpty(SplitTokens(lines[6], "\t"))) f.names.push_back(Name(n));
  if (f.names.empty() || f.names.size() > kMaxMassSpecChannels) return false;
  StartChannels(f);
  size_t announced = 0;
  for (size_t i = 8; i < lines.size(); ++i)
    if (!lines[i].empty()) ++announced;
  const size_t n = f.names.size();
  for (size_t i = 8; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const std::vector<std::string_view> fields = SplitTokens(lines[i], "\t");
    // A row that ends before every channel has its three fields is the
    // end of what can be read.
    if (fields.size() < 3 * n) break;
    f.times.push_back(Value(fields, 1, f.warning));
    for (size_t c = 0; c < n; ++c) f.values[c].push_back(Value(fields, 3 * c + 2, f.warning));
  }
  TruncateAtTimeReversal(f, announced);
  return !f.times.empty();
}

bool ReadXls(std::string_view bytes, CNexilMassSpecInfo& f) {
  const std::vector<std::string_view> lines = SplitLines(bytes);
  if (lines.empty()) return false;
  const std::vector<std::string_view> head = SplitTokens(lines[0], "\t");
  if (head.empty() || head[0] != "timestamp") return false;
  for (size_t k = 1; k < head.size(); ++k)
    if (!head[k].empty()) f.names.push_back(Name(head[k]));
  if (f.names.empty() || f.names.size() > kMaxMassSpecChannels) return false;
  StartChannels(f);
  size_t announced = 0;
  for (size_t i = 1; i < lines.size(); ++i)
    if (!lines[i].empty()) ++announced;
  const size_t n = f.names.size();
  double first = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const std::vector<std::string_view> fields = SplitTokens(lines[i], "\t");
    if (fields.size() < n + 1) break;
    const double days = Value(fields, 0, f.warning);
    if (f.times.empty()) first = days;
    f.times.push_back((days - first) * 24 * 60 * 60);
    for (size_t c = 0; c < n; ++c) f.values[c].push_back(Value(fields, c + 1, f.warning));
  }
  TruncateAtTimeReversal(f, announced);
  return !f.times.empty();
}

// The rows under a CSV header: each of exactly `expected` fields, the time
// in field `timeField` (in milliseconds when asked), the values after it.
// An empty line, a row of another length or one whose first field starts
// with a blank or tab ends the data.
bool ReadCsvRows(const std::vector<std::string_view>& lines, size_t header, const char* separator, size_t timeField,
                 bool milliseconds, CNexilMassSpecInfo& f) {
  if (f.names.empty() || f.names.size() > kMaxMassSpecChannels) return false;
  StartChannels(f);
  const size_t n = f.names.size();
  const size_t expected = n + timeField + 1;
  std::vector<double> row(n);
  for (size_t i = header + 1; i < lines.size(); ++i) {
    if (lines[i].empty()) break;
    const std::vector<std::string_view> fields = SplitTokens(lines[i], separator);
    if (fields.size() != expected || (!fields[0].empty() && (fields[0][0] == ' ' || fields[0][0] == '\t'))) break;
    double t = Value(fields, timeField, f.warning);
    if (milliseconds) t /= 1000.0;
    for (size_t c = 0; c < n; ++c) row[c] = Value(fields, timeField + 1 + c, f.warning);
    InsertSorted(f, t, row);
  }
  TruncateAtTimeReversal(f, 0);
  return !f.times.empty();
}

// Header fields are compared after their decimal separators are fixed.
std::string FixedHeaderField(std::string_view field) {
  std::string s(field);
  return FixDecimalSeparator(s);
}

// The layout with a "DataLength" line: after the line that starts with
// "Data" (quoted), the header is the line with the quoted "Time" and "ms";
// each row is an ignored field, the time in milliseconds and the values.
bool ReadCsvDataLength(const std::vector<std::string_view>& lines, CNexilMassSpecInfo& f) {
  size_t i = 0;
  while (i < lines.size() && !StartsWith(lines[i], "\"Data\"")) ++i;
  while (i < lines.size() && !(Contains(lines[i], "\"Time\"") && Contains(lines[i], "\"ms\""))) ++i;
  if (i == lines.size()) return false;
  const char* separator = Contains(lines[i], ";") ? ";" : ",";
  for (std::string_view h : SplitTokens(lines[i], separator)) {
    const std::string name = Unquoted(FixedHeaderField(h));
    if (name.empty() || Contains(name, "Time") || Contains(name, "ms")) continue;
    f.names.push_back(Name(name));
  }
  return ReadCsvRows(lines, i, separator, 1, true, f);
}

// The layout with an "Elapsed Time" column: that line is the header (names
// keep their quotes); each row is the time in seconds and the values.
bool ReadCsvElapsedTime(const std::vector<std::string_view>& lines, size_t header, CNexilMassSpecInfo& f) {
  const char* separator = Contains(lines[header], ";") ? ";" : ",";
  for (std::string_view h : SplitTokens(lines[header], separator)) {
    const std::string name = FixedHeaderField(h);
    if (name.empty() || Contains(name, "Elapsed Time")) continue;
    f.names.push_back(Name(name));
  }
  return ReadCsvRows(lines, header, separator, 0, false, f);
}

// The first line naming either layout decides it; neither: no data.
bool ReadCsv(std::string_view bytes, CNexilMassSpecInfo& f) {
  const std::vector<std::string_view> lines = SplitLines(bytes);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (Contains(lines[i], "DataLength")) return ReadCsvDataLength(lines, f);
    if (Contains(lines[i], "Elapsed Time")) return ReadCsvElapsedTime(lines, i, f);
  }
  return false;
}

bool ReadDat(std::string_view bytes, CNexilMassSpecInfo& f) {
  const std::vector<std::string_view> lines = SplitLines(bytes);
  size_t header = 0;
  while (header < lines.size() && !Contains(lines[header], "Time Relative (sec)")) ++header;
  if (header == lines.size()) return false;
  std::vector<size_t> positions;
  const std::vector<std::string_view> head = SplitTokens(lines[header], "\t");
  for (size_t k = 0; k < head.size(); ++k) {
    const std::string_view h = head[k];
    if (h.empty()) continue;
    bool skip = false;
    for (const char* x : {"Time Relative (sec)", "Absolute", "Step", "Ionizer", "Pressure", "Periph"})
      skip = skip || Contains(h, x);
    if (skip) continue;
    f.names.push_back(Name(h));
    positions.push_back(k);
  }
  if (f.names.empty() || f.names.size() > kMaxMassSpecChannels) return false;
  StartChannels(f);
  std::vector<double> row(f.names.size());
  for (size_t i = header + 1; i < lines.size(); ++i) {
    if (lines[i].empty()) break;
    if (lines[i][0] == ' ' || lines[i][0] == '\t') continue;
    const std::vector<std::string_view> fields = SplitTokens(lines[i], "\t");
    const double t = Value(fields, 0, f.warning);
    for (size_t c = 0; c < positions.size(); ++c) row[c] = Value(fields, positions[c], f.warning);
    InsertSorted(f, t, row);
  }
  TruncateAtTimeReversal(f, 0);
  return !f.times.empty();
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool ReadSpectraText(std::string_view bytes, CNexilMassSpecInfo& f) {
  if (!StartsWith(bytes, "\"Spectra International Data File\"")) return false;
  const std::vector<std::string_view> lines = SplitLines(bytes);
  size_t scan = 0;
  while (scan < lines.size() && !Contains(lines[scan], "Scan Data")) ++scan;
  if (scan + 1 >= lines.size()) return false;
  const std::vector<std::string_view> head = SplitTokens(lines[scan + 1], "\t");
  int timeColumn = -1, scanColumn = -1;
  std::vector<int> channelColumns;
  for (size_t k = 0; k < head.size(); ++k) {
    std::string_view h = head[k];
    const size_t q = h.find('"');
    if (q != std::string_view::npos) {
      const size_t q2 = h.find('"', q + 1);
      if (q2 != std::string_view::npos && q2 > q + 1) h = h.substr(q + 1, q2 - q - 1);
    }
    const std::string name = Unquoted(h);
    if (timeColumn < 0 && EqualNoCase(name, "Time")) timeColumn = static_cast<int>(k);
    else if (scanColumn < 0 && EqualNoCase(name, "Scan")) scanColumn = static_cast<int>(k);
    else if (channelColumns.size() < kMaxMassSpecChannels) {
      channelColumns.push_back(static_cast<int>(k));
      f.names.push_back(Name(name));
    }
  }
  if (timeColumn < 0 || f.names.empty()) return false;
  StartChannels(f);
  double offset = 0, previous = -1, first = 0;
  for (size_t i = scan + 2; i < lines.size() && lines[i].size() > 2; ++i) {
    const std::vector<std::string_view> fields = SplitTokens(lines[i], "\t");
    if (fields.size() < head.size()) return false;
    const double clock = ParseMassSpecClock(fields[static_cast<size_t>(timeColumn)]);
    if (previous >= 0 && clock < previous) offset += 86400;
    previous = clock;
    if (f.times.empty()) first = clock + offset;
    const double t = clock + offset - first;
    if (!f.times.empty() && t == f.times.back()) {
      // The later reading of the same moment stands.
      f.times.pop_back();
      for (std::vector<double>& v : f.values) v.pop_back();
      f.warning = true;
    }
    f.times.push_back(t);
    for (size_t c = 0; c < channelColumns.size(); ++c)
      f.values[c].push_back(Value(fields, static_cast<size_t>(channelColumns[c]), f.warning));
  }
  TruncateAtTimeReversal(f, 0);
  return !f.times.empty();
}

template <class T>
bool At(std::string_view bytes, size_t offset, T& out) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  std::memcpy(&out, bytes.data() + offset, sizeof(T));
  return true;
}

CStr ReadFixedText(std::string_view bytes, size_t offset, size_t n) {
  if (offset >= bytes.size()) return CStr();
  std::string_view s = bytes.substr(offset, n);
  s = s.substr(0, s.find('\0'));
  return Name(s);
}

bool ReadMdc(std::string_view bytes, CNexilMassSpecInfo& f) {
  int16_t id = 0, groups = 0;
  uint32_t rows = 0;
  if (!At(bytes, 0, id) || id != 700 || !At(bytes, 100, rows) || !At(bytes, 112, groups)) return false;
  if (groups < 0) return false;
  size_t at = 200;
  for (int g = 0; g < groups; ++g) {
    uint16_t n = 0;
    if (!At(bytes, at + 3, n)) return false;
    if (f.names.size() + n > kMaxMassSpecChannels) return false;
    const size_t records = at + 117;
    if (records + 33ull * n > bytes.size()) return false;
    for (uint16_t k = 0; k < n; ++k) f.names.push_back(ReadFixedText(bytes, records + 33u * k, 12));
    at = records + 33u * n;
  }
  StartChannels(f);
  const size_t row = 6 + 4 * f.names.size();
  // No more rows than the bytes hold, whatever the header says.
  const size_t held = (bytes.size() - std::min(bytes.size(), at)) / row;
  if (held < rows) f.warning = true;
  const size_t n = std::min<size_t>(rows, held);
  for (size_t r = 0; r < n; ++r) {
    const size_t p = at + r * row;
    int32_t seconds = 0;
    int16_t fraction = 0;
    At(bytes, p, seconds);
    At(bytes, p + 4, fraction);
    const float t = static_cast<float>(seconds) + static_cast<float>(fraction) / 10000.0f;
    f.times.push_back(static_cast<double>(t));
    for (size_t c = 0; c < f.names.size(); ++c) {
      float v = 0;
      At(bytes, p + 6 + 4 * c, v);
      f.values[c].push_back(std::isfinite(v) ? static_cast<double>(v) : 0.0);
    }
  }
  TruncateAtTimeReversal(f, n);
  return true;
}

std::string Lower(const CStr& s) {
  std::string out = s.ToUtf8();
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The identification a file of the kind begins with; the CSV and DAT
// layouts have none and count as identified.
bool Identified(std::string_view bytes, int kind) {
  switch (kind) {
    case kMassSpecTxtKind: return StartsWith(bytes, "\"Spectra International Data File\"");
    case kMassSpecAscKind: return StartsWith(bytes, "Sourcefile");
    case kMassSpecXlsKind: {
      const std::vector<std::string_view> lines = SplitLines(bytes.substr(0, std::min<size_t>(bytes.size(), 4096)));
      const std::vector<std::string_view> head =
          lines.empty() ? std::vector<std::string_view>() : SplitTokens(lines[0], "\t");
      return !head.empty() && head[0] == "timestamp";
    }
    case kMassSpecMdcKind: {
      int16_t id = 0;
      return At(bytes, 0, id) && id == 700;
    }
    default: return true;
  }
}

}  // namespace

CNexilMassSpecInfo ReadMassSpecFileOfKind(std::string_view bytes, int kind) {
  using Reader = bool (*)(std::string_view, CNexilMassSpecInfo&);
  Reader read = nullptr;
  switch (kind) {
    case kMassSpecCsvKind: read = &ReadCsv; break;
    case kMassSpecTxtKind: read = &ReadSpectraText; break;
    case kMassSpecDatKind: read = &ReadDat; break;
    case kMassSpecAscKind: read = &ReadAsc; break;
    case kMassSpecMdcKind: read = &ReadMdc; break;
    case kMassSpecXlsKind: read = &ReadXls; break;
    default: return CNexilMassSpecInfo();
  }
  CNexilMassSpecInfo f;
  if (!Identified(bytes, kind)) {
    f.unidentified = true;
    return f;
  }
  f.valid = read(bytes, f);
  if (!f.valid) {
    CNexilMassSpecInfo none;
    return none;
  }
  SmoothTemperature(f);
  return f;
}

CNexilMassSpecInfo ReadMassSpecFile(std::string_view bytes, const CStr& extension) {
  const MassSpecFileKindMap& kinds = MassSpecFileKinds();
  const auto found = kinds.find(extension);
  return found == kinds.end() ? CNexilMassSpecInfo() : ReadMassSpecFileOfKind(bytes, found->second);
}

int FindTemperatureChannel(const CNexilMassSpecInfo& f) {
  for (size_t i = 0; i < f.names.size(); ++i) {
    const std::string n = Lower(f.names[i]);
    if (n.empty() || n[0] != 't') continue;
    if (n.size() == 1 || !std::isalpha(static_cast<unsigned char>(n[1])) || n.rfind("temp", 0) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

int FindDetectorChannel(const CNexilMassSpecInfo& f) {
  for (size_t i = 0; i < f.names.size(); ++i) {
    const std::string n = f.names[i].ToUtf8();
    if (n == "TCD" || (!n.empty() && (n[0] == 'd' || n[0] == 'D'))) return static_cast<int>(i);
  }
  return -1;
}

int TemperatureSmoothingWidth(size_t points, double dt) {
  if (points <= 2 || !(dt > 0)) return 1;
  int w = static_cast<int>(5.9 / dt + 9 + 0.5);
  w = std::min({w, static_cast<int>(points / 4), 1001});
  if (w < 1) w = 1;
  if (w % 2 == 0) ++w;
  return w;
}

void SmoothTemperature(CNexilMassSpecInfo& f) {
  const int column = FindTemperatureChannel(f);
  const size_t n = f.times.size();
  if (column < 0 || n <= 2 || f.values[static_cast<size_t>(column)].size() < n) return;
  const double dt = (f.times.back() - f.times.front()) / static_cast<double>(n - 1);
  if (!(dt > 0)) return;
  const int w = TemperatureSmoothingWidth(n, dt);
  if (w <= 1) return;
  const size_t h = static_cast<size_t>(w / 2), W = static_cast<size_t>(w);
  std::vector<double>& v = f.values[static_cast<size_t>(column)];
  const std::vector<double> in(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
  // Each output is the mean of the values within h on either side, the
  // window shrinking at both ends.
  std::vector<double> prefix(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + in[i];
  if (W > n) return;
  for (size_t k = 0; k < n; ++k) {
    const size_t from = k >= h ? k - h : 0;
    const size_t to = std::min(n, k + h + 1);
    v[k] = (prefix[to] - prefix[from]) / static_cast<double>(to - from);
  }
}

double ParseMassSpecClock(std::string_view text) {
  const size_t c1 = text.find(':');
  if (c1 == std::string_view::npos) return -1;
  const size_t c2 = text.find(':', c1 + 1);
  if (c2 == std::string_view::npos) return -1;
  std::string_view hourText = text.substr(0, c1);
  if (hourText.size() > 2) hourText = hourText.substr(hourText.size() - 2);
  double hour = 0, minute = 0, second = 0;
  if (!LeadingNumber(hourText, hour) || !LeadingNumber(text.substr(c1 + 1, c2 - c1 - 1), minute)) return -1;
  std::string_view rest = text.substr(c2 + 1);
  const size_t end = rest.find_first_of(",- \r\n\t\"");
  if (!LeadingNumber(rest.substr(0, end), second)) return -1;
  if (end != std::string_view::npos) {
    std::string_view after = rest.substr(end);
    while (!after.empty() && (after[0] == ' ' || after[0] == '\t' || after[0] == '-' || after[0] == ',')) after.remove_prefix(1);
    if (StartsWith(after, "AM") && hour == 12) hour = 0;
    else if (StartsWith(after, "PM") && hour < 12) hour += 12;
  }
  return (hour * 60 + minute) * 60 + second;
}

}  // namespace NFlowChem
