#include "chemi/dynamic/BaselineOptions.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/CoordSubset.h"
#include "documents/SubsetOptions.h"

CBaselineOptions::CBaselineOptions(const Quantity& accelChange, const Quantity& durationChange,
                                   const Quantity& accelReturn, const Quantity& durationReturn, const Quantity& slope,
                                   const Quantity& durationStable) {
  const Quantity* from[kCount] = {&accelChange, &durationChange, &accelReturn, &durationReturn, &slope, &durationStable};
  for (int i = 0; i < kCount; ++i) values_[i] = std::make_unique<Quantity>(&from[i]->GetFmt());
}

CBaselineOptions::CBaselineOptions(const CBaselineOptions& o) : CDataContainer(o) {
  for (int i = 0; i < kCount; ++i) values_[i] = std::make_unique<Quantity>(*o.values_[i]);
}

CBaselineOptions& CBaselineOptions::operator=(const CBaselineOptions& o) {
  if (this == &o) return *this;
  CDataContainer::operator=(o);
  // Format and value: the assignment of a quantity alone keeps the format.
  for (int i = 0; i < kCount; ++i) values_[i] = std::make_unique<Quantity>(*o.values_[i]);
  return *this;
}

CBaselineOptions::~CBaselineOptions() = default;

void CBaselineOptions::Reset() {
  for (auto& v : values_) *v = Quantity(&v->GetFmt());
}

bool CBaselineOptions::Read(std::istream& is) {
  const int count = GetStoredVersion() < 2 ? 4 : kCount;
  for (int i = 0; i < count; ++i) {
    double x = 0;
    if (!zad::ReadLE(is, x)) return false;
    *values_[i] = Quantity(&values_[i]->GetFmt(), x);
  }
  return true;
}

bool CBaselineOptions::Write(std::ostream& os) {
  for (auto& v : values_) zad::WriteLE(os, v->GetValue());
  return os.good();
}

CBaselineOptions MakePlainBaselineOptions() {
  return CBaselineOptions(DBaselineAccelChange(), DBaselineDurationChange(), DBaselineAccelReturn(),
                          DBaselineDurationReturn(), DBaselineSlope(), DBaselineDurationStable());
}

CBaselineOptions MakeZorpBaselineOptions() {
  return CBaselineOptions(DBaselineAccelChangeZorp(), DBaselineDurationChangeZorp(), DBaselineAccelReturnZorp(),
                          DBaselineDurationReturnZorp(), DBaselineSlopeZorp(), DBaselineDurationStableZorp());
}

CBaselineOptions MakeDefaultBaselineOptions(const CCoordSubset& record) {
  const CSubsetOptions& o = record.GetSubsetOptions();
  return o.IsOn(6144) || o.IsOn(6145) || o.IsOn(6147) ? MakeZorpBaselineOptions() : MakePlainBaselineOptions();
}

void CBaselineOptions::CreateForModel(CBaselineOptions& options, const CCoordSubset& record) {
  options = MakeDefaultBaselineOptions(record);
}

namespace {
CBaselineOptions::Editor& TheEditor() {
  static CBaselineOptions::Editor editor;
  return editor;
}
}  // namespace

void CBaselineOptions::SetEditor(Editor editor) { TheEditor() = std::move(editor); }

bool CBaselineOptions::Edit(plat::Window* parent, bool readOnly) {
  if (!TheEditor()) return false;
  CDataContainerSnapshot before(*this);
  const bool confirmed = TheEditor()(parent, *this, readOnly);
  return confirmed && before.IsChanged();
}

bool BaselineOptionsDiffer(const CBaselineOptions& a, const CBaselineOptions& b) {
  for (int i = 0; i < CBaselineOptions::kCount; ++i) {
    const CFmtNum& f = a.Value(i).GetFmt();
    if (f.Format(a.Value(i).GetValue()) != f.Format(b.Value(i).GetValue())) return true;
  }
  return false;
}
