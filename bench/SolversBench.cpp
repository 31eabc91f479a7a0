// NNLS on a DFT-sized problem, the DFT fit by the direct and the B-spline
// method, Levenberg-Marquardt on a three-peak signal and Savitzky-Golay
// smoothing of a long signal. The same problems are solved by scipy in
// compare_scipy.py; with ZAD_BENCH_DUMP set to a folder, each case writes its
// solution there once so that the script can report the largest difference.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "models/CurveFitter.h"
#include "models/DFTCalc.h"
#include "models/DFTKernelTable.h"
#include "models/DFTModel.h"
#include "models/NumMarquardt.h"
#include "models/NumNNLS.h"
#include "models/NumParamCurve.h"
#include "models/NumSmoothSG.h"

namespace {

void Dump(const char* name, const double* v, size_t n) {
  const char* dir = std::getenv("ZAD_BENCH_DUMP");
  if (!dir) return;
  std::ofstream out(std::string(dir) + "/" + name + ".txt");
  out.precision(17);
  for (size_t i = 0; i < n; ++i) out << v[i] << "\n";
}

// A slit-pore kernel of `widths` pore widths (3.5 .. 300 A, log-spaced) by
// `pressures` relative pressures (1e-6 .. 0.99, log-spaced): pores of width
// w fill (0.03 mol/cm3) around a pressure that rises with log w.
struct SKernel {
  CNumVector<double> p, w;
  CNumMatrix<double> k;
  CNumVector<double> b;  // isotherm of two log-normal area modes, 0.2 % ripple
  SKernel(int widths, int pressures) : p(pressures), w(widths), k(pressures, widths), b(pressures) {
    for (int i = 0; i < pressures; ++i) p[i] = std::pow(10.0, -6 + (6 + std::log10(0.99)) * i / (pressures - 1));
    for (int j = 0; j < widths; ++j) w[j] = 3.5 * std::pow(300 / 3.5, double(j) / (widths - 1));
    for (int i = 0; i < pressures; ++i) {
      double n = 0;
      for (int j = 0; j < widths; ++j) {
        const double pf = std::pow(10.0, -7 + 6.9 * std::log(w[j] / 3.5) / std::log(300 / 3.5));
        const double rho = 0.03 * std::pow(p[i], 1.5) / (std::pow(p[i], 1.5) + std::pow(pf, 1.5));
        k(i, j) = rho * w[j] / 2 * 22414 * 1e4 / 1e8;
        const double area = 200 * std::exp(-std::pow(std::log(w[j] / 10), 2) / 0.18) +
                            60 * std::exp(-std::pow(std::log(w[j] / 45), 2) / 0.1);
        n += k(i, j) * area;
      }
      b[i] = n * (1 + 0.002 * std::sin(7.3 * i));
    }
  }
};

void BM_NNLS_DFTSized(benchmark::State& state) {
  const SKernel kernel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  double bmax = 0;
  for (double v : kernel.b) bmax = std::max(bmax, v);
  CNumVector<double> x;
  for (auto _ : state) {
    CNumNNLS nnls(kernel.k, kernel.b);
    if (state.range(2)) {  // the settings of the DFT fit
      nnls.SetTolerance(1e-7);
      nnls.SetStartAllFree(1);
      nnls.SetGradientTolerance(1e-5 * bmax);
      nnls.SetMaxIterations(100);
    }
    x = nnls.Solution();
    benchmark::DoNotOptimize(x.GetData());
  }
  const std::string name = "nnls_" + std::to_string(state.range(0)) + "x" +
                           std::to_string(state.range(1)) + (state.range(2) ? "_dft" : "_default");
  Dump(name.c_str(), x.GetData(), x.GetCount());
}
BENCHMARK(BM_NNLS_DFTSized)
    ->ArgNames({"widths", "pressures", "dft"})
    ->Args({50, 50, 0})
    ->Args({50, 50, 1})
    ->Args({100, 50, 0})
    ->Args({200, 100, 0})
    ->Args({100, 50, 1})
    ->Args({200, 100, 1})
    ->Args({50, 200, 0})  // more pressures than widths: an overdetermined fit
    ->Args({50, 200, 1})
    ->Unit(benchmark::kMillisecond);

// The nitrogen/carbon slit kernel of the reference data (77 pore widths),
// its first `rows` pressures (41: p/p0 up to 0.13, 96: up to 0.86), b the
// isotherm of a two-mode area distribution with a 0.2 % ripple.
std::string ReferenceDir() {
  if (const char* s = std::getenv("ZAD_SOURCE_DIR"); s && *s)
    return std::string(s) + "/tests/data/reference";
  std::string here = __FILE__;  // .../bench/SolversBench.cpp
  const size_t cut = here.rfind("/bench/");
  return (cut == std::string::npos ? std::string(".") : here.substr(0, cut)) +
         "/tests/data/reference";
}

struct SReferenceKernel {
  CNumMatrix<double> k;
  CNumVector<double> b;
  bool ok = false;
  explicit SReferenceKernel(int rows) {
    SDFTKernelTable t;
    if (!ReadDFTKernelTable(ReferenceDir() + "/isotherms/kernel/dft - N2 - carbon.csv", 0, t) ||
        t.kernel.GetRows() < static_cast<uint32_t>(rows))
      return;
    const uint32_t m = t.widths.GetCount();
    k.Resize(rows, m);
    b.SetSize(rows);
    for (int i = 0; i < rows; ++i) {
      double n = 0;
      for (uint32_t j = 0; j < m; ++j) {
        const double w = t.widths[j];
        const double area = 300 * std::exp(-std::pow(std::log(w / 12.0), 2) / (2 * 0.25 * 0.25)) +
                            80 * std::exp(-std::pow(std::log(w / 40.0), 2) / (2 * 0.2 * 0.2));
        k(i, j) = t.kernel(i, j);
        n += k(i, j) * area;
      }
      b[i] = n * (1 + 0.002 * std::sin(7.3 * i));
    }
    ok = true;
  }
};

void BM_NNLS_ReferenceKernel(benchmark::State& state) {
  const SReferenceKernel kernel(static_cast<int>(state.range(0)));
  if (!kernel.ok) {
    state.SkipWithError("reference kernel not found (set ZAD_SOURCE_DIR)");
    return;
  }
  double bmax = 0;
  for (double v : kernel.b) bmax = std::max(bmax, v);
  CNumVector<double> x;
  for (auto _ : state) {
    CNumNNLS nnls(kernel.k, kernel.b);
    if (state.range(1)) {
      nnls.SetTolerance(1e-7);
      nnls.SetStartAllFree(1);
      nnls.SetGradientTolerance(1e-5 * bmax);
      nnls.SetMaxIterations(100);
    }
    x = nnls.Solution();
    benchmark::DoNotOptimize(x.GetData());
  }
  const std::string name = "nnls_ref" + std::to_string(state.range(0)) +
                           (state.range(1) ? "_dft" : "_default");
  Dump(name.c_str(), x.GetData(), x.GetCount());
}
BENCHMARK(BM_NNLS_ReferenceKernel)
    ->ArgNames({"rows", "dft"})
    ->Args({41, 0})
    ->Args({96, 0})
    ->Args({41, 1})
    ->Args({96, 1})
    ->Unit(benchmark::kMillisecond);

// The system of the direct DFT fit with smoothing: the 80 x 150 kernel and
// isotherm of SKernel, below them 148 rows of second differences weighted by
// 0.05 sqrt(S / (6 (n - 2))) (S the sum of the squared kernel entries), b 0
// there. More rows than columns and of full rank, unlike the bare kernel.
void BM_NNLS_Smoothed(benchmark::State& state) {
  const SKernel kernel(150, 80);
  const uint32_t m = kernel.k.GetRows(), n = kernel.k.GetColumns();
  CNumMatrix<double> a(m + n - 2, n, 0.0);
  CNumVector<double> b(m + n - 2, 0.0);
  double sum = 0, bmax = 0;
  for (uint32_t i = 0; i < m; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      a(i, j) = kernel.k(i, j);
      sum += a(i, j) * a(i, j);
    }
    b[i] = kernel.b[i];
    bmax = std::max(bmax, b[i]);
  }
  const double c0 = 0.05 * std::sqrt(sum / (6.0 * (n - 2)));
  for (uint32_t j = 1; j + 1 < n; ++j) {
    a(m + j - 1, j - 1) = c0;
    a(m + j - 1, j) = -2 * c0;
    a(m + j - 1, j + 1) = c0;
  }
  CNumVector<double> x;
  for (auto _ : state) {
    CNumNNLS nnls(a, b);
    if (state.range(0)) {
      nnls.SetTolerance(1e-7);
      nnls.SetStartAllFree(1);
      nnls.SetGradientTolerance(1e-5 * bmax);
      nnls.SetMaxIterations(100);
    }
    x = nnls.Solution();
    benchmark::DoNotOptimize(x.GetData());
  }
  Dump(state.range(0) ? "nnls_smoothed_dft" : "nnls_smoothed_default", x.GetData(), x.GetCount());
}
BENCHMARK(BM_NNLS_Smoothed)->ArgNames({"dft"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DFTFit(benchmark::State& state) {
  const SKernel kernel(150, 80);
  CDFTModelSpecBase spec;
  spec.Set(0, 1, 0, 77.35, u"N2", u"bench kernel");
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zad_bench_kernel_" + std::to_string(getpid()) + ".DF3")).string();
  CDFTModel::WriteFile(path, spec, 0.015, kernel.p, kernel.w, kernel.k);
  spec.path = CStr::FromUtf8(path);
  spec.valid = 1;
  SDFTCalcInput in;
  for (uint32_t i = 0; i < kernel.p.GetCount(); ++i) {
    in.firstPressures.Append(kernel.p[i]);
    in.firstAmounts.Append(kernel.b[i]);
  }
  in.firstModel = spec;
  in.firstAdsorptive = u"N2";
  in.firstTemperature = 77.35;
  in.smoothingWeight = state.range(1) ? 0.0 : 0.05;
  in.splineRepresentation = static_cast<uint8_t>(state.range(0));
  double volume = 0;
  for (auto _ : state) {
    CDFTCalc calc(in);
    volume = calc.GetTotalPoreVolume();
    benchmark::DoNotOptimize(volume);
  }
  state.counters["pore_volume"] = volume;
  std::remove(path.c_str());
}
BENCHMARK(BM_DFTFit)
    ->ArgNames({"spline", "plain"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

// Three overlapping Gaussians on 5,000 points with a 0.5 % ripple.
struct SThreePeaks {
  std::vector<double> x, y, sig;
  SThreePeaks() {
    const double truth[9] = {100, 30, 4, 60, 42, 6, 35, 60, 5};
    for (int i = 0; i < 5000; ++i) {
      const double xi = 100.0 * i / 4999;
      double v = 0;
      for (int c = 0; c < 3; ++c)
        v += truth[3 * c] * std::exp(-0.5 * std::pow((xi - truth[3 * c + 1]) / truth[3 * c + 2], 2));
      x.push_back(xi);
      y.push_back(v * (1 + 0.005 * std::sin(0.37 * i)));
      sig.push_back(1.0);
    }
  }
};

void BM_Marquardt_ThreePeaks(benchmark::State& state) {
  const SThreePeaks data;
  const CNumParamCurve curves[3];
  double a[9];
  int iterations = 0;
  for (auto _ : state) {
    const double start[9] = {90, 28, 5, 50, 45, 5, 40, 62, 4};
    std::copy(start, start + 9, a);
    int ia[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    CNumMatrix<double> covar, alpha;
    double chisq = 0, lambda = -1, previous = 0;
    CNumMarquardt lm;
    int small = 0;
    iterations = 0;
    // The peak editor's protocol: iterate until chi-square stops improving.
    while (iterations < 200 && lambda < 1e10) {
      if (lm.Iterate(data.x.data(), data.y.data(), data.sig.data(), 5000, a, ia, 9, covar, alpha,
                     chisq, curves, 3, lambda) != 0)
        break;
      ++iterations;
      if (iterations > 1 && previous - chisq >= 0 && previous - chisq < 1e-10 * previous) {
        if (++small == 3) break;
      } else if (previous - chisq > 0) {
        small = 0;
      }
      previous = chisq;
    }
    lambda = 0;
    lm.Iterate(data.x.data(), data.y.data(), data.sig.data(), 5000, a, ia, 9, covar, alpha, chisq,
               curves, 3, lambda);
    benchmark::DoNotOptimize(a);
  }
  state.counters["iterations"] = iterations;
  Dump("lm_three_peaks", a, 9);
}
BENCHMARK(BM_Marquardt_ThreePeaks)->Unit(benchmark::kMillisecond);

// NIST Gauss2 (two blended Gaussians on a decaying exponential, 250 points,
// eight parameters) from NIST's first start, fitted by the curve fitter with
// its own stopping rule; one evaluation is one pass over the points (the
// model, its derivatives and the curvature sums).
void BM_CurveFitter_Gauss2(benchmark::State& state) {
  std::ifstream in(ReferenceDir() + "/nist/Gauss2.dat");
  std::vector<SCurveFitPoint> pts;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    SCurveFitPoint p;
    if (n >= 61 && std::sscanf(line.c_str(), "%lf %lf", &p.y, &p.x) == 2) pts.push_back(p);
  }
  if (pts.size() != 250) {
    state.SkipWithError("NIST Gauss2 not found (set ZAD_SOURCE_DIR)");
    return;
  }
  long calls = 0;
  const CurveFitModel model = [&calls](double x, std::vector<SCurveFitParam>& b) {
    ++calls;
    const double e = std::exp(-b[1].value * x);
    const double u = x - b[3].value, v = x - b[6].value;
    const double s1 = b[4].value * b[4].value, s2 = b[7].value * b[7].value;
    const double g1 = std::exp(-u * u / s1), g2 = std::exp(-v * v / s2);
    b[0].derivative = e;
    b[1].derivative = -b[0].value * x * e;
    b[2].derivative = g1;
    b[3].derivative = b[2].value * g1 * 2 * u / s1;
    b[4].derivative = b[2].value * g1 * 2 * u * u / (s1 * b[4].value);
    b[5].derivative = g2;
    b[6].derivative = b[5].value * g2 * 2 * v / s2;
    b[7].derivative = b[5].value * g2 * 2 * v * v / (s2 * b[7].value);
    return b[0].value * e + b[2].value * g1 + b[5].value * g2;
  };
  const double start[8] = {96.0, 0.009, 103.0, 106.0, 18.0, 72.0, 151.0, 18.0};
  std::vector<SCurveFitParam> b(8);
  double chisq = 0;
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) b[i] = SCurveFitParam{start[i]};
    calls = 0;
    const CCurveFitter fit(pts, b, model);
    if (!fit.IsConverged()) state.SkipWithError("Gauss2 did not converge");
    chisq = fit.GetChiSquare();
    benchmark::DoNotOptimize(fit.GetChiSquare());
  }
  state.counters["evaluations"] = static_cast<double>(calls) / 250;
  state.counters["chisq"] = chisq;
  double out[9];
  for (int i = 0; i < 8; ++i) out[i] = b[i].value;
  out[8] = chisq;
  Dump("curvefit_gauss2", out, 9);
}
BENCHMARK(BM_CurveFitter_Gauss2)->Unit(benchmark::kMicrosecond);

void BM_SavitzkyGolay(benchmark::State& state) {
  const int n = 100000;
  std::vector<double> in(n), out(n);
  for (int i = 0; i < n; ++i)
    in[i] = std::sin(i * 0.001) + 0.1 * std::sin(i * 0.37) + 0.05 * std::cos(i * 1.7);
  const int half = static_cast<int>(state.range(0)), order = static_cast<int>(state.range(1));
  CNumSGFilter filter(half, half, order);
  filter.Apply(n, in.data(), out.data());  // coefficients are cached once per process
  for (auto _ : state) {
    filter.Apply(n, in.data(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  const std::string name = "sg_" + std::to_string(2 * half + 1) + "_" + std::to_string(order);
  Dump(name.c_str(), out.data(), out.size());
}
BENCHMARK(BM_SavitzkyGolay)
    ->ArgNames({"half", "order"})
    ->Args({2, 2})
    ->Args({10, 3})
    ->Args({50, 4})
    ->Unit(benchmark::kMillisecond);

}  // namespace
