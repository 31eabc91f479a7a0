// The hand-built fixture files of the adsorptive record's stored versions:
// their bodies, byte by byte, from a set of field values, so that the tests
// that read the files in tests/data/adsorptive know what every field holds.
#pragma once
#include <string>
#include <vector>

#include "adsorptive/testing/AdsFixtures.h"

namespace adstest {

struct SBodyParams {
  std::string name = "Nitrogen";
  std::string mnemonic = "N2";
  size_t mnemonicBytes = 0;  // versions 6 and 7: 4 or 6 (0: 6)
  uint16_t dosing = 1;
  double maxP = 900;
  uint16_t psatFromTable = 1;
  double nonIdeality = 6.5e-5, dcf = 0.0015, hsd = 3.5, csa = 0.17, mw = 28.0134, mfc = 0.99;
  std::string psat = PsatV2({{700, 77}, {760, 77.35}, {800, 77.6}});
  std::string refFluid = "N2.FLD";
  bool writeCorrection = true;
  uint16_t correction = 0;
  uint16_t relation = 1;
  double a = 3.7, b = 264.65, c = -6.79, tMin = 63.15, tMax = 126;
  std::string channels = ChannelList(true);
  std::vector<double> factors = {1.5, 2.5, 3.5};
  std::string container = Container(SmallTable(), 1);
  uint16_t charge = 1, purify = 1, control = 1;
  double vaporTemp = 35;
  double thermal = 2.5;
  std::vector<uint16_t> mz = {28, 14};
  std::vector<uint16_t> intensity = {9999, 500};
  uint16_t isBlend = 1;
  double concentration = 5;
  std::string balance = "Helium", active = "Nitrogen";
  std::vector<uint16_t> used = {1, 0, 1, 0};
  std::vector<std::string> names = {"Argon", "", "Krypton", ""};
  std::vector<double> conc = {2, 0, 3, 0};
};

// The body of the adsorptive record of stored version v, with the fields
// that version has.
inline std::string AdsBody(int v, const SBodyParams& p) {
  Bytes b;
  if (v == 1) {
    b.Ansi(p.name, 40).Ansi(p.mnemonic, 4);
  } else if (v < 8) {
    b.Ansi(p.name, 41);
    size_t m = v < 6 ? 4 : (p.mnemonicBytes ? p.mnemonicBytes : 6);
    b.Ansi(p.mnemonic, m);
  } else {
    b.Str(CStr::FromUtf8(p.name)).Str(CStr::FromUtf8(p.mnemonic));
  }
  b.U16(p.dosing).F64(p.maxP);
  if (v > 3) b.U16(p.psatFromTable);
  b.F64(p.nonIdeality).F64(p.dcf).F64(p.hsd).F64(p.csa);
  if (v >= 11) b.F64(p.mw);
  if (v > 12) b.F64(p.mfc);
  b.Blob(p.psat);
  if (v > 4) {
    if (v < 8) b.NarrowStr(p.refFluid);
    else b.Str(CStr::FromUtf8(p.refFluid));
  }
  if (v >= 6 && p.writeCorrection) b.U16(p.correction);
  if (v >= 15) b.U16(p.relation).F64(p.a).F64(p.b).F64(p.c).F64(p.tMin).F64(p.tMax);
  if (v >= 7) {
    b.Blob(p.channels).U32(static_cast<uint32_t>(p.factors.size()));
    for (double f : p.factors) b.F64(f);
  }
  if (v > 8) b.Blob(p.container);
  if (v == 10 || v >= 12) b.U16(p.charge).U16(p.purify).U16(p.control).F64(p.vaporTemp);
  if (v >= 14) b.F64(p.thermal);
  if (v >= 16) {
    b.U32(static_cast<uint32_t>(p.mz.size()));
    for (auto x : p.mz) b.U16(x);
    b.U32(static_cast<uint32_t>(p.intensity.size()));
    for (auto x : p.intensity) b.U16(x);
  }
  if (v >= 14) b.U16(p.isBlend).F64(p.concentration).Str(CStr::FromUtf8(p.balance)).Str(CStr::FromUtf8(p.active));
  if (v >= 16) {
    b.U32(static_cast<uint32_t>(p.used.size()));
    for (auto u : p.used) b.U16(u);
    b.U32(static_cast<uint32_t>(p.names.size()));
    for (const auto& n : p.names) b.Str(CStr::FromUtf8(n));
    b.U32(static_cast<uint32_t>(p.conc.size()));
    for (double x : p.conc) b.F64(x);
  }
  return b.str();
}

// The split compressibility layout: record base (version 5) and its nine
// segments, with a Z table of rows x cols whose element (i, j) is
// 1 - 0.001 (i + 1) - 0.0001 j. Segments listed in `present` are written.
inline std::vector<SRaw> SplitLayout(uint16_t base, uint32_t rows, uint32_t cols, std::vector<int> present = {}) {
  if (present.empty())
    for (int i = 0; i < 9; ++i) present.push_back(i);
  std::vector<SRaw> out;
  Bytes head;
  head.Str(CStr(u"legacy table")).U32(rows);
  for (uint32_t i = 0; i < rows; ++i) head.F64(i * 50.0);
  head.U32(cols);
  for (uint32_t j = 0; j < cols; ++j) head.F64(77.0 + j * 10);
  for (int k = 0; k < 3; ++k) {
    head.U32(cols);
    for (uint32_t j = 0; j < cols; ++j) head.F64(k == 0 ? 700.0 + j : (k == 1 ? 8.9 : 34.7));
  }
  head.U16(1);
  out.push_back({base, 5, head.str()});
  const uint32_t per = rows / 9;
  for (int s : present) {
    Bytes seg;
    if (s == 0) seg.U16(static_cast<uint16_t>(rows)).U16(static_cast<uint16_t>(cols));
    const uint32_t n = s < 8 ? per : rows - 8 * per;
    const uint32_t first = s * per;
    seg.U16(static_cast<uint16_t>(n)).U16(static_cast<uint16_t>(first));
    for (uint32_t k = 0; k < n; ++k) {
      seg.U32(cols);
      for (uint32_t j = 0; j < cols; ++j) seg.F64(1 - 0.001 * (first + k + 1) - 0.0001 * j);
    }
    out.push_back({static_cast<uint16_t>(base + s + 1), 1, seg.str()});
  }
  return out;
}

struct SFixture {
  std::string file;
  std::vector<SRaw> records;
  std::vector<std::pair<uint16_t, CStr>> attributes;
};

inline SBodyParams V6Probe(bool six) {
  SBodyParams p;
  p.mnemonic = six ? "N2LONG" : "N2";
  p.mnemonicBytes = six ? 6 : 4;
  // A table of ten rows (the size of a new one) ends where the narrow
  // reference-fluid text begins: 50 bytes after a 6-byte mnemonic plus its size.
  std::vector<std::pair<double, double>> rows;
  for (int i = 0; i < 10; ++i) rows.push_back({600.0 + 30 * i, 75.5 + 0.4 * i});
  p.psat = PsatV2(rows);
  return p;
}

inline std::vector<SFixture> AllFixtures() {
  std::vector<SFixture> f;
  auto attrs = [](const char* name, const char* mn) {
    return std::vector<std::pair<uint16_t, CStr>>{
        {1, CStr(u"V01.00")}, {2, CStr(u"AdsProp")}, {4, CStr::FromUtf8(name)}, {6, CStr::FromUtf8(mn)}};
  };
  SBodyParams p;
  for (int v : {1, 8, 10, 11, 14, 15, 16})
    f.push_back({"adsprop-v" + std::to_string(v) + ".ADP", {{320, static_cast<uint8_t>(v), AdsBody(v, p)}},
                 attrs("Nitrogen", "N2")});
  {
    SBodyParams q;
    q.dosing = 2;
    f.push_back({"adsprop-v3-dosing2.ADP", {{320, 3, AdsBody(3, q)}}, attrs("Nitrogen", "N2")});
  }
  f.push_back({"adsprop-v6-mnemonic6.ADP", {{320, 6, AdsBody(6, V6Probe(true))}}, attrs("Nitrogen", "N2LONG")});
  f.push_back({"adsprop-v6-mnemonic4.ADP", {{320, 6, AdsBody(6, V6Probe(false))}}, attrs("Nitrogen", "N2")});
  {
    SBodyParams q;
    q.writeCorrection = false;
    q.channels = ChannelList(false);
    f.push_back({"adsprop-v7-putback.ADP", {{320, 7, AdsBody(7, q)}}, attrs("Nitrogen", "N2")});
  }
  {
    SFixture x{"adsprop-v5-split-1090-1094.ADP", {{320, 5, AdsBody(5, p)}}, attrs("Nitrogen", "N2")};
    for (auto& r : SplitLayout(1090, 20, 3, {0, 1, 2, 3})) x.records.push_back(r);
    f.push_back(x);
  }
  for (uint32_t rows : {20u, 5u}) {
    SFixture x{"adsprop-v8-split-" + std::to_string(rows) + ".ADP", {{320, 8, AdsBody(8, p)}},
               attrs("Nitrogen", "N2")};
    for (auto& r : SplitLayout(1090, rows, 3)) x.records.push_back(r);
    f.push_back(x);
  }
  return f;
}

}  // namespace adstest
