// CDataSetColumn: one column of report cells, all text or all numbers,
// shared by tables, graph curves and exports. NaN marks an empty numeric cell.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "reports/framework/FormattedText.h"

class CDataSetColumn {
 public:
  using Ptr = std::shared_ptr<CDataSetColumn>;
  enum EKind : int { kEmpty = 0, kText = 1, kNumber = 2 };

  static Ptr Create() { return Ptr(new CDataSetColumn()); }
  CDataSetColumn(const CDataSetColumn&) = delete;
  CDataSetColumn& operator=(const CDataSetColumn&) = delete;

  void AddText(const CStr& text);
  void AddText(const CFormattedText& text);
  void AddNumber(double v);
  void SetNumbers(const std::vector<double>& values);
  void SetNumbers(std::vector<double>&& values);
  void AddBlank();
  void Clear();
  int GetKind() const { return kind_; }
  size_t GetCount() const { return kind_ == kText ? texts_.size() : numbers_.size(); }
  // NaN first cells are answered as they are: callers that scale from the
  // data (graph autoscaling) skip NaN themselves.
  double GetMax() const;
  double GetMin() const;

  const std::vector<CFormattedText>& GetTexts() const { return texts_; }
  std::vector<CFormattedText>& Texts() { return texts_; }
  const std::vector<double>& GetNumbers() const { return numbers_; }
  // Counts the changes of the column's kind and numbers: a graph keeps its
  // points as converted for display while the count stays the same.
  uint64_t GetNumbersVersion() const { return version_; }

 private:
  CDataSetColumn() = default;
  int kind_ = kEmpty;
  uint64_t version_ = 0;
  std::vector<CFormattedText> texts_;
  std::vector<double> numbers_;
};
