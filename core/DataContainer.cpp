#include "core/DataContainer.h"

#include <boost/iostreams/stream.hpp>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "core/StreamUtil.h"

namespace {

// Discards what it receives and counts the bytes into a caller's counter.
class CCountSink {
 public:
  using char_type = char;
  using category = boost::iostreams::sink_tag;
  explicit CCountSink(uint64_t* counter) : counter_(counter) {}
  std::streamsize write(const char*, std::streamsize n) {
    *counter_ += static_cast<uint64_t>(n);
    return n;
  }

 private:
  uint64_t* counter_;
};

}  // namespace

bool SStreamRef::IsGood() const {
  if (IsReading()) return GetIStream().rdstate() == std::ios::goodbit;
  return GetOStream().rdstate() == std::ios::goodbit;
}

void SStreamRef::Bytes(void* address, size_t n) {
  if (!IsGood()) return;
  if (IsReading()) GetIStream().read(static_cast<char*>(address), static_cast<std::streamsize>(n));
  else GetOStream().write(static_cast<const char*>(address), static_cast<std::streamsize>(n));
}

void SStreamRef::SetFail() {
  if (IsReading()) GetIStream().clear(std::ios::failbit);
  else GetOStream().clear(std::ios::failbit);
}

bool ReadNestedRecord(std::istream& is, CDataContainer& c) {
  SStreamRef ref(&is);
  ::Serialize(ref, c);
  return ref.IsGood();
}

bool WriteNestedRecord(std::ostream& os, CDataContainer& c) {
  SStreamRef ref(&os);
  ::Serialize(ref, c);
  return ref.IsGood();
}

bool CDataContainer::Load(std::istream& is) { return ReadNestedRecord(is, *this); }

bool CDataContainer::Save(std::ostream& os) { return WriteNestedRecord(os, *this); }

void CDataContainer::Serialize(SStreamRef& ref, uint8_t /*version*/) {
  if (!ref.IsGood()) return;
  bool ok = ref.IsReading() ? Read(ref.GetIStream()) : Write(ref.GetOStream());
  if (!ok) ref.SetFail();
}

bool CBaseDataContainer::Load(std::istream& is) {
  if (!Read(is)) {
    Reset();
    return false;
  }
  return true;
}

void Serialize(SStreamRef& ref, bool& b) {
  if (!ref.IsGood()) return;
  uint16_t v = b ? 1 : 0;
  ref.Bytes(&v, 2);
  if (ref.IsReading() && ref.IsGood()) b = v != 0;
}

void Serialize(SStreamRef& ref, std::vector<bool>& v) {
  uint32_t n = static_cast<uint32_t>(v.size());
  ref.Value(n);
  if (!ref.IsGood()) return;
  if (ref.IsReading()) {
    // The count comes from the file: elements are read one by one, so a
    // damaged count ends at the end of the stream instead of allocating.
    std::vector<bool> got;
    int64_t left = zad::RemainingBytes(ref.GetIStream());
    if (left >= 0 && static_cast<uint64_t>(n) * 2 > static_cast<uint64_t>(left)) {
      ref.SetFail();
      return;
    }
    if (left >= 0) {
      // The stream holds them all: one read (a report type's exclusions are
      // a flag per collected point, read with every type).
      if (n > 0) {
        std::string raw(size_t{n} * 2, '\0');
        ref.Bytes(raw.data(), raw.size());
        if (!ref.IsGood()) return;
        got.reserve(n);
        for (uint32_t i = 0; i < n; ++i) got.push_back(raw[2 * size_t{i}] != 0 || raw[2 * size_t{i} + 1] != 0);
      }
    } else {
      for (uint32_t i = 0; i < n; ++i) {
        uint16_t e = 0;
        ref.Bytes(&e, 2);
        if (!ref.IsGood()) return;
        got.push_back(e != 0);
      }
    }
    v = std::move(got);
  } else {
    for (bool b : v) {
      uint16_t e = b ? 1 : 0;
      ref.Bytes(&e, 2);
    }
  }
}

void Serialize(SStreamRef& ref, CDataContainer& c) {
  uint8_t v = c.GetVersion();
  ref.Bytes(&v, 1);
  if (ref.CanRead()) {
    if (v == 0 && !c.ReadsVersionZero()) {
      ref.SetFail();
      return;
    }
    c.SetStoredVersion(v);
    if (v > c.GetVersion() && !c.CanReadVersion(v)) {
      ref.SetFail();
      return;
    }
  }
  c.Serialize(ref, v);
  if (ref.IsReading() && !ref.IsGood()) c.Reset();
}

void Serialize(SStreamRef& ref, CBaseDataContainer& c) {
  if (!ref.IsGood()) return;
  if (ref.IsReading()) c.Load(ref.GetIStream());
  else c.Save(ref.GetOStream());
}

uint32_t GetSerializedSize(const CDataContainer& c) {
  uint64_t counter = 0;
  {
    boost::iostreams::stream<CCountSink> os(CCountSink(&counter), 4096);
    SStreamRef ref(static_cast<std::ostream*>(&os));
    // The writer is logically const: it only reads the object's fields.
    Serialize(ref, const_cast<CDataContainer&>(c));
    os.flush();
  }
  return static_cast<uint32_t>(counter);
}

std::string CDataContainerSnapshot::Bytes(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  SStreamRef ref(static_cast<std::ostream*>(&os));
  if (c.GetSerializer()) {
    c.GetSerializer()(ref);
  } else {
    c.SetStoredVersion(c.GetVersion());
    c.Serialize(ref, c.GetVersion());
  }
  return os.str();
}

void CDataContainerSnapshot::ReadBack(CDataContainer& c, const std::string& bytes) {
  std::istringstream is(bytes, std::ios::binary);
  SStreamRef ref(static_cast<std::istream*>(&is));
  if (c.GetSerializer()) {
    c.GetSerializer()(ref);
  } else {
    c.SetStoredVersion(c.GetVersion());
    c.Serialize(ref, c.GetVersion());
  }
}

void CDataContainerSnapshot::Add(CDataContainer& c) { entries_.push_back({&c, Bytes(c)}); }

bool CDataContainerSnapshot::IsChanged() const {
  bool changed = false;
  for (const auto& e : entries_) {
    std::string now = Bytes(*e.container);
    if (!changed && now != e.bytes) changed = true;
  }
  return changed;
}

void CDataContainerSnapshot::Remove(CDataContainer& c, bool restore) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->container != &c) continue;
    if (restore) ReadBack(c, it->bytes);
    entries_.erase(it);
    return;
  }
}

void CDataContainerSnapshot::Restore() {
  for (auto& e : entries_) ReadBack(*e.container, e.bytes);
}
