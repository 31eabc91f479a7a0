// CNumMatrix<T>: a matrix stored as an array of row vectors, the work matrix
// of the least-squares solvers. Element (i, j) is element j of row i.
// Resizing keeps storage wherever it is large enough (the row array when the
// row count fits, each row by the growth rule of CNumVector); values are not
// kept by a resize that reallocates.
#pragma once
#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>

#include "models/NumVector.h"

template <class T>
class CNumMatrix {
 public:
  CNumMatrix() = default;
  CNumMatrix(uint32_t rows, uint32_t columns) { Resize(rows, columns, false); }
  CNumMatrix(uint32_t rows, uint32_t columns, const T& value) {
    Resize(rows, columns, false);
    Fill(value);
  }
  CNumMatrix(const CNumMatrix& o) { *this = o; }
  CNumMatrix(CNumMatrix&& o) noexcept { Swap(o); }
  ~CNumMatrix() { Resize(0, 0); }

  CNumMatrix& operator=(const CNumMatrix& o) {
    if (this == &o) return *this;
    Resize(o.rows_, o.columns_);
    for (uint32_t i = 0; i < rows_; ++i) rowArray_[i].Assign(o.rowArray_[i]);
    return *this;
  }
  CNumMatrix& operator=(CNumMatrix&& o) noexcept {
    if (this != &o) {
      Resize(0, 0);
      Swap(o);
    }
    return *this;
  }
  void Swap(CNumMatrix& o) noexcept {
    std::swap(rowCapacity_, o.rowCapacity_);
    std::swap(rows_, o.rows_);
    std::swap(columns_, o.columns_);
    std::swap(rowArray_, o.rowArray_);
  }

  // keepStorage false marks the matrix empty first (used by constructors).
  void Resize(uint32_t rows, uint32_t columns, bool keepStorage = true) {
    if (!keepStorage) {
      rowArray_.reset();
      rowCapacity_ = rows_ = columns_ = 0;
    }
    if (rows == 0) {
      rowArray_.reset();
      rowCapacity_ = 0;
      rows_ = 0;
      columns_ = columns;
      return;
    }
    if (rows > rowCapacity_) {
      rowArray_ = std::make_unique<CNumVector<T>[]>(rows);
      rowCapacity_ = rows;
    } else if (rows == rows_ && columns == columns_) {
      return;
    }
    rows_ = rows;
    columns_ = columns;
    for (uint32_t i = 0; i < rows_; ++i) rowArray_[i].SetSize(columns);
  }
  void Fill(const T& value) {
    for (uint32_t i = 0; i < rows_; ++i) rowArray_[i].Fill(value);
  }

  uint32_t GetRows() const { return rows_; }
  uint32_t GetColumns() const { return columns_; }
  uint32_t GetRowCapacity() const { return rowCapacity_; }

  CNumVector<T>& operator[](uint32_t i) {
    assert(i < rows_);
    return rowArray_[i];
  }
  const CNumVector<T>& operator[](uint32_t i) const {
    assert(i < rows_);
    return rowArray_[i];
  }
  T& operator()(uint32_t i, uint32_t j) { return rowArray_[i][j]; }
  const T& operator()(uint32_t i, uint32_t j) const { return rowArray_[i][j]; }

 private:
  uint32_t rowCapacity_ = 0;
  uint32_t rows_ = 0;
  uint32_t columns_ = 0;
  std::unique_ptr<CNumVector<T>[]> rowArray_;
};

// CSharedNumMatrix<T>: a matrix whose copies share one storage until one of
// them is changed (copy on write). A stored table is copied into every fresh
// record that takes its defaults, and read far more often than changed: its
// rows are copied only when a copy is written. Every non-const access counts
// as a write and gives the copy its own rows first; reads go through the
// const accessors (or Get()).
// A reference or pointer into the storage is good only until the next copy,
// assignment or write of this matrix: a reference taken for writing and used
// after the matrix was copied would write into the copy as well, and one
// taken for reading may be left on the storage a write moved away from.
template <class T>
class CSharedNumMatrix {
 public:
  CSharedNumMatrix() = default;
  CSharedNumMatrix(const CSharedNumMatrix&) = default;
  CSharedNumMatrix(CSharedNumMatrix&&) noexcept = default;
  CSharedNumMatrix& operator=(const CSharedNumMatrix&) = default;
  CSharedNumMatrix& operator=(CSharedNumMatrix&&) noexcept = default;
  CSharedNumMatrix& operator=(CNumMatrix<T>&& m) {
    shared_ = std::make_shared<CNumMatrix<T>>(std::move(m));
    return *this;
  }
  CSharedNumMatrix& operator=(const CNumMatrix<T>& m) {
    shared_ = std::make_shared<CNumMatrix<T>>(m);
    return *this;
  }

  const CNumMatrix<T>& Get() const { return shared_ ? *shared_ : Empty(); }
  // This copy's own matrix, to change.
  CNumMatrix<T>& Mutable() {
    if (!shared_)
      shared_ = std::make_shared<CNumMatrix<T>>();
    else if (shared_.use_count() > 1)
      shared_ = std::make_shared<CNumMatrix<T>>(*shared_);
    else  // the last other owner may have let go in another thread: its
          // reads of the storage come before the writes that follow here
      std::atomic_thread_fence(std::memory_order_acquire);
    return *shared_;
  }
  operator const CNumMatrix<T>&() const { return Get(); }
  operator CNumMatrix<T>&() { return Mutable(); }

  uint32_t GetRows() const { return Get().GetRows(); }
  uint32_t GetColumns() const { return Get().GetColumns(); }
  const CNumVector<T>& operator[](uint32_t i) const { return Get()[i]; }
  CNumVector<T>& operator[](uint32_t i) { return Mutable()[i]; }
  const T& operator()(uint32_t i, uint32_t j) const { return Get()(i, j); }
  T& operator()(uint32_t i, uint32_t j) { return Mutable()(i, j); }
  void Resize(uint32_t rows, uint32_t columns) { Mutable().Resize(rows, columns); }
  void Fill(const T& value) { Mutable().Fill(value); }

 private:
  static const CNumMatrix<T>& Empty() {
    static const CNumMatrix<T> empty;
    return empty;
  }
  std::shared_ptr<CNumMatrix<T>> shared_;
};
