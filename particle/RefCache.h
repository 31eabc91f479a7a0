// The process-wide store of the prepared distributions of comparison files
// (reference, limit and overlay samples): ten slots keyed by the file's full
// path, one slot per path. Every user holds the data through a shared
// pointer, so data that a changed file replaced, or that found no free slot,
// live exactly as long as their last user. A slot is reused only while no
// user holds its data.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "core/FileSpec.h"
#include "core/Str.h"

namespace NPartlib {

class CPreparedData;

class CRefCache {
 public:
  static constexpr unsigned kSlots = 10;
  using DataPtr = std::shared_ptr<CPreparedData>;
  // Opens a particle-sizing sample file and hands over its prepared data;
  // null when the sample does not read.
  using SampleOpener = std::function<std::unique_ptr<CPreparedData>(const CFileSpec&)>;
  enum EStatus : uint16_t { kNoData = 0, kLoaded = 4, kEmptyPath = 18 };

  CRefCache() = default;
  virtual ~CRefCache() = default;
  CRefCache(const CRefCache&) = delete;
  CRefCache& operator=(const CRefCache&) = delete;

  static CRefCache& Instance();
  // Installed by the shell with the family's sample; without it no
  // comparison file loads (and the event log says why).
  static void SetSampleOpener(SampleOpener opener);
  static bool HasSampleOpener();

  // The data of the file, loaded when no current slot holds them; null
  // when the file gives none (GetStatus says why).
  DataPtr Get(const CFileSpec& path);
  uint16_t GetStatus() const { return status_; }
  // Drops every slot (the users keep what they hold).
  void Clear();

  // For inspection.
  unsigned GetCursor() const { return cursor_; }
  const CStr& GetKey(unsigned slot) const { return slots_.at(slot).key; }
  // The number of users that hold the slot's data.
  long GetUseCount(unsigned slot) const;
  int FindSlot(const CStr& key) const;

 protected:
  // The loader: the file's status and data.
  virtual std::pair<uint16_t, DataPtr> Load(const CFileSpec& path);

 private:
  struct SSlot {
    DataPtr data;
    CStr key;
    int64_t loadTime = 0;
    uint64_t fileTime = 0;
  };
  static uint64_t CurrentFileTime(const CFileSpec& path);
  void Fill(SSlot& slot, const CStr& key, const DataPtr& data, uint64_t fileTime);
  DataPtr Insert(const CStr& key, const DataPtr& data, uint64_t fileTime);

  std::array<SSlot, kSlots> slots_;
  uint16_t status_ = kLoaded;
  unsigned cursor_ = kSlots - 1;
};

// The application names a particle-sizing sample file carries in its
// attribute 0.
bool IsParticleSampleAppName(const CStr& name);

}  // namespace NPartlib
