#include "chemi/static/ChemStatCollFreespace.h"

#include <istream>
#include <ostream>

#include "chemi/static/AnalysisOptions.h"
#include "core/StreamUtil.h"
#include "models/FreeSpace.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {
bool ReadQuantity(std::istream& is, DFreespaceVolume& q) {
  double v = 0;
  if (!ReadLE(is, v)) return false;
  q = DFreespaceVolume(v);
  return true;
}
}  // namespace

CChemStatCollFreespace::CChemStatCollFreespace(bool warmEnabled) : warmEnabled_(warmEnabled ? 1 : 0) {
  CChemStatCollFreespace::Reset();
}

void CChemStatCollFreespace::Reset() {
  method_ = kEntered;
  coldEntered_ = DFreespaceVolume();
  warmEntered_ = DFreespaceVolume();
  coldPresent_ = 0;
  coldMeasured_ = DFreespaceVolume();
  coldCount_ = 0;
  warmPresent_ = 0;
  warmMeasured_ = DFreespaceVolume();
  warmCount_ = 0;
}

bool CChemStatCollFreespace::Read(std::istream& is) {
  if (GetStoredVersion() < 2) {
    Reset();
    return ReadLE(is, method_) && ReadQuantity(is, coldMeasured_) && ReadQuantity(is, coldEntered_) &&
           ReadLE(is, coldPresent_) && ReadLE(is, coldCount_);
  }
  return ReadLE(is, method_) && ReadLE(is, warmEnabled_) && ReadQuantity(is, coldEntered_) &&
         ReadQuantity(is, warmEntered_) && ReadLE(is, coldPresent_) && ReadQuantity(is, coldMeasured_) &&
         ReadLE(is, coldCount_) && ReadLE(is, warmPresent_) && ReadQuantity(is, warmMeasured_) &&
         ReadLE(is, warmCount_);
}

bool CChemStatCollFreespace::Write(std::ostream& os) {
  WriteLE(os, method_);
  WriteLE(os, warmEnabled_);
  WriteLE(os, coldEntered_.GetValue());
  WriteLE(os, warmEntered_.GetValue());
  WriteLE(os, coldPresent_);
  WriteLE(os, coldMeasured_.GetValue());
  WriteLE(os, coldCount_);
  WriteLE(os, warmPresent_);
  WriteLE(os, warmMeasured_.GetValue());
  WriteLE(os, warmCount_);
  return os.good();
}

DFreespaceVolume CChemStatCollFreespace::GetColdFreeSpace() const {
  return method_ == kMeasured ? coldMeasured_ : coldEntered_;
}

DFreespaceVolume CChemStatCollFreespace::GetWarmFreeSpace() const {
  if (!IsWarmEnabled()) return DFreespaceVolume(0.0);
  return method_ == kMeasured ? warmMeasured_ : warmEntered_;
}

bool CChemStatCollFreespace::IsMeasurementMissing() const {
  if (method_ != kMeasured) return false;
  return coldPresent_ == 0 || (IsWarmEnabled() && warmPresent_ == 0);
}

void CChemStatCollFreespace::SetColdFreeSpace(double value, uint16_t count) {
  if (count > 0) {
    coldMeasured_ = DFreespaceVolume(value);
    coldCount_ = count;
    coldPresent_ = 1;
  } else {
    coldEntered_ = DFreespaceVolume(value);
  }
}

void CChemStatCollFreespace::SetWarmMeasured(double value, uint16_t count) {
  warmMeasured_ = DFreespaceVolume(value);
  warmCount_ = count;
  warmPresent_ = 1;
}

void CChemStatCollFreespace::SetEntered(double cold, double warm) {
  coldEntered_ = DFreespaceVolume(cold);
  warmEntered_ = DFreespaceVolume(warm);
}

void CChemStatCollFreespace::ApplyOptions(const NChemStat::CFreeSpaceOptions& o) {
  method_ = o.mode;
  coldEntered_ = DFreespaceVolume(o.value3.GetValue());
  warmEntered_ = DFreespaceVolume(o.value4.GetValue());
  if (coldPresent_ == 0) coldMeasured_ = DFreespaceVolume(o.value1.GetValue());
  if (warmPresent_ == 0) warmMeasured_ = DFreespaceVolume(o.value2.GetValue());
}

void CChemStatCollFreespace::CopyMeasured(const CChemStatCollFreespace& o) {
  coldPresent_ = o.coldPresent_;
  coldMeasured_ = o.coldMeasured_;
  coldCount_ = o.coldCount_;
  warmPresent_ = o.warmPresent_;
  warmMeasured_ = o.warmMeasured_;
  warmCount_ = o.warmCount_;
}

void CChemStatCollFreespace::CopySettings(const CChemStatCollFreespace& o) {
  method_ = o.method_;
  coldEntered_ = o.coldEntered_;
  warmEntered_ = o.warmEntered_;
}

std::shared_ptr<CFreeSpace> CChemStatCollFreespace::CreateFreeSpaceModel() const {
  const double warm = GetWarmFreeSpace().GetValue(), cold = GetColdFreeSpace().GetValue();
  if (method_ == kMeasured) return std::make_shared<CMeasuredFreeSpace>(warm, cold, 0.0, 0.0);
  if (method_ == kEntered) return std::make_shared<CEnteredFreeSpace>(warm, cold, 0.0, 0.0);
  return std::make_shared<CFreeSpace>(0.0, 0.0, 0.0, 0.0);
}
