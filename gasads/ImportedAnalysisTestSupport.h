// Test support of the high-pressure line's data files (included by tests
// only): a writer of data and helium files from a description of their
// header, first sample block, runs and point records.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gasads/ImportedAnalysis.h"

namespace hptest {

using NTarvex::kCelsiusOffset;

// Writes the high-pressure line's data files from a description: header,
// first sample block, the runs with their headers and point records (the
// first record of each group of four is the point; the other three are
// filler the reader must skip).
struct SPoint {
  double d[13] = {};
  double e[4] = {};
};
struct SRun {
  int16_t temperature2C = 25;
  std::string time = "14:05:09";
  std::string gas = "Nitrogen";
  float volume1 = 10, volume2 = 12;
  std::vector<SPoint> points;
  int64_t groupCount = -1;  // -1: the number of points
};
struct SFile {
  char version = '7';
  std::string date = "3-7-2019";
  std::string sample1 = "Carbon 12", sample2 = "Operator A";
  std::string header2 = "HP line 2";
  float mass = 0.25f;
  int16_t runCount = -100;  // -100: the number of runs
  std::vector<SRun> runs;
};

class CWriter {
 public:
  void I16(int16_t v) { Raw(&v, 2); }
  void U32(uint32_t v) { Raw(&v, 4); }
  void F32(float v) { Raw(&v, 4); }
  void F64(double v) { Raw(&v, 8); }
  void Zeros(size_t n) { bytes.append(n, '\0'); }
  void Text(const std::string& s, size_t n) {
    std::string t = s.substr(0, n);
    t.resize(n, '\0');
    bytes += t;
  }
  void Raw(const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); }
  std::string bytes;
};

inline std::string Build(const SFile& f) {
  CWriter w;
  w.I16(1);
  w.Text("HP line 1", 32);
  w.Text(f.header2, 32);
  w.Text(std::string(1, f.version) + ".00", 10);
  w.Text(f.date, 12);
  w.Zeros(16 + 4 + 4 + 4 + 12 + 238);
  if (f.version < '5' || f.version > '9') return w.bytes;
  const int v = f.version - '0';
  w.Text(f.sample1, 32);
  w.Text(f.sample2, 32);
  w.Text("", 32);
  w.Text("", 32);
  w.F32(f.mass);
  for (int i = 0; i < 3; ++i) {
    w.Text("other", 32 * 4);
    w.F32(9);
  }
  const int n = v >= 7 ? 19 : 15;
  w.Zeros(static_cast<size_t>(n) * 20);
  w.I16(f.runCount == -100 ? static_cast<int16_t>(f.runs.size()) : f.runCount);
  for (const SRun& r : f.runs) {
    w.I16(-196);
    w.Zeros(8 + 12 + 400 + 8);
    w.Text(r.time, 10);
    w.Text(r.gas, 40);
    w.Zeros(1 + 1 + 204);
    w.I16(r.temperature2C);
    w.Zeros(4 + 4 + 4 + 16 + 16);
    w.F32(r.volume1);
    w.F32(r.volume2);
    w.Zeros(8 + 12);
    w.U32(static_cast<uint32_t>(r.groupCount < 0 ? r.points.size() : r.groupCount));
    for (const SPoint& p : r.points)
      for (int k = 0; k < 4; ++k) {
        w.I16(0);
        w.I16(0);
        for (double d : p.d) w.F64(k == 0 ? d : -1.0);
        if (v >= 7)
          for (double e : p.e) w.F64(k == 0 ? e : -1.0);
      }
  }
  return w.bytes;
}

// A point of a run near 77 K: before the expansion pb bar at 300 K in the
// manifold, after it pa bar at the bath; temperatures in degrees C unless
// kelvin.
inline SPoint Point(double pb, double pa, bool kelvin = false, double bath = 77.35) {
  const double c = kelvin ? 0 : kCelsiusOffset;
  SPoint p;
  p.d[3] = 300 - c;  // decides the unit of the record's temperatures
  p.d[5] = 300 - c;
  p.d[6] = pb;       // first reading, before
  p.d[7] = 300 - c;  // its temperature
  p.d[8] = pa;       // first reading, after
  p.d[9] = 300 - c;  // temperature after
  p.d[10] = pa;      // second reading, after (the pressure of version 5)
  p.d[11] = bath - c;
  p.e[0] = pa;
  p.e[1] = pa;
  p.e[2] = 300;  // never converted
  p.e[3] = bath - c;
  return p;
}

}  // namespace hptest
