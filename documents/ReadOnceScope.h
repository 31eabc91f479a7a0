// CReadOnceScope: while one lives on a thread, a record file whose blocks are
// read there takes its bytes from the disk once, at the first block, and
// answers the later block reads from them, as long as nothing was written,
// cut, reopened or closed through the file since (plat::File::Stamp). Opening
// one sample reads most of its records two or three times (each record reads
// itself when it is made and again in the sample's read), which are the same
// bytes: within a scope they are read once. A change another program makes to
// the file meanwhile is seen by the next scope, as if made after this one.
#pragma once
#include <cstdint>

class CReadOnceScope {
 public:
  CReadOnceScope();
  ~CReadOnceScope();
  CReadOnceScope(const CReadOnceScope&) = delete;
  CReadOnceScope& operator=(const CReadOnceScope&) = delete;

  // The number of the outermost scope living on this thread, 0 when there is
  // none; each outermost scope has a number of its own, never used again.
  static uint64_t Current();
  // The largest file kept whole; a larger one is read block by block.
  static constexpr int64_t kMaxKeptBytes = 16 << 20;
};
