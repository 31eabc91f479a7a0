// The comparison of a sample with its reference sample and its
// limit band (columns 14 to 19 of the prepared points), and the
// cache of the compared samples' data.
#include <algorithm>

#include "platform/FileSystem.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "reports/framework/PointInterpolator.h"

CJaxtilFileCache& CJaxtilFileCache::Get() {
  static CJaxtilFileCache cache;
  return cache;
}

void CJaxtilFileCache::Clear() { slots_.clear(); }

std::shared_ptr<const CJaxtilPreparedData> CJaxtilFileCache::Find(const CFileSpec& file) {
  if (file.IsEmpty()) return nullptr;
  plat::FileStat st;
  const std::string native = file.NativePath();
  if (native.empty() || plat::Stat(native, st) != 0 || !st.exists || !st.isRegular) return nullptr;
  ++clock_;
  for (SSlot& s : slots_)
    if (s.path == file.GetFullPath() && s.mtime == st.mtime && s.size == st.size) {
      s.used = clock_;
      return s.data;
    }
  auto data = std::make_shared<CJaxtilPreparedData>(file, nullptr);
  ++loads_;
  std::shared_ptr<const CJaxtilPreparedData> kept;
  if (data->GetState() == CJaxtilPreparedData::kPrepared && data->Compute(true)) kept = data;
  // A file that changed takes its old slot; else a free or the oldest one.
  auto slot = std::find_if(slots_.begin(), slots_.end(), [&](const SSlot& s) { return s.path == file.GetFullPath(); });
  if (slot == slots_.end()) {
    if (slots_.size() < kSlots) slot = slots_.insert(slots_.end(), SSlot{});
    else slot = std::min_element(slots_.begin(), slots_.end(), [](const SSlot& a, const SSlot& b) { return a.used < b.used; });
  }
  *slot = SSlot{file.GetFullPath(), st.mtime, st.size, clock_, kept};
  return kept;
}

namespace {

struct SReferenceCurves {
  CPointInterpolator percent, volume, area;
};

bool BuildReferenceCurves(const CJaxtilPreparedData* data, unsigned segment, SReferenceCurves& c) {
  if (!data || segment >= data->GetSegmentCount() || data->GetPointCount(segment) == 0) return false;
  std::vector<CQdPoint> p, v, a;
  for (unsigned i = 0; i < data->GetPointCount(segment); ++i) {
    const CPorosityInfo& r = data->GetPoint(segment, i);
    const double x = r.At(CPorosityInfo::pressure);
    p.emplace_back(x, r.At(CPorosityInfo::cumVolumePercent));
    v.emplace_back(x, r.At(CPorosityInfo::cumVolume));
    a.emplace_back(x, r.At(CPorosityInfo::cumArea));
  }
  const int dir = segment % 2 == 0 ? 0 : 1;
  const auto n = static_cast<uint16_t>(p.size());
  return c.percent.Build(p, n, dir, 0, false, false) && c.volume.Build(v, n, dir, 0, false, false) &&
         c.area.Build(a, n, dir, 0, false, false) && c.percent.IsValid() && c.volume.IsValid() && c.area.IsValid();
}

double At(CPointInterpolator& c, double x) {
  if (c.GetCount() < 2) return c.GetKeptPoints().empty() ? 0.0 : c.GetKeptPoints()[0].y;
  return c.Interpolate(x);
}

}  // namespace

void CJaxtilPreparedData::CompareWithReferences() {
  m_referenceValid = m_specValid = false;
  const CJaxtilReportParams* params = GetDataOptions();
  if (!params) return;
  CJaxtilFileCache& cache = CJaxtilFileCache::Get();
  const auto file = [](const CJaxtilFileTable& t, size_t i) { return i < t.GetCount() ? t.GetRow(i).File : CFileSpec(); };
  const auto reference = cache.Find(file(params->ReferenceFiles, 0));
  const auto upper = cache.Find(file(params->SpecificationFiles, 0));
  const auto lower = cache.Find(file(params->SpecificationFiles, 1));
  for (unsigned i = 0; i < m_segmentCount; ++i) {
    CompareSegmentWithReference(i, reference.get());
    CompareSegmentWithSpecification(i, upper.get(), lower.get());
  }
}

void CJaxtilPreparedData::CompareSegmentWithReference(unsigned segment, const CJaxtilPreparedData* reference) {
  m_referenceValid = false;
  SReferenceCurves c;
  if (!BuildReferenceCurves(reference, segment, c)) return;
  m_referenceValid = true;
  for (uint32_t k = m_segmentStart[segment]; k < m_segmentStart[segment] + m_segmentSize[segment]; ++k) {
    CPorosityInfo& r = m_points.At(k);
    const double P = r.At(CPorosityInfo::pressure);
    r.At(CPorosityInfo::refPercentDelta) = static_cast<float>(r.At(CPorosityInfo::cumVolumePercent) - At(c.percent, P));
    r.At(CPorosityInfo::refVolumeDelta) = static_cast<float>(r.At(CPorosityInfo::cumVolume) - At(c.volume, P));
    r.At(CPorosityInfo::refAreaDelta) = static_cast<float>(r.At(CPorosityInfo::cumArea) - At(c.area, P));
  }
}

void CJaxtilPreparedData::CompareSegmentWithSpecification(unsigned segment, const CJaxtilPreparedData* upper,
                                                          const CJaxtilPreparedData* lower) {
  m_specValid = false;
  SReferenceCurves u, l;
  if (!BuildReferenceCurves(upper, segment, u) || !BuildReferenceCurves(lower, segment, l)) return;
  m_specValid = true;
  auto excess = [](double y, double hi, double lo) { return hi < y ? y - hi : y < lo ? y - lo : 0.0; };
  for (uint32_t k = m_segmentStart[segment]; k < m_segmentStart[segment] + m_segmentSize[segment]; ++k) {
    CPorosityInfo& r = m_points.At(k);
    const double P = r.At(CPorosityInfo::pressure);
    r.At(CPorosityInfo::specPercentExcess) =
        static_cast<float>(excess(r.At(CPorosityInfo::cumVolumePercent), At(u.percent, P), At(l.percent, P)));
    r.At(CPorosityInfo::specVolumeExcess) =
        static_cast<float>(excess(r.At(CPorosityInfo::cumVolume), At(u.volume, P), At(l.volume, P)));
    r.At(CPorosityInfo::specAreaExcess) =
        static_cast<float>(excess(r.At(CPorosityInfo::cumArea), At(u.area, P), At(l.area, P)));
  }
}
