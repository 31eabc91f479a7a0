// TDynamicTableBase<T>: an ordered table of values with a default element
// that answers for every index past the end. Indices and counts are 16-bit,
// as in the stored tables that use it. CTabularList is the table of doubles.
#pragma once
#include <cstdint>
#include <vector>

template <class T>
class TDynamicTableBase {
 public:
  TDynamicTableBase() = default;
  explicit TDynamicTableBase(const T& defaultElement) : default_(defaultElement) {}
  TDynamicTableBase(const TDynamicTableBase&) = default;
  virtual ~TDynamicTableBase() = default;

  // Copies the other's elements; this table keeps its own default element.
  TDynamicTableBase& operator=(const TDynamicTableBase& o) {
    if (this != &o) items_ = o.items_;
    return *this;
  }

  uint16_t GetCount() const { return static_cast<uint16_t>(items_.size()); }
  // Element i, or the default element when i is not below the count.
  const T& GetAt(uint16_t i) const { return i < items_.size() ? items_[i] : default_; }
  T& GetAt(uint16_t i) { return i < items_.size() ? items_[i] : default_; }
  const T& GetDefault() const { return default_; }
  T& GetDefault() { return default_; }

  // Appends a copy; answers 1.
  int Add(const T& e) {
    items_.push_back(e);
    return 1;
  }
  // Inserts a copy before index (index == count appends); 0 and no change
  // when index is above the count.
  int InsertAt(const T& e, uint16_t index) {
    if (index > items_.size()) return 0;
    items_.insert(items_.begin() + index, e);
    return 1;
  }
  virtual bool RemoveAt(uint16_t index) {
    if (index >= items_.size()) return false;
    items_.erase(items_.begin() + index);
    return true;
  }
  virtual void Clear() { items_.clear(); }
  // Cuts the table to n elements or appends copies of the default element.
  virtual uint16_t SetSize(uint16_t n) {
    items_.resize(n, default_);
    return GetCount();
  }

 protected:
  T default_{};
  std::vector<T> items_;
};

class CTabularList : public TDynamicTableBase<double> {};
