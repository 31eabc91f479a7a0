#include "particle/StatVariableTable.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "models/StudentTQuantile.h"

namespace NPartlib {

void CStatVariableTable::Reset() {
  // Both multipliers 0 (construction gives the quantity's default, 3).
  nSigma1_ = DPartNSigma();
  nSigma1_.SetValue(0.0);
  nSigma2_ = DPartNSigma();
  nSigma2_.SetValue(0.0);
  confidence_.SetValue(95.0);
  SetDefaultList();
}

void CStatVariableTable::SetDefaultList() {
  statistics_.clear();
  for (int32_t type : {1, 3, 2, 4, 5, 6, 7, 8, 9, 11, 12})
    for (uint16_t option : {0, 1, 2}) {
      CStatVariable v(type, option);
      v.SetSelected((type == 3 || type == 2) && option != 2 ? 1 : 0);
      statistics_.push_back(v);
    }
}

void CStatVariableTable::Append(std::initializer_list<std::pair<int32_t, uint16_t>> entries) {
  for (const auto& [type, option] : entries) statistics_.emplace_back(type, option);
}

const CStatVariable& CStatVariableTable::Find(int32_t type, uint16_t option) const {
  static const CStatVariable none;
  for (const CStatVariable& v : statistics_)
    if (v.GetType() == type && v.GetOption() == option) return v;
  return none;
}

CStatVariable* CStatVariableTable::FindEditable(int32_t type, uint16_t option) {
  for (CStatVariable& v : statistics_)
    if (v.GetType() == type && v.GetOption() == option) return &v;
  return nullptr;
}

namespace {

bool GetFinite(std::istream& is, double& v) {
  double x = 0;
  if (!zad::ReadLE(is, x)) return false;
  if (std::isfinite(x)) v = x;
  return true;
}

}  // namespace

bool CStatVariableTable::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : kVersion;
  std::vector<CStatVariable> got;
  // Every statistic takes at least three bytes.
  const int64_t left = zad::RemainingBytes(is);
  if (v >= 5) {
    uint32_t count = 0;
    if (!zad::ReadLE(is, count)) return false;
    if (left >= 0 && int64_t(count) * 3 > left) {
      is.setstate(std::ios::failbit);
      return false;
    }
    got.resize(count);
    for (CStatVariable& s : got)
      if (!s.Load(is)) return false;
  } else {
    uint16_t count = 0, skipped = 0;
    CStatVariable dropped;
    if (!zad::ReadLE(is, count) || !zad::ReadLE(is, skipped) || !dropped.Load(is)) return false;
    if (left >= 0 && int64_t(count) * 3 > left) {
      is.setstate(std::ios::failbit);
      return false;
    }
    got.resize(count);
    for (CStatVariable& s : got)
      if (!s.Load(is)) return false;
  }
  double n1 = nSigma1_.GetValue(), n2 = nSigma2_.GetValue(), level = confidence_.GetValue();
  if (v >= 2 && (!GetFinite(is, n1) || !GetFinite(is, n2))) return false;
  if (v >= 3 && !GetFinite(is, level)) return false;
  statistics_ = std::move(got);
  nSigma1_.SetValue(n1);
  nSigma2_.SetValue(n2);
  // The statistics later versions added, unselected.
  if (v <= 2) {
    Append({{1, 2}, {3, 2}, {2, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}});
    level = 95.0;
  }
  if (v <= 3) Append({{11, 0}, {11, 1}, {11, 2}, {12, 0}, {12, 1}, {12, 2}});
  confidence_.SetValue(level);
  return true;
}

bool CStatVariableTable::Write(std::ostream& os) {
  zad::WriteLE(os, static_cast<uint32_t>(statistics_.size()));
  for (CStatVariable& s : statistics_)
    if (!s.Save(os)) return false;
  zad::WriteLE(os, nSigma1_.GetValue());
  zad::WriteLE(os, nSigma2_.GetValue());
  zad::WriteLE(os, confidence_.GetValue());
  return os.good();
}

double ConfidenceHalfWidth(double levelPercent, unsigned n, double s) {
  if (n < 2) return 0.0;
  const double t = StudentTQuantile((1.0 - levelPercent / 100.0) / 2.0, static_cast<double>(n - 1));
  return std::isfinite(t) ? t * s / std::sqrt(static_cast<double>(n)) : 0.0;
}

}  // namespace NPartlib
