#include "porosimetry/series/JaxtilPointAverage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleNaming.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "models/NumInterpTable.h"
#include "models/NumStats.h"
#include "platform/FileSystem.h"
#include "porosimetry/IntrusionData.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/JaxtilPreparedData.h"

namespace {

struct SAverageInput {
  std::unique_ptr<CJaxtilPreparedData> data;
  CNumInterpTable volume{CNumInterpTable::kAkima};
  CNumInterpTable minutes{CNumInterpTable::kAkima};
  double firstPressure = 0, lastPressure = 0;
};

// The input's segment s as rising-pressure tables; false without a point.
bool LoadSegment(SAverageInput& in, unsigned s) {
  const CJaxtilPreparedData& d = *in.data;
  const uint16_t n = d.GetPointCount(s);
  if (n == 0) return false;
  const double mass = d.GetSampleMass();
  std::vector<double> p(n), v(n), t(n);
  for (uint16_t j = 0; j < n; ++j) {
    const CPorosityInfo& r = d.GetPoint(s, j);
    p[j] = r.At(CPorosityInfo::pressure);
    v[j] = static_cast<double>(r.At(CPorosityInfo::cumVolume)) * mass;
    t[j] = r.At(CPorosityInfo::elapsedMinutes);
  }
  in.firstPressure = p.front();
  in.lastPressure = p.back();
  if (s % 2 == 0) {
    in.volume.SetPoints(n, p.data(), v.data());
    in.minutes.SetPoints(n, p.data(), t.data());
  } else {
    in.volume.SetPointsReversed(n, p.data(), v.data());
    in.minutes.SetPointsReversed(n, p.data(), t.data());
  }
  return true;
}

}  // namespace

bool CJaxtilPointAverage::HasAnyFile() const {
  return std::any_of(Files.begin(), Files.end(), [](const CFileSpec& f) { return !f.IsEmpty(); });
}

bool CJaxtilPointAverage::AveragePoints(CIntrusionData& target) {
  MeanMass = MeanAssemblyMass = MeanPenVolume = MeanFilledAssemblyMass = 0;
  counted_ = 0;
  leftOut_.clear();
  std::vector<SAverageInput> inputs;
  for (const CFileSpec& file : Files) {
    if (file.IsEmpty()) continue;
    // The data keeps the sample it loaded only as long as it lives.
    auto data = std::make_unique<CJaxtilPreparedData>(file, nullptr);
    data->Compute(false);
    if (data->GetState() < 3) {
      leftOut_.push_back(file);
      continue;
    }
    const CJaxtilSample* sample = data->GetSample();
    const CJaxtilSampleInfo* info = sample ? sample->GetJaxtilSampleInfo() : nullptr;
    const CJaxtilPenetrometerProp* pen = sample ? sample->GetPenetrometerProp() : nullptr;
    MeanMass += data->GetSampleMass();
    // Both weighings are averaged over the same inputs, so that the mercury
    // mass of the new sample (filled assembly less sample less empty
    // penetrometer) is the mean of the inputs' mercury masses.
    if (info) MeanFilledAssemblyMass += info->AssemblyMass.GetValue();
    if (pen) {
      MeanAssemblyMass += pen->AssemblyMass.GetValue();
      MeanPenVolume += pen->PenVolume.GetValue();
    }
    SAverageInput in;
    in.data = std::move(data);
    inputs.push_back(std::move(in));
  }
  counted_ = inputs.size();
  target.Clear();
  if (inputs.empty()) return false;
  const auto n = static_cast<double>(inputs.size());
  MeanMass /= n;
  MeanAssemblyMass /= n;
  MeanPenVolume /= n;
  MeanFilledAssemblyMass /= n;

  unsigned segments = CJaxtilPreparedData::kMaxSegments;
  for (const SAverageInput& in : inputs) segments = std::min<unsigned>(segments, in.data->GetSegmentCount());
  uint32_t index = 0;
  for (unsigned s = 0; s < segments; ++s) {
    bool all = true;
    for (SAverageInput& in : inputs) all = LoadSegment(in, s) && all;
    if (!all) continue;
    const bool rising = s % 2 == 0;
    double low = inputs.front().firstPressure, high = inputs.front().lastPressure;
    for (const SAverageInput& in : inputs) {
      low = rising ? std::max(low, in.firstPressure) : std::min(low, in.firstPressure);
      high = rising ? std::min(high, in.lastPressure) : std::max(high, in.lastPressure);
    }
    if (rising ? !(high > low) : !(low > high)) continue;
    const double lo = std::min(low, high), hi = std::max(low, high);
    SAverageInput& grid = inputs.front();
    std::vector<double> pressures;
    for (uint16_t j = 0; j < grid.data->GetPointCount(s); ++j) {
      const double p = grid.data->GetPoint(s, j).At(CPorosityInfo::pressure);
      if (p >= lo && p <= hi) pressures.push_back(p);
    }
    if (pressures.empty()) continue;
    target.AddSegmentStart(index);
    for (double p : pressures) {
      CNumStats mean;
      for (SAverageInput& in : inputs) mean.Add(in.volume.Evaluate(p));
      const double raw = mean.Mean() * VolumeFactor;
      const double ms = std::trunc(grid.minutes.Evaluate(p) * 60000.0);
      target.AddPoint(static_cast<uint16_t>(index), p, raw, ms > 0 ? static_cast<uint32_t>(std::min(ms, 4.0e9)) : 0u,
                      false);
      ++index;
    }
  }
  return target.GetSegmentCount() > 0;
}

CFileSpec CJaxtilPointAverage::NewSamplePath(const CFileSpec& libraryFolder) {
  CFileSpec path;
  if (!libraryFolder.GetFolder().IsEmpty())
    path.SetFolder(libraryFolder.GetFolder());
  else if (g_pFileSubsystem)
    path.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  path.SetFileName(u"*.SMP");
  NextSampleFileNameForType(path, SUBSET_HGPORO_SAMPLE);
  return path;
}

std::unique_ptr<CJaxtilSample> CJaxtilPointAverage::MakeAveragedSample(const CFileSpec& path) {
  if (!HasAnyFile()) return nullptr;
  const CFileSpec* templ = nullptr;
  for (const CFileSpec& f : Files)
    if (!f.IsEmpty()) {
      templ = &f;
      break;
    }
  const bool existed = path.FileExists();
  // A sample that is not made leaves no file behind.
  auto discard = [&](std::unique_ptr<CJaxtilSample>& s) {
    s.reset();
    if (!existed && path.FileExists()) plat::RemoveFile(path.NativePath());
  };
  CSampleBase* defaultSample = g_pFileSubsystem ? g_pFileSubsystem->GetDefaultSample(SUBSET_HGPORO_SAMPLE) : nullptr;
  if (defaultSample)
    if (CSubsetFile* f = defaultSample->GetSubsetFile()) f->Reopen();
  std::unique_ptr<CCoordSubset> doc = CreateSampleForType(SUBSET_HGPORO_SAMPLE, path, HRX_EDIT, true);
  std::unique_ptr<CJaxtilSample> sample(dynamic_cast<CJaxtilSample*>(doc.get()));
  if (sample) doc.release();
  if (!sample || !sample->IsValid()) {
    discard(sample);
    doc.reset();
    LogMessageBox(CStr(FormatFromStringId(IDS_DOC_NOT_CREATED) % path.GetStem().ToWide()), nullptr, 2);
    return nullptr;
  }
  // The name just used is taken: the default sample moves on to the next one.
  if (defaultSample) {
    CStr unused;
    defaultSample->RenameWithTemplate(unused, true, CStr());
  }
  sample->SetDefaultDescription();
  sample->SetSampleId(CStr());
  sample->LoadMethodFrom(*templ, 0);
  CJaxtilPenetrometerProp* pen = sample->GetPenetrometerProp();
  const double k = pen ? pen->PenConstant.GetValue() : 0.0;
  VolumeFactor = -1000.0 / (k == 0 ? 1.0 : k);
  CJaxtilCollectedData* collected = sample->GetJaxtilCollectedData();
  if (!collected || !AveragePoints(collected->GetIntrusionData())) {
    discard(sample);
    LogMessageBoxId(IDS_NOTHING_TO_AVERAGE, nullptr, 2);
    return nullptr;
  }
  sample->SetStatus(CJaxtilSample::kStatusAveraged);
  if (CJaxtilSampleInfo* info = sample->GetJaxtilSampleInfo()) {
    info->GetMass().SetSampleMass(MeanMass);
    info->AssemblyMass = DAssemblyMass(MeanFilledAssemblyMass);
  }
  if (pen) {
    pen->AssemblyMass = DAssemblyMass(MeanAssemblyMass);
    pen->PenVolume = DPenVolume(MeanPenVolume);
  }
  if (!leftOut_.empty()) {
    CStr names;
    for (const CFileSpec& f : leftOut_) names += (names.IsEmpty() ? CStr() : CStr(u", ")) + f.GetDisplayPath();
    LogMessageBox(CStr(FormatFromStringId(IDS_LEFT_OUT) % names.ToWide()), nullptr, 2);
  }
  return sample;
}
