#include "reports/framework/DataSetColumn.h"

#include <cmath>
#include <limits>

void CDataSetColumn::AddText(const CStr& text) {
  kind_ = kText;
  texts_.emplace_back(text);
}

void CDataSetColumn::AddText(const CFormattedText& text) {
  kind_ = kText;
  texts_.push_back(text);
}

void CDataSetColumn::AddNumber(double v) {
  kind_ = kNumber;
  numbers_.push_back(v);
}

void CDataSetColumn::SetNumbers(const std::vector<double>& values) {
  kind_ = kNumber;
  numbers_ = values;
}

void CDataSetColumn::AddBlank() {
  if (kind_ == kNumber) numbers_.push_back(std::numeric_limits<double>::quiet_NaN());
  else AddText(CStr(u" "));
}

void CDataSetColumn::Clear() {
  kind_ = kEmpty;
  texts_.clear();
  numbers_.clear();
}

double CDataSetColumn::GetMax() const {
  if (kind_ != kNumber || numbers_.empty()) return 0;
  double m = numbers_[0];
  for (size_t i = 1; i < numbers_.size(); ++i)
    if (numbers_[i] > m) m = numbers_[i];
  return m;
}

double CDataSetColumn::GetMin() const {
  if (kind_ != kNumber || numbers_.empty()) return 0;
  double m = numbers_[0];
  for (size_t i = 1; i < numbers_.size(); ++i)
    if (numbers_[i] < m) m = numbers_[i];
  return m;
}
