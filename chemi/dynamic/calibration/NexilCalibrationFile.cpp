#include "chemi/dynamic/calibration/NexilCalibrationFile.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <string>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/FAttrGroup.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "models/NumPolynomialFit.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

constexpr double kZeroEps = 2.220446049250313e-16;  // 2^-52
constexpr int64_t kMinFileSpecSize = 10;             // marker, version, empty text
constexpr int kReservedBytes = 56;

enum : unsigned {
  IDS_META_CAL_FILE = 21736,
  IDS_META_CAL_FILE_TYPE,
  IDS_META_CAL_FILE_QUALITY,
  IDS_META_CAL_FILE_SERIAL,
  IDS_META_CAL_FILE_CALIBRATION,
  IDS_META_CAL_FILE_POINTS,
  IDS_META_CAL_FILE_SOURCES,
  IDS_META_CAL_POINT_LABEL1,
  IDS_META_CAL_POINT_LABEL2,
  IDS_META_CAL_POINT_X,
  IDS_META_CAL_POINT_Y,
  IDS_META_CAL_POINT_VAPOR_T,
  IDS_META_CAL_POINT_LOOP_T,
  IDS_META_CAL_POINT_LOOP_V,
};

// A u32 count from the stream, refused (failbit) when the bytes left cannot
// hold that many entries of at least minSize bytes.
bool ReadBoundedCount(std::istream& is, int64_t minSize, uint32_t& n) {
  if (!ReadLE(is, n)) return false;
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(n) > left / minSize) {
    is.setstate(std::ios::failbit);
    return false;
  }
  return true;
}

// The identity curve: what a calibration without usable points gives.
void SetIdentity(CNexilCalibrationData& c) {
  const int d = std::min<int>(c.GetDegree(), CNexilCalibrationData::kMaxDegree);
  c.SetCoefficient(0, 0.0);
  c.SetCoefficient(1, 1.0);
  for (int k = 2; k <= d; ++k) c.SetCoefficient(k, 0.0);
}

}  // namespace

bool CNexilNewPeakInfo::Read(std::istream& is) {
  uint8_t marker = 0;
  if (!ReadLE(is, marker)) return false;
  if (marker < kMarker) return false;
  return ReadValues(is);
}

bool CNexilNewPeakInfo::ReadValues(std::istream& is) {
  label1.Read(is);
  label2.Read(is);
  ReadLE(is, x);
  ReadLE(is, y);
  is.ignore(kReservedBytes);
  if (is.gcount() != kReservedBytes) is.setstate(std::ios::failbit);
  ReadLE(is, vaporTemperature);
  ReadLE(is, loopVolume);
  ReadLE(is, loopTemperature);
  return is.good();
}

bool CNexilNewPeakInfo::Write(std::ostream& os) {
  WriteLE<uint8_t>(os, kMarker);
  label1.Write(os);
  label2.Write(os);
  WriteLE(os, x);
  WriteLE(os, y);
  const char zeros[kReservedBytes] = {};
  os.write(zeros, kReservedBytes);
  WriteLE(os, vaporTemperature);
  WriteLE(os, loopVolume);
  WriteLE(os, loopTemperature);
  return os.good();
}

double FitCalibrationCurve(const std::vector<CNexilNewPeakInfo>& points, CNexilCalibrationData& c) {
  const size_t n = points.size();
  const int d = std::min<int>(c.GetDegree(), CNexilCalibrationData::kMaxDegree);
  if (n == 0) {
    SetIdentity(c);
    return 0.0;
  }
  if (n == 1) {
    if (points[0].x == 0.0) {
      SetIdentity(c);
      return 0.0;
    }
    // A line through the origin and the point, whatever degree and flag.
    c.SetCoefficient(0, 0.0);
    c.SetCoefficient(1, points[0].y / points[0].x);
    for (int k = 2; k <= d; ++k) c.SetCoefficient(k, 0.0);
    return 1.0;
  }
  bool origin = c.GetThroughOrigin() != 0;
  // Points that all hold one amount (the doses of one loop) say nothing of
  // how the amount varies with the signal: as for a single point, the curve
  // is the line through the origin that fits them best.
  const bool oneAmount = std::all_of(points.begin(), points.end(), [&](const CNexilNewPeakInfo& p) {
    return std::fabs(p.y - points[0].y) <= 1e-9 * std::fabs(points[0].y);
  });
  if (oneAmount) {
    double xy = 0, xx = 0, yy = 0;
    for (const auto& p : points) xy += p.x * p.y, xx += p.x * p.x, yy += p.y * p.y;
    if (xx == 0.0) {
      SetIdentity(c);
      return 0.0;
    }
    const double slope = xy / xx;
    c.SetCoefficient(0, 0.0);
    c.SetCoefficient(1, slope);
    for (int k = 2; k <= CNexilCalibrationData::kMaxDegree; ++k) c.SetCoefficient(k, 0.0);
    double ssRes = 0;
    for (const auto& p : points) ssRes += (p.y - slope * p.x) * (p.y - slope * p.x);
    return yy == 0.0 ? 0.0 : 1.0 - ssRes / yy;
  }
  const int count = static_cast<int>(n);
  int m = origin ? (d <= count ? d : count) : (d < count ? d : count - 1);
  m = std::max(m, origin ? 1 : 0);
  double X = 0, Y = 0;
  for (const auto& p : points) {
    X = std::max(X, std::fabs(p.x));
    Y = std::max(Y, std::fabs(p.y));
  }
  if (X == 0) X = 1;
  if (Y == 0) Y = 1;
  std::vector<double> xs(n), ys(n);
  for (size_t i = 0; i < n; ++i) {
    xs[i] = points[i].x / X;
    ys[i] = points[i].y / Y;
  }
  CNumPolynomialFit fit(m, count, xs.data(), ys.data(), origin ? 1 : 0);
  fit.Result();
  std::array<double, 6> a{};
  for (int k = 0; k <= m; ++k) a[k] = origin && k == 0 ? 0.0 : fit.Coefficient(static_cast<short>(k));
  for (int k = 0; k <= CNexilCalibrationData::kMaxDegree; ++k)
    c.SetCoefficient(k, k <= m ? a[k] * Y / std::pow(X, k) : 0.0);
  // R² over the scaled points, of the fit made: a curve held through zero
  // is judged against zero, not against the mean it was not free to take.
  double mean = 0;
  if (!origin) {
    for (double v : ys) mean += v;
    mean /= static_cast<double>(n);
  }
  double ssTot = 0, ssRes = 0;
  for (size_t i = 0; i < n; ++i) {
    double f = 0, p = 1;
    for (int k = 0; k <= m; ++k, p *= xs[i]) f += a[k] * p;
    ssRes += (ys[i] - f) * (ys[i] - f);
    ssTot += (ys[i] - mean) * (ys[i] - mean);
  }
  if (ssTot < kZeroEps) return 1.0;
  return 1.0 - ssRes / ssTot;
}

CNexilCalibrationFile::CNexilCalibrationFile() { CNexilCalibrationFile::Reset(); }

CNexilCalibrationFile::CNexilCalibrationFile(const CFileSpec& path, EHrxState mode) : CCoordSubset(path, mode, false) {
  CNexilCalibrationFile::Reset();
  Register();
}

CNexilCalibrationFile::CNexilCalibrationFile(const CFileSpec& path, EHrxState mode, uint16_t calibrationType,
                                             bool modelFlag, const CStr& serial)
    : CCoordSubset(path, mode, false) {
  CNexilCalibrationFile::Reset();
  Register();
  SetUp(calibrationType, modelFlag, serial);
  createdHere_ = true;
}

CNexilCalibrationFile::~CNexilCalibrationFile() = default;

void CNexilCalibrationFile::SetUp(uint16_t calibrationType, bool modelFlag, const CStr& serial) {
  calType_ = calibrationType;
  serial_ = serial;
  calibration_.SetName(GetPath().GetStem());
  calibration_.SetPeakAreaFlag(calibrationType == 0 || calibrationType == 3 ? 0 : 1);
  const CSubsetOptions& o = GetSubsetOptions();
  if (o.IsOn(CFlowChemSample::kOptionZorp) || o.IsOn(CFlowChemSample::kOptionYelk) ||
      o.IsOn(CFlowChemSample::kOptionJevk) || (o.IsOn(6150) && modelFlag))
    calibration_.SetInverted(100.0);
}

std::shared_ptr<CNexilCalibrationFile> CNexilCalibrationFile::Build(
    const CFileSpec& path, EHrxState mode, uint16_t calibrationType, bool modelFlag, const CStr& serial,
    double fitQuality, const CNexilCalibrationData& calibration, const CReportDateTime& date,
    const std::vector<CNexilNewPeakInfo>& points, const std::vector<CFileSpec>& sourceFiles) {
  auto f = std::make_shared<CNexilCalibrationFile>(path, mode, calibrationType, modelFlag, serial);
  f->calibration_.Assign(calibration);
  f->date_ = date;
  f->fitQuality_ = fitQuality;
  f->sources_ = sourceFiles;
  f->points_.insert(f->points_.end(), points.begin(), points.end());
  return f;
}

void CNexilCalibrationFile::Reset() {
  calType_ = 0;
  fitQuality_ = 0;
  serial_.Empty();
  calibration_.Reset();
  date_.Clear();
  points_.clear();
  sources_.clear();
  readOk_ = false;
}

bool CNexilCalibrationFile::Read(std::istream& is) {
  if (GetStoredVersion() < kVersion) return false;
  uint16_t type = 0;
  double quality = 0;
  CStr serial;
  CNexilCalibrationData calibration;
  CReportDateTime date;
  ReadLE(is, type);
  ReadLE(is, quality);
  if (is.good()) serial.Read(is);
  if (is.good()) ReadNestedRecord(is, calibration);
  if (is.good()) date.Read(is);
  if (!is.good()) return false;
  calType_ = type;
  fitQuality_ = quality;
  serial_ = serial;
  calibration_.Assign(calibration);
  date_ = date;
  uint32_t n = 0;
  if (is.good() && ReadBoundedCount(is, CNexilNewPeakInfo::kMinStoredSize, n)) {
    points_.resize(n);
    for (auto& p : points_)
      if (!p.Read(is)) {
        p.Reset();
        if (!is.good()) break;
      }
  }
  if (is.good() && ReadBoundedCount(is, kMinFileSpecSize, n)) {
    sources_.resize(n);
    for (auto& s : sources_)
      if (!s.Read(is)) break;
  }
  calibration_.DeriveMassSpecFlag(sources_, SampleFileHoldsMassSpecData);
  readOk_ = is.good();
  return readOk_;
}

bool CNexilCalibrationFile::Write(std::ostream& os) {
  WriteLE(os, calType_);
  WriteLE(os, fitQuality_);
  serial_.Write(os);
  WriteNestedRecord(os, calibration_);
  date_.Write(os);
  WriteLE<uint32_t>(os, static_cast<uint32_t>(points_.size()));
  for (auto& p : points_) p.Write(os);
  WriteLE<uint32_t>(os, static_cast<uint32_t>(sources_.size()));
  for (auto& s : sources_) s.Write(os);
  return os.good();
}

void CNexilCalibrationFile::FitCurve() { fitQuality_ = FitCalibrationCurve(points_, calibration_); }

bool CNexilCalibrationFile::RemovePeak(size_t index) {
  if (index >= points_.size()) return false;
  points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(index));
  FitCurve();
  return true;
}

void CNexilCalibrationFile::SetOrder(uint16_t order) {
  if (order == calibration_.GetDegree()) return;
  calibration_.SetDegree(order);
  FitCurve();
}

void CNexilCalibrationFile::SetForceZero(bool on) {
  if ((calibration_.GetThroughOrigin() != 0) == on) return;
  calibration_.SetThroughOrigin(on ? 1 : 0);
  FitCurve();
}

// Names that differ only in case are two files here, as the points' labels
// tell them apart: a source is added and removed by its name as written.
void CNexilCalibrationFile::AddSourceFile(const CFileSpec& path) {
  for (const auto& s : sources_)
    if (s == path) return;
  sources_.push_back(path);
}

void CNexilCalibrationFile::RemoveSourceFile(const CStr& stem) {
  auto it = std::find_if(sources_.begin(), sources_.end(),
                         [&](const CFileSpec& s) { return s.GetStem() == stem; });
  if (it != sources_.end()) sources_.erase(it);
  bool mass = false;
  for (const auto& s : sources_)
    if ((mass = SampleFileHoldsMassSpecData(s))) break;
  calibration_.SetMassSpecFlag(mass);
}

bool CNexilCalibrationFile::SaveToOwnFile() {
  CSubsetFile* f = GetSubsetFile();
  if (!f) return false;
  if (!SaveAs(CFileSpec())) return false;
  f->SetAttribute(FATTR_SAMPLE_ID, calibration_.GetTitle());
  return f->Flush() != 0 || f->GetLastError() == 0;
}

bool SampleFileHoldsMassSpecData(const CFileSpec& path) {
  if (!path.FileExists()) return false;
  std::unique_ptr<CFlowChemSample> sample(CreateFlowChemSample(path, HRX_READER, true));
  if (!sample) return false;
  CChemLibCollectedData* data = sample->GetChemCollectedData();
  if (!data) return false;
  for (CExperiment* e : data->GetExperimentList().Items())
    if (e && !e->IsDetectorData()) return true;
  return false;
}

void CNexilCalibrationFile::RegisterMeta() {
  using C = CNexilCalibrationFile;
  using namespace NMeta;
  auto label = [](unsigned id) { return SMemberLabel(static_cast<uint16_t>(id)); };
  using P = CNexilNewPeakInfo;
  NMeta::Register<P>({
      MakeMemberMeta<P, CStr>(label(IDS_META_CAL_POINT_LABEL1), &P::label1),
      MakeMemberMeta<P, CStr>(label(IDS_META_CAL_POINT_LABEL2), &P::label2),
      MakeMemberMeta<P, double>(label(IDS_META_CAL_POINT_X), &P::x),
      MakeMemberMeta<P, double>(label(IDS_META_CAL_POINT_Y), &P::y),
      MakeMemberMeta<P, double>(label(IDS_META_CAL_POINT_VAPOR_T), &P::vaporTemperature),
      MakeMemberMeta<P, double>(label(IDS_META_CAL_POINT_LOOP_T), &P::loopTemperature),
      MakeMemberMeta<P, double>(label(IDS_META_CAL_POINT_LOOP_V), &P::loopVolume),
  });
  auto number = [](int i) { return CStr::FromUtf8(std::to_string(i + 1) + " "); };
  NMeta::Register<C>({
      MakeMemberMeta<C, uint16_t>(label(IDS_META_CAL_FILE_TYPE), &C::calType_),
      MakeMemberMeta<C, double>(label(IDS_META_CAL_FILE_QUALITY), &C::fitQuality_),
      MakeMemberMeta<C, CStr>(label(IDS_META_CAL_FILE_SERIAL), &C::serial_),
      MakeMemberMeta<C, CNexilCalibrationData>(label(IDS_META_CAL_FILE_CALIBRATION), &C::calibration_),
      MakeVectorMemberMeta<C, P>(label(IDS_META_CAL_FILE_POINTS), &C::points_, number),
      MakeVectorMemberMeta<C, CFileSpec>(label(IDS_META_CAL_FILE_SOURCES), &C::sources_, number),
  });
}

namespace {
[[maybe_unused]] const bool g_calibrationFileMeta = (CNexilCalibrationFile::RegisterMeta(), true);
}  // namespace
