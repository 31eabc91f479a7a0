// The stored records of flow-chemisorption samples put together field by
// field from their layouts (the experiment in each of its versions, the
// older list body, the collected data of every version and the records they
// embed), so that the readers are checked against bytes that no writer of
// the program made. Every builder takes its values from a plain struct;
// tests change the few fields they look at.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/RecordBytes.h"

namespace zadtest::flowchem {

// The oldest gas form: 41-byte name, 4-byte mnemonic, no marker.
inline std::string Gas(const std::string& name = "Helium", const std::string& mnemonic = "He") {
  return CRecordBytes().Ansi(name, 41).Ansi(mnemonic, 4).Get();
}

inline std::string FileSpec(const std::u16string& path) { return CRecordBytes().U8(0xE0).U16(1).Str(path).Get(); }

struct SCalibration {
  uint16_t peakArea = 0;
  std::u16string name = u"Cal", title = u"TCD";
  uint16_t degree = 1, throughOrigin = 0;
  double coeff[6] = {0, 2.5, 0, 0, 0, 0};
  double flowRate = 10;
  uint16_t type = 0, massSpec = 0, inverted = 0;
  double scale = 1.0;
  // The first gas it was made with (an empty name and mnemonic: none named).
  std::string gas1Name = "Helium", gas1Mnemonic = "He";
};
// Version 8 (the current form), or 4 (names as records, no gases).
inline std::string Calibration(const SCalibration& c = {}, uint8_t version = 8) {
  CRecordBytes b;
  b.U8(version).U16(c.peakArea).Str(c.name).Str(c.title).U16(c.degree).U16(c.throughOrigin);
  for (double k : c.coeff) b.F64(k);
  if (version >= 5) {
    b.F64(c.flowRate).U16(c.type).Raw(Gas(c.gas1Name, c.gas1Mnemonic)).Raw(Gas("Argon", "Ar"));
    if (version >= 8) b.Raw(Gas("Nitrogen", "N2"));
    if (version >= 6) b.U16(c.massSpec);
    if (version >= 7) b.U16(c.inverted).F64(c.scale);
  }
  return b.Get();
}

struct SPeak {
  uint32_t start = 60000, stop = 120000, center = 90000;
  double startBaseline = 0.1, endBaseline = 0.2, startT = 30, stopT = 40, retT = 35, maxHeight = 5, area = 12.5,
         quantity = 0.7, maxHeightFlow = 1, ramp = 10;
  uint32_t points = 100;
  uint16_t f1 = 0, f2 = 1, f3 = 0;
  double peakHeight = 5.5, peakHeightFlow = 1.5;
};
// Version 5, or 4 and below (times in hundredths of a second, no marker bytes).
inline std::string Peak(const SPeak& p = {}, uint8_t version = 5) {
  CRecordBytes b;
  b.U8(version);
  if (version >= 5) b.U8(1).U32(p.start).U8(1).U32(p.stop).U8(1).U32(p.center);
  else b.U32(p.start / 10).U32(p.stop / 10).U32(p.center / 10);
  for (double d : {p.startBaseline, p.endBaseline, p.startT, p.stopT, p.retT, p.maxHeight, p.area, p.quantity,
                   p.maxHeightFlow})
    b.F64(d);
  if (version >= 2) b.F64(p.ramp);
  if (version >= 3) b.U32(p.points);
  b.U16(p.f1).U16(p.f2).U16(p.f3);
  if (version >= 4) b.F64(p.peakHeight).F64(p.peakHeightFlow);
  return b.Get();
}
inline std::string PeakTable(const std::vector<SPeak>& peaks) {
  CRecordBytes b;
  SPeak proto;
  proto = SPeak{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  b.U8(1).U16(static_cast<uint16_t>(peaks.size())).U16(0).Raw(Peak(proto));
  for (const SPeak& p : peaks) b.Raw(Peak(p));
  return b.Get();
}

struct SFitPeak {
  double amplitude = 2, centre = 1.5, width = 0.2;
  uint32_t maxTime = 90000;
  double maxT = 35, relHeight = 2, absHeight = 2.1, area = 3, flowRel = 2, flowAbs = 2.1, quantity = 0.3;
};
inline std::string FitPeak(const SFitPeak& p = {}) {
  CRecordBytes b;
  b.U8(2).U8(2).U16(0).F64(p.amplitude).F64(p.centre).F64(p.width).U8(0).U8(0).U8(0);
  b.U8(1).U32(p.maxTime);
  for (double d : {p.maxT, p.relHeight, p.absHeight, p.area, p.flowRel, p.flowAbs, p.quantity}) b.F64(d);
  return b.Get();
}
struct SFitSet {
  uint32_t start = 60000, end = 120000;
  double t1 = 30, t2 = 40, b1 = 0.1, b2 = 0.2;
  uint32_t points = 50;
  std::vector<SFitPeak> peaks{SFitPeak{}};
};
inline std::string FitSet(const SFitSet& s) {
  CRecordBytes b;
  b.U8(2).U8(1).U32(s.start).U8(1).U32(s.end).F64(s.t1).F64(s.t2).F64(s.b1).F64(s.b2).U32(s.points);
  b.U8(1).U16(static_cast<uint16_t>(s.peaks.size())).U16(0).Raw(FitPeak(SFitPeak{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  for (const SFitPeak& p : s.peaks) b.Raw(FitPeak(p));
  return b.Get();
}
inline std::string FitSetTable(const std::vector<SFitSet>& sets) {
  CRecordBytes b;
  SFitSet proto;
  proto.peaks.clear();
  proto.start = proto.end = 0;
  b.U8(1).U16(static_cast<uint16_t>(sets.size())).U16(0).Raw(FitSet(proto));
  for (const SFitSet& s : sets) b.Raw(FitSet(s));
  return b.Get();
}

inline std::string Integration() {
  return CRecordBytes().U8(6).F64(0.25).U16(0).F64(0.01).U16(33).U16(33).F64(1.0).F64(0.1).U16(0).Get();
}

// A stoichiometry record: twelve items of the oldest gas form and a factor.
inline std::string Stoichiometry(double firstFactor = 2.0) {
  CRecordBytes b;
  b.U8(2);
  for (int i = 0; i < 12; ++i) b.Raw(i == 0 ? Gas("Hydrogen", "H2") : Gas("", "")).F64(i == 0 ? firstFactor : 1.0);
  return b.Get();
}
struct SMetal {
  std::u16string name = u"Platinum";
  double weight = 195.09, area = 0.08, percent = 1.0, reduced = 100;
  int16_t atoms = 1, oxygen = 0;
  double density = 21.45, defaultFactor = 1.0;
};
inline std::string Metal(const SMetal& m) {
  CRecordBytes b;
  b.U8(5).Str(m.name).F64(m.weight).F64(m.area).F64(m.percent).F64(m.reduced);
  b.U16(static_cast<uint16_t>(m.atoms)).U16(static_cast<uint16_t>(m.oxygen)).F64(m.density);
  return b.Raw(Stoichiometry()).F64(m.defaultFactor).Get();
}
inline std::string MetalTable(const std::vector<SMetal>& metals) {
  CRecordBytes b;
  SMetal proto;
  proto.name.clear();
  b.U8(1).U16(static_cast<uint16_t>(metals.size())).U16(0).Raw(Metal(proto));
  for (const SMetal& m : metals) b.Raw(Metal(m));
  return b.Get();
}
// The first generation's metal table: 16-byte names, five values each.
inline std::string OldMetalTable(const std::vector<SMetal>& metals) {
  CRecordBytes b;
  b.U8(1).U16(static_cast<uint16_t>(metals.size())).U16(0);
  b.U8(1).Ansi("", 16).F64(1).F64(1).F64(1).F64(1).F64(0);
  for (const SMetal& m : metals) {
    std::string narrow;
    for (char16_t c : m.name) narrow.push_back(static_cast<char>(c));
    b.U8(1).Ansi(narrow, 16).F64(m.weight).F64(m.area).F64(m.density).F64(m.defaultFactor).F64(m.percent);
  }
  return b.Get();
}

struct SExperiment {
  std::u16string channel = u"TCD", name = u"Pulse 1";
  // Narrow forms of the names for layouts below 18 (Windows-1252 bytes).
  std::string channelNarrow = "TCD", nameNarrow = "Pulse 1";
  uint16_t type = 4;
  std::u16string source = u"C:\\DATA\\PT.SMP";
  uint16_t useCalibration = 1;
  SCalibration calibration;
  uint16_t useFitPeaks = 1;
  std::vector<SPeak> peaks{SPeak{}};
  std::vector<SFitSet> fitSets{SFitSet{}};
  uint16_t invert = 0, reserved1 = 7;
  uint32_t grid = 500;
  uint16_t block = 0, reserved2 = 3, initialBaseline = 0;
  uint16_t loopFlow = 1;
  // The first two gases (carrier and loop).
  std::string gas1Name = "Argon", gas1Mnemonic = "Ar", gas2Name = "Helium", gas2Mnemonic = "He";
  // The third gas (a vapour unless it is the default gas).
  std::string vapourName = "Water", vapourMnemonic = "H2O";
  std::vector<SMetal> metals{SMetal{}};
  uint16_t smoothing = 1, window = 15, order = 3;
  uint32_t reserved3 = 11, reserved4 = 12;
  double ambT = 22.5; uint16_t ambTSet = 1;
  double ambP = 745; uint16_t ambPSet = 1;
  double conc = 10.0; uint16_t concSet = 1;
  double sat = 700; uint16_t satSet = 0;
  double csArea = 0.2;
  std::array<uint8_t, 16> guid{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  std::vector<double> loopVolumes{0.5, 0.25};
  std::vector<double> injectionPressures{750};
  std::vector<uint32_t> injectionStatus{0, 1};
  double flowRate = 30;
  uint16_t interpolate = 1;
  double interpStart = 2, interpEnd = 4;
  double components[6] = {1, 2, 3, 4, 5, 6};
  uint32_t massToCharge = 44;
  uint16_t signalCorrection = 1, newGeneration = 1;
  // Older layouts.
  double valueA = 80, valueB = 1, signalOffset = 0.5, valueC = 2, valueD = 3;
  uint16_t aux1 = 1, aux2 = 0, offsetFlag = 1, invertFlag = 0;
  double loopVolume = 0.5;
};

// An experiment record of version v (19 to 28: the current layout with the
// fields of that version; 1 to 18: the older layout).
inline std::string Experiment(const SExperiment& e, uint8_t v) {
  CRecordBytes b;
  b.U8(v);
  if (v <= 17) b.Ansi(e.channelNarrow, 32).Ansi(e.nameNarrow, 51);
  else b.Str(e.channel).Str(e.name);
  b.U16(e.type).Raw(FileSpec(e.source)).U16(e.useCalibration).Raw(Calibration(e.calibration));
  if (v >= 14) b.U16(e.useFitPeaks);
  b.Raw(PeakTable(e.peaks));
  if (v >= 14) b.Raw(FitSetTable(e.fitSets));
  if (v >= 19) {
    b.U16(e.invert).U16(e.reserved1).U32(e.grid).U16(e.block).Raw(Integration()).U16(e.reserved2).U16(e.initialBaseline);
    b.Raw(Gas(e.gas1Name, e.gas1Mnemonic)).Raw(Gas(e.gas2Name, e.gas2Mnemonic));
    if (v >= 23) b.U16(e.loopFlow).Raw(Gas(e.vapourName, e.vapourMnemonic));
    b.Raw(MetalTable(e.metals)).U16(e.smoothing).U16(e.window).U16(e.order).U32(e.reserved3).U32(e.reserved4);
    if (v >= 24) b.F64(e.ambT).U16(e.ambTSet).F64(e.ambP).U16(e.ambPSet);
    if (v >= 22) b.F64(e.conc).U16(e.concSet).F64(e.sat).U16(e.satSet);
    if (v >= 24) b.F64(e.csArea);
    for (uint8_t g : e.guid) b.U8(g);
    b.U32(static_cast<uint32_t>(e.loopVolumes.size()));
    for (double d : e.loopVolumes) b.F64(d);
    if (v >= 25) {
      b.U32(static_cast<uint32_t>(e.injectionPressures.size()));
      for (double d : e.injectionPressures) b.F64(d);
    }
    b.U32(static_cast<uint32_t>(e.injectionStatus.size()));
    for (uint32_t s : e.injectionStatus) b.U32(s);
    if (v >= 20) b.F64(e.flowRate);
    if (v >= 21) b.U16(e.interpolate).F64(e.interpStart).F64(e.interpEnd);
    if (v >= 26) {
      for (double d : e.components) b.F64(d);
      b.U32(e.massToCharge);
    }
    if (v >= 27) b.U16(e.signalCorrection);
    if (v >= 28) b.U16(e.newGeneration);
    return b.Get();
  }
  b.F64(e.valueA).F64(e.valueB).F64(e.signalOffset).U16(e.invert).F64(e.valueC).F64(e.valueD);
  b.U16(0).U32(0).U32(0).U16(e.reserved1);
  b.U16(0).U16(e.aux1).U16(e.aux2).U16(0).U16(0).U32(0);
  b.U32(v < 18 ? e.grid / 10 : e.grid);
  b.U16(e.block).Raw(Integration()).U16(e.reserved2);
  b.U16(e.offsetFlag).U16(e.initialBaseline).U16(e.invertFlag);
  if (v < 18) b.Ansi("", 1024);
  b.F64(e.conc).F64(e.loopVolume);
  b.Raw(v == 18 ? MetalTable(e.metals) : OldMetalTable(e.metals));
  b.U16(e.smoothing).U16(e.window).U16(e.order);
  if (v >= 15) b.U32(e.reserved3).U32(e.reserved4);
  if (v >= 16) b.Ansi("", 28);
  if (v == 18)
    for (uint8_t g : e.guid) b.U8(g);
  return b.Get();
}

// The body of the older experiment list, of list version L (1 to 12).
inline std::string ExperimentListBody(const SExperiment& e, uint8_t L) {
  CRecordBytes b;
  b.U8(L);
  if (L >= 5) b.Ansi(e.channelNarrow, 32);
  b.Ansi(e.nameNarrow, 51).U16(e.type).Raw(FileSpec(e.source)).U16(e.useCalibration).Raw(Calibration(e.calibration, 4));
  b.Raw(PeakTable(e.peaks)).F64(e.valueA).F64(e.valueB);
  if (L >= 6) b.F64(e.signalOffset).U16(e.invert);
  else b.F64(0).F64(0);
  if (L >= 4) b.F64(e.valueC).F64(e.valueD).U16(0);
  b.U32(0).U32(0).U16(e.reserved1).U16(0).U16(e.aux1).U16(e.aux2).U16(0).U16(0);
  if (L >= 2) b.U32(0);
  if (L >= 3) b.U32(e.grid);
  b.U16(e.block).Raw(Integration());
  if (L >= 7) b.U16(e.reserved2);
  if (L >= 8) b.U16(e.offsetFlag).U16(e.initialBaseline).U16(e.invertFlag);
  if (L >= 9) b.Ansi("", 1024);
  if (L >= 10) b.F64(e.conc).F64(e.loopVolume).Raw(OldMetalTable(e.metals));
  if (L >= 12) b.U16(e.smoothing).U16(e.window).U16(e.order);
  return b.Get();
}

// The common collected-data header of every family (marker 224, version 5).
// origin: the serial number of the instrument that measured the data.
inline std::string CollectedHeader(const std::u16string& driver = u"FlowChem 1.0", const std::u16string& origin = u"") {
  CRecordBytes b;
  b.U8(0xE0).U16(5).U8(32).U16(0).U16(0).Str(driver).Str(u"").Str(origin).Str(u"").U16(0);
  b.Ansi("", 18).Ansi("", 18);
  b.U32(0).U32(0).Ansi("", 18).Str(u"");
  return b.Get();
}

struct SGasComponent {
  std::u16string name;
  double percentage = 100;
  int16_t massToCharge = 0;
};
struct SGas {
  std::u16string name;
  std::vector<SGasComponent> components;
};
struct SCollected {
  double injectionVolume = 0.75;  // versions 1 to 3
  double ambT = 23.0, ambP = 14.696, sat = 15.0;
  std::vector<SGas> gases{{u"CO", {{u"CO", 10.0, 28}, {u"He", 90.0, 4}}}, {u"N2O", {{u"N2O", 5.0, 44}}}};
  uint16_t experiments = 2;
  std::vector<std::pair<std::array<uint8_t, 16>, uint16_t>> links{{{1}, 1}, {{2}, 0}};
  std::u16string origin;
};
// The collected-data record (version byte and body) of version v.
inline std::string CollectedData(const SCollected& c, uint8_t v) {
  CRecordBytes b;
  b.U8(v).Raw(CollectedHeader(u"FlowChem 1.0", c.origin));
  if (v <= 3) b.F64(c.injectionVolume);
  b.F64(c.ambT).F64(c.ambP).F64(c.sat);
  if (v == 8) b.Raw(FileSpec(u"C:\\DATA\\X.BTK")).F64(2.5);
  if (v == 8 || v == 9) {
    b.U32(static_cast<uint32_t>(c.gases.size()));
    for (const SGas& g : c.gases) b.Str(g.name);
  }
  if (v >= 10) {
    b.U32(static_cast<uint32_t>(c.gases.size()));
    for (const SGas& g : c.gases) {
      b.U8(1).Str(g.name).U32(static_cast<uint32_t>(g.components.size()));
      for (const SGasComponent& k : g.components) b.U8(1).Str(k.name).F64(k.percentage).U16(static_cast<uint16_t>(k.massToCharge));
    }
  }
  if (v < 5) b.U8(0).U16(c.experiments);
  else b.U8(1).U8(0x80).U16(c.experiments);
  if (v >= 7)
    for (const auto& [guid, count] : c.links) {
      for (uint8_t x : guid) b.U8(x);
      b.U8(1).U8(0x80).U16(count);
    }
  return b.Get();
}

}  // namespace zadtest::flowchem
