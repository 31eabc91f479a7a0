#include "chemi/dynamic/BreakthroughLog.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "chemi/dynamic/ZoltImport.h"

namespace NFlowChem {

namespace {

constexpr uint32_t kDayMs = 24u * 3600u * 1000u;

// Column codes of the tags the import knows.
enum : int {
  kTime = 0, kInjection = 1, kFic01 = 2, kFic02 = 3, kFic03 = 4, kFic04 = 5, kFic05 = 6, kFic06 = 7,
  kTic02 = 8, kTia12 = 9, kPic01 = 10, kValve01 = 11, kValve06 = 16,
};

const std::map<std::string, int>& Tags() {
  static const std::map<std::string, int> tags = {
      {"ALIAS", kTime},           {"GC01 INJ", kInjection},   {"FIC01 PV", kFic01},        {"FIC02 PV", kFic02},
      {"FIC03 PV", kFic03},       {"FIC04 PV", kFic04},       {"FIC05 PV", kFic05},        {"FIC06 PV", kFic06},
      {"TIC02 PV", kTic02},       {"TIA12 PV", kTia12},       {"PIC01 PV", kPic01},        {"VALVE01 STATE", kValve01},
      {"VALVE02 STATE", 12},      {"VALVE03 STATE", 13},      {"VALVE04 STATE", 14},       {"VALVE05 STATE", 15},
      {"VALVE06 STATE", kValve06},
  };
  return tags;
}

// The tags a log must have, in their sorted order (the order they are named
// in when missing).
const std::set<std::string>& RequiredTags() {
  static const std::set<std::string> required = {"ALIAS",    "FIC01 PV", "GC01 INJ",     "PIC01 PV",
                                                 "TIA12 PV", "TIC02 PV", "VALVE01 STATE"};
  return required;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

std::vector<std::string_view> SplitTabLine(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return fields;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A clock time of colon-separated whole numbers; false for any other text.
bool ClockMilliseconds(std::string_view field, uint32_t& ms) {
  field = Trim(field);
  if (field.empty()) return false;
  uint64_t value = 0;
  for (std::string_view rest = field;;) {
    const size_t colon = rest.find(':');
    const std::string_view part = Trim(rest.substr(0, colon));
    if (part.empty() || part.size() > 9 || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    value = value * 60 + std::stoull(std::string(part));
    if (value > UINT32_MAX / 1000) return false;
    if (colon == std::string_view::npos) break;
    rest = rest.substr(colon + 1);
  }
  ms = static_cast<uint32_t>(value * 1000);
  return true;
}

// The user label without its last word ("Argon 5.0" is Argon).
CStr LabelWithoutGrade(std::string_view label) {
  const CStr whole(std::string(label).c_str());  // 8-bit text of the ANSI code page
  const std::u16string& s = whole.Std();
  const size_t blank = s.rfind(u' ');
  return blank == std::u16string::npos ? whole : CStr(s.substr(0, blank));
}

// The gas of each flow controller (codes 2 to 7), by its column's user
// label without the grade; absent controllers stay empty.
std::vector<CStr> BuildFlowControllerLabels(const std::vector<std::string_view>& labels,
                                            const std::map<size_t, int>& columns) {
  std::vector<CStr> out;
  for (const auto& [j, code] : columns)
    if (code >= kFic01 && code <= kFic06 && j < labels.size()) {
      const size_t at = static_cast<size_t>(code - kFic01);
      if (out.size() <= at) out.resize(at + 1);
      out[at] = LabelWithoutGrade(labels[j]);
    }
  return out;
}

template <class T>
void KeepFrom(std::vector<T>& v, size_t k) {
  v.erase(v.begin(), v.begin() + static_cast<long>(std::min(k, v.size())));
}

}  // namespace

namespace {
BreakthroughImporter& Importer() {
  static BreakthroughImporter importer;
  return importer;
}
}  // namespace

void SetBreakthroughImporter(BreakthroughImporter importer) { Importer() = std::move(importer); }
const BreakthroughImporter& GetBreakthroughImporter() { return Importer(); }

double BarToStoredPressure() { return 1.0 / 0.06894733260751225; }

SBreakthroughLog ReadBreakthroughLog(std::string_view text) {
  SBreakthroughLog log;
  const std::vector<std::string_view> lines = Lines(text);
  const std::vector<std::string_view> tags = lines.size() > 0 ? SplitTabLine(lines[0]) : std::vector<std::string_view>{};
  const std::vector<std::string_view> labels = lines.size() > 1 ? SplitTabLine(lines[1]) : std::vector<std::string_view>{};
  if (tags.size() < RequiredTags().size() || tags[0] != "ALIAS" || labels.size() != tags.size() ||
      labels[0] != "USER LABEL") {
    log.error = SBreakthroughLog::kBadHeader;
    return log;
  }
  std::map<size_t, int> columns;
  std::set<std::string> missing = RequiredTags();
  for (size_t j = 0; j < tags.size(); ++j) {
    const auto it = Tags().find(std::string(tags[j]));
    if (it == Tags().end()) continue;
    columns[j] = it->second;
    missing.erase(it->first);
  }
  if (!missing.empty()) {
    std::string joined;
    for (const std::string& t : missing) joined += (joined.empty() ? "" : ", ") + t;
    log.error = SBreakthroughLog::kMissingTags;
    log.missing = CStr::FromUtf8(joined);
    return log;
  }

  SBreakthroughSeries& s = log.series;
  std::vector<bool> injections;
  std::vector<double>* values[] = {nullptr,           nullptr,           &s.carrierFlow, &s.referenceFlow, &s.loopFlow,
                                   &s.flow12,         &s.flow13,         &s.flow14,      &s.sampleTemperature,
                                   &s.loopTemperature, &s.carrierPressure};
  for (size_t n = 2; n < lines.size(); ++n) {
    s.valveStates.push_back({0, 0, 0, 0, 0, 0});
    const std::vector<std::string_view> fields = SplitTabLine(lines[n]);
    if (fields.size() > tags.size()) {
      log.error = SBreakthroughLog::kBadData;
      log.badLine = static_cast<int>(n + 1);
      return log;
    }
    // A row with some fields must have a number in every column it names;
    // an empty line is a row without values (the counts then disagree).
    if (fields.size() == 1 && fields[0].empty()) continue;
    for (size_t j = 0; j < fields.size(); ++j) {
      const auto c = columns.find(j);
      if (c == columns.end()) continue;
      const int code = c->second;
      bool ok = true;
      if (code == kTime) {
        uint32_t ms = 0;
        ok = ClockMilliseconds(fields[j], ms);
        if (ok) s.times.push_back(ms);
      } else {
        double v = 0;
        ok = ParseLocaleFreeNumber(fields[j], v);
        if (ok) {
          if (code == kInjection) injections.push_back(v != 0);
          else if (code <= kTia12) values[code]->push_back(v);
          else if (code == kPic01) s.carrierPressure.push_back(v * BarToStoredPressure());
          else s.valveStates.back()[static_cast<size_t>(code - kValve01)] = v != 0 ? 1 : 0;
        }
      }
      if (!ok) {
        log.error = SBreakthroughLog::kBadData;
        log.badLine = static_cast<int>(n + 1);
        return log;
      }
    }
  }
  const size_t rows = s.times.size();
  if (rows == 0 || injections.size() != rows || s.carrierFlow.size() != rows || s.referenceFlow.size() != rows ||
      s.sampleTemperature.size() != rows || s.loopTemperature.size() != rows || s.carrierPressure.size() != rows ||
      s.valveStates.size() != rows) {
    log.error = SBreakthroughLog::kBadData;
    return log;
  }

  // The log holds clock times: a run past midnight starts again at 0, and
  // each such turn adds a day to the rows from there on.
  // (A step back of less than half a day is no turn of the clock.)
  uint32_t day = 0, previous = s.times[0];
  for (size_t i = 1; i < rows; ++i) {
    const uint32_t clock = s.times[i];
    if (clock < previous && previous - clock > kDayMs / 2) day += kDayMs;
    previous = clock;
    s.times[i] = clock + day;
  }

  // The run starts at the first injection.
  const auto first = std::find(injections.begin(), injections.end(), true);
  if (first != injections.end()) {
    const size_t k = static_cast<size_t>(first - injections.begin());
    const uint32_t t0 = s.times[k];
    KeepFrom(s.times, k);
    for (std::vector<double>* v : values)
      if (v) KeepFrom(*v, k);
    KeepFrom(s.valveStates, k);
    for (uint32_t& t : s.times) t -= t0;
  }

  // Valve switches: one at the start when a valve open then closes later;
  // after each change the next 5 s of rows are not looked at.
  const size_t n = s.times.size();
  bool closesLater = false;
  for (size_t v = 0; v < 6 && !closesLater; ++v)
    if (s.valveStates[0][v])
      for (size_t i = 1; i < n && !closesLater; ++i) closesLater = !s.valveStates[i][v];
  if (closesLater) s.switchTimes.push_back(s.times[0]);
  for (size_t i = 1; i < n; ++i) {
    if (s.valveStates[i] == s.valveStates[i - 1]) continue;
    s.switchTimes.push_back(s.times[i]);
    const uint32_t d = s.times[i - 1] < s.times[i] ? s.times[i] - s.times[i - 1] : 1000;
    i += 5000 / d;
  }

  log.flowControllerLabels = BuildFlowControllerLabels(labels, columns);
  return log;
}

int MassToChargeFromName(const CStr& name) {
  static const std::regex pattern("\\[.*\\]:[^[:digit:]]*([[:digit:]]+)", std::regex::ECMAScript);
  const std::string text = name.ToUtf8();
  std::smatch m;
  if (!std::regex_search(text, m, pattern) || m.size() < 2) return -1;
  const std::string digits = m[1].str();
  return digits.size() > 9 ? 0 : std::stoi(digits);
}

}  // namespace NFlowChem
