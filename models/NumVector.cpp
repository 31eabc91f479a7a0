#include "models/NumVector.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"

namespace numvec {
namespace {

// At most kBlocks blocks and kMaxKeptBytes bytes per thread. The store is
// plain data (no destructor); the thread's guard below frees what it holds
// when the thread ends and closes it, so a vector freed later (a static one
// at the program's exit) frees its storage directly.
constexpr int kBlocks = 32;
constexpr size_t kMaxKeptBytes = size_t{8} << 20;
struct SStore {
  void* block[kBlocks];
  size_t bytes[kBlocks];
  int count;
  size_t kept;
  bool closed;
};
thread_local SStore t_store;

struct SStoreGuard {
  ~SStoreGuard() {
    for (int i = 0; i < t_store.count; ++i) ::operator delete(t_store.block[i]);
    t_store.count = 0;
    t_store.kept = 0;
    t_store.closed = true;
  }
};
thread_local SStoreGuard t_guard;

}  // namespace

// Under AddressSanitizer freed storage goes back at once, so that a use
// after a vector's end is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

void* TakeBlock(size_t bytes) {
  if (!kKeepBlocks) return nullptr;
  SStore& s = t_store;
  // The most recently kept block of the size first.
  for (int i = s.count - 1; i >= 0; --i) {
    if (s.bytes[i] != bytes) continue;
    void* b = s.block[i];
    s.kept -= bytes;
    --s.count;
    for (int j = i; j < s.count; ++j) {
      s.block[j] = s.block[j + 1];
      s.bytes[j] = s.bytes[j + 1];
    }
    return b;
  }
  return nullptr;
}

void GiveBlock(void* block, size_t bytes) {
  SStore& s = t_store;
  if (!kKeepBlocks || bytes < kMinBytes || bytes > kMaxKeptBytes || s.closed) {
    ::operator delete(block);
    return;
  }
  (void)&t_guard;  // the guard exists on every thread that keeps a block
  // Full: the oldest blocks go first.
  while (s.count > 0 && (s.count == kBlocks || s.kept + bytes > kMaxKeptBytes)) {
    ::operator delete(s.block[0]);
    s.kept -= s.bytes[0];
    --s.count;
    for (int j = 0; j < s.count; ++j) {
      s.block[j] = s.block[j + 1];
      s.bytes[j] = s.bytes[j + 1];
    }
  }
  s.block[s.count] = block;
  s.bytes[s.count] = bytes;
  ++s.count;
  s.kept += bytes;
}

}  // namespace numvec

template <>
std::istream& CNumVector<double>::ReadBinary(std::istream& is) {
  uint32_t n = 0;
  if (!zad::ReadLE(is, n)) return is;
  if (n > kMaxBinaryCount) {
    is.clear(std::ios::failbit);
    return is;
  }
  // A count that the stream cannot hold fails before anything is allocated.
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<uint64_t>(left) < uint64_t{n} * 8) {
    is.clear(std::ios::failbit);
    return is;
  }
  CNumVector<double> tmp(n);
  // The values are little-endian doubles, as the host's: read in one go.
  if (n > 0 && !is.read(reinterpret_cast<char*>(tmp.data_), static_cast<std::streamsize>(uint64_t{n} * 8)))
    return is;  // short read: vector unchanged
  if (capacity_ < n || n == 0) {
    Swap(tmp);
  } else {
    count_ = n;
    std::copy(tmp.data_, tmp.data_ + n, data_);
  }
  return is;
}

template <>
std::ostream& CNumVector<double>::WriteBinary(std::ostream& os) const {
  zad::WriteLE(os, count_);
  for (uint32_t i = 0; i < count_; ++i) zad::WriteLE(os, data_[i]);
  return os;
}
