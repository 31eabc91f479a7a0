#include "chemi/dynamic/Experiment.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include <boost/uuid/name_generator_sha1.hpp>
#include <boost/uuid/nil_generator.hpp>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/LegacyChemRecords.h"
#include "chemi/dynamic/MetalTable.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/PeakRecords.h"
#include "chemi/dynamic/RecordList.h"
#include "core/Log.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/Directory.h"
#include "documents/DocText.h"
#include "documents/SeqFileSegment.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"

namespace {

using NFlowChemRecords::CountFits;

template <class T>
bool Get(std::istream& is, T& v) {
  return zad::ReadLE(is, v);
}
template <class T>
void Put(std::ostream& os, const T& v) {
  zad::WriteLE(os, v);
}
bool GetQuantity(std::istream& is, TFormattedNumeric<double>& q) {
  double v = 0;
  if (!zad::ReadLE(is, v)) return false;
  q = TFormattedNumeric<double>(&q.GetFmt(), v);
  return true;
}
void PutQuantity(std::ostream& os, const TFormattedNumeric<double>& q) { zad::WriteLE(os, q.GetValue()); }
bool Skip(std::istream& is, size_t n) {
  std::string dropped;
  return zad::ReadBytesBounded(is, n, dropped);
}

SRecordedData::SChannel& EmptyChannel() {
  static SRecordedData::SChannel empty;
  empty.values.clear();
  empty.times.clear();
  return empty;
}

bool IsMassSpecName(const CStr& channel) {
  if (channel == CStr(u"MASS")) return true;
  CStr upper = channel;
  upper.MakeUpper();
  return upper == CStr(u"MASS_SPEC");
}

// A read segment as a byte source: true when exactly n bytes came.
bool ReadSegmentBytes(CReadSegment& segment, void* destination, uint32_t n) {
  if (n == 0) return true;
  uint32_t got = 0;
  segment.Read(destination, n, &got);
  return got == n;
}

}  // namespace

// ---------------------------------------------------------------- recorded data

SRecordedData::SChannel& SRecordedData::Channel(uint16_t id) {
  if (id < kFirstChannelId || id >= kFirstChannelId + kChannels) return EmptyChannel();
  return channels[id - kFirstChannelId];
}

const SRecordedData::SChannel& SRecordedData::Channel(uint16_t id) const {
  if (id < kFirstChannelId || id >= kFirstChannelId + kChannels) return EmptyChannel();
  return channels[id - kFirstChannelId];
}

void SRecordedData::Clear() {
  statusCodes.clear();
  statusTimes.clear();
  for (SChannel& c : channels) {
    c.values.clear();
    c.times.clear();
  }
  valveStates.clear();
  valveTimes.clear();
}

bool SRecordedData::IsEmpty() const {
  if (!statusCodes.empty() || !valveStates.empty()) return false;
  for (const SChannel& c : channels)
    if (!c.values.empty()) return false;
  return true;
}

bool ParseRecordedBlock(const std::function<bool(void* destination, uint32_t n)>& read, uint64_t length,
                        SRecordedData& out, SRecordedCut* cut) {
  if (cut) *cut = SRecordedCut{};
  uint64_t used = 0;
  auto take = [&](void* destination, uint64_t n) {
    if (n > length - used || !read(destination, static_cast<uint32_t>(n))) return false;
    used += n;
    return true;
  };
  // A batch is appended as its header, its values and its times, one write
  // each: a block whose end was lost (a kill between the writes, a file cut
  // short) ends in a batch that is not whole. Only that batch is lost.
  auto lost = [&](uint32_t id, uint32_t points) {
    if (cut) *cut = SRecordedCut{true, id, points, length - used};
    return true;
  };
  uint32_t format = 0;
  if (!take(&format, 4) || format == 0) return false;
  std::unique_ptr<float[]> values;
  uint32_t valueRoom = 0;
  for (;;) {
    if (used == length) return true;  // the end of the block
    uint32_t header[2] = {0, 0};
    if (!take(header, 8)) return lost(0, 0);
    const uint32_t n = header[0], id = header[1];
    if (n == 0) continue;
    const bool status = id == 0, channel = id >= 100 && id <= 111;
    // Sub-blocks of other ids are not written by this program; their
    // header alone is passed over.
    if (!status && !channel) continue;
    // A count the rest of the block cannot hold is a batch cut short, not a
    // reason to allocate.
    if (static_cast<uint64_t>(n) * 8 > length - used) return lost(id, n);
    // The series are read straight into their ends (a channel's values
    // through one buffer, widened as they are appended): a recording of a
    // million points is copied once, not zeroed and copied twice. A batch
    // cut short leaves the series as they were.
    if (status) {
      const size_t codes = out.statusCodes.size(), times = out.statusTimes.size();
      out.statusCodes.resize(codes + n);
      out.statusTimes.resize(times + n);
      if (!take(out.statusCodes.data() + codes, 4ull * n) || !take(out.statusTimes.data() + times, 4ull * n)) {
        out.statusCodes.resize(codes);
        out.statusTimes.resize(times);
        return lost(id, n);
      }
      continue;
    }
    if (n > valueRoom) {
      values.reset(new float[n]);  // not zeroed: every value is read over
      valueRoom = n;
    }
    SRecordedData::SChannel& c = out.channels[id - 100];
    const size_t had = c.times.size();
    c.times.resize(had + n);
    if (!take(values.get(), 4ull * n) || !take(c.times.data() + had, 4ull * n)) {
      c.times.resize(had);
      return lost(id, n);
    }
    c.values.insert(c.values.end(), values.get(), values.get() + n);
  }
}

// ---------------------------------------------------------------- construction

CExperiment::CExperiment() { CommonInit(nullptr); }

CExperiment::CExperiment(CCoordSubset* owner, uint16_t number, bool registerNow, uint16_t signalCorrection)
    : CCoordSubset(owner), number_(number) {
  signalCorrection_ = signalCorrection;
  CommonInit(owner);
  if (registerNow && owner) Register();
  const Guid zero{};
  if (guid_ == zero) NewGuid();
  CheckHubWrite();
}

CExperiment::~CExperiment() = default;

void CExperiment::CheckHubWrite() {
  CHrxHub* hub = CHrxHub::Get();
  // A record of no file (the key every unsaved record shares) has nobody to ask.
  if (!hub || GetOwnKey().GetFile().IsEmpty()) return;
  if (hub->CDWriteAllRequest(this, GetOwnKey(), HRX_NONE) == HRX_REFUSED) writeRefused_ = 1;
}

void CExperiment::CommonInit(CCoordSubset* owner) {
  owner_ = owner;
  recorded_ = std::make_unique<SRecordedData>();
  calibration_ = std::make_unique<CNexilCalibrationData>();
  peaks_ = std::make_unique<CPeakTable>();
  fitPeakSets_ = std::make_unique<CFitPeakSetTable>();
  integration_ = std::make_unique<CIntegrationOptions>();
  gas2_ = std::make_unique<GasDescription>();
  gas1_ = std::make_unique<GasDescription>();
  gas3_ = std::make_unique<GasDescription>();
  metals_ = std::make_unique<MetalTable>();
  Reset();
}

CExperiment* CreateExperiment(CCoordSubset* owner, uint16_t number, uint16_t signalCorrection) {
  return new CExperiment(owner, number, true, signalCorrection);
}

void CExperiment::SetOwner(CCoordSubset* owner) {
  owner_ = owner;
  sourceFile_ = owner ? owner->GetFileSpec() : CFileSpec();
}

void CExperiment::NewGuid() {
  static boost::uuids::random_generator generate;
  const boost::uuids::uuid u = generate();
  std::memcpy(guid_.data(), u.data, 16);
}

CExperiment::Guid CExperiment::DeriveGuid(const CStr& appName, const CStr& channel, const CStr& sourcePath,
                                          unsigned number, const CStr& name) {
  // The text is formed and hashed as narrow Windows-1252 bytes whatever the
  // process locale is, so the same record always gets the same identity.
  const CStr text = appName + CStr(u" : ") + channel + CStr(u" : ") + sourcePath + CStr(u" : ") +
                    CStr::FromUtf8(std::to_string(number)) + CStr(u" : ") + name;
  const std::string bytes = text.GetAnsi();
  boost::uuids::name_generator_sha1 generate(boost::uuids::nil_uuid());
  const boost::uuids::uuid u = generate(bytes.data(), bytes.size());
  Guid g{};
  std::memcpy(g.data(), u.data, 16);
  return g;
}

bool CExperiment::IsPeakAnalysisOptionOn() const {
  const CSubsetOptions& o = GetSubsetOptions();
  return o.IsOn(6144) || o.IsOn(6145) || o.IsOn(6147);
}

bool CExperiment::IsZorpJevkData() const {
  const unsigned v = GetStoredVersion() & 0x7F;
  if (v >= 1 && v <= 18 && !IsMassChannel(channelName_)) return true;
  CSubsetFile* f = GetSubsetFile();
  const CStr app = f ? f->GetAttribute(0) : CStr();
  return app == CStr(u"Zorp") || app == CStr(u"Jevk");
}

void CExperiment::Reset() {
  channelName_ = CStr();
  name_ = CStr();
  type_ = kDefaultType;
  sourceFile_ = owner_ ? owner_->GetFileSpec() : CFileSpec();
  useCalibration_ = 0;
  calibration_->Reset();
  useFitPeaks_ = 0;
  peaks_->Clear();
  fitPeakSets_->Clear();
  newGeneration_ = IsPeakAnalysisOptionOn() ? 0 : 1;
  initialValueBaseline_ = reserved1_ = dataBlockId_ = reserved2_ = invertSignal_ = 0;
  gridInterval_ = 0xFFFFFFFFu;
  integration_->Reset();
  gas1_->Reset();
  gas2_->Reset();
  gas3_->Reset();
  loopFlowInUse_ = 0;
  metals_->Clear();
  reserved3_ = reserved4_ = 0;
  smoothing_ = 0;
  smoothingWindow_ = 11;
  smoothingOrder_ = 2;
  ambientTemperature_ = DAmbTemp();
  ambientPressure_ = DAmbPress();
  activeGasConcentration_ = DActiveGasPctConc();
  saturationPressure_ = DAmbSatPress();
  crossSectionArea_ = DAdsorbateCSArea();
  ambientTemperatureEntered_ = ambientPressureEntered_ = activeGasConcentrationEntered_ =
      saturationPressureEntered_ = 0;
  flowRate_ = DFlowRateChemL();
  guid_.fill(0);
  loopVolumes_.assign(1, DPhysicalInjectionVol().GetValue());
  injectionPressures_.clear();
  injectionStatus_.assign(1, 0);
  interpolateTemperature_ = 0;
  interpolationStart_ = 0.0;
  interpolationEnd_ = 1.0;
  componentPercent_.fill(0.0);
  massToCharge_ = 0;
}

void CExperiment::SetLoopVolumes(std::vector<double> v) {
  loopVolumes_ = std::move(v);
  if (loopVolumes_.empty()) loopVolumes_.push_back(DPhysicalInjectionVol().GetValue());
  injectionStatus_.resize(loopVolumes_.size(), 0);
}

DAmbTemp CExperiment::GetAmbientTemperature(bool* entered) const {
  if (entered) *entered = ambientTemperatureEntered_ != 0;
  return ambientTemperature_;
}
DAmbPress CExperiment::GetAmbientPressure(bool* entered) const {
  if (entered) *entered = ambientPressureEntered_ != 0;
  return ambientPressure_;
}
DActiveGasPctConc CExperiment::GetActiveGasConcentration(bool* entered) const {
  if (entered) *entered = activeGasConcentrationEntered_ != 0;
  return activeGasConcentration_;
}
DAmbSatPress CExperiment::GetSaturationPressure(bool* entered) const {
  if (entered) *entered = saturationPressureEntered_ != 0;
  return saturationPressure_;
}
void CExperiment::SetAmbientTemperature(double v, bool entered) {
  ambientTemperature_ = DAmbTemp(v);
  ambientTemperatureEntered_ = entered ? 1 : 0;
}
void CExperiment::SetAmbientPressure(double v, bool entered) {
  ambientPressure_ = DAmbPress(v);
  ambientPressureEntered_ = entered ? 1 : 0;
}
void CExperiment::SetActiveGasConcentration(double v, bool entered) {
  activeGasConcentration_ = DActiveGasPctConc(v);
  activeGasConcentrationEntered_ = entered ? 1 : 0;
}
void CExperiment::SetSaturationPressure(double v, bool entered) {
  saturationPressure_ = DAmbSatPress(v);
  saturationPressureEntered_ = entered ? 1 : 0;
}

CStr CExperiment::GetDisplayName() const {
  return CStr::FromUtf8(std::to_string(number_ + 1u)) + CStr(u": ") + name_;
}

// ---------------------------------------------------------------- record body

const CStr& GetMassChannelPrefix() {
  static const CStr prefix(u"MASS");
  return prefix;
}

CStr CExperiment::GetCalibrationName() const { return calibration_->GetDisplayName(); }

CStr CExperiment::GetShownCalibrationName() const {
  constexpr unsigned kNoCalibration = 22656;
  return calibration_->GetName().IsEmpty() ? CStr(kNoCalibration) : calibration_->GetDisplayName();
}

bool CExperiment::HasReadRequestMark() const { return (GetStoredVersion() & kHandOverMark) != 0; }

uint8_t CExperiment::GetVersion() const { return HasReadRequestMark() ? GetStoredVersion() : kCurrentVersion; }

bool CExperiment::Save(std::ostream& os) {
  // A record read from the hand-over form keeps its marked byte in memory;
  // a file gets the plain current version ahead of the current body.
  os.put(static_cast<char>(kCurrentVersion));
  return os.good() && Write(os) && os.good();
}

bool CExperiment::WriteHandOver(std::ostream& os) {
  if (!legacy_) return false;
  os.put(static_cast<char>(GetStoredVersion() | kHandOverMark));
  const SLegacyAcquisition& l = *legacy_;
  for (double d : {l.valueA, l.valueB, l.signalOffset, l.valueC, l.valueD}) Put(os, d);
  for (uint16_t w : {l.auxFlag1, l.auxFlag2, l.offsetFlag, l.invertFlag}) Put(os, w);
  return Write(os);
}

EHrxResponse CExperiment::OnGetReadRequest(const CHrxKey& key, std::stringstream* stream) {
  if (!(key == GetOwnKey()) || !IsZorpJevkData()) return CCoordSubset::OnGetReadRequest(key, stream);
  if (!legacy_ || !stream) return HRX_NO_OBJECTION;
  return WriteHandOver(*stream) && stream->good() ? HRX_ACCEPTED : HRX_NO_OBJECTION;
}

bool CExperiment::Read(std::istream& is) {
  const uint8_t byte = GetStoredVersion();
  const bool handOver = (byte & kHandOverMark) != 0;
  const unsigned v = handOver ? byte : (byte & 0x7F);
  if (v < 19 || handOver) legacy_ = std::make_unique<SLegacyAcquisition>();
  else legacy_.reset();
  if (handOver) {
    SLegacyAcquisition& l = *legacy_;
    for (double* d : {&l.valueA, &l.valueB, &l.signalOffset, &l.valueC, &l.valueD})
      if (!Get(is, *d)) return false;
    for (uint16_t* w : {&l.auxFlag1, &l.auxFlag2, &l.offsetFlag, &l.invertFlag})
      if (!Get(is, *w)) return false;
  }
  return v >= 19 ? ReadCurrentLayout(is, v) : ReadOlderLayout(is, v);
}

bool CExperiment::ReadInjectionLists(std::istream& is, unsigned v) {
  std::vector<double> volumes;
  if (!NFlowChemRecords::ReadCountedArray(is, volumes)) return false;
  loopVolumes_ = std::move(volumes);
  if (loopVolumes_.empty()) loopVolumes_.push_back(DPhysicalInjectionVol().GetValue());
  if (v >= 25) {
    std::vector<double> pressures;
    if (!NFlowChemRecords::ReadCountedArray(is, pressures)) return false;
    injectionPressures_ = std::move(pressures);
  }
  std::vector<uint32_t> status;
  if (!NFlowChemRecords::ReadCountedArray(is, status)) return false;
  injectionStatus_ = std::move(status);
  injectionStatus_.resize(loopVolumes_.size(), 0);
  return true;
}

bool CExperiment::ReadCurrentLayout(std::istream& is, unsigned v) {
  channelName_.Read(is);
  name_.Read(is);
  if (!is || !Get(is, type_) || !sourceFile_.Read(is) || !Get(is, useCalibration_) || !calibration_->Load(is))
    return false;
  if (!Get(is, useFitPeaks_) || !peaks_->Load(is) || !fitPeakSets_->Load(is)) return false;
  if (!Get(is, invertSignal_) || !Get(is, reserved1_) || !Get(is, gridInterval_) || !Get(is, dataBlockId_)) return false;
  if (!integration_->Load(is) || !Get(is, reserved2_) || !Get(is, initialValueBaseline_)) return false;
  if (!gas2_->Read(is) || !gas1_->Read(is)) return false;
  if (v >= 23) {
    if (!Get(is, loopFlowInUse_) || !gas3_->Read(is)) return false;
  } else {
    loopFlowInUse_ = 0;
    gas3_->Reset();
  }
  if (!metals_->Load(is)) return false;
  if (!Get(is, smoothing_) || !Get(is, smoothingWindow_) || !Get(is, smoothingOrder_)) return false;
  if (!Get(is, reserved3_) || !Get(is, reserved4_)) return false;
  if (v >= 24) {
    if (!GetQuantity(is, ambientTemperature_) || !Get(is, ambientTemperatureEntered_) ||
        !GetQuantity(is, ambientPressure_) || !Get(is, ambientPressureEntered_))
      return false;
  }
  if (v >= 22) {
    if (!GetQuantity(is, activeGasConcentration_) || !Get(is, activeGasConcentrationEntered_) ||
        !GetQuantity(is, saturationPressure_) || !Get(is, saturationPressureEntered_))
      return false;
  }
  if (v >= 24 && !GetQuantity(is, crossSectionArea_)) return false;
  if (!is.read(reinterpret_cast<char*>(guid_.data()), 16)) return false;
  if (!ReadInjectionLists(is, v)) return false;
  if (v >= 20) {
    if (!GetQuantity(is, flowRate_)) return false;
  } else {
    flowRate_ = DFlowRateChemL();
  }
  if (v >= 21) {
    if (!Get(is, interpolateTemperature_) || !Get(is, interpolationStart_) || !Get(is, interpolationEnd_)) return false;
  }
  if (v >= 26) {
    for (double& d : componentPercent_)
      if (!Get(is, d)) return false;
    if (!Get(is, massToCharge_)) return false;
  }
  if (v >= 27) {
    if (!Get(is, signalCorrection_)) return false;
  } else {
    signalCorrection_ = 0;
  }
  if (v >= 28) {
    if (!Get(is, newGeneration_)) return false;
  } else {
    newGeneration_ = 0;
  }
  return !is.fail();
}

bool CExperiment::ReadOldMetalTable(std::istream& is, bool withLoopGas) {
  CNexilxxMetalTable old;
  if (!old.Load(is)) return false;
  std::vector<GasDescription> gases;
  if (withLoopGas) gases.push_back(*gas2_);
  CopyToMetalTable(old, *metals_, gases);
  return true;
}

bool CExperiment::ReadOlderLayout(std::istream& is, unsigned v) {
  SLegacyAcquisition& l = *legacy_;
  if (v <= 17) {
    channelName_.ReadAnsi(is, 32);
    name_.ReadAnsi(is, 51);
  } else {
    channelName_.Read(is);
    name_.Read(is);
  }
  if (!is || !Get(is, type_) || !sourceFile_.Read(is) || !Get(is, useCalibration_) || !calibration_->Load(is))
    return false;
  if (v >= 14) {
    if (!Get(is, useFitPeaks_)) return false;
  } else {
    useFitPeaks_ = 0;
  }
  if (!peaks_->Load(is)) return false;
  if (v >= 14) {
    if (!fitPeakSets_->Load(is)) return false;
  } else {
    fitPeakSets_->Clear();
  }
  uint16_t w = 0;
  uint32_t d = 0;
  if (!Get(is, l.valueA) || !Get(is, l.valueB) || !Get(is, l.signalOffset) || !Get(is, invertSignal_)) return false;
  if (!Get(is, l.valueC) || !Get(is, l.valueD)) return false;
  if (!Get(is, w) || !Get(is, d) || !Get(is, d) || !Get(is, reserved1_)) return false;
  if (!Get(is, w) || !Get(is, l.auxFlag1) || !Get(is, l.auxFlag2) || !Get(is, w) || !Get(is, w) || !Get(is, d))
    return false;
  if (!Get(is, gridInterval_)) return false;
  // Below 18 the grid was kept in steps of 10 ms (32-bit arithmetic, as stored).
  if (v < 18) gridInterval_ = static_cast<uint32_t>(gridInterval_ * 10u);
  if (!Get(is, dataBlockId_) || !integration_->Load(is) || !Get(is, reserved2_)) return false;
  if (!Get(is, l.offsetFlag) || !Get(is, initialValueBaseline_) || !Get(is, l.invertFlag)) return false;
  if (v < 18 && !Skip(is, 1024)) return false;
  double concentration = 0, loopVolume = 0;
  if (!Get(is, concentration) || !Get(is, loopVolume)) return false;
  activeGasConcentration_ = DActiveGasPctConc(concentration);
  activeGasConcentrationEntered_ = 1;
  loopVolumes_.assign(1, loopVolume);
  gas2_->SetBlend(DActiveGasPctConc(0.0), CStr(), CStr());
  injectionStatus_.assign(1, loopVolume == 0.0 && IsMassSpecName(channelName_) ? 2u : 0u);
  gas1_->Reset();
  loopFlowInUse_ = 0;
  gas3_->Reset();
  if (v == 18) {
    if (!metals_->Load(is)) return false;
  } else if (!ReadOldMetalTable(is, true)) {
    return false;
  }
  if (!Get(is, smoothing_) || !Get(is, smoothingWindow_) || !Get(is, smoothingOrder_)) return false;
  if (v >= 15) {
    if (!Get(is, reserved3_) || !Get(is, reserved4_)) return false;
  } else {
    reserved3_ = reserved4_ = 0;
  }
  if (v >= 16 && !Skip(is, 28)) return false;
  guid_.fill(0);
  if (v == 18) {
    if (!is.read(reinterpret_cast<char*>(guid_.data()), 16)) return false;
  } else {
    guid_ = DeriveGuid(CFileHrx::GetDisplayName(), channelName_, sourceFile_.GetFullPath(), number_, name_);
  }
  flowRate_ = DFlowRateChemL();
  signalCorrection_ = 0;
  newGeneration_ = 0;
  ConvertOlderPeaks();
  if (v <= 17) calibration_->SetInverted(l.valueA);
  return !is.fail();
}

void CExperiment::ConvertOlderPeaks() {
  // Old records kept peak values in the detector's raw sign and offset.
  double factor = 1.0, offset = 0.0, sign = 1.0;
  if (useCalibration_ && !calibration_->IsPeakArea()) {
    const double scale = calibration_->GetInvertedScale();
    factor = scale == 0.0 ? 1.0 : scale;
  } else {
    const bool inverted = (legacy_ && legacy_->invertFlag) || invertSignal_;
    const bool useOffset = (legacy_ && legacy_->offsetFlag) || initialValueBaseline_;
    const double stored = legacy_ ? legacy_->signalOffset : 0.0;
    offset = !useOffset ? 0.0 : inverted ? stored : -stored;
    sign = inverted ? -1.0 : 1.0;
  }
  auto s = [&](double x) { return (factor * x - offset) * sign; };
  storedEvents_.clear();
  for (size_t i = 0; i < peaks_->GetCount(); ++i) {
    NFlowChem::CPeak& p = peaks_->GetPeak(i);
    p.startBaseline = DTCDSignal(s(p.startBaseline.GetValue()));
    p.endBaseline = DTCDSignal(s(p.endBaseline.GetValue()));
    p.peakHeight = DTCDSignal((p.peakHeight.GetValue() - offset) * sign);
    p.maxHeight = DTCDSignal(type_ == 6 ? p.peakHeight.GetValue() : sign * p.maxHeight.GetValue());
    p.area = DSpecificArea(sign * p.area.GetValue());
    if (type_ == 6) {
      storedEvents_.push_back({4, p.GetStartTime().GetValue()});
      storedEvents_.push_back({5, p.GetStopTime().GetValue()});
    }
  }
  // Each fitted set once, by its own index (a set's peaks are numbered
  // across the table; a peak's number names no set).
  CFitPeakSetTable& sets = *fitPeakSets_;
  for (size_t i = 0; i < sets.GetCount(); ++i) {
    CFitPeakSet& old = sets.GetAt(i);
    CFitPeakSet rebuilt(static_cast<uint32_t>(old.GetStartTime().GetValue() * 60000.0),
                        static_cast<uint32_t>(old.GetEndTime().GetValue() * 60000.0),
                        old.startTemperature.GetValue(), old.endTemperature.GetValue(),
                        s(old.startBaseline.GetValue()), s(old.endBaseline.GetValue()), old.pointCount);
    for (size_t k = 0; k < old.GetPeakCount(); ++k) {
      CFitPeak peak = old.GetPeak(static_cast<uint16_t>(k));
      peak.ScaleAmplitude(sign);
      rebuilt.AddPeak(peak);
    }
    old = rebuilt;
  }
}

void CExperiment::ConvertListBodyPeaks() {
  const SLegacyAcquisition& l = *legacy_;
  const double offset = !l.offsetFlag ? 0.0 : l.invertFlag ? l.signalOffset : -l.signalOffset;
  const double sign = l.invertFlag ? -1.0 : 1.0;
  for (size_t i = 0; i < peaks_->GetCount(); ++i) {
    NFlowChem::CPeak& p = peaks_->GetPeak(i);
    p.startBaseline = DTCDSignal((p.startBaseline.GetValue() - offset) * sign);
    p.endBaseline = DTCDSignal((p.endBaseline.GetValue() - offset) * sign);
    p.area = DSpecificArea(sign * p.area.GetValue());
  }
}

bool CExperiment::ReadLegacyBody(std::istream& is) {
  legacy_.reset();
  uint8_t L = 0;
  if (!Get(is, L)) return false;
  SetStoredVersion(L);
  if (L > 12 || L == 0) {
    is.setstate(std::ios::failbit);
    return false;
  }
  legacy_ = std::make_unique<SLegacyAcquisition>();
  SLegacyAcquisition& l = *legacy_;
  if (L >= 5) channelName_.ReadAnsi(is, 32);
  else channelName_ = CStr(u"0000");
  name_.ReadAnsi(is, 51);
  if (!is || !Get(is, type_) || !sourceFile_.Read(is) || !Get(is, useCalibration_) || !calibration_->Load(is))
    return false;
  if (calibration_->GetStoredVersion() < 7 && IsPeakAnalysisOptionOn()) calibration_->SetInverted(100);
  signalCorrection_ = useFitPeaks_ = newGeneration_ = 0;
  fitPeakSets_->Clear();
  if (!peaks_->Load(is)) return false;
  if (!Get(is, l.valueA) || !Get(is, l.valueB)) return false;
  if (L >= 6) {
    if (!Get(is, l.signalOffset) || !Get(is, invertSignal_)) return false;
  } else {
    double ignored = 0;
    if (!Get(is, ignored) || !Get(is, ignored)) return false;
    l.signalOffset = 0;
    invertSignal_ = 0;
  }
  uint16_t w = 0;
  uint32_t d = 0;
  if (L >= 4) {
    if (!Get(is, l.valueC) || !Get(is, l.valueD) || !Get(is, w)) return false;
  } else {
    l.valueC = l.valueD = -300.0;
  }
  if (!Get(is, d) || !Get(is, d) || !Get(is, reserved1_) || !Get(is, w) || !Get(is, l.auxFlag1) ||
      !Get(is, l.auxFlag2) || !Get(is, w) || !Get(is, w))
    return false;
  if (L >= 2 && !Get(is, d)) return false;
  if (L >= 3) {
    if (!Get(is, gridInterval_)) return false;
  } else {
    gridInterval_ = 1000;
  }
  if (!Get(is, dataBlockId_) || !integration_->Load(is)) return false;
  if (L >= 7) {
    if (!Get(is, reserved2_)) return false;
  } else {
    reserved2_ = 0;
  }
  if (L >= 8) {
    if (!Get(is, l.offsetFlag) || !Get(is, initialValueBaseline_) || !Get(is, l.invertFlag)) return false;
  } else {
    l.offsetFlag = l.signalOffset != 0.0 ? 1 : 0;
    initialValueBaseline_ = l.offsetFlag;
    l.invertFlag = invertSignal_;
  }
  if (L >= 9 && !Skip(is, 1024)) return false;
  if (L >= 10) {
    double concentration = 0, loopVolume = 0;
    if (!Get(is, concentration) || !Get(is, loopVolume)) return false;
    activeGasConcentration_ = DActiveGasPctConc(concentration);
    activeGasConcentrationEntered_ = 1;
    gas2_->SetBlend(DActiveGasPctConc(0.0), CStr(), CStr());
    loopVolumes_.assign(1, loopVolume);
    injectionStatus_.assign(1, 0);
    if (!ReadOldMetalTable(is, false)) return false;
  } else {
    gas2_->Reset();
    loopVolumes_.assign(1, DPhysicalInjectionVol().GetValue());
    injectionStatus_.assign(1, 0);
    metals_->Reset();
  }
  gas1_->Reset();
  loopFlowInUse_ = 0;
  gas3_->Reset();
  if (L >= 12) {
    if (!Get(is, smoothing_) || !Get(is, smoothingWindow_) || !Get(is, smoothingOrder_)) return false;
  } else {
    smoothing_ = 0;
    smoothingWindow_ = 11;
    smoothingOrder_ = 2;
  }
  ConvertListBodyPeaks();
  return !is.fail();
}

bool CExperiment::Write(std::ostream& os) {
  channelName_.Write(os);
  name_.Write(os);
  Put(os, type_);
  if (!sourceFile_.Write(os)) return false;
  Put(os, useCalibration_);
  if (!calibration_->Save(os)) return false;
  Put(os, useFitPeaks_);
  if (!peaks_->Save(os) || !fitPeakSets_->Save(os)) return false;
  Put(os, invertSignal_);
  Put(os, reserved1_);
  Put(os, gridInterval_);
  Put(os, dataBlockId_);
  if (!integration_->Save(os)) return false;
  Put(os, reserved2_);
  Put(os, initialValueBaseline_);
  if (!gas2_->Write(os) || !gas1_->Write(os)) return false;
  Put(os, loopFlowInUse_);
  if (!gas3_->Write(os) || !metals_->Save(os)) return false;
  Put(os, smoothing_);
  Put(os, smoothingWindow_);
  Put(os, smoothingOrder_);
  Put(os, reserved3_);
  Put(os, reserved4_);
  PutQuantity(os, ambientTemperature_);
  Put(os, ambientTemperatureEntered_);
  PutQuantity(os, ambientPressure_);
  Put(os, ambientPressureEntered_);
  PutQuantity(os, activeGasConcentration_);
  Put(os, activeGasConcentrationEntered_);
  PutQuantity(os, saturationPressure_);
  Put(os, saturationPressureEntered_);
  PutQuantity(os, crossSectionArea_);
  os.write(reinterpret_cast<const char*>(guid_.data()), 16);
  NFlowChemRecords::WriteCountedArray(os, loopVolumes_);
  NFlowChemRecords::WriteCountedArray(os, injectionPressures_);
  NFlowChemRecords::WriteCountedArray(os, injectionStatus_);
  PutQuantity(os, flowRate_);
  Put(os, interpolateTemperature_);
  Put(os, interpolationStart_);
  Put(os, interpolationEnd_);
  for (double d : componentPercent_) Put(os, d);
  Put(os, massToCharge_);
  Put(os, signalCorrection_);
  Put(os, newGeneration_);
  return os.good();
}

// ---------------------------------------------------------------- file and block

uint16_t CExperiment::ReadFromFile(CSubsetFile* file) {
  if (!CCoordSubset::ReadFromFile(file)) {
    Reset();
    return 0;
  }
  // The record is read: a recorded block that does not read whole costs
  // what it could not give, which the file lists for the user, and nothing
  // of the record.
  ReadRecordedData();
  return 1;
}

int CExperiment::WriteToFile(CSubsetFile* file) {
  CHrxHub* hub = CHrxHub::Get();
  CSubsetFile* own = GetSubsetFile();
  if (!hub || !file || !own) return CCoordSubset::WriteToFile(file);
  const CHrxKey ownFile(GetTypeId(), own->GetPath());
  // A registration held already keeps its state; one made for the write goes again.
  const bool wasRegistered = hub->IsRegistered(this, ownFile);
  const CHrxKey key = wasRegistered ? ownFile : hub->HubRegister(this, GetTypeId(), own->GetPath(), HRX_HOLDER);
  int r = 1;
  if (hub->CDWriteAllRequest(this, key, HRX_NONE) == HRX_REFUSED || (key == GetOwnKey() && writeRefused_))
    WriteKeepingEdits(file);
  else
    r = CCoordSubset::WriteToFile(file);
  if (key != GetOwnKey() && !wasRegistered && !key.IsNull()) hub->HubUnregister(this, key);
  return r;
}

EHrxResponse CExperiment::OnCDWriteAllRequest(const CHrxKey& key, EHrxState) {
  if (key != GetOwnKey()) return HRX_NO_OBJECTION;
  const EHrxState st = GetHubState();
  return st >= HRX_EDIT && st <= HRX_DEGAS_CREATE ? HRX_REFUSED : HRX_ACCEPTED;
}

void CExperiment::OnCDWriteAllNotify(const CHrxKey& key, EHrxState state) {
  if (key != GetOwnKey()) return;
  const EHrxState st = GetHubState();
  if (st != HRX_EDIT && st != HRX_DEGAS_CREATE && !(st == HRX_DEGAS_ATTACH && state == HRX_EDIT)) return;
  CSubsetFile* f = GetSubsetFile();
  if (!f) return;
  const uint16_t useFit = useFitPeaks_;
  f->ReadSubset(*this, false);
  useFitPeaks_ = useFit;
  ClearCaches();
}

bool CExperiment::ReadRecordedData() {
  CSubsetFile* file = owner_ ? owner_->GetSubsetFile() : nullptr;
  if (!file || !recorded_) return false;
  const bool read = LoadRecordedData(owner_->GetRootRecord());
  if (read && !recordedCut_.cut) return true;
  // Said once the file is open, naming the experiment and what it lost.
  const CStr name = GetDisplayName();
  if (!read)
    file->NotePartlyRead(GetTypeId(), FormatStringId(IDS_RECORDED_DATA_LOST, {name}));
  else if (recordedCut_.points != 0)
    file->NotePartlyRead(GetTypeId(),
                         FormatStringId(IDS_RECORDED_POINTS_LOST, {name, int64_t{recordedCut_.points}}));
  else
    file->NotePartlyRead(GetTypeId(), FormatStringId(IDS_RECORDED_END_LOST, {name}));
  return false;
}

bool CExperiment::LoadRecordedData(CCoordSubset* root) {
  recordedCut_ = SRecordedCut{};
  recorded_->Clear();
  ClearCaches();
  if (!owner_ || !recorded_ || !root) return false;
  CSubsetFile* file = owner_->GetSubsetFile();
  if (!file) return false;
  // An experiment that never recorded has no block.
  if (dataBlockId_ == 0) return true;
  auto segment = file->OpenReadSegment(this, dataBlockId_, false);
  if (!segment || !segment->IsOpen()) return false;
  if (IsZorpJevkData()) return ReadLegacyRawBlock(*file, segment);
  const uint32_t length = segment->GetLength();
  if (!ParseRecordedBlock([&](void* p, uint32_t n) { return ReadSegmentBytes(*segment, p, n); }, length, *recorded_,
                          &recordedCut_))
    return false;
  // The record's own status events join the series once; the block then
  // holds them, so a later write does not add them again.
  for (const SStoredStatusEvent& e : storedEvents_) {
    recorded_->statusCodes.push_back(e.code);
    recorded_->statusTimes.push_back(static_cast<uint32_t>(e.minutes * 60000.0));
  }
  storedEvents_.clear();
  return true;
}

bool CExperiment::WriteRecordedData(CCoordSubset* holder, CSubsetFile& file) {
  CFileHrx* owner = holder ? static_cast<CFileHrx*>(holder) : this;
  std::shared_ptr<CWriteSegment> segment;
  const CDirectory* dir = file.GetDirectory();
  if (dataBlockId_ != 0 && dir && !dir->FindEntry(dataBlockId_).IsEmpty())
    segment = file.OpenWriteSegmentId(owner, dataBlockId_);
  else
    segment = file.OpenWriteSegment(owner, 0);
  if (!segment || !segment->IsOpen()) {
    fileStatus_ = kBlockOpenFailed;
    return false;
  }
  dataBlockId_ = segment->GetId();
  auto put = [&](const void* p, uint32_t n) {
    if (n == 0) return true;
    const uint16_t status = segment->Write(p, n);
    // The status of a failed write is kept for the report.
    if ((status & 0x0F) < 3) fileStatus_ = status;
    return (status & 0x0F) >= 3;
  };
  if (!WriteRecordedBlock(put, *recorded_)) return false;
  fileStatus_ = kBlockGood;
  return true;
}

void CExperiment::ReportError() {
  CCoordSubset::ReportError();
  if (fileStatus_ >= 112) return;
  // The upper bits of the kept status choose the text; the file is named.
  CStr text(static_cast<unsigned>(IDS_BLOCK_WRITE_FAILED_FIRST + fileStatus_ / 16));
  CSubsetFile* f = GetOwner() ? GetSubsetFile() : nullptr;
  text.Replace(CStr(u"%s"), f ? f->GetPath().GetFullPath() : CStr());
  LogWarning(text, 2);
}

bool WriteChannelBlock(const std::function<bool(const void* source, uint32_t n)>& put, const std::vector<double>& values,
                       const std::vector<uint32_t>& times, uint32_t id) {
  // As long as the shorter of the two vectors, so the count never names
  // more entries than follow it; an empty channel writes nothing.
  const uint32_t n = static_cast<uint32_t>(std::min(values.size(), times.size()));
  if (n == 0) return true;
  std::vector<float> narrow(n);
  for (uint32_t k = 0; k < n; ++k) narrow[k] = static_cast<float>(values[k]);
  const uint32_t header[2] = {n, id};
  return put(header, 8) && put(narrow.data(), 4 * n) && put(times.data(), 4 * n);
}

bool WriteRecordedBlock(const std::function<bool(const void* source, uint32_t n)>& put, const SRecordedData& r) {
  const uint32_t format = 2;
  if (!put(&format, 4)) return false;
  // A series is written as long as the shorter of its two vectors, so a
  // count never names more entries than follow it.
  const uint32_t events = static_cast<uint32_t>(std::min(r.statusCodes.size(), r.statusTimes.size()));
  if (events != 0) {
    const uint32_t header[2] = {events, 0};
    if (!put(header, 8) || !put(r.statusCodes.data(), 4 * events) || !put(r.statusTimes.data(), 4 * events))
      return false;
  }
  for (uint32_t i = 0; i < 12; ++i)
    if (!WriteChannelBlock(put, r.channels[i].values, r.channels[i].times, 100 + i)) return false;
  return true;
}

void CExperiment::ClearCaches() { caches_.reset(); }

void CExperiment::RegisterMeta() {}
