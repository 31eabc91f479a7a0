#include "reports/spc/SPCAllData.h"

#include <algorithm>
#include <istream>
#include <map>
#include <ostream>

#include "core/FilesSeenScope.h"
#include "core/GenericQuantities.h"
#include "core/StreamUtil.h"
#include "documents/StableFilesScope.h"
#include "reports/output/GraphAxisOptions.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCVarList.h"

namespace {

const std::shared_ptr<CSPCData>& EmptyRecord() {
  static const std::shared_ptr<CSPCData> empty = std::make_shared<CSPCData>();
  return empty;
}

bool IsFileOrder(uint16_t order) { return order == NSPC::kSortFile; }

// The smallest stored record: version byte, date, empty text, a file spec
// with an empty path and a count of 0.
constexpr int64_t kMinStoredRecord = 1 + CReportDateTime::kStoredSize + 7 + 10 + 2;

}  // namespace

const std::shared_ptr<CSPCData>& CSPCAllData::GetRecord(size_t index, uint16_t order) const {
  if (records_.size() != byTime_.size() || index >= records_.size()) return EmptyRecord();
  const auto& r = IsFileOrder(order) ? records_[index] : byTime_[index];
  return r ? r : EmptyRecord();
}

std::vector<CFileSpec> CSPCAllData::GetSampleFiles(uint16_t order) const {
  std::vector<CFileSpec> files;
  for (size_t k = 0; k < records_.size(); ++k) {
    const CFileSpec f = GetRecord(k, order)->GetFileSpec();
    if (f.IsEmpty() || std::find(files.begin(), files.end(), f) != files.end()) continue;
    files.push_back(f);
  }
  return files;
}

int64_t CSPCAllData::GetTime(size_t index, uint16_t order) const { return GetRecord(index, order)->GetTime(); }

bool CSPCAllData::HasValue(size_t index, const CBaseSPCVariable* v, uint16_t order) const {
  return v && GetRecord(index, order)->GetValue(*v).first;
}

TFormattedNumeric<double> CSPCAllData::GetFormattedValue(size_t index, const CBaseSPCVariable* v,
                                                         uint16_t order) const {
  if (!v) return TFormattedNumeric<double>(&GenericFmt(), 0.0);
  TFormattedNumeric<double> q = v->GetQuantity();
  const auto [found, value] = GetRecord(index, order)->GetValue(*v);
  return TFormattedNumeric<double>(&q.GetFmt(), found ? value : 0.0);
}

bool CSPCAllData::HoldsValue(size_t index, const CBaseSPCVariable* v, uint16_t order) const {
  return v && GetRecord(index, order)->HoldsValue(v->GetId());
}

uint16_t CSPCAllData::CountWithValue(const CBaseSPCVariable* v) const {
  if (!v) return 0;
  size_t n = 0;
  for (const auto& r : records_)
    if (r && r->GetValue(*v).first) ++n;
  return static_cast<uint16_t>(std::min(n, kMaxRecords));
}

size_t CSPCAllData::ConvertIndex(size_t index, uint16_t from, uint16_t to) const {
  if (IsFileOrder(from) == IsFileOrder(to)) return index;
  const auto& source = IsFileOrder(from) ? records_ : byTime_;
  const auto& target = IsFileOrder(to) ? records_ : byTime_;
  if (target.empty() || index >= source.size()) return 0;
  const CSPCData* wanted = source[index].get();
  for (size_t i = 0; i < target.size(); ++i)
    if (target[i].get() == wanted) return i;
  return 0;
}

double CSPCAllData::GetXValue(size_t index, uint16_t xKind) const {
  switch (xKind) {
    case 0:
    case 1: {
      const std::vector<size_t>& numbers = IsFileOrder(xKind) ? sampleNoFile_ : sampleNoTime_;
      return static_cast<double>(index < numbers.size() ? numbers[index] : index + 1);
    }
    case NSPC::kSortYear: {
      const double t = static_cast<double>(GetTime(index, NSPC::kSortYear));
      return (t - 63072000.0) / 86400.0 / 365.25 + 1972.0;
    }
    case NSPC::kSortMinutes:
      return static_cast<double>(GetTime(index, xKind) - firstTime_) / 60.0 + 1.0;
    case NSPC::kSortDays:
      return static_cast<double>(GetTime(index, xKind) - firstTime_) / 86400.0 + 1.0;
    default:
      return 0.0;
  }
}

bool CSPCAllData::Recalculate() {
  if (!owner_ || !owner_->IsValid()) return false;
  Reset();
  const std::vector<CFileSpec> files = owner_->GetSampleList().GetFiles();
  const std::vector<std::shared_ptr<CBaseSPCVariable>> vars =
      owner_->GetVarList() ? owner_->GetVarList()->GetVariables() : std::vector<std::shared_ptr<CBaseSPCVariable>>();
  struct SMade {
    CStr stem;
    size_t sample;  // which call made it
    size_t seq;     // its place among that call's records
    std::shared_ptr<CSPCData> record;
  };
  std::vector<SMade> made;
  // The samples of one computation take the same gas files for their
  // defaults and mostly lie in one folder: those are asked once per run.
  const CStableFilesScope run;
  for (const CFileSpec& file : files) {
    if (!CStableFilesScope::FolderExists(file) || !file.FileExists()) continue;
    // Found just now: its computation takes the file and its folder as there.
    const CFilesSeenScope seen(file);
    std::vector<std::shared_ptr<CSPCData>> records = owner_->MakeSampleRecords(file, vars);
    if (records.empty() || !records.front()) continue;
    const size_t sample = made.empty() ? 0 : made.back().sample + 1;
    size_t seq = 0;
    for (auto& r : records)
      if (r) made.push_back({r->GetFileSpec().GetStem(), sample, seq++, std::move(r)});
  }
  // Each sample's records go before the records of an equal stem made
  // before them: ascending stems, an equal stem in the reverse order of
  // making. One sample's records keep the order its builder gave them
  // (sample, experiments, peaks), so a cumulative value reads in order.
  std::sort(made.begin(), made.end(), [](const SMade& a, const SMade& b) {
    const int c = a.stem.Collate(b.stem);
    if (c != 0) return c < 0;
    return a.sample != b.sample ? a.sample > b.sample : a.seq < b.seq;
  });
  records_.reserve(made.size());
  for (SMade& m : made) records_.push_back(std::move(m.record));
  SortByTime();
  return true;
}

void CSPCAllData::Assign(std::vector<std::shared_ptr<CSPCData>> records) {
  Reset();
  for (auto& r : records)
    if (r) records_.push_back(std::move(r));
  SortByTime();
}

void CSPCAllData::SortByTime() {
  byTime_.clear();
  // Inserting each record (in file order) before the first of equal or later
  // time puts equal times in the reverse of file order: the same as sorting
  // by time, then by file position descending, in n log n. The records of
  // one sample (linked to one sample record) move as one: among equal times
  // the samples reverse, a sample's own records keep their file order. Each
  // record's time is converted once: the local-time conversion is the
  // costly part.
  struct SKey {
    int64_t time;
    size_t sample;  // file position of the sample's first record
    size_t index;
  };
  std::vector<SKey> keys;
  keys.reserve(records_.size());
  std::map<const CSPCData*, size_t> firstOf;
  for (size_t i = 0; i < records_.size(); ++i) {
    const size_t sample = firstOf.emplace(records_[i]->GetRoot(), i).first->second;
    keys.push_back({records_[i]->GetTime(), sample, i});
  }
  std::sort(keys.begin(), keys.end(), [](const SKey& a, const SKey& b) {
    if (a.time != b.time) return a.time < b.time;
    return a.sample != b.sample ? a.sample > b.sample : a.index < b.index;
  });
  byTime_.reserve(records_.size());
  for (const SKey& k : keys) byTime_.push_back(records_[k.index]);
  if (!keys.empty()) {
    firstTime_ = keys.front().time;
    lastTime_ = keys.back().time;
  }
  NumberSamples();
}

void CSPCAllData::NumberSamples() {
  auto number = [](const std::vector<std::shared_ptr<CSPCData>>& order, std::vector<size_t>& out) {
    out.clear();
    out.reserve(order.size());
    std::map<const CSPCData*, size_t> seen;
    for (const auto& r : order) out.push_back(seen.emplace(r->GetRoot(), seen.size() + 1).first->second);
    return seen.size();
  };
  sampleCount_ = number(records_, sampleNoFile_);
  number(byTime_, sampleNoTime_);
}

void CSPCAllData::Reset() {
  records_.clear();
  byTime_.clear();
  firstTime_ = 0;
  lastTime_ = 0;
  sampleNoFile_.clear();
  sampleNoTime_.clear();
  sampleCount_ = 0;
}

bool CSPCAllData::Read(std::istream& is) {
  if (!owner_) return false;
  Reset();
  uint16_t n = 0;
  if (!zad::ReadLE(is, n)) return false;
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(n) * kMinStoredRecord > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  std::vector<std::shared_ptr<CSPCData>> read;
  read.reserve(n);
  for (uint16_t i = 0; i < n; ++i) {
    auto r = std::make_shared<CSPCData>();
    if (!r->Load(is)) {
      is.setstate(std::ios::failbit);
      return false;
    }
    read.push_back(std::move(r));
  }
  records_ = std::move(read);
  SortByTime();
  return static_cast<bool>(is);
}

bool CSPCAllData::Write(std::ostream& os) {
  if (!CanStore()) return false;
  zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(records_.size()));
  for (const auto& r : records_)
    if (!r->Save(os)) return false;
  return static_cast<bool>(os);
}
