#include "chemi/dynamic/ZoltImport.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <locale>
#include <sstream>

#include "chemi/dynamic/BreakthroughLog.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/FlowChemSampleInfo.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "core/FormatText.h"
#include "documents/FAttrGroup.h"
#include "documents/SampleBase.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace NFlowChem {

namespace {

constexpr double kBarToMmHg = 760.0 / 1.01325;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The white-space separated words of a line.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    const size_t from = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    if (at > from) out.push_back(line.substr(from, at - from));
  }
  return out;
}

std::string_view FirstWord(std::string_view value) {
  const std::vector<std::string_view> w = Words(value);
  return w.empty() ? std::string_view() : w.front();
}

// Lines split at LF, a CR before it dropped; a last line without its end
// still counts.
class CLines {
 public:
  explicit CLines(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line) {
    if (at_ >= text_.size()) return false;
    size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at_ = end + 1;
    ++number_;
    return true;
  }
  size_t Number() const { return number_; }

 private:
  std::string_view text_;
  size_t at_ = 0;
  size_t number_ = 0;
};

bool IsEmptyLine(std::string_view line) { return Trim(line).empty(); }

// The first non-empty line, false at the end of the text.
bool SkipEmpty(CLines& lines, std::string_view& line) {
  while (lines.Next(line))
    if (!IsEmptyLine(line)) return true;
  return false;
}

bool Fail(SZoltError& error, const CLines& lines, std::string_view line) {
  error.line = lines.Number();
  error.text = std::string(line.substr(0, 200));
  return false;
}

// The first n words of a line as numbers; more words are allowed.
bool Numbers(std::string_view line, size_t n, std::vector<double>& out) {
  const std::vector<std::string_view> w = Words(line);
  if (w.size() < n) return false;
  out.resize(n);
  for (size_t k = 0; k < n; ++k)
    if (!ParseLocaleFreeNumber(w[k], out[k])) return false;
  return true;
}

// Seconds as whole milliseconds toward zero, within the u32 range.
bool ToMs(double seconds, uint32_t& ms) {
  const double v = std::trunc(seconds * 1000.0);
  if (!(v >= 0.0) || v > static_cast<double>(std::numeric_limits<uint32_t>::max())) return false;
  ms = static_cast<uint32_t>(v);
  return true;
}

bool ReadHeader(CLines& lines, SZoltHeader& h, SZoltError& error) {
  std::string_view line;
  if (!SkipEmpty(lines, line)) return Fail(error, lines, std::string_view());
  h = SZoltHeader();
  bool ended = false;
  do {
    if (IsEmptyLine(line)) {
      ended = true;
      break;
    }
    const size_t tab = line.find('\t');
    const std::string_view key = line.substr(0, tab);
    const std::string_view value = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    const std::string_view field = value.substr(0, value.find('\t'));
    auto text = [&] { return CStr(plat::AnsiToUtf16(field)); };
    auto number = [&](double& v) { return ParseLocaleFreeNumber(FirstWord(value), v); };
    if (key == "Description:") {
      h.description = text();
    } else if (key == "Operator:") {
      h.operatorName = text();
    } else if (key == "Comments:") {
      h.comments = text();
    } else if (key == "Mass:") {
      if (!number(h.mass)) return Fail(error, lines, line);
    } else if (key == "Analysis:") {
      h.analysis = std::string(FirstWord(value));
    } else if (key == "Date:") {
      h.date = std::string(FirstWord(value));
    } else if (key == "Time:") {
      h.time = std::string(FirstWord(value));
    } else if (key == "Duration:") {
      h.duration = std::string(FirstWord(value));
    } else if (key == "Amb. Temperature:") {
      if (!number(h.ambientTemperature)) return Fail(error, lines, line);
      h.hasAmbientTemperature = true;
    } else if (key == "At. Pressure:") {
      double bar = 0;
      if (!number(bar)) return Fail(error, lines, line);
      h.atmosphericPressure = bar * kBarToMmHg;
      h.hasAtmosphericPressure = true;
    }
  } while (lines.Next(line));
  // A header that runs to the end of the file may have been cut short.
  if (!ended) return Fail(error, lines, line);
  if (h.analysis.empty()) {
    error = SZoltError();
    return false;
  }
  h.experimentType = ZoltExperimentType(h.analysis);
  h.startTime = ParseZoltDateTime(h.date, h.time, std::string_view());
  h.endTime = ParseZoltDateTime(h.date, h.time, h.duration);
  return true;
}

// A table after its heading line, up to an empty line or the end; false
// (and the line) at the first row the handler refuses.
template <class Row>
bool ReadTable(CLines& lines, SZoltError& error, Row row) {
  std::string_view line;
  if (!SkipEmpty(lines, line)) return true;  // no table at all
  while (lines.Next(line) && !IsEmptyLine(line))
    if (!row(line)) return Fail(error, lines, line);
  return true;
}

}  // namespace

uint16_t ZoltExperimentType(std::string_view a) {
  if (a == "LoopCal") return 8;
  if (a == "PulseChem") return 4;
  if (a == "GasCal") return 6;
  // The temperature-programmed kinds keep their own types (0, 1, 2), so a
  // desorption is not labelled a reduction.
  if (a == "TPR") return 0;
  if (a == "TPD") return 1;
  if (a == "TPO") return 2;
  return 5;
}

bool ParseLocaleFreeNumber(std::string_view field, double& out) {
  field = Trim(field);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty() || field.size() > 64) return false;
  std::string s(field);
  const size_t comma = s.find(',');
  if (comma != std::string::npos) {
    // One mark only: "1,5" is 1.5, but "1,000.5" or "1,2,3" is no number.
    if (s.find(',', comma + 1) != std::string::npos || s.find('.') != std::string::npos) return false;
    s[comma] = '.';
  }
  double v = 0;
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

int ParseClockSeconds(std::string_view text) {
  int64_t value = 0;
  size_t at = 0;
  while (true) {
    const size_t colon = text.find(':', at);
    std::string_view f = text.substr(at, colon == std::string_view::npos ? std::string_view::npos : colon - at);
    while (!f.empty() && IsBlank(f.front())) f.remove_prefix(1);
    if (!f.empty() && f.front() == '+') f.remove_prefix(1);
    int64_t field = 0;
    std::from_chars(f.data(), f.data() + f.size(), field);
    value = value * 60 + field;
    // Saturated: a clock text never comes near this.
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) value = std::numeric_limits<int>::min();
    if (colon == std::string_view::npos) break;
    at = colon + 1;
  }
  return static_cast<int>(value);
}

int64_t ParseZoltDateTime(std::string_view date, std::string_view time, std::string_view duration) {
  std::istringstream is(std::string(date) + " " + std::string(time));
  is.imbue(std::locale::classic());
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  is >> year >> s1 >> month >> s2 >> day >> hour >> s3 >> minute >> s4 >> second;
  if (is.fail()) return 0;
  // A field out of its range is a date that cannot be read, not one that
  // the calendar rolls over into another.
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 60)
    return 0;
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // Whether the file's clock kept summer time is left to the system's rules.
  t.tm_isdst = -1;
  const std::time_t v = std::mktime(&t);
  if (v == static_cast<std::time_t>(-1)) return 0;
  return static_cast<int64_t>(v) + (duration.empty() ? 0 : ParseClockSeconds(duration));
}

bool ReadZoltFile(std::string_view text, SZoltFile& out, SZoltError& error) {
  out = SZoltFile();
  error = SZoltError();
  CLines lines(text);
  if (!ReadHeader(lines, out.header, error)) return false;
  std::vector<double> n;
  uint32_t lastEventMs = 0;
  const bool injections = ReadTable(lines, error, [&](std::string_view line) {
    if (!Numbers(line, 7, n)) return false;
    SZoltInjection j;
    j.start = n[1];
    j.end = n[2];
    j.flagged = n[3] != 0.0;
    j.pressure = n[4];
    j.loopVolume = n[6];
    uint32_t from = 0, to = 0;
    // The events of the injections follow each other in time.
    if (!ToMs(j.start, from) || !ToMs(j.end, to) || to < from || from < lastEventMs) return false;
    lastEventMs = to;
    out.injections.push_back(j);
    return true;
  });
  if (!injections) return false;
  return ReadTable(lines, error, [&](std::string_view line) {
    uint32_t ms = 0;
    if (!Numbers(line, 6, n) || !ToMs(n[0], ms)) return false;
    // A recording only moves forward.
    if (!out.timesMs.empty() && ms <= out.timesMs.back()) return false;
    out.timesMs.push_back(ms);
    out.signal.push_back(n[1] * 0.001);
    out.sampleTemperature.push_back(n[2]);
    out.loopTemperature.push_back(n[3]);
    out.carrierFlow.push_back(n[4]);
    return true;
  });
}

}  // namespace NFlowChem

// ------------------------------------------------------------ the sample's import

namespace {

enum : unsigned { IDS_ZOLT_NOT_READ = 22965, IDS_ZOLT_BAD_LINE = 22991, IDS_ZOLT_NOT_STORED = 22992 };
// A Zolt file is a few megabytes; anything near this is no such file.
constexpr int64_t kMaxZoltBytes = 512ll << 20;

}  // namespace

uint16_t CFlowChemSample::ImportDataFile(CStr& message, const CFileSpec& source, int) {
  using namespace NFlowChem;
  const std::wstring name = source.GetFileName().ToWide();
  std::string bytes;
  SZoltFile z;
  SZoltError error;
  if (plat::ReadFile(source.NativePath(), bytes, kMaxZoltBytes) != 0 || !ReadZoltFile(bytes, z, error)) {
    message += CStr(FormatFromStringId(IDS_ZOLT_NOT_READ) % name);
    if (error.line > 0)
      message += CStr(FormatFromStringId(IDS_ZOLT_BAD_LINE) % error.line %
                      CStr(plat::AnsiToUtf16(error.text)).ToWide());
    return 0;
  }
  const SZoltHeader& h = z.header;
  CChemLibCollectedData* data = collected_.get();
  CExperimentList& list = data->GetExperimentList();
  std::unique_ptr<CExperiment> e(CreateExperiment(data, static_cast<uint16_t>(list.GetCount()), 0));
  e->SetStoredVersion(static_cast<uint8_t>(e->GetStoredVersion() & 0x7F));
  e->SetDescription(h.description);
  e->SetChannelName(CStr(u"Zolt"));
  uint16_t type = h.experimentType;
  if (h.hasAmbientTemperature) e->SetAmbientTemperature(h.ambientTemperature, true);
  if (h.hasAtmosphericPressure) e->SetAmbientPressure(h.atmosphericPressure, true);
  std::vector<uint32_t> codes, times;
  for (size_t i = 0; i < z.injections.size(); ++i) {
    const SZoltInjection& j = z.injections[i];
    const uint32_t code = j.flagged ? 3 : 2;
    codes.push_back(code);
    times.push_back(static_cast<uint32_t>(std::trunc(j.start * 1000.0)));
    codes.push_back(14);
    times.push_back(static_cast<uint32_t>(std::trunc(j.end * 1000.0)));
    const double pressure = h.atmosphericPressure + (j.flagged ? j.pressure * 760.0 / 1.01325 : 0.0);
    e->SetInjection(j.loopVolume, pressure, j.flagged ? 2 : 1, static_cast<uint32_t>(i));
    // A gas calibration with injections is reported as a plain experiment.
    if (type == 6) type = 5;
  }
  e->SetExperimentType(type);
  bool stored = e->OpenLiveSegment() == CExperiment::kBlockGood &&
                e->AppendStatusEvents(codes, times) == CExperiment::kBlockGood;
  if (stored && !z.timesMs.empty()) {
    const std::pair<uint16_t, const std::vector<double>*> channels[] = {
        {100, &z.signal}, {101, &z.sampleTemperature}, {107, &z.loopTemperature}, {103, &z.carrierFlow}};
    for (const auto& [id, values] : channels)
      stored = stored && e->AppendChannelData(id, *values, z.timesMs) == CExperiment::kBlockGood;
  }
  e->ReleaseLiveSegment();
  if (!stored) {
    // The block written so far stays unreferenced in the scratch document,
    // which the caller does not save.
    message += CStr(FormatFromStringId(IDS_ZOLT_NOT_STORED) % name);
    return 0;
  }
  list.Append(e.release());
  SImportedHeader header;
  header.text1 = h.description;
  header.text2 = h.operatorName;
  header.text3 = h.comments;
  header.mass = h.mass;
  header.analysisKind = type;
  if (auto* info = dynamic_cast<CSampleInfo*>(info_.get())) {
    info->TakeImportedHeader(header);
    // A Zolt file names no metals: the imported pulses are reported against
    // the default sample's loadings unless the sample has loadings of its own.
    TakeDefaultLoadings();
  }
  if (auto* options = dynamic_cast<CNexilReportOptions*>(reportOptions_.get())) options->SelectImportDefaults(header);
  data->SetStartTime(h.startTime);
  data->SetEndTime(h.endTime);
  SetStatus(1);
  // In the sample's log, and in the event log once the sample is written
  // under its own name, as every family's import.
  AddImportedPointsEntry(source.GetDisplayPath(), z.timesMs.size());
  if (CSubsetFile* file = GetSubsetFile()) {
    file->SetAttribute(FATTR_APP_NAME, CStr(u"Zadoravo Dynamic Chemi"));
    file->SetAttribute(FATTR_SECOND_NAME, CStr(u"Zadoravo Dynamic Chemi"));
  }
  return 1;
}

uint16_t CFlowChemSample::ImportForeignFile(CStr& message, const CFileSpec& source, int option) {
  // The breakthrough variant reads its instrument's logs, not Zolt files.
  if (IsSelective()) {
    const NFlowChem::BreakthroughImporter& importer = NFlowChem::GetBreakthroughImporter();
    return importer ? importer(*this, message, source) : 0;
  }
  return ImportDataFile(message, source, option);
}
