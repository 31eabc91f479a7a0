#include "chemi/dynamic/NexilCalibrationData.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "core/Log.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

constexpr double kZeroEps = 2.220446049250313e-16;  // 2^-52
constexpr double kGuardEps = 1.1920928955078125e-7;  // 2^-23
constexpr int kMaxSecantSteps = 1000;

enum : unsigned {
  IDS_META_CALIBRATION = 4800,
  IDS_META_PEAK_AREA,
  IDS_META_NAME,
  IDS_META_TITLE,
  IDS_META_DEGREE,
  IDS_META_THROUGH_ORIGIN,
  IDS_META_COEFFICIENT,
  IDS_META_FLOW_RATE,
  IDS_META_CAL_TYPE,
  IDS_META_GAS1,
  IDS_META_GAS2 = 4823,
  IDS_META_GAS3,
  IDS_META_MASS_SPEC,
  IDS_META_INVERTED,
  IDS_META_SCALE,
};

}  // namespace

CNexilCalibrationData::CNexilCalibrationData() { CNexilCalibrationData::Reset(); }

CNexilCalibrationData::CNexilCalibrationData(const CNexilCalibrationData& o) : CDataContainer(o) { Assign(o); }

CNexilCalibrationData& CNexilCalibrationData::operator=(const CNexilCalibrationData& o) {
  Assign(o);
  return *this;
}

void CNexilCalibrationData::Assign(const CNexilCalibrationData& o) {
  if (this == &o) return;
  SetStoredVersion(o.GetStoredVersion());
  peakArea_ = o.peakArea_;
  name_ = o.name_;
  title_ = o.title_;
  degree_ = o.degree_;
  throughOrigin_ = o.throughOrigin_;
  coeff_ = o.coeff_;
  flowRate_ = o.flowRate_;
  calType_ = o.calType_;
  gas1_ = o.gas1_;
  gas2_ = o.gas2_;
  gas3_ = o.gas3_;
  massSpec_ = o.massSpec_;
  inverted_ = o.inverted_;
  scale_ = o.scale_;
}

void CNexilCalibrationData::Reset() {
  peakArea_ = 0;
  name_.Empty();
  title_ = CStr(IDS_DEFAULT_TITLE);
  degree_ = 1;
  throughOrigin_ = 0;
  coeff_ = {0, 1, 0, 0, 0, 0};
  flowRate_ = -1.0;
  calType_ = 2;
  gas1_.Reset();
  gas2_.Reset();
  gas3_.Reset();
  massSpec_ = 0;
  inverted_ = 0;
  scale_ = 0;
}

bool CNexilCalibrationData::Load(std::istream& is) {
  if (CDataContainer::Load(is)) return true;
  Reset();
  return false;
}

bool CNexilCalibrationData::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (v >= 2 && !ReadLE(is, peakArea_)) return false;
  if (v <= 3) {
    name_.ReadAnsi(is, kNarrowNameBytes);
    title_.ReadAnsi(is, kNarrowTitleBytes);
    if (!is || !ReadLE(is, degree_)) return false;
    if (v == 3) {
      if (!ReadLE(is, throughOrigin_)) return false;
    } else {
      throughOrigin_ = 0;
    }
  } else {
    name_.Read(is);
    title_.Read(is);
    if (!is || !ReadLE(is, degree_) || !ReadLE(is, throughOrigin_)) return false;
  }
  // The record has six coefficients: a stored degree past them would make
  // the polynomial read beyond the array.
  if (degree_ > kMaxDegree) degree_ = kMaxDegree;
  for (double& c : coeff_)
    if (!ReadLE(is, c)) return false;
  if (v <= 4) {
    flowRate_ = -1.0;
    calType_ = 2;
    gas1_.Reset();
    gas2_.Reset();
    gas3_.Reset();
    return is.good();
  }
  if (!ReadLE(is, flowRate_) || !ReadLE(is, calType_) || !gas1_.Load(is) || !gas2_.Load(is)) return false;
  if (v >= 8) {
    if (!gas3_.Load(is)) return false;
  } else {
    gas3_.Reset();
  }
  if (v == 5) {
    massSpec_ = 0;
    return is.good();
  }
  if (!ReadLE(is, massSpec_)) return false;
  if (v >= 7 && (!ReadLE(is, inverted_) || !ReadLE(is, scale_))) return false;
  return is.good();
}

bool CNexilCalibrationData::Write(std::ostream& os) {
  WriteLE(os, peakArea_);
  name_.Write(os);
  title_.Write(os);
  WriteLE(os, degree_);
  WriteLE(os, throughOrigin_);
  for (double c : coeff_) WriteLE(os, c);
  WriteLE(os, flowRate_);
  WriteLE(os, calType_);
  gas1_.Save(os);
  gas2_.Save(os);
  gas3_.Save(os);
  WriteLE(os, massSpec_);
  WriteLE(os, inverted_);
  WriteLE(os, scale_);
  return os.good();
}

bool CNexilCalibrationData::IsPlainInverted() const {
  return inverted_ != 0 && calType_ == 0 && std::fabs(scale_ - 1.0) <= kZeroEps;
}

CStr CNexilCalibrationData::GetDisplayName() const {
  // A calibration without a name (none chosen) is shown by its title alone.
  if (!name_.IsEmpty() && title_.Collate(CStr(IDS_PLAIN_TITLE)) != 0) return CStr(u"(") + name_ + CStr(u") ") + title_;
  return title_;
}

double CNexilCalibrationData::Polynomial(double x) const {
  const int n = degree_ > kMaxDegree ? kMaxDegree : degree_;
  double y = coeff_[0];
  double power = 1.0;
  for (int k = 1; k <= n; ++k) {
    power *= x;
    y += coeff_[k] * power;
  }
  return y;
}

double CNexilCalibrationData::EvaluatePolynomial(double x) const {
  return Polynomial(inverted_ == 0 ? std::fabs(x) : x);
}

double CNexilCalibrationData::ConvertSignal(double signal, bool negate, double baseline, bool useOffset) const {
  if (inverted_ != 0) {
    double x = signal - baseline;
    if (negate) x = -x;
    return Polynomial(x);
  }
  return Polynomial(signal + (useOffset ? offset_ : 0.0));
}

double CNexilCalibrationData::ConvertToActiveGasFlow(double signal, double flow1, double flow2, double c1, double c2,
                                                     bool useSecondFlow, bool negate, double baseline) {
  const bool inverted = inverted_ != 0;
  const double l = ConvertSignal(signal, negate, baseline, !inverted);
  if (inverted) return l * scale_;
  if (!useSecondFlow) flow2 = 0;
  if (std::fabs(l - 100.0) <= kGuardEps) return flow1 + flow2;
  if (std::fabs(l) <= kGuardEps) return 0.0;
  return ((1.0 - c1 / 100.0) * flow1 + (1.0 - c2 / 100.0) * flow2) / (100.0 / l - 1.0);
}

void CNexilCalibrationData::SolveSignalOffset(double a, double b) {
  if (inverted_ != 0) return;
  SolveFromStep2(a, b);
}

void CNexilCalibrationData::SolveFromStep2(double a, double b) {
  offset_ = 0;
  offsetSolved_ = true;
  const double c1 = coeff_[1];
  if (std::fabs(c1) <= kGuardEps) return;
  double s = 0, step = 0, previous = 0;
  for (int count = 0;;) {
    const double d = b - Polynomial(a + s);
    if (std::fabs(d) < 1e-4) {
      offset_ = s;
      return;
    }
    if (step == 0.0 || std::fabs(d - previous) <= kGuardEps) step = d / c1;
    else step = step / (previous / d - 1.0);
    // A step past one signal unit, or no convergence, means the curve does
    // not reach the target near the recorded signal: convert without offset.
    if (!(std::fabs(step) <= 1.0)) {
      LogWarningId(IDS_OFFSET_NOT_SOLVED, 2);
      return;
    }
    ++count;
    s += step;
    previous = d;
    if (count >= kMaxSecantSteps) {
      LogWarningId(IDS_OFFSET_NOT_SOLVED, 2);
      return;
    }
  }
}

std::vector<double> CNexilCalibrationData::ConvertSeries(bool rawOnly, const SCalibrationSeriesContext& e,
                                                         const std::vector<double>& signals,
                                                         const std::vector<double>& flows1,
                                                         const std::vector<double>& flows2) {
  const bool inverted = inverted_ != 0;
  const bool loop = e.usesLoopFlow && !inverted;
  size_t n = std::min(signals.size(), flows1.size());
  if (loop) n = std::min(n, flows2.size());
  std::vector<double> out;
  if (n == 0) return out;
  if (!inverted) SolveFromStep2(e.referenceSignal, e.targetPercent);
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (rawOnly) out.push_back(ConvertSignal(signals[i], e.invertSignal, e.baseline, !inverted));
    else
      out.push_back(ConvertToActiveGasFlow(signals[i], flows1[i], loop ? flows2[i] : 0.0, e.carrierPercent,
                                           e.loopPercent, loop, e.invertSignal, e.baseline));
  }
  return out;
}

void CNexilCalibrationData::RegisterMeta() {
  using C = CNexilCalibrationData;
  using namespace NMeta;
  auto label = [](unsigned id) { return SMemberLabel(static_cast<uint16_t>(id)); };
  std::vector<SMemberDesc> members = {
      MakeMemberMeta<C, uint16_t>(label(IDS_META_PEAK_AREA), &C::peakArea_),
      MakeMemberMeta<C, CStr>(label(IDS_META_NAME), &C::name_),
      MakeMemberMeta<C, CStr>(label(IDS_META_TITLE), &C::title_),
      MakeMemberMeta<C, uint16_t>(label(IDS_META_DEGREE), &C::degree_),
      MakeMemberMeta<C, uint16_t>(label(IDS_META_THROUGH_ORIGIN), &C::throughOrigin_),
  };
  // The coefficients c0 to c5, each under its own label.
  const int32_t first = MemberOffset(&C::coeff_);
  for (int k = 0; k < 6; ++k) {
    // Labels are looked up when a walk asks for them, not while the
    // program starts (the string table may not be loaded yet).
    auto text = [k] { return CStr(IDS_META_COEFFICIENT) + CStr(std::to_wstring(k).c_str()); };
    members.push_back(MakeMemberMeta<double>(SMemberLabel(LabelFunc(text)),
                                             first + static_cast<int32_t>(k * sizeof(double))));
  }
  for (SMemberDesc& d : std::vector<SMemberDesc>{
      MakeMemberMeta<C, double>(label(IDS_META_FLOW_RATE), &C::flowRate_),
      MakeMemberMeta<C, uint16_t>(label(IDS_META_CAL_TYPE), &C::calType_),
      MakeMemberMeta<C, GasDescription>(label(IDS_META_GAS1), &C::gas1_),
      MakeMemberMeta<C, GasDescription>(label(IDS_META_GAS2), &C::gas2_),
      MakeMemberMeta<C, GasDescription>(label(IDS_META_GAS3), &C::gas3_),
      MakeMemberMeta<C, uint16_t>(label(IDS_META_MASS_SPEC), &C::massSpec_),
      MakeMemberMeta<C, uint16_t>(label(IDS_META_INVERTED), &C::inverted_),
      MakeMemberMeta<C, double>(label(IDS_META_SCALE), &C::scale_),
       })
    members.push_back(std::move(d));
  Register<C>(std::move(members));
}

namespace {
[[maybe_unused]] const bool g_calibrationMeta = (CNexilCalibrationData::RegisterMeta(), true);
}  // namespace
