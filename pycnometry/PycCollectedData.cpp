#include "pycnometry/PycCollectedData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <mutex>
#include <ostream>

#include "core/LittleEndian.h"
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
bool ReadList(std::istream& is, CNumVector<T>& out) {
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
  CNumVector<T> v(n);
  if (n && !is.read(reinterpret_cast<char*>(v.GetData()), std::streamsize(n * sizeof(T)))) return false;
  out = std::move(v);
  return true;
}

template <class T>
void WriteList(std::ostream& os, const CNumVector<T>& v) {
  zad::WriteLE<uint32_t>(os, v.GetCount());
  if (!v.IsEmpty()) os.write(reinterpret_cast<const char*>(v.GetData()), std::streamsize(v.GetCount() * sizeof(T)));
}

// Sets the length to n as a std::vector resize does: the first values kept,
// new ones set to fill.
template <class T>
void SetLength(CNumVector<T>& v, uint32_t n, T fill) {
  const uint32_t old = v.GetCount();
  v.Resize(n);
  for (uint32_t i = old; i < n; ++i) v[i] = fill;
}

template <class T>
void GrowTo(CNumVector<T>& v, uint32_t n, T fill) {
  if (v.GetCount() < n) SetLength(v, n, fill);
}

// A list member reflected like a std::vector one: one entry per element,
// each shown as the type Shown.
template <class Stored, class Shown = Stored>
NMeta::SMemberDesc NumVectorMember(const NMeta::SMemberLabel& label, int32_t offset,
                                   std::function<CStr(int)> indexLabel, NMeta::TextConv<Shown> conv = {}) {
  using namespace NMeta;
  Accessor element = GetMetaDataFuncs<Shown>(conv);
  SMemberDesc d;
  d.accessor = [element, indexLabel](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    if (!ref.address) {
      detail::AddAbsent(ref, target);
      return target;
    }
    const auto& v = *static_cast<const CNumVector<Stored>*>(ref.address);
    SMeta record(CStr(), CStr(), ref.label);
    for (uint32_t i = 0; i < v.GetCount(); ++i) {
      const Shown value = static_cast<Shown>(v[i]);
      SMeta one;
      element(SMemberRef{&value, DefaultLabel(), nullptr}, one);
      CStr prefix = indexLabel ? indexLabel(static_cast<int>(i)) : CStr();
      for (auto& m : one.members) {
        m.label = prefix + m.label;
        record.AddMember(std::move(m));
      }
    }
    target.AddMember(std::move(record));
    return target;
  };
  d.label = label.func ? label.func : DefaultLabel();
  d.offset = offset;
  return d;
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
  insertCount = 0;  // a new record offers no insert choice; Reset gives 3
  RegisterKey();
  ReadFromFile(GetSubsetFile());
}

CCollectedDataZiri::CCollectedDataZiri(const CFileSpec& path, EHrxState mode) : CollectedDataBase(path, mode) {
  EnsureRegistered();
  CCollectedDataZiri::Reset();
  insertCount = 0;
  Register();
}

CCollectedDataZiri::CCollectedDataZiri() {
  EnsureRegistered();
  CCollectedDataZiri::Reset();
  insertCount = 0;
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
  auto series = [&](SSeries s) {
    if (!ReadList(is, s.p1) || !ReadList(is, s.p2)) return false;
    if (v >= 7) {
      if (!ReadList(is, s.p0)) return false;
    } else {
      s.p0.Clear();
    }
    if (!ReadList(is, s.analysisTemps)) return false;
    if (v >= 8) {
      if (!ReadList(is, s.valveTemps)) return false;
    } else {
      s.valveTemps = s.analysisTemps;
    }
    return ReadList(is, s.times) && ReadList(is, s.excluded);
  };
  if (!series(Expansion()) || !series(Repeat())) return false;
  p1EquilCount = 0;
  if (v >= 4 && !Get(is, p1EquilCount)) return false;
  if (!Get(is, p2EquilCount)) return false;
  if (v >= 2) {
    if (!ReadList(is, excludeStates) || !ReadList(is, repeatExcludeStates)) return false;
  } else {
    excludeStates.Fill(excludedFlags.GetCount(), kExcludeNotSet);
    repeatExcludeStates.Fill(repeatExcludedFlags.GetCount(), kExcludeNotSet);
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
  WriteList(os, p1Pressures);
  WriteList(os, p2Pressures);
  WriteList(os, p0Pressures);
  WriteList(os, analysisBlockTemps);
  WriteList(os, valveBlockTemps);
  WriteList(os, cycleTimes);
  WriteList(os, excludedFlags);
  WriteList(os, repeatP1Pressures);
  WriteList(os, repeatP2Pressures);
  WriteList(os, repeatP0Pressures);
  WriteList(os, repeatAnalysisBlockTemps);
  WriteList(os, repeatValveBlockTemps);
  WriteList(os, repeatCycleTimes);
  WriteList(os, repeatExcludedFlags);
  zad::WriteLE(os, p1EquilCount);
  zad::WriteLE(os, p2EquilCount);
  WriteList(os, excludeStates);
  WriteList(os, repeatExcludeStates);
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

CCollectedDataZiri::SSeries CCollectedDataZiri::Expansion() {
  return {p1Pressures,     p2Pressures, p0Pressures,   analysisBlockTemps,
          valveBlockTemps, cycleTimes,  excludedFlags, excludeStates};
}

CCollectedDataZiri::SSeries CCollectedDataZiri::Repeat() {
  return {repeatP1Pressures,     repeatP2Pressures, repeatP0Pressures,   repeatAnalysisBlockTemps,
          repeatValveBlockTemps, repeatCycleTimes,  repeatExcludedFlags, repeatExcludeStates};
}

bool CCollectedDataZiri::SetCycle(SSeries s, bool expansion, float p1, float p2, float p0, float at, float vt,
                                  uint32_t seconds, uint8_t excluded, uint16_t index) {
  if (index >= kMaxCycles) return false;
  if (index == s.p1.GetCount()) {
    // Every list grows by one; the new cycle's values go to its index, and
    // what a longer list holds past that index stays.
    for (CNumVector<float>* l : {&s.p1, &s.p2, &s.p0, &s.analysisTemps, &s.valveTemps})
      SetLength(*l, l->GetCount() + 1u, 0.0f);
    SetLength(s.times, s.times.GetCount() + 1u, 0u);
    SetLength(s.excluded, s.excluded.GetCount() + 1u, uint8_t{0});
    SetLength(s.states, s.states.GetCount() + 1u, kExcludeNotSet);
  }
  const uint32_t count = s.p1.GetCount();
  if (index >= count) return false;
  // Lists of older data may be shorter than the pressures: they grow to match.
  for (CNumVector<float>* l : {&s.p2, &s.p0, &s.analysisTemps, &s.valveTemps}) GrowTo(*l, count, 0.0f);
  GrowTo(s.times, count, 0u);
  GrowTo(s.excluded, count, uint8_t{0});
  GrowTo(s.states, count, kExcludeNotSet);
  s.p1[index] = p1;
  s.p2[index] = p2;
  s.p0[index] = p0;
  s.analysisTemps[index] = at;
  s.valveTemps[index] = vt;
  s.times[index] = seconds;
  if (!expansion) {
    s.excluded[index] = excluded;
    return true;
  }
  // The user's decision on a cycle stands over the instrument's.
  const EExcludeStateType state = s.states[index];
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
  if (SetCycle(Expansion(), true, p1, p2, p0, at, vt, seconds, excluded, index)) NotifyChange();
}

void CCollectedDataZiri::SetRepeatCycle(float p1, float p2, float p0, float at, float vt, uint32_t seconds,
                                        uint8_t excluded, uint16_t index) {
  if (SetCycle(Repeat(), false, p1, p2, p0, at, vt, seconds, excluded, index)) NotifyChange();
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

void CCollectedDataZiri::SetUserDecision(SSeries s, uint32_t index, bool excluded) {
  GrowTo(s.states, s.excluded.GetCount(), kExcludeNotSet);
  s.excluded[index] = excluded ? 1 : 0;
  s.states[index] = excluded ? kExcludedByUser : kIncludedByUser;
}

void CCollectedDataZiri::SetUserExclusion(uint32_t index, bool excluded) {
  if (index >= excludedFlags.GetCount()) return;
  SetUserDecision(Expansion(), index, excluded);
  NotifyChange();
}

void CCollectedDataZiri::SetUserRepeatExclusion(uint32_t index, bool excluded) {
  if (index >= repeatExcludedFlags.GetCount()) return;
  SetUserDecision(Repeat(), index, excluded);
  NotifyChange();
}

CNumVector<float> CCollectedDataZiri::Gauge(const CNumVector<float>& raw, const CNumVector<float>& zero) const {
  if (!isNetworkResult || raw.GetCount() != zero.GetCount()) return raw;
  CNumVector<float> out(raw.GetCount());
  for (uint32_t i = 0; i < raw.GetCount(); ++i) out[i] = raw[i] - zero[i];
  return out;
}

double CCollectedDataZiri::GetMeanTemperature() const {
  const CNumVector<float>& t = analysisBlockTemps;
  if (t.IsEmpty()) return 0.0;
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

CNumVector<double> CCollectedDataZiri::Volumes(const CStr& gas, const CNumVector<float>& p1,
                                               const CNumVector<float>& p2, const CNumVector<float>& p0,
                                               const CNumVector<float>& temps) const {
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
  const uint32_t n = std::min({p1.GetCount(), p2.GetCount(), p0.GetCount(), temps.GetCount()});
  CNumVector<double> out(n);
  for (uint32_t i = 0; i < n; ++i) out[i] = calc.Volume(p0[i], p1[i], p2[i], temps[i]);
  return out;
}

CNumVector<double> CCollectedDataZiri::ComputeCycleVolumes(const CStr& gas) const {
  return Volumes(gas, p1Pressures, p2Pressures, p0Pressures, analysisBlockTemps);
}

CNumVector<double> CCollectedDataZiri::ComputeRepeatVolumes(const CStr& gas) const {
  return Volumes(gas, repeatP1Pressures, repeatP2Pressures, repeatP0Pressures, repeatAnalysisBlockTemps);
}

CNumVector<double> CCollectedDataZiri::ComputeEquilibrationVolumes(const CStr& gas, unsigned cycle,
                                                                   const CNumVector<float>& pressures) const {
  if (pressures.IsEmpty()) return {};
  // Each pressure taken as P2 of the cycle; a cycle beyond the lists takes
  // the first pressure as P1, no P0 and a room temperature.
  const uint32_t n = pressures.GetCount();
  const CNumVector<float> p1(n, cycle < p1Pressures.GetCount() ? p1Pressures[cycle] : pressures[0]);
  const CNumVector<float> p0(n, cycle < p0Pressures.GetCount() ? p0Pressures[cycle] : 0.0f);
  const CNumVector<float> t(n, cycle < analysisBlockTemps.GetCount() ? analysisBlockTemps[cycle] : 22.0f);
  return Volumes(gas, p1, pressures, p0, t);
}

void CCollectedDataZiri::MergeFromFile(const CCollectedDataZiri& f) {
  // The code as the letter it prints as.
  dataCode_ = static_cast<uint8_t>(f.GetDataCodeLetter());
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
  p1Pressures = f.p1Pressures;
  p2Pressures = f.p2Pressures;
  analysisBlockTemps = f.analysisBlockTemps;
  cycleTimes = f.cycleTimes;
  // The exclusions: the file's, except where this record holds a user's
  // decision that the file does not. A cycle whose state comes from the
  // file keeps the file's flag (the instrument's own exclusion stays).
  CNumVector<unsigned char> excluded = f.excludedFlags;
  CNumVector<EExcludeStateType> states = f.excludeStates;
  const uint32_t n =
      std::min({excluded.GetCount(), states.GetCount(), excludedFlags.GetCount(), excludeStates.GetCount()});
  for (uint32_t i = 0; i < n; ++i) {
    const EExcludeStateType mine = excludeStates[i];
    if (states[i] == mine || (mine != kExcludedByUser && mine != kIncludedByUser)) continue;
    states[i] = mine;
    excluded[i] = mine == kExcludedByUser ? 1 : 0;
  }
  excludedFlags = std::move(excluded);
  excludeStates = std::move(states);
  // Of the repeat series the measured values and the flags are the file's;
  // its zero readings, valve-block temperatures and exclusion states stay
  // this record's, as do those of the expansion series.
  repeatP1Pressures = f.repeatP1Pressures;
  repeatP2Pressures = f.repeatP2Pressures;
  repeatAnalysisBlockTemps = f.repeatAnalysisBlockTemps;
  repeatCycleTimes = f.repeatCycleTimes;
  repeatExcludedFlags = f.repeatExcludedFlags;
}

int CCollectedDataZiri::WriteMerged(CSubsetFile* file) {
  if (!file) return 0;
  const EHrxState st = GetHubState();
  // Only an editing holder or one that follows an analysis has a part of
  // its own; the others have nothing to write.
  if (st != HRX_EDIT && st != HRX_DEGAS_ATTACH && st != HRX_DEGAS_CREATE && st != HRX_EDIT_OTHER) return 1;
  // The file's record as a reader sees it; when the file cannot be held
  // for reading, nothing is written and the write failed.
  CCollectedDataZiri onFile(file->GetPath(), HRX_READER);
  if (onFile.GetHubState() != HRX_READER) return 0;
  if (st == HRX_EDIT) {
    if (!onFile.ReadFromHub()) return 0;
    MergeFromFile(onFile);
    return CCoordSubset::WriteToFile(file);
  }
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
  // An editing copy of another kind writes nothing here; saying so keeps
  // its edits from passing for saved.
  return 0;
}

void CCollectedDataZiri::OnCDWriteAllNotify(const CHrxKey& key, EHrxState /*state*/) {
  const EHrxState st = GetHubState();
  if (key != GetOwnKey() || (st != HRX_EDIT && st != HRX_DEGAS_CREATE)) return;
  ReadFromHub();
}

bool CCollectedDataZiri::AddEquilibrationSet(uint16_t cycle, uint32_t time, int16_t kind,
                                             const std::vector<float>& pressures) {
  // The count is 16 bits wide. The stream's own rule bounds the cycle (a
  // set of cycle 999 is kept although a series ends at 998): the record the
  // set is stored in is the stream's.
  if (cycle > kMaxEquilibrationCycle || pressures.empty() || pressures.size() > kMaxEquilibrationPressures)
    return false;
  if (kind != 1 && kind != 2) return false;
  CSubsetFile* file = GetSubsetFile();
  CCoordSubset* root = GetRootRecord();
  if (!file || !root) return false;
  std::shared_ptr<CWriteSegment> segment =
      equilSegmentId == 0 ? file->OpenWriteSegment(root, 0) : file->OpenAppendSegment(root, equilSegmentId);
  if (!segment || !segment->IsOpen()) return false;
  // Little-endian field by field, as the file's other records.
  std::string bytes;
  bytes.reserve(10 + 4 * pressures.size());
  zad::AppendLE(bytes, cycle);
  zad::AppendLE(bytes, time);
  zad::AppendLE(bytes, static_cast<uint16_t>(kind));
  zad::AppendLE(bytes, static_cast<uint16_t>(pressures.size()));
  for (float p : pressures) zad::AppendLE(bytes, p);
  if (segment->Write(bytes.data(), static_cast<uint32_t>(bytes.size())) != SEG_OPEN) return false;
  const uint16_t id = segment->GetId();
  segment.reset();
  if (kind == 1) ++p1EquilCount;
  else ++p2EquilCount;
  equilKindState = 1;
  equilSegmentId = id;
  NotifyChange();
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
  // Each field as the file's little-endian bytes.
  auto field = [&read](auto& v) {
    char b[sizeof v];
    if (!read(b, sizeof v)) return false;
    v = zad::LoadLE<std::remove_reference_t<decltype(v)>>(b);
    return true;
  };
  for (;;) {
    uint16_t cycle = 0, recordKind = 0, count = 0;
    uint32_t time = 0;
    if (!field(cycle) || !field(time)) return set;
    if (kind != 0) {
      if (!field(recordKind)) return set;
      if (recordKind != 1 && recordKind != 2) return set;
    }
    if (!field(count)) return set;
    // A count the segment cannot hold is a damaged record: the stream ends.
    if (uint64_t(count) * 4 > uint64_t(stream->GetLength() - stream->GetPosition())) return set;
    std::string raw(size_t{count} * 4, '\0');
    if (count && !read(raw.data(), uint32_t(count) * 4)) return set;
    std::vector<float> pressures(count);
    for (uint16_t i = 0; i < count; ++i) pressures[i] = zad::LoadLE<float>(raw.data() + 4 * size_t{i});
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
    auto vf = [&](unsigned id, CNumVector<float> C::*m) {
      return NumVectorMember<float>(label(id), MemberOffset(m), index);
    };
    auto vt = [&](unsigned id, CNumVector<unsigned int> C::*m) {
      return NumVectorMember<unsigned int, uint32_t>(label(id), MemberOffset(m), index);
    };
    auto vb = [&](unsigned id, CNumVector<unsigned char> C::*m) {
      return NumVectorMember<unsigned char, uint8_t>(label(id), MemberOffset(m), index);
    };
    auto vs = [&](unsigned id, CNumVector<EExcludeStateType> C::*m) {
      TextConv<uint8_t> conv = [](const uint8_t& s) { return ExcludeStateText(static_cast<EExcludeStateType>(s)); };
      return NumVectorMember<EExcludeStateType, uint8_t>(label(id), MemberOffset(m), index, conv);
    };
    // The class label is the one under which the sample lists its collected
    // data; the base part comes first (it shows none of its fields), and its
    // own description must be there when the record is walked.
    CollectedDataBase::RegisterMeta();
    NMeta::Register<C>({
        GetMetaDataFuncsContainerBase<C, CollectedDataBase>(),
        MakeMemberMeta<C, EAnalType>(label(23988), &C::technique, AnalTypeText),
        vf(24001, &C::p1Pressures),
        vf(24002, &C::p2Pressures),
        vf(24003, &C::analysisBlockTemps),
        vt(24004, &C::cycleTimes),
        vb(24005, &C::excludedFlags),
        vs(24006, &C::excludeStates),
        vf(24007, &C::repeatP1Pressures),
        vf(24008, &C::repeatP2Pressures),
        vf(24009, &C::repeatAnalysisBlockTemps),
        vt(24010, &C::repeatCycleTimes),
        vb(24011, &C::repeatExcludedFlags),
        vs(24012, &C::repeatExcludeStates),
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
    }, label(3438));
  }
};

void CCollectedDataZiri::RegisterMeta() { SCollectedDataMeta::Register(); }

}  // namespace NPyc
