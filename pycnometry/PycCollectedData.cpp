#include "pycnometry/PycCollectedData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <mutex>
#include <ostream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/SeqFileSegment.h"
#include "documents/SubsetFile.h"
#include "pycnometry/PycCalculations.h"

namespace NPyc {

namespace {

// A list: u32 count, then the elements. A count beyond the longest list a
// record may hold or beyond what the stream still holds fails the read
// before anything is allocated, and leaves the list as it was.
template <class T>
bool ReadList(std::istream& is, std::vector<T>& out) {
  uint32_t n = 0;
  if (!zad::ReadLE(is, n)) return false;
  if (n > CCollectedDataZiri::kMaxStoredList) {
    is.setstate(std::ios::failbit);
    return false;
  }
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && uint64_t(n) * sizeof(T) > uint64_t(left)) {
    is.setstate(std::ios::failbit);
    return false;
  }
  std::vector<T> v(n);
  if (n && !is.read(reinterpret_cast<char*>(v.data()), std::streamsize(n * sizeof(T)))) return false;
  out = std::move(v);
  return true;
}

template <class T>
void WriteList(std::ostream& os, const std::vector<T>& v) {
  zad::WriteLE<uint32_t>(os, static_cast<uint32_t>(v.size()));
  if (!v.empty()) os.write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size() * sizeof(T)));
}

template <class T>
bool Get(std::istream& is, T& v) {
  return zad::ReadLE(is, v);
}

bool ReadPart(std::istream& is, double* values, int n) {
  uint8_t head = 0;  // written as 1, not looked at
  if (!Get(is, head)) return false;
  for (int i = 0; i < n; ++i)
    if (!Get(is, values[i])) return false;
  return true;
}

void WritePart(std::ostream& os, std::initializer_list<double> values) {
  zad::WriteLE<uint8_t>(os, 1);
  for (double v : values) zad::WriteLE(os, v);
}

}  // namespace

CCollectedDataZiri::CCollectedDataZiri(CCoordSubset* sample) : CollectedDataBase(sample) {
  EnsureRegistered();
  CCollectedDataZiri::Reset();
  RegisterKey();
  ReadFromFile(GetSubsetFile());
}

CCollectedDataZiri::CCollectedDataZiri() {
  EnsureRegistered();
  CCollectedDataZiri::Reset();
}

CCollectedDataZiri::~CCollectedDataZiri() = default;

void CCollectedDataZiri::Reset() {
  CollectedDataBase::Reset();
  technique = kStandardAnalysis;
  equilSegmentId = 0;
  insertIndex = 0;
  reverseFill = 0;
  cellSize = 0;
  tempControlled = 0;
  p1EquilCount = 0;
  p2EquilCount = 0;
  for (int i = 0; i < 3; ++i) {
    insertCellVolumes[i] = DPycCellVolume();
    insertExpansionVolumes[i] = DPycExpansionVolume();
    insertNames[i] = CStr();
  }
  insertCount = 3;
  equilKindState = 2;
}

bool CCollectedDataZiri::Read(std::istream& is) {
  if (!CollectedDataBase::Read(is)) return false;
  const uint8_t v = GetStoredVersion();
  isNetworkResult = 0;
  if (v >= 7 && !Get(is, isNetworkResult)) return false;
  uint16_t storedTechnique = 0;
  if (!Get(is, equilSegmentId) || !Get(is, storedTechnique) || !Get(is, cellSize) || !Get(is, tempControlled) ||
      !Get(is, insertIndex))
    return false;
  technique = static_cast<EAnalType>(storedTechnique);
  double cells[3], expansions[3];
  for (double& d : cells)
    if (!Get(is, d)) return false;
  for (double& d : expansions)
    if (!Get(is, d)) return false;
  for (int i = 0; i < 3; ++i) {
    insertCellVolumes[i] = DPycCellVolume(cells[i]);
    insertExpansionVolumes[i] = DPycExpansionVolume(expansions[i]);
  }
  if (v >= 5) {
    SStreamRef ref(&is);
    for (CStr& name : insertNames) ::Serialize(ref, name);
    if (!ref.IsGood() || !Get(is, insertCount)) return false;
  } else {
    // The insert table came with version 5: its names follow from the
    // instrument's nominal cell size.
    // A damaged size (not a number, or past any int) names no known cell.
    const int n = std::isfinite(cellSize) && std::fabs(cellSize) < 1e6f ? static_cast<int>(cellSize) : 0;
    for (int i = 0; i < 3; ++i) insertNames[i] = DefaultInsertName(n, i);
    insertCount = static_cast<uint16_t>(LegacyCellSizeCount(n));
  }
  auto series = [&](SPycCycleSeries& s) {
    if (!ReadList(is, s.p1) || !ReadList(is, s.p2)) return false;
    if (v >= 7) {
      if (!ReadList(is, s.p0)) return false;
    } else {
      s.p0.clear();
    }
    if (!ReadList(is, s.analysisBlockTemps)) return false;
    if (v >= 8) {
      if (!ReadList(is, s.valveBlockTemps)) return false;
    } else {
      s.valveBlockTemps = s.analysisBlockTemps;
    }
    return ReadList(is, s.times) && ReadList(is, s.excluded);
  };
  if (!series(expansion_) || !series(repeat_)) return false;
  p1EquilCount = 0;
  if (v >= 4 && !Get(is, p1EquilCount)) return false;
  if (!Get(is, p2EquilCount)) return false;
  if (v >= 2) {
    if (!ReadList(is, expansion_.states) || !ReadList(is, repeat_.states)) return false;
  } else {
    expansion_.states.assign(expansion_.excluded.size(), kExcludeNotSet);
    repeat_.states.assign(repeat_.excluded.size(), kExcludeNotSet);
  }
  if (v >= 3) {
    if (!Get(is, reverseFill)) return false;
  } else {
    // The smallest and largest instruments filled the reference chamber first.
    reverseFill = cellSize < 10.0f || cellSize > 350.0f ? 1 : 0;
  }
  if (v >= 6) {
    if (!Get(is, equilKindState)) return false;
  } else if (equilKindState == 2) {
    equilKindState = v >= 4 ? 1 : 0;
  }
  if (v >= 7) {
    double c[6], cupPart[3], ins[3];
    if (!ReadPart(is, c, 6) || !ReadPart(is, cupPart, 3) || !ReadPart(is, ins, 3)) return false;
    calibration = {c[0], c[1], c[2], c[3], c[4], c[5]};
    cup.volume = cupPart[0];
    cup.temperature = cupPart[1];
    cup.thermalExpansion = cupPart[2];
    insert.volume = ins[0];
    insert.temperature = ins[1];
    insert.thermalExpansion = ins[2];
  }
  if (v >= 9) {
    SStreamRef ref(&is);
    ::Serialize(ref, cup.name);
    ::Serialize(ref, insert.name);
    if (!ref.IsGood()) return false;
  } else {
    cup.name = CStr();
    insert.name = CStr();
  }
  return true;
}

bool CCollectedDataZiri::Write(std::ostream& os) {
  if (!CollectedDataBase::Write(os)) return false;
  zad::WriteLE(os, isNetworkResult);
  zad::WriteLE(os, equilSegmentId);
  zad::WriteLE<uint16_t>(os, technique);
  zad::WriteLE(os, cellSize);
  zad::WriteLE(os, tempControlled);
  zad::WriteLE(os, insertIndex);
  for (const DPycCellVolume& c : insertCellVolumes) zad::WriteLE(os, c.GetValue());
  for (const DPycExpansionVolume& e : insertExpansionVolumes) zad::WriteLE(os, e.GetValue());
  SStreamRef ref(&os);
  for (CStr& name : insertNames) ::Serialize(ref, name);
  zad::WriteLE(os, insertCount);
  for (const SPycCycleSeries* s : {&expansion_, &repeat_}) {
    WriteList(os, s->p1);
    WriteList(os, s->p2);
    WriteList(os, s->p0);
    WriteList(os, s->analysisBlockTemps);
    WriteList(os, s->valveBlockTemps);
    WriteList(os, s->times);
    WriteList(os, s->excluded);
  }
  zad::WriteLE(os, p1EquilCount);
  zad::WriteLE(os, p2EquilCount);
  WriteList(os, expansion_.states);
  WriteList(os, repeat_.states);
  zad::WriteLE(os, reverseFill);
  zad::WriteLE(os, equilKindState);
  const SPycCalibration& c = calibration;
  WritePart(os, {c.cellVolumeForward, c.expansionVolumeForward, c.cellVolumeReverse, c.expansionVolumeReverse,
                 c.temperature, c.thermalExpansion});
  WritePart(os, {cup.volume, cup.temperature, cup.thermalExpansion});
  WritePart(os, {insert.volume, insert.temperature, insert.thermalExpansion});
  ::Serialize(ref, cup.name);
  ::Serialize(ref, insert.name);
  return ref.IsGood() && static_cast<bool>(os);
}

bool CCollectedDataZiri::SetCycle(SPycCycleSeries& s, bool expansion, float p1, float p2, float p0, float at,
                                  float vt, uint32_t seconds, uint8_t excluded, uint16_t index) {
  if (index >= kMaxCycles) return false;
  if (index == s.p1.size()) {
    for (std::vector<float>* l : {&s.p1, &s.p2, &s.p0, &s.analysisBlockTemps, &s.valveBlockTemps})
      l->resize(index + 1u, 0.0f);
    s.times.resize(index + 1u, 0);
    s.excluded.resize(index + 1u, 0);
    s.states.resize(index + 1u, kExcludeNotSet);
  }
  if (index >= s.p1.size()) return false;
  // Lists of older data may be shorter than the pressures: they grow to match.
  for (std::vector<float>* l : {&s.p2, &s.p0, &s.analysisBlockTemps, &s.valveBlockTemps})
    if (l->size() < s.p1.size()) l->resize(s.p1.size(), 0.0f);
  if (s.times.size() < s.p1.size()) s.times.resize(s.p1.size(), 0);
  if (s.excluded.size() < s.p1.size()) s.excluded.resize(s.p1.size(), 0);
  if (s.states.size() < s.p1.size()) s.states.resize(s.p1.size(), kExcludeNotSet);
  s.p1[index] = p1;
  s.p2[index] = p2;
  s.p0[index] = p0;
  s.analysisBlockTemps[index] = at;
  s.valveBlockTemps[index] = vt;
  s.times[index] = seconds;
  if (!expansion) {
    s.excluded[index] = excluded;
    return true;
  }
  // The user's decision on a cycle stands over the instrument's.
  const uint8_t state = s.states[index];
  if (state == kExcludedByUser || state == kIncludedByUser) {
    s.excluded[index] = state == kExcludedByUser ? 1 : 0;
  } else {
    s.excluded[index] = excluded;
    s.states[index] = kExcludeByInstrument;
  }
  return true;
}

void CCollectedDataZiri::SetExpansionCycle(float p1, float p2, float p0, float at, float vt, uint32_t seconds,
                                           uint8_t excluded, uint16_t index) {
  if (SetCycle(expansion_, true, p1, p2, p0, at, vt, seconds, excluded, index)) NotifyChange();
}

void CCollectedDataZiri::SetRepeatCycle(float p1, float p2, float p0, float at, float vt, uint32_t seconds,
                                        uint8_t excluded, uint16_t index) {
  if (SetCycle(repeat_, false, p1, p2, p0, at, vt, seconds, excluded, index)) NotifyChange();
}

bool CCollectedDataZiri::AttachObserver(CCollectedDataObserver* observer) {
  if (!observer) return false;
  for (CCollectedDataObserver* o : changeObservers)
    if (o == observer) return false;
  for (CCollectedDataObserver*& o : changeObservers)
    if (!o) {
      o = observer;
      return true;
    }
  return false;
}

void CCollectedDataZiri::DetachObserver(CCollectedDataObserver* observer) {
  for (CCollectedDataObserver*& o : changeObservers)
    if (o == observer) o = nullptr;
}

void CCollectedDataZiri::NotifyChange() {
  if (holdNotify) return;
  // Copied first: an observer may detach itself while it is told.
  CCollectedDataObserver* observers[kMaxObservers];
  std::copy(std::begin(changeObservers), std::end(changeObservers), observers);
  for (CCollectedDataObserver* o : observers)
    if (o) o->OnCollectedDataChanged(*this);
}

void CCollectedDataZiri::SetUserExclusion(uint32_t index, bool excluded) {
  if (index >= expansion_.excluded.size()) return;
  if (expansion_.states.size() < expansion_.excluded.size()) expansion_.states.resize(expansion_.excluded.size(), 0);
  expansion_.excluded[index] = excluded ? 1 : 0;
  expansion_.states[index] = excluded ? kExcludedByUser : kIncludedByUser;
  NotifyChange();
}

void CCollectedDataZiri::SetUserRepeatExclusion(uint32_t index, bool excluded) {
  if (index >= repeat_.excluded.size()) return;
  if (repeat_.states.size() < repeat_.excluded.size()) repeat_.states.resize(repeat_.excluded.size(), 0);
  repeat_.excluded[index] = excluded ? 1 : 0;
  repeat_.states[index] = excluded ? kExcludedByUser : kIncludedByUser;
  NotifyChange();
}

std::vector<float> CCollectedDataZiri::Gauge(const std::vector<float>& raw, const std::vector<float>& zero) const {
  if (!isNetworkResult || raw.size() != zero.size()) return raw;
  std::vector<float> out(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) out[i] = raw[i] - zero[i];
  return out;
}

double CCollectedDataZiri::GetMeanTemperature() const {
  const std::vector<float>& t = expansion_.analysisBlockTemps;
  if (t.empty()) return 0.0;
  double sum = 0;
  for (float x : t) sum += x;
  return sum / static_cast<double>(t.size());
}

DPycCellVolume CCollectedDataZiri::GetCellVolume() const {
  if (isNetworkResult)
    return DPycCellVolume(reverseFill ? calibration.cellVolumeReverse : calibration.cellVolumeForward);
  return insertCellVolumes[insertIndex < 3 ? insertIndex : 0];
}

DPycExpansionVolume CCollectedDataZiri::GetExpansionVolume() const {
  if (isNetworkResult)
    return DPycExpansionVolume(reverseFill ? calibration.expansionVolumeReverse : calibration.expansionVolumeForward);
  return insertExpansionVolumes[insertIndex < 3 ? insertIndex : 0];
}

SPycInsert CCollectedDataZiri::GetInsert(unsigned index) const {
  const unsigned i = index < 3 ? index : 0;
  return {insertNames[i], insertCellVolumes[i].GetValue(), insertExpansionVolumes[i].GetValue()};
}

void CCollectedDataZiri::SetInsert(unsigned index, const SPycInsert& e) {
  const unsigned i = index < 3 ? index : 0;
  insertNames[i] = e.name;
  insertCellVolumes[i] = DPycCellVolume(e.cellVolume);
  insertExpansionVolumes[i] = DPycExpansionVolume(e.expansionVolume);
}

void CCollectedDataZiri::SetInsertChoice(uint16_t index, uint16_t count) {
  insertCount = count;
  insertIndex = index < count ? index : 0;
}

void CCollectedDataZiri::SetCalibration(const SPycCalibration& c, const SPycPartVolume& cupPart,
                                        const SPycPartVolume& insertPart) {
  calibration = c;
  cup = cupPart;
  insert = insertPart;
}

std::vector<double> CCollectedDataZiri::Volumes(const CStr& gas, const SPycCycleSeries& s) const {
  CPycVolumeCalculator::SCalibration c;
  c.cellVolume[0] = calibration.cellVolumeForward;
  c.expansionVolume[0] = calibration.expansionVolumeForward;
  c.cellVolume[1] = calibration.cellVolumeReverse;
  c.expansionVolume[1] = calibration.expansionVolumeReverse;
  c.temperature = calibration.temperature;
  c.thermalExpansion = calibration.thermalExpansion;
  const CPycVolumeCalculator calc(gas, reverseFill ? 1 : 0, c,
                                {{cup.volume, cup.temperature, cup.thermalExpansion},
                                 {insert.volume, insert.temperature, insert.thermalExpansion}});
  const size_t n = std::min({s.p1.size(), s.p2.size(), s.p0.size(), s.analysisBlockTemps.size()});
  std::vector<double> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back(calc.Volume(s.p0[i], s.p1[i], s.p2[i], s.analysisBlockTemps[i]));
  return out;
}

std::vector<double> CCollectedDataZiri::ComputeCycleVolumes(const CStr& gas) const { return Volumes(gas, expansion_); }
std::vector<double> CCollectedDataZiri::ComputeRepeatVolumes(const CStr& gas) const { return Volumes(gas, repeat_); }

std::vector<double> CCollectedDataZiri::ComputeEquilibrationVolumes(const CStr& gas, unsigned cycle,
                                                                    const std::vector<float>& pressures) const {
  if (pressures.empty()) return {};
  const SPycCycleSeries& s = expansion_;
  SPycCycleSeries one;
  const float p1 = cycle < s.p1.size() ? s.p1[cycle] : pressures.front();
  const float p0 = cycle < s.p0.size() ? s.p0[cycle] : 0.0f;
  const float t = cycle < s.analysisBlockTemps.size() ? s.analysisBlockTemps[cycle] : 22.0f;
  for (float p : pressures) {
    one.p1.push_back(p1);
    one.p2.push_back(p);
    one.p0.push_back(p0);
    one.analysisBlockTemps.push_back(t);
  }
  return Volumes(gas, one);
}

void CCollectedDataZiri::MergeFromFile(const CCollectedDataZiri& f) {
  dataCode_ = f.dataCode_;
  mode_ = f.mode_;
  origin_ = f.origin_;
  count_ = f.count_;
  startTime_ = f.startTime_;
  endTime_ = f.endTime_;
  technique = f.technique;
  equilSegmentId = f.equilSegmentId;
  cellSize = f.cellSize;
  tempControlled = f.tempControlled;
  p1EquilCount = f.p1EquilCount;
  p2EquilCount = f.p2EquilCount;
  holdNotify = f.holdNotify;
  // The exclusions: the file's, except where this record holds a user's
  // decision that the file does not. A cycle whose state comes from the
  // file keeps the file's flag (the instrument's own exclusion stays).
  std::vector<uint8_t> excluded = f.expansion_.excluded;
  std::vector<uint8_t> states = f.expansion_.states;
  const size_t n = std::min({excluded.size(), states.size(), expansion_.excluded.size(), expansion_.states.size()});
  for (size_t i = 0; i < n; ++i) {
    const uint8_t mine = expansion_.states[i];
    if (states[i] == mine || (mine != kExcludedByUser && mine != kIncludedByUser)) continue;
    states[i] = mine;
    excluded[i] = mine == kExcludedByUser ? 1 : 0;
  }
  // The file's pressures, block temperatures and times; this record keeps
  // its zero readings and valve-block temperatures while they still fit the
  // file's cycles (a series whose lists differ in length would be read past
  // its end), else it takes the file's.
  SPycCycleSeries series = f.expansion_;
  if (expansion_.p0.size() == series.p1.size()) series.p0 = expansion_.p0;
  if (expansion_.valveBlockTemps.size() == series.p1.size()) series.valveBlockTemps = expansion_.valveBlockTemps;
  series.excluded = std::move(excluded);
  series.states = std::move(states);
  expansion_ = std::move(series);
  // The repeat series likewise; its exclusion flags are the file's, its
  // states this record's.
  SPycCycleSeries repeat = f.repeat_;
  if (repeat_.p0.size() == repeat.p1.size()) repeat.p0 = repeat_.p0;
  if (repeat_.valveBlockTemps.size() == repeat.p1.size()) repeat.valveBlockTemps = repeat_.valveBlockTemps;
  if (repeat_.states.size() == repeat.excluded.size()) repeat.states = repeat_.states;
  repeat.states.resize(repeat.excluded.size(), kExcludeNotSet);
  repeat_ = std::move(repeat);
}

int CCollectedDataZiri::WriteMerged(CSubsetFile* file) {
  if (!file) return 0;
  const EHrxState st = GetHubState();
  if (st == HRX_DEGAS_CREATE) {
    // The measured data are another holder's: what it wrote is stored.
    if (!ReadFromHub()) return 0;
    return CCoordSubset::WriteToFile(file);
  }
  if (st == HRX_DEGAS_ATTACH) {
    const int r = CCoordSubset::WriteToFile(file);
    // The other holders of the file read what was written.
    if (r && !GetOwnKey().IsNull())
      if (CHrxHub* hub = CHrxHub::Get()) hub->CDWriteAllNotify(this, GetOwnKey(), HRX_NONE);
    return r;
  }
  if (st != HRX_EDIT && st != HRX_EDIT_OTHER) return 1;  // nothing of this holder's to write
  CCollectedDataZiri onFile;
  if (!file->ReadSubsetFromFile(onFile)) return 0;
  MergeFromFile(onFile);
  return CCoordSubset::WriteToFile(file);
}

void CCollectedDataZiri::OnCDWriteAllNotify(const CHrxKey& key, EHrxState /*state*/) {
  const EHrxState st = GetHubState();
  if (key != GetOwnKey() || (st != HRX_EDIT && st != HRX_DEGAS_CREATE)) return;
  ReadFromHub();
}

bool CCollectedDataZiri::AddEquilibrationSet(uint16_t cycle, uint32_t time, int16_t kind,
                                             const std::vector<float>& pressures) {
  // The count is 16 bits wide and a series ends at cycle 998.
  if (cycle >= kMaxCycles || pressures.empty() || pressures.size() > kMaxEquilibrationPressures) return false;
  if (kind != 1 && kind != 2) return false;
  CSubsetFile* file = GetSubsetFile();
  CCoordSubset* root = GetRootRecord();
  if (!file || !root) return false;
  std::shared_ptr<CWriteSegment> segment =
      equilSegmentId == 0 ? file->OpenWriteSegment(root, 0) : file->OpenAppendSegment(root, equilSegmentId);
  if (!segment || !segment->IsOpen()) return false;
  std::string bytes;
  auto put = [&bytes](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
  const uint16_t count = static_cast<uint16_t>(pressures.size());
  const uint16_t k = static_cast<uint16_t>(kind);
  put(&cycle, 2);
  put(&time, 4);
  put(&k, 2);
  put(&count, 2);
  put(pressures.data(), pressures.size() * sizeof(float));
  if (segment->Write(bytes.data(), static_cast<uint32_t>(bytes.size())) != SEG_OPEN) return false;
  const uint16_t id = segment->GetId();
  segment.reset();
  if (kind == 1) ++p1EquilCount;
  else ++p2EquilCount;
  equilKindState = 1;
  equilSegmentId = id;
  return true;
}

std::shared_ptr<CReadSegment> CCollectedDataZiri::OpenEquilibrationStream() const {
  CSubsetFile* file = GetSubsetFile();
  CCoordSubset* root = const_cast<CCollectedDataZiri*>(this)->GetRootRecord();
  if (equilSegmentId == 0 || !file || !root) return nullptr;
  return file->OpenReadSegment(root, equilSegmentId, false);
}

SEquilibrationSet CCollectedDataZiri::ReadNextEquilibrationSet(const std::shared_ptr<CReadSegment>& stream,
                                                               uint16_t kind) {
  SEquilibrationSet set;
  if (!stream) return set;
  auto read = [&stream](void* p, uint32_t n) { return stream->Read(p, n) == SEG_OPEN && stream->GetLastCount() == int32_t(n); };
  for (;;) {
    uint16_t cycle = 0, recordKind = 0, count = 0;
    uint32_t time = 0;
    if (!read(&cycle, 2) || !read(&time, 4)) return set;
    if (kind != 0) {
      if (!read(&recordKind, 2)) return set;
      if (recordKind != 1 && recordKind != 2) return set;
    }
    if (!read(&count, 2)) return set;
    // A count the segment cannot hold is a damaged record: the stream ends.
    if (uint64_t(count) * 4 > uint64_t(stream->GetLength() - stream->GetPosition())) return set;
    std::vector<float> pressures(count);
    if (count && !read(pressures.data(), uint32_t(count) * 4)) return set;
    if (recordKind == kind) {
      set.cycle = cycle;
      set.time = time;
      set.pressures = std::move(pressures);
      set.valid = true;
      return set;
    }
  }
}

struct SCollectedDataMeta {
  static void Register() {
    using namespace NMeta;
    using C = CCollectedDataZiri;
    auto label = [](unsigned id) { return SMemberLabel(static_cast<unsigned short>(id)); };
    auto index = [](int i) { return CStr::FromUtf8(std::to_string(i + 1) + " "); };
    auto vf = [&](unsigned id, std::vector<float> SPycCycleSeries::*m, bool repeat) {
      SMemberDesc d = MakeVectorMemberMeta<SPycCycleSeries, float>(label(id), m, index);
      d.offset += MemberOffset(repeat ? &C::repeat_ : &C::expansion_);
      return d;
    };
    auto vt = [&](unsigned id, bool repeat) {
      SMemberDesc d = MakeVectorMemberMeta<SPycCycleSeries, uint32_t>(label(id), &SPycCycleSeries::times, index);
      d.offset += MemberOffset(repeat ? &C::repeat_ : &C::expansion_);
      return d;
    };
    auto vb = [&](unsigned id, std::vector<uint8_t> SPycCycleSeries::*m, bool repeat, bool states) {
      TextConv<uint8_t> conv;
      if (states) conv = [](const uint8_t& s) { return ExcludeStateText(static_cast<EExcludeStateType>(s)); };
      SMemberDesc d = MakeVectorMemberMeta<SPycCycleSeries, uint8_t>(label(id), m, index, conv);
      d.offset += MemberOffset(repeat ? &C::repeat_ : &C::expansion_);
      return d;
    };
    NMeta::Register<C>({
        MakeMemberMeta<C, EAnalType>(label(23988), &C::technique, AnalTypeText),
        vf(24001, &SPycCycleSeries::p1, false),
        vf(24002, &SPycCycleSeries::p2, false),
        vf(24003, &SPycCycleSeries::analysisBlockTemps, false),
        vt(24004, false),
        vb(24005, &SPycCycleSeries::excluded, false, false),
        vb(24006, &SPycCycleSeries::states, false, true),
        vf(24007, &SPycCycleSeries::p1, true),
        vf(24008, &SPycCycleSeries::p2, true),
        vf(24009, &SPycCycleSeries::analysisBlockTemps, true),
        vt(24010, true),
        vb(24011, &SPycCycleSeries::excluded, true, false),
        vb(24012, &SPycCycleSeries::states, true, true),
        MakeMemberMeta<C, uint16_t>(label(24013), &C::insertIndex),
        MakeArrayMemberMeta<C, DPycCellVolume, 3>(label(24014), &C::insertCellVolumes, index),
        MakeArrayMemberMeta<C, DPycExpansionVolume, 3>(label(24015), &C::insertExpansionVolumes, index),
        MakeArrayMemberMeta<C, CStr, 3>(label(24016), &C::insertNames, index),
        MakeMemberMeta<C, uint16_t>(label(24017), &C::insertCount),
        MakeMemberMeta<C, int16_t>(label(24018), &C::reverseFill),
        MakeMemberMeta<C, float>(label(24019), &C::cellSize),
        MakeMemberMeta<C, int16_t>(label(24020), &C::tempControlled),
        MakeMemberMeta<C, uint16_t>(label(24021), &C::p1EquilCount),
        MakeMemberMeta<C, uint16_t>(label(24022), &C::p2EquilCount),
    });
  }
};

void CCollectedDataZiri::RegisterMeta() { SCollectedDataMeta::Register(); }

}  // namespace NPyc
