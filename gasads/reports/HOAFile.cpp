#include "gasads/reports/HOAFile.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "core/FormatText.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A cursor over the file's bytes with the scanf-like steps of the format.
class CHOAScanner {
 public:
  explicit CHOAScanner(const std::string& text) : s_(text) {}

  void SkipSpace() {
    while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
  }
  template <typename T>
  bool Integer(T& out, const char* what) {
    SkipSpace();
    const char* first = s_.data() + pos_;
    const char* last = s_.data() + s_.size();
    if (first < last && *first == '+') ++first;
    T v{};
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr == first) return Fail(what);
    pos_ = static_cast<size_t>(ptr - s_.data());
    out = v;
    return true;
  }
  // "%lf" by the "C" rules: a decimal point, never the locale's comma.
  bool Real(double& out, const char* what) {
    SkipSpace();
    const char* first = s_.data() + pos_;
    const char* last = s_.data() + s_.size();
    if (first < last && *first == '+') ++first;
    double v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr == first) return Fail(what);
    pos_ = static_cast<size_t>(ptr - s_.data());
    out = v;
    return true;
  }
  // The rest of the current line, whole, without its line break.
  bool Line(std::string& out, const char* what) {
    if (pos_ >= s_.size()) return Fail(what);
    const size_t end = s_.find('\n', pos_);
    const size_t stop = end == std::string::npos ? s_.size() : end;
    out.assign(s_, pos_, stop - pos_);
    while (!out.empty() && out.back() == '\r') out.pop_back();
    pos_ = end == std::string::npos ? s_.size() : end + 1;
    return true;
  }
  // The line break after an entry's flags (blanks before it, CR LF or LF).
  void SkipLineBreak() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    if (pos_ < s_.size() && s_[pos_] == '\r') ++pos_;
    if (pos_ < s_.size() && s_[pos_] == '\n') ++pos_;
  }
  // A count is believable only when that many items of at least two bytes
  // each (a digit and a separator) fit in what is left.
  bool CountFits(uint64_t count, uint64_t bytesPerItem) const {
    return count <= (s_.size() - pos_ + 1) / bytesPerItem;
  }
  bool Fail(const char* what) {
    if (failure_.empty()) failure_ = what;
    return false;
  }
  const std::string& Failure() const { return failure_; }
  size_t Position() const { return pos_; }

 private:
  const std::string& s_;
  size_t pos_ = 0;
  std::string failure_;
};

CStr Message(const std::string& what, size_t at) {
  return FormatTextWith(CStr(static_cast<unsigned>(IDS_HOA_READ_FAILED)), CStr::FromUtf8(what).ToWide(),
                        static_cast<unsigned long long>(at));
}

}  // namespace

bool ParseHOAText(const std::string& text, SHOAFileData& contents, bool withSetFlags, CStr* error) {
  CHOAScanner in(text);
  SHOAFileData d;
  auto failed = [&]() {
    if (error) *error = Message(in.Failure().empty() ? "the file" : in.Failure(), in.Position());
    return false;
  };
  uint32_t n = 0;
  if (!in.Integer(n, "the number of loadings")) return failed();
  if (n > kMaxHOALoadings) {
    in.Fail("the number of loadings (at most 1000)");
    return failed();
  }
  if (!in.CountFits(n, 2)) {
    in.Fail("the loadings (fewer than the count)");
    return failed();
  }
  for (uint32_t i = 0; i < n; ++i) {
    double v = 0;
    if (!in.Real(v, "a loading")) return failed();
    d.loadings.push_back(v);
  }
  uint32_t m = 0;
  if (!in.Integer(m, "the number of isotherms")) return failed();
  in.SkipSpace();
  // Each entry holds at least a path character, a value and n flags.
  if (!in.CountFits(m, 4 + 2ull * n)) {
    in.Fail("the isotherms (fewer than the count)");
    return failed();
  }
  for (uint32_t e = 0; e < m; ++e) {
    std::string path;
    if (!in.Line(path, "the path of an isotherm's sample file")) return failed();
    double value = 0;
    if (!in.Real(value, "an isotherm's value")) return failed();
    std::u16string mask;
    for (uint32_t j = 0; j < n; ++j) {
      uint32_t flag = 0;
      if (!in.Integer(flag, "an isotherm's inclusion flag")) return failed();
      mask.push_back(flag ? u'1' : u'0');
    }
    in.SkipLineBreak();
    // A path that starts with blanks (scanf left them after the count) is read as written.
    d.sampleFiles.push_back(CFileSpec::FromNative(path));
    d.entryValues.push_back(value);
    d.inclusionMasks.push_back(CStr(mask));
  }
  std::string line;
  if (!in.Integer(d.extraWordA, "the first word")) return failed();
  in.SkipSpace();
  if (!in.Line(line, "the first text line")) return failed();
  d.firstText = CStr::FromUtf8(line);
  if (!in.Integer(d.extraWordB, "the second word") || !in.Real(d.extraValueC, "the first block value") ||
      !in.Real(d.extraValueD, "the second block value"))
    return failed();
  in.SkipSpace();
  if (!in.Line(line, "the second text line")) return failed();
  d.secondText = CStr::FromUtf8(line);
  if (!in.Integer(d.showTable, "the output choices") || !in.Integer(d.showIsosteresGraph, "the output choices") ||
      !in.Integer(d.showHeatGraph, "the output choices"))
    return failed();
  if (!in.Integer(d.extraCountF, "the counts") || !in.Integer(d.extraCountE, "the counts")) return failed();
  double r1 = 0, r2 = 0;
  uint32_t c = 0;
  if (!in.Real(r1, "the last values") || !in.Real(r2, "the last values") || !in.Integer(c, "the last values"))
    return failed();
  if (withSetFlags &&
      (!in.Integer(d.firstSetFlag, "the set flags") || !in.Integer(d.secondSetFlag, "the set flags")))
    return failed();
  if (d.loadings.empty()) d.loadings.push_back(kHOADefaultLoading);

  contents.loadings.insert(contents.loadings.end(), d.loadings.begin(), d.loadings.end());
  contents.sampleFiles.insert(contents.sampleFiles.end(), d.sampleFiles.begin(), d.sampleFiles.end());
  contents.inclusionMasks.insert(contents.inclusionMasks.end(), d.inclusionMasks.begin(), d.inclusionMasks.end());
  contents.entryValues.insert(contents.entryValues.end(), d.entryValues.begin(), d.entryValues.end());
  contents.extraWordA = d.extraWordA;
  contents.extraWordB = d.extraWordB;
  contents.extraValueC = d.extraValueC;
  contents.extraValueD = d.extraValueD;
  contents.firstText = d.firstText;
  contents.secondText = d.secondText;
  contents.showTable = d.showTable;
  contents.showIsosteresGraph = d.showIsosteresGraph;
  contents.showHeatGraph = d.showHeatGraph;
  contents.extraCountE = d.extraCountE;
  contents.extraCountF = d.extraCountF;
  if (withSetFlags) {
    contents.firstSetFlag = d.firstSetFlag;
    contents.secondSetFlag = d.secondSetFlag;
  }
  return true;
}

bool ReadHOAFile(const CFileSpec& path, SHOAFileData& contents, bool withSetFlags, CStr* error) {
  std::ifstream f(path.NativePath(), std::ios::binary);
  if (!f) {
    if (error) *error = Message("the file " + path.NativePath(), 0);
    return false;
  }
  std::string text;
  char buffer[65536];
  while (f.read(buffer, sizeof buffer) || f.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(f.gcount()));
    if (text.size() > kMaxHOAFileBytes) {
      if (error) *error = Message("the file's size", 0);
      return false;
    }
  }
  if (f.bad()) {
    if (error) *error = Message("the file " + path.NativePath(), 0);
    return false;
  }
  return ParseHOAText(text, contents, withSetFlags, error);
}
