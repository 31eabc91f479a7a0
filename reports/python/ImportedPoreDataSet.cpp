#include "reports/python/ImportedPoreDataSet.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "core/Units.h"
#include "platform/Text.h"
#include "reports/framework/DataSetColumn.h"
#include "services/DataImport.h"

namespace {

// Smallest stored data set: version byte, empty name, two empty vectors.
constexpr uint64_t kMinSetBytes = 1 + 7 + 4 + 4;

double FromChoice(const CUnits& units, double value, int choice) {
  CUnitChoiceOverride overrides;
  for (const CUnits::SimplePtr& f : units.Factors())
    if (f->selection) overrides[f->selection] = choice;
  return units.FromDisplayWith(value, overrides);
}

bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n;
    if (c < 0x80) n = 0;
    else if (c >= 0xC2 && c <= 0xDF) n = 1;
    else if ((c >> 4) == 0xE) n = 2;
    else if (c >= 0xF0 && c <= 0xF4) n = 3;
    else return false;
    if (i + n >= s.size() && n > 0) return false;
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

// The whole source, at most max bytes.
std::string ReadAll(std::istream& is, int64_t max) {
  std::string out;
  char buf[65536];
  while (is && static_cast<int64_t>(out.size()) < max) {
    is.read(buf, static_cast<std::streamsize>(std::min<int64_t>(sizeof buf, max - static_cast<int64_t>(out.size()))));
    out.append(buf, static_cast<size_t>(is.gcount()));
  }
  return out;
}

std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n\f\v";
  const size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

struct SHeader {
  std::string name, widthUnit, valueUnit, kind;
  bool radius = false;
  int64_t nextSet = -1;  // offset of the next "(" after the header line
};

// Finds the next header line from the stream's position; the stream is left
// at the start of the line after it.
bool FindHeader(std::istream& is, const std::string& text, SHeader& h) {
  std::string title, line;
  while (is.good()) {
    if (!std::getline(is, line)) return false;
    if (line.size() > NDataImport::kMaxNumberLine) return false;
    if (Trim(line).empty()) continue;
    const size_t p1 = line.find('(');
    if (p1 == std::string::npos) {
      title = line;
      continue;
    }
    if (p1 < 1) continue;
    const size_t c1 = line.find(','), cl = line.rfind(','), r1 = line.find(')');
    const size_t pl = line.rfind('('), rl = line.rfind(')');
    bool found = false;
    if (c1 != std::string::npos && c1 > p1 && cl > c1 && r1 != std::string::npos && r1 > cl) {
      h.name = Trim(line.substr(0, p1));
      h.widthUnit = Trim(line.substr(p1 + 1, c1 - p1 - 1));
      h.valueUnit = Trim(line.substr(c1 + 1, cl - c1 - 1));
      h.kind = Trim(line.substr(cl + 1, r1 - cl - 1));
      h.radius = false;
      found = true;
    } else if (r1 != std::string::npos && r1 > p1 && pl > r1 && rl != std::string::npos && rl > pl) {
      h.widthUnit = Trim(line.substr(p1 + 1, r1 - p1 - 1));
      h.valueUnit = Trim(line.substr(pl + 1, rl - pl - 1));
      h.name = Trim(title);
      const std::string low = LowerAscii(line);
      h.radius = low.find("radius") != std::string::npos;
      h.kind = low.find("incremental") != std::string::npos ? "Incremental" : "Cumulative";
      found = true;
    }
    if (!found) continue;
    const std::streamoff after = is.tellg();
    if (after < 0) {
      is.clear();
      return false;
    }
    const size_t next = text.find('(', static_cast<size_t>(after));
    h.nextSet = next == std::string::npos ? -1 : static_cast<int64_t>(next);
    return true;
  }
  return false;
}

int ParseDataSet(std::istream& is, const std::string& text, CImportedPoreDataSetList& list,
                 bool& moreFollows, std::string& decimalComma) {
  using L = CImportedPoreDataSetList;
  SHeader h;
  moreFollows = false;
  if (!FindHeader(is, text, h)) return L::kNoHeader;
  moreFollows = h.nextSet >= 0;

  const CStr wu = CStr::FromUtf8(h.widthUnit);
  const std::string wl = LowerAscii(h.widthUnit);
  int lengthChoice;
  if (wl == "nm") lengthChoice = 0;
  else if (wu.GetLength() == 1 && (wu.GetAt(0) == u'\u00C5' || wu.GetAt(0) == u'A' || wu.GetAt(0) == u'\u212B')) lengthChoice = 1;
  else if (wl == "um" || wl == "\u00b5m" || wl == "\u03bcm") lengthChoice = 18;
  else return L::kBadWidthUnit;

  const CStr vu = CStr::FromUtf8(h.valueUnit);
  if (vu.GetLength() == 0 || vu.GetLength() > 7) return L::kBadValueUnit;
  const std::string vl = LowerAscii(h.valueUnit);
  int volumeChoice;
  if (vl == "cm\u00b3/g" || vl == "cm3/g" || vl == "ml/g") volumeChoice = 66;
  else if (vl == "mm3/g" || vl == "mm\u00b3/g") volumeChoice = 67;
  else return L::kBadValueUnit;

  const std::string kind = LowerAscii(h.kind);
  if (kind != "cumulative" && kind != "incremental") return L::kBadKind;

  std::vector<double> x, y;
  if (!NDataImport::ReadNumberPairs(is, x, y, L::kMaxPoints, h.nextSet, &decimalComma)) return L::kNoPoints;
  if (!decimalComma.empty()) return L::kDecimalComma;
  const size_t n = std::min(x.size(), y.size());
  if (n < 2) return L::kTooFewPoints;

  // Widths must run one way strictly: a repeated width would make a bin of
  // no width, which has no density per width or per decade.
  bool rising = true, falling = true;
  for (size_t i = 0; i < n; ++i) {
    if (!(x[i] > 0) || !std::isfinite(x[i]) || !std::isfinite(y[i])) rising = falling = false;
    if (i == 0) continue;
    if (!(x[i] > x[i - 1])) rising = false;
    if (!(x[i] < x[i - 1])) falling = false;
  }
  if (!rising && !falling) return L::kNotMonotonic;
  if (rising) {
    std::reverse(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
    std::reverse(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  }

  CNumVector<double> widths(static_cast<uint32_t>(n)), values(static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) {
    const double length = FromChoice(UT_SmallLength(), x[i], lengthChoice);
    widths[static_cast<uint32_t>(i)] = FromChoice(UT_BJHPoreDim(), length, h.radius ? 30 : 31);
    values[static_cast<uint32_t>(i)] = FromChoice(UT_IntrusionSpecific(), y[i], volumeChoice);
  }
  double leading = 0, trailing = 0;
  if (kind == "incremental") {
    leading = values[0];
    CNumVector<double> bins(static_cast<uint32_t>(n - 1));
    for (uint32_t i = 1; i < n; ++i) bins[i - 1] = values[i];
    values = bins;
  } else if (!DetectSeriesOrder(widths, values, leading, trailing)) {
    return L::kNoIncrements;
  }
  // A name is stored up to its first NUL; it is kept so from the start, as
  // reading the saved set back gives it.
  const std::string name = h.name.substr(0, h.name.find('\0'));
  CImportedPoreDataSet set(widths, values, leading, trailing, CStr::FromUtf8(name));
  if (!set.IsValid()) return L::kInvalid;
  list.Add(set);
  if (static_cast<int64_t>(n) >= L::kMaxPoints) return L::kParsedCut;
  return moreFollows ? L::kParsedMore : L::kParsedLast;
}

CStr FormatLine(unsigned id, int number, const CStr& reason = CStr()) {
  return CStr(FormatFromStringId(id) % number % reason.ToWide()) + u"\n";
}

}  // namespace

// ---------------------------------------------------------------------------

bool CImportedPoreDataSet::Read(std::istream& is) {
  CStr name;
  name.Read(is);
  CNumVector<double> widths, values;
  widths.ReadBinary(is);
  values.ReadBinary(is);
  if (!is) return false;
  double leading = 0, trailing = 0;
  if (GetStoredVersion() >= 2) {
    if (!zad::ReadLE(is, leading) || !zad::ReadLE(is, trailing)) return false;
  } else if (values.GetCount() == 0) {
    widths.Clear();
  } else if (values.GetCount() == widths.GetCount()) {
    // Older records kept the volume before the first width as the first value.
    leading = values[0];
    CNumVector<double> rest(values.GetCount() - 1);
    for (uint32_t i = 1; i < values.GetCount(); ++i) rest[i - 1] = values[i];
    values = rest;
  } else {
    widths.Clear();
    values.Clear();
  }
  static_cast<CImportedPoreDistribution&>(*this) =
      CImportedPoreDistribution(widths, values, leading, trailing);
  Name = name;
  return true;
}

bool CImportedPoreDataSet::Write(std::ostream& os) {
  Name.Write(os);
  GetBoundaries().WriteBinary(os);
  GetIncrements().WriteBinary(os);
  zad::WriteLE(os, GetStartValue());
  zad::WriteLE(os, GetEndValue());
  return os.good();
}

void CImportedPoreDataSet::AddToGraph(CDataSetColumn& xCol, CDataSetColumn& yCol,
                                      const SImportedPlotOptions& options, const CUnits& lengthUnit,
                                      bool forward, bool smoothed) const {
  xCol.Clear();
  yCol.Clear();
  CNumVector<double> x, y;
  const CNumVector<double>& b = GetBoundaries();
  auto midpoints = [&] {
    x.Clear();
    for (uint32_t i = 0; i + 1 < b.GetCount(); ++i) x.Append((b[i] + b[i + 1]) / 2);
  };
  switch (options.Kind) {
    case SImportedPlotOptions::kCumulative:
      x = b;
      GetCumulative(y, forward);
      break;
    case SImportedPlotOptions::kIncremental:
      if (IsValid()) GetData(x, y);
      break;
    case SImportedPlotOptions::kPerWidth:
      midpoints();
      GetDensity(y, smoothed);
      break;
    case SImportedPlotOptions::kPerDecade:
      midpoints();
      GetLogDensity(y, smoothed);
      break;
    default:
      return;
  }
  if (!IsValid()) return;
  const uint32_t n = std::min(x.GetCount(), y.GetCount());
  std::vector<double> xs, ys;
  for (uint32_t i = 0; i < n; ++i) {
    xs.push_back(lengthUnit.ToDisplay(x[i]));
    ys.push_back(y[i]);
  }
  xCol.SetNumbers(xs);
  yCol.SetNumbers(ys);
}

// ---------------------------------------------------------------------------

bool CImportedPoreDataSetList::Add(const CImportedPoreDataSet& set) {
  if (sets_.size() >= kMaxSets || !set.IsValid()) return false;
  sets_.push_back(set);
  return true;
}

void CImportedPoreDataSetList::RemoveAt(const std::vector<size_t>& indices) {
  std::vector<CImportedPoreDataSet> kept;
  for (size_t i = 0; i < sets_.size(); ++i)
    if (std::find(indices.begin(), indices.end(), i) == indices.end()) kept.push_back(sets_[i]);
  sets_.swap(kept);
}

void CImportedPoreDataSetList::PrefixNames(size_t first, const CStr& prefix) {
  for (size_t i = first; i < sets_.size(); ++i) sets_[i].Name = prefix + u" : " + sets_[i].Name;
}

bool CImportedPoreDataSetList::Read(std::istream& is) {
  sets_.clear();
  uint32_t count = 0;
  if (!zad::ReadLE(is, count) || count > kMaxSets) return false;
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<uint64_t>(left) < count * kMinSetBytes) return false;
  std::vector<CImportedPoreDataSet> read(count);
  for (CImportedPoreDataSet& set : read) {
    uint8_t version = 0;
    if (!zad::ReadLE(is, version) || version > set.GetVersion()) return false;
    set.SetStoredVersion(version);
    if (!set.Read(is)) return false;
  }
  if (!is.good()) return false;
  sets_.swap(read);
  return true;
}

bool CImportedPoreDataSetList::Write(std::ostream& os) {
  zad::WriteLE(os, static_cast<uint32_t>(sets_.size()));
  for (CImportedPoreDataSet& set : sets_) {
    zad::WriteLE(os, set.GetVersion());
    if (!set.Write(os)) return false;
  }
  return os.good();
}

size_t CImportedPoreDataSetList::ImportFromStream(std::istream& in, CImportedPoreDataSetList& list,
                                                  CStr& message, const CStr& source) {
  message = CStr();
  if (!in.good()) return 0;
  // One byte past the limit tells a source that is too long from one that
  // just fills it: such a source is refused whole, never cut silently.
  std::string text = ReadAll(in, kMaxSourceBytes + 1);
  if (static_cast<int64_t>(text.size()) > kMaxSourceBytes) {
    message = CStr(FormatFromStringId(IDS_REPORT_HEAD) % source.ToWide()) + u"\n\n" + CStr(IDS_TOO_LARGE).Std();
    return 0;
  }
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  else if (!IsValidUtf8(text)) text = plat::Utf16ToUtf8(plat::AnsiToUtf16(text));

  std::istringstream is(text);
  CStr details;
  bool report = false;
  size_t imported = 0;
  const size_t first = list.GetCount();
  for (int number = 1;; ++number) {
    bool more = false;
    const size_t before = list.GetCount();
    std::string decimalComma;
    const int code = ParseDataSet(is, text, list, more, decimalComma);
    if (code == kDecimalComma) {
      // Numbers written with the decimal comma would be read as other
      // numbers: no set of the text is kept, and the user is told why.
      std::vector<size_t> added;
      for (size_t i = first; i < list.GetCount(); ++i) added.push_back(i);
      list.RemoveAt(added);
      message = CStr(FormatFromStringId(IDS_REPORT_HEAD) % source.ToWide()) + u"\n\n" +
                NDataImport::DecimalCommaMessage(decimalComma).Std();
      return 0;
    }
    if (code == kParsedLast || code == kParsedMore) {
      if (list.GetCount() > before) ++imported;
      details += FormatLine(IDS_IMPORTED, number);
      if (code == kParsedLast) break;
      if (list.GetCount() >= kMaxSets) {
        details += FormatLine(IDS_LIMIT, static_cast<int>(kMaxSets));
        report = true;
        break;
      }
    } else if (code == kTooFewPoints) {
      details += FormatLine(IDS_REFUSED, number, CStr(IDS_REASON_FEW));
      report = true;
    } else if (code == kParsedCut) {
      if (list.GetCount() > before) ++imported;
      details += FormatLine(IDS_REFUSED, number, CStr(IDS_REASON_CUT));
      report = true;
      if (!is.good()) break;
    } else {
      unsigned reason = 0;
      if (code == kNoIncrements) reason = IDS_REASON_INCREMENTS;
      else if (code == kNoHeader || code == kBadWidthUnit || code == kBadValueUnit || code == kBadKind)
        reason = IDS_REASON_HEADER;
      else if (code == kNotMonotonic) reason = IDS_REASON_ORDER;
      details += FormatLine(IDS_REFUSED, number, reason ? CStr(reason) : CStr());
      report = true;
      break;
    }
    if (!is.good()) break;
  }
  if (report) {
    CStr m = CStr(FormatFromStringId(IDS_REPORT_HEAD) % source.ToWide()) + u"\n\n" + details;
    const struct { const char16_t* sep; unsigned id; } help[] = {
        {u"\n", 3121}, {u"\n\n", 3122}, {u"\n\n", 3129}, {u"\n\n", 3130}, {u"\n", 3131},
        {u"\n\n", 3124}, {u"\n", 3125}, {u"\n", 3126}, {u"\n\n", 3127}, {u"", 3128}};
    for (const auto& h : help) m = m + h.sep + CStr(h.id);
    message = m;
  }
  return imported;
}
