// A flow-chemisorption sample put together for the end-to-end roads: into a
// sample file the program wrote (its own records, information, log), the
// collected data, two experiments with their recorded-data blocks, peaks,
// a fitted-peak set, calibration and metal table, and one linked
// mass-spectrometer record are written field by field from their layouts.
#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chemi/dynamic/Experiment.h"
#include "core/FileSpec.h"
#include "documents/HrxHub.h"
#include "documents/RawSubset.h"
#include "documents/SeqFileSegment.h"
#include "documents/SubsetFile.h"
#include "tests/FlowChemRecordBytes.h"

namespace zadtest::flowchem {

// The block of an experiment's recorded data: format word 2, the status
// events, channel 0 (detector) and channel 1 (temperature), with
// carrierFlow channel 3 (a steady carrier flow) as well; detector gives the
// detector's value at sample i (a saw tooth without it), temperature the
// temperature's (warming by 0.005 degrees a sample from 25 without it).
// The status events of a recorded block (code, time in ms).
using StatusEvents = std::vector<std::pair<uint32_t, uint32_t>>;

inline std::string RecordedBlock(uint32_t points, bool carrierFlow = false,
                                 const std::function<float(uint32_t)>& detector = {},
                                 const StatusEvents& events = {{2, 1000}, {3, 5000}},
                                 const std::vector<uint32_t>& extraChannels = {},
                                 const std::function<float(uint32_t)>& temperature = {},
                                 const std::function<float(uint32_t, uint32_t)>& further = {}) {
  CRecordBytes b;
  b.U32(2);
  b.U32(static_cast<uint32_t>(events.size())).U32(0);
  for (const auto& e : events) b.U32(e.first);
  for (const auto& e : events) b.U32(e.second);
  std::vector<uint32_t> ids{100u, 101u};
  if (carrierFlow) ids.push_back(103u);
  ids.insert(ids.end(), extraChannels.begin(), extraChannels.end());
  for (uint32_t id : ids) {
    b.U32(points).U32(id);
    for (uint32_t i = 0; i < points; ++i) {
      // A further channel rises from its id by a thousandth a sample.
      const float v = id == 100   ? (detector ? detector(i) : static_cast<float>(0.01 * (i % 97)))
                      : id == 103 ? 30.0f
                      : id == 101 ? (temperature ? temperature(i) : static_cast<float>(25 + 0.005 * i))
                      : further   ? further(id, i)
                                  : static_cast<float>(id + 0.001 * i);
      uint32_t bits = 0;
      std::memcpy(&bits, &v, 4);
      b.U32(bits);
    }
    for (uint32_t i = 0; i < points; ++i) b.U32(i * 100);
  }
  return b.Get();
}

// The tail of a linked mass-spectrometer record (after the experiment
// body): tail version, own-temperature flag, companion times, [4 and 5: a
// u32 and an f64 nobody reads], signal times and values, then the channels
// 1, 3, 2, [2+: 4], [3+: 12, 13, 14], [2+: 5, 11], [5+: valve records],
// 7, and the status events (u32 code, 20 open bytes, f64 minutes).
struct SMassSpecTail {
  uint8_t version = 6;
  uint16_t ownTemperature = 0;
  std::vector<uint32_t> companion{0, 1000, 2000};
  std::vector<uint32_t> signalTimes{0, 500, 1000, 1500};
  std::vector<double> signal{0.5, 0.75, 1.25, 0.25};
  std::vector<double> temperature{25, 26, 27};
  std::vector<double> carrier{30, 30, 31}, loop{10, 10, 10}, reference{5, 5, 5};
  std::vector<double> gas4{1, 2, 3}, gas5{}, gas6{4, 5, 6}, aux1{7, 7, 7}, pressure{800, 801, 802};
  std::vector<std::array<uint8_t, 6>> valves{{1, 0, 1, 0, 0, 9}, {1, 1, 1, 0, 0, 9}, {0, 0, 0, 0, 0, 9}};
  std::vector<double> loopTemperature{40, 41, 42};
  std::vector<std::pair<uint32_t, double>> events{{3, 0.01}, {14, 0.02}};
};

inline std::string MassSpecTail(const SMassSpecTail& t) {
  CRecordBytes b;
  auto times = [&b](const std::vector<uint32_t>& v) {
    b.U32(static_cast<uint32_t>(v.size()));
    for (uint32_t x : v) b.U32(x);
  };
  auto values = [&b](const std::vector<double>& v) {
    b.U32(static_cast<uint32_t>(v.size()));
    for (double x : v) b.F64(x);
  };
  b.U8(t.version).U16(t.ownTemperature);
  times(t.companion);
  if (t.version == 4 || t.version == 5) b.U32(77).F64(1.5);
  times(t.signalTimes);
  values(t.signal);
  values(t.temperature);
  values(t.carrier);
  values(t.loop);
  if (t.version >= 2) values(t.reference);
  if (t.version >= 3) {
    values(t.gas4);
    values(t.gas5);
    values(t.gas6);
  }
  if (t.version >= 2) {
    values(t.aux1);
    values(t.pressure);
  }
  if (t.version >= 5) {
    b.U32(static_cast<uint32_t>(t.valves.size()));
    for (const auto& v : t.valves)
      for (uint8_t x : v) b.U8(x);
  }
  values(t.loopTemperature);
  b.U32(static_cast<uint32_t>(t.events.size()));
  for (const auto& [code, minutes] : t.events) b.U32(code).Ansi("", 20).F64(minutes);
  return b.Get();
}

// A linked mass-spectrometer record (version byte, experiment body, tail).
inline std::string MassSpecRecord(const SMassSpecTail& t = {}, const std::u16string& name = u"#MASS SPEC 12# 3") {
  SExperiment e;
  e.channel = u"MASS";
  e.name = name;
  return Experiment(e, 28) + MassSpecTail(t);
}

struct SSampleContent {
  size_t experiments = 2;
  uint32_t points = 500;
  size_t linkedToFirst = 1;
  // The recordings carry the carrier flow (channel 3), which the editors'
  // prepared signals need; the detector's value at sample i.
  bool carrierFlow = false;
  std::function<float(uint32_t)> detector;
  // The temperature at sample i (empty: warming steadily from 25).
  std::function<float(uint32_t)> temperature;
  // Changes experiment i before it is written (type, gases, peaks ...).
  std::function<void(SExperiment&, size_t)> adjust;
  // The status events of experiment i's recording (empty: the two default
  // injections).
  std::function<StatusEvents(size_t)> events;
  // Recorded channels beyond the detector, temperature and carrier flow
  // (ids as the recording stores them, e.g. 105 auxiliary input 1).
  std::vector<uint32_t> extraChannels;
  // Their value at sample i (empty: rising from the id by a thousandth a
  // sample).
  std::function<float(uint32_t id, uint32_t i)> extraValue;
  // The tail of every linked mass-spectrometer record.
  SMassSpecTail linkedTail;
  // The layout version of the experiment records.
  uint8_t recordVersion = 28;
  // The temperature of experiment e at sample i, where experiments differ
  // (before `temperature`).
  std::function<float(size_t e, uint32_t i)> experimentTemperature;
};

// Adds the experiments and their data to the sample file at path; false
// when the file could not be written.
inline bool AddFlowChemData(const std::string& path, const SSampleContent& c = {}) {
  const CFileSpec spec = CFileSpec::FromNative(path);
  std::unique_ptr<CHrxHub> ownHub;
  if (!CHrxHub::Get()) ownHub = std::make_unique<CHrxHub>();
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
  if (!f.IsValid()) return false;
  CRawSubset writer(0);
  const CHrxKey key = CHrxHub::Get()->HubRegister(&writer, 0, spec, HRX_HOLDER);
  SCollected collected;
  collected.gases.clear();
  collected.experiments = static_cast<uint16_t>(c.experiments);
  collected.links.clear();
  bool ok = true;
  for (size_t i = 0; i < c.experiments && ok; ++i) {
    uint16_t block = 0;
    {
      auto seg = f.OpenWriteSegment(&writer, 0);
      if (!seg || !seg->IsOpen()) {
        ok = false;
        break;
      }
      std::function<float(uint32_t)> temperature = c.temperature;
      if (c.experimentTemperature) temperature = [&c, i](uint32_t k) { return c.experimentTemperature(i, k); };
      const std::string data = c.events && !c.events(i).empty()
                                   ? RecordedBlock(c.points, c.carrierFlow, c.detector, c.events(i), c.extraChannels,
                                                   temperature, c.extraValue)
                                   : RecordedBlock(c.points, c.carrierFlow, c.detector, {{2, 1000}, {3, 5000}},
                                                   c.extraChannels, temperature, c.extraValue);
      seg->Write(data.data(), static_cast<uint32_t>(data.size()));
      block = seg->GetId();
    }
    SExperiment e;
    e.name = u"Pulse " + std::u16string(1, static_cast<char16_t>(u'1' + (i % 9)));
    e.block = block;
    e.guid = {static_cast<uint8_t>(0xA0 + (i & 0x0F)), static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i), 4, 5, 6,
              7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    e.peaks = {SPeak{}, SPeak{180000, 240000, 200000}};
    if (c.adjust) c.adjust(e, i);
    collected.links.push_back({e.guid, static_cast<uint16_t>(i == 0 ? c.linkedToFirst : 0)});
    CRawSubset exp(static_cast<EFMDataID>(800 + i));
    exp.SetBytes(Experiment(e, c.recordVersion));
    ok = f.WriteSubset(exp);
  }
  if (ok) {
    CRawSubset data(703);
    data.SetBytes(CollectedData(collected, 10));
    ok = f.WriteSubset(data);
  }
  for (size_t k = 0; ok && k < c.linkedToFirst; ++k) {
    CRawSubset ms(static_cast<EFMDataID>(1700 + k));
    ms.SetBytes(MassSpecRecord(c.linkedTail));
    ok = f.WriteSubset(ms);
  }
  if (ok) {
    f.SetAttribute(3, u"1");
    ok = f.Flush() != 0 || f.GetLastError() == 0;
  }
  CHrxHub::Get()->HubUnregister(&writer, key);
  return ok;
}

// The recorded-data block with the given number, parsed from the file; the
// batch it lost at its end, if any, in cut.
inline bool ReadRecordedBlock(const std::string& path, uint16_t id, SRecordedData& out, SRecordedCut* cut = nullptr) {
  const CFileSpec spec = CFileSpec::FromNative(path);
  std::unique_ptr<CHrxHub> ownHub;
  if (!CHrxHub::Get()) ownHub = std::make_unique<CHrxHub>();
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  CRawSubset reader(0);
  auto segment = f.OpenReadSegment(&reader, id, false);
  if (!segment || !segment->IsOpen()) return false;
  auto read = [&](void* p, uint32_t n) {
    uint32_t got = 0;
    segment->Read(p, n, &got);
    return got == n;
  };
  return ParseRecordedBlock(read, segment->GetLength(), out, cut);
}

inline std::string ReadRecord(const std::string& path, uint16_t type) {
  const CFileSpec spec = CFileSpec::FromNative(path);
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  CRawSubset raw(type);
  return f.ReadSubsetFromFile(raw) ? raw.Bytes() : std::string();
}

}  // namespace zadtest::flowchem
