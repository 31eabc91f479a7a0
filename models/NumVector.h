// CNumVector<T>: the dynamic array under all numerical code (measured data,
// solver work arrays, stored tables). It keeps a count and a capacity; every
// operation that sets the size to n reallocates only when the capacity is
// below n or n is 0, so work arrays reused in loops keep their storage.
// A reallocation leaves the values undefined unless the operation says it
// copies them (Resize keeps the first values, assignment copies the source).
#pragma once
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <type_traits>
#include <utility>

// Storage of large vectors of plain values, kept for reuse: a calculation on
// a long isotherm makes a dozen vectors of the same size and frees them all
// when it ends; given back to the system and faulted in again by the next
// one, their pages cost more than the calculation. A block of at least
// kMinBytes freed here is kept (a few megabytes per thread at most) and
// handed out again for a vector of the same byte size.
namespace numvec {
constexpr size_t kMinBytes = 16384;
void* TakeBlock(size_t bytes);             // null when none is kept
void GiveBlock(void* block, size_t bytes);  // keeps it or frees it
}  // namespace numvec

template <class T>
class CNumVector {
 public:
  using value_type = T;
  using size_type = uint32_t;

  CNumVector() = default;
  // count = capacity = n; values unset for arithmetic types.
  explicit CNumVector(uint32_t n) { Allocate(n); }
  CNumVector(uint32_t n, const T& value) {
    Allocate(n);
    std::fill(data_, data_ + n, value);
  }
  CNumVector(std::initializer_list<T> values) {
    Allocate(static_cast<uint32_t>(values.size()));
    std::copy(values.begin(), values.end(), data_);
  }
  // From a plain array of n values.
  CNumVector(uint32_t n, const T* values) {
    Allocate(n);
    if (n) std::copy(values, values + n, data_);
  }
  // A copy has capacity = count.
  CNumVector(const CNumVector& o) {
    Allocate(o.count_);
    if (count_) std::copy(o.data_, o.data_ + count_, data_);
  }
  CNumVector(CNumVector&& o) noexcept
      : count_(std::exchange(o.count_, 0)),
        capacity_(std::exchange(o.capacity_, 0)),
        data_(std::exchange(o.data_, nullptr)) {}
  ~CNumVector() { Free(); }

  // Size set from the source by the growth rule, then element copy.
  CNumVector& operator=(const CNumVector& o) {
    if (this != &o) Assign(o);
    return *this;
  }
  CNumVector& operator=(CNumVector&& o) noexcept {
    if (this != &o) {
      Free();
      count_ = std::exchange(o.count_, 0);
      capacity_ = std::exchange(o.capacity_, 0);
      data_ = std::exchange(o.data_, nullptr);
    }
    return *this;
  }
  void Assign(const CNumVector& o) {
    if (this == &o) return;
    SetSize(o.count_);
    if (count_) std::copy(o.data_, o.data_ + count_, data_);
  }

  // Growth rule: reallocate (values undefined) only when capacity < n or
  // n == 0; otherwise only the count changes.
  void SetSize(uint32_t n) {
    if (capacity_ < n || n == 0) {
      Free();
      Allocate(n);
    } else {
      count_ = n;
    }
  }
  // Like SetSize, keeping the first min(old, n) values.
  void Resize(uint32_t n) {
    if (n <= capacity_ && n != 0) {
      count_ = n;
      return;
    }
    if (n == 0) {
      Free();
      return;
    }
    CNumVector tmp(n);
    std::move(data_, data_ + std::min(count_, n), tmp.data_);
    Swap(tmp);
  }
  // Sets the size and fills every element.
  void Fill(uint32_t n, const T& value) {
    SetSize(n);
    std::fill(data_, data_ + count_, value);
  }
  void Fill(const T& value) { std::fill(data_, data_ + count_, value); }
  // Appends one value (grows the storage geometrically, keeping values).
  void Append(const T& value) {
    if (count_ == capacity_) {
      uint32_t cap = capacity_ < 8 ? 8 : capacity_ + capacity_ / 2;
      CNumVector tmp(cap);
      std::move(data_, data_ + count_, tmp.data_);
      tmp.count_ = count_;
      Swap(tmp);
    }
    data_[count_++] = value;
  }
  void Clear() { Free(); }
  void Swap(CNumVector& o) noexcept {
    std::swap(count_, o.count_);
    std::swap(capacity_, o.capacity_);
    std::swap(data_, o.data_);
  }

  // A double vector from a float vector, each value widened.
  template <class F = T>
  static CNumVector CopyFromFloat(const CNumVector<float>& src)
    requires std::is_same_v<F, double>
  {
    CNumVector v(src.GetCount());
    for (uint32_t i = 0; i < src.GetCount(); ++i) v[i] = src[i];
    return v;
  }
  // A byte-flag vector: 1 where the source element is non-zero, else 0.
  template <class F = T>
  static CNumVector CopyAsFlags(const CNumVector<unsigned char>& src)
    requires std::is_same_v<F, unsigned char>
  {
    CNumVector v(src.GetCount());
    for (uint32_t i = 0; i < src.GetCount(); ++i) v[i] = src[i] != 0 ? 1 : 0;
    return v;
  }

  uint32_t GetCount() const { return count_; }
  uint32_t GetCapacity() const { return capacity_; }
  uint32_t size() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  T* GetData() { return data_; }
  const T* GetData() const { return data_; }
  T& operator[](uint32_t i) {
    assert(i < count_);
    return data_[i];
  }
  const T& operator[](uint32_t i) const {
    assert(i < count_);
    return data_[i];
  }
  T& Last() { return data_[count_ - 1]; }
  const T& Last() const { return data_[count_ - 1]; }
  T* begin() { return data_; }
  T* end() { return data_ + count_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + count_; }

  // Binary form (double vectors in stored records): u32 count, then count
  // little-endian IEEE doubles. A count above kMaxBinaryCount, or a stream
  // that ends early, leaves the stream failed and the vector unchanged.
  static constexpr uint32_t kMaxBinaryCount = 10'000'000;
  // Defined for double vectors only.
  std::istream& ReadBinary(std::istream& is);
  std::ostream& WriteBinary(std::ostream& os) const;

 private:
  // Plain values live in raw storage (values unset, as new T[n] leaves
  // them), which the block store can keep and hand out again.
  static constexpr bool kPlain = std::is_trivially_default_constructible_v<T> &&
                                 std::is_trivially_destructible_v<T> && alignof(T) <= alignof(std::max_align_t);
  void Allocate(uint32_t n) {
    count_ = capacity_ = n;
    if (!n) {
      data_ = nullptr;
    } else if constexpr (kPlain) {
      const size_t bytes = size_t{n} * sizeof(T);
      void* block = bytes >= numvec::kMinBytes ? numvec::TakeBlock(bytes) : nullptr;
      data_ = static_cast<T*>(block ? block : ::operator new(bytes));
    } else {
      data_ = new T[n];
    }
  }
  void Free() {
    if constexpr (kPlain) {
      if (data_) numvec::GiveBlock(data_, size_t{capacity_} * sizeof(T));
    } else {
      delete[] data_;
    }
    data_ = nullptr;
    count_ = capacity_ = 0;
  }

  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  T* data_ = nullptr;
};

using CNumDoubleVector = CNumVector<double>;

template <>
std::istream& CNumVector<double>::ReadBinary(std::istream& is);
template <>
std::ostream& CNumVector<double>::WriteBinary(std::ostream& os) const;
