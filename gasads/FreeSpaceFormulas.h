// CFreeSpaceFormulas: the three free-space formulas of the collected data's
// calculated free space. T0 is 273.15 as single precision carried as a
// double; the ambient reference is 298 K. Each writes a warm and a cold free
// space (cm3 STP):
//   ColdCorrection(a, b, c, d):           warm 0, cold d - (a / b) x (T0 / c)
//   FromVolumes(a, b, c):                 warm (b T0 / c) c / 298 + a T0 / 298,
//                                         cold b T0 / c + a T0 / 298
//   FromVolumeDifference(a, b, c, d):     warm (b - c) T0 / 298 + a T0 / 298,
//                                         cold (b - c) T0 / d + a T0 / 298
// A divisor that is 0 or not finite never leaves the caller's previous
// values: the correction formula drops its term (cold = d), the other two
// answer false with both outputs 0.
#pragma once

class CFreeSpaceFormulas {
 public:
  static constexpr double kT0 = 273.1499938964844;
  static constexpr double kAmbient = 298.0;

  static bool ColdCorrection(double a, double b, double c, double d, double& warm, double& cold);
  static bool FromVolumes(double a, double b, double c, double& warm, double& cold);
  static bool FromVolumeDifference(double a, double b, double c, double d, double& warm, double& cold);
};

// The names the collected data's free-space calculation calls.
inline bool CalcColdFreeSpaceCorrection(double a, double b, double c, double d, double& warm, double& cold) {
  return CFreeSpaceFormulas::ColdCorrection(a, b, c, d, warm, cold);
}
inline bool CalcFreeSpaceFromVolumes(double a, double b, double c, double& warm, double& cold) {
  return CFreeSpaceFormulas::FromVolumes(a, b, c, warm, cold);
}
inline bool CalcFreeSpaceFromVolumeDifference(double a, double b, double c, double d, double& warm, double& cold) {
  return CFreeSpaceFormulas::FromVolumeDifference(a, b, c, d, warm, cold);
}
