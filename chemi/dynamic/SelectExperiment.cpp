#include "chemi/dynamic/SelectExperiment.h"

#include <istream>
#include <ostream>

#include "chemi/dynamic/RecordList.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"

bool CSelectedPeaks::Read(std::istream& is) {
  std::vector<uint16_t> flags;
  if (GetStoredVersion() >= 2) {
    uint32_t n = 0;
    if (!zad::ReadLE(is, n)) return false;
    if (n > 10000000u || !NFlowChemRecords::CountFits(is, n, 2)) {
      is.setstate(std::ios::failbit);
      return false;
    }
    flags.resize(n);
    if (n && !is.read(reinterpret_cast<char*>(flags.data()), static_cast<std::streamsize>(2 * n))) return false;
  } else {
    uint16_t n = 0, ignored = 0;
    if (!zad::ReadLE(is, n) || !zad::ReadLE(is, ignored)) return false;
    if (!NFlowChemRecords::CountFits(is, n, 2)) {
      is.setstate(std::ios::failbit);
      return false;
    }
    flags.resize(n);
    for (uint16_t& f : flags)
      if (!zad::ReadLE(is, f)) return false;
  }
  flags_ = std::move(flags);
  labels_.assign(flags_.size(), CStr());
  return true;
}

bool CSelectedPeaks::Write(std::ostream& os) {
  zad::WriteLE(os, static_cast<uint32_t>(flags_.size()));
  if (!flags_.empty()) os.write(reinterpret_cast<const char*>(flags_.data()), static_cast<std::streamsize>(2 * flags_.size()));
  return os.good();
}

void CSelectedPeaks::SetPeakCount(size_t n) {
  flags_.resize(n, 1);
  labels_.resize(n);
}

void CSelectExperiment::Reset() {
  included = 0;
  graphFlag = 1;
  isNew = 1;
  annotationMode = 2;
  experimentId.fill(0);
  peaks.Reset();
  sampleFile.Clear();
  name = CStr();
  absent = 0;
  labelStyle = 0;
}

bool CSelectExperiment::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!zad::ReadLE(is, included)) return false;
  if (v >= 2 && !zad::ReadLE(is, graphFlag)) return false;
  if (v >= 3) {
    if (!zad::ReadLE(is, annotationMode)) return false;
  } else {
    annotationMode = 1;
  }
  if (!peaks.Load(is)) return false;
  if (v >= 4) {
    if (!is.read(reinterpret_cast<char*>(experimentId.data()), 16)) return false;
  } else {
    experimentId.fill(0);
    isNew = 0;
  }
  if (v >= 5) {
    if (!zad::ReadLE(is, isNew)) return false;
  } else if (v == 4) {
    isNew = 0;
  }
  if (v >= 6) {
    if (!sampleFile.Read(is)) return false;
  } else {
    sampleFile.Clear();
  }
  return !is.fail();
}

bool CSelectExperiment::Write(std::ostream& os) {
  zad::WriteLE(os, included);
  zad::WriteLE(os, graphFlag);
  zad::WriteLE(os, annotationMode);
  if (!peaks.Save(os)) return false;
  os.write(reinterpret_cast<const char*>(experimentId.data()), 16);
  zad::WriteLE(os, isNew);
  if (!sampleFile.Write(os)) return false;
  return os.good();
}

CStr CSelectExperiment::GetLabel() const {
  if (!labelStyle) return name;
  return sampleFile.GetStem() + CStr(u" : ") + name;
}
