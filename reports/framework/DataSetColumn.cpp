#include "reports/framework/DataSetColumn.h"

#include <cmath>
#include <limits>
#include <utility>

void CDataSetColumn::AddText(const CStr& text) {
  ++version_;
  kind_ = kText;
  texts_.emplace_back(text);
}

void CDataSetColumn::AddText(const CFormattedText& text) {
  ++version_;
  kind_ = kText;
  texts_.push_back(text);
}

void CDataSetColumn::AddNumber(double v) {
  ++version_;
  kind_ = kNumber;
  numbers_.push_back(v);
}

void CDataSetColumn::SetNumbers(const std::vector<double>& values) {
  ++version_;
  kind_ = kNumber;
  numbers_ = values;
}

void CDataSetColumn::SetNumbers(std::vector<double>&& values) {
  ++version_;
  kind_ = kNumber;
  numbers_ = std::move(values);
}

void CDataSetColumn::AddBlank() {
  ++version_;
  if (kind_ == kNumber) numbers_.push_back(std::numeric_limits<double>::quiet_NaN());
  else AddText(CStr(u" "));
}

void CDataSetColumn::Clear() {
  ++version_;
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
