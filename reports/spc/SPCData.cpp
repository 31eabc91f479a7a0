#include "reports/spc/SPCData.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "reports/spc/SPCVarList.h"

void CSPCData::SetVariableValue(const CBaseSPCVariable& v, double value) { SetValue(v.GetId(), value); }

void CSPCData::SetValue(uint16_t id, double value) {
  if (id == 0 || !std::isfinite(value)) return;
  values_[id] = value;
}

std::pair<bool, double> CSPCData::GetValue(const CBaseSPCVariable& v) const { return GetValue(v.GetId()); }

std::pair<bool, double> CSPCData::GetValue(uint16_t id) const {
  auto it = values_.find(id);
  if (it != values_.end()) return {true, it->second};
  if (link_ && link_.get() != this) return link_->GetValue(id);
  return {false, 0.0};
}

const CSPCData* CSPCData::GetRoot() const {
  const CSPCData* r = this;
  // Bounded: a link loop (never made by a builder) cannot hang a chart.
  for (size_t depth = 0; r->link_ && r->link_.get() != r && depth < 64; ++depth) r = r->link_.get();
  return r;
}

void CSPCData::ResetWithTime(int64_t t) {
  // FromTime gives the cleared record when localtime_r refuses the time,
  // and a fresh record has no cached texts.
  time_ = CReportDateTime::FromTime(t);
}

int64_t CSPCData::GetTime() const {
  if (time_.IsZero()) return 0;
  return time_.ToTime();
}

void CSPCData::Reset() {
  time_ = CReportDateTime();
  values_.clear();
}

bool CSPCData::Read(std::istream& is) {
  CReportDateTime t;
  if (!t.Read(is)) return false;
  CStr text;
  text.Read(is);
  if (!is) return false;
  CFileSpec file;
  if (!file.Read(is)) return false;
  uint16_t n = 0;
  if (!zad::ReadLE(is, n)) return false;
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(n) * kPairSize > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  std::map<uint16_t, double> values;
  for (uint16_t i = 0; i < n; ++i) {
    uint16_t id = 0;
    double v = 0;
    if (!zad::ReadLE(is, id) || !zad::ReadLE(is, v)) return false;
    // A repeated id keeps the last value; id 0 and non-finite values are
    // damage that must not reach a mean or a limit.
    if (id != 0 && std::isfinite(v)) values[id] = v;
  }
  time_ = t;
  text_ = text;
  file_ = file;
  values_ = std::move(values);
  return true;
}

bool CSPCData::Write(std::ostream& os) {
  time_.Write(os);
  text_.Write(os);
  file_.Write(os);
  std::map<uint16_t, double> stored;
  for (const auto& [id, v] : values_)
    if (id != 0 && std::isfinite(v)) stored.emplace(id, v);
  zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(stored.size()));
  for (const auto& [id, v] : stored) {
    zad::WriteLE<uint16_t>(os, id);
    zad::WriteLE<double>(os, v);
  }
  return static_cast<bool>(os);
}
