// Versioned persistence. Every stored object derives from CDataContainer
// (one version byte, then its body) or CBaseDataContainer (no version byte),
// and moves its fields little-endian through an SStreamRef, which holds
// either an input or an output stream so one field list serves both ways.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <boost/variant.hpp>

namespace NMeta {
struct IsDataContainer {};
struct IsIterable {};
}  // namespace NMeta

class SStreamRef {
 public:
  explicit SStreamRef(std::istream* is) : stream_(is) {}
  explicit SStreamRef(std::ostream* os) : stream_(os) {}

  std::istream& GetIStream() const { return *boost::get<std::istream*>(stream_); }
  std::ostream& GetOStream() const { return *boost::get<std::ostream*>(stream_); }
  bool IsReading() const { return stream_.which() == 0; }
  bool IsGood() const;
  bool CanRead() const { return IsReading() && IsGood(); }
  bool CanWrite() const { return !IsReading() && IsGood(); }
  void Bytes(void* address, size_t n);
  void SetFail();

  // Convenience for plain little-endian fields (integers, doubles, PODs).
  template <class T>
  void Value(T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof(T));
  }

 private:
  boost::variant<std::istream*, std::ostream*> stream_;
};

class CDataContainer : public NMeta::IsDataContainer {
 public:
  CDataContainer() = default;
  CDataContainer(const CDataContainer& o) : storedVersion_(o.storedVersion_) {}
  CDataContainer& operator=(const CDataContainer& o) {
    storedVersion_ = o.storedVersion_;
    return *this;
  }
  virtual ~CDataContainer() = default;

  virtual void Reset() {}
  virtual uint8_t GetVersion() const { return 1; }
  virtual bool CanReadVersion(uint8_t /*version*/) const { return false; }
  // A version byte of 0 marks no record, except for the few records whose
  // first stored form carried that number.
  virtual bool ReadsVersionZero() const { return false; }
  virtual bool Load(std::istream& is);
  virtual bool Save(std::ostream& os);
  virtual bool Read(std::istream& /*is*/) { return true; }
  virtual bool Write(std::ostream& /*os*/) { return true; }
  virtual void Serialize(SStreamRef& ref, uint8_t version);

  void SetSerializer(std::function<void(SStreamRef&)> f) { serializer_ = std::move(f); }
  const std::function<void(SStreamRef&)>& GetSerializer() const { return serializer_; }
  uint8_t GetStoredVersion() const { return storedVersion_; }
  void SetStoredVersion(uint8_t v) { storedVersion_ = v; }

 private:
  std::function<void(SStreamRef&)> serializer_;
  uint8_t storedVersion_ = 0;
};

class CBaseDataContainer : public NMeta::IsDataContainer {
 public:
  virtual ~CBaseDataContainer() = default;
  virtual void Reset() = 0;
  virtual bool Load(std::istream& is);
  virtual bool Save(std::ostream& os) { return Write(os); }
  virtual bool Read(std::istream& is) = 0;
  virtual bool Write(std::ostream& os) = 0;
};

// Field functions: the shared forms of every body.
void Serialize(SStreamRef& ref, bool& b);                 // u16 0/1
void Serialize(SStreamRef& ref, std::vector<bool>& v);    // u32 count, u16 each
void Serialize(SStreamRef& ref, CDataContainer& c);       // version byte + body
void Serialize(SStreamRef& ref, CBaseDataContainer& c);   // body only
// A record (version byte and body) nested in a stream that holds more, read
// or written where the stream stands; true while the stream is good.
bool ReadNestedRecord(std::istream& is, CDataContainer& c);
bool WriteNestedRecord(std::ostream& os, CDataContainer& c);
// Enumerations stored as unsigned 16-bit values.
template <class E>
void SerializeEnum16(SStreamRef& ref, E& e) {
  uint16_t v = static_cast<uint16_t>(e);
  ref.Value(v);
  if (ref.IsReading() && ref.IsGood()) e = static_cast<E>(v);
}

// Size of the complete record (version byte and body), measured by running
// the writer into a counting sink.
uint32_t GetSerializedSize(const CDataContainer& c);

// An editor's record of the bodies of the objects it edits: detects changes
// and undoes them.
class CDataContainerSnapshot {
 public:
  CDataContainerSnapshot() = default;
  explicit CDataContainerSnapshot(CDataContainer& c) { Add(c); }
  ~CDataContainerSnapshot() = default;
  void Add(CDataContainer& c);
  bool IsChanged() const;
  void Remove(CDataContainer& c, bool restore);
  void Restore();
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    CDataContainer* container;
    std::string bytes;
  };
  static std::string Bytes(CDataContainer& c);
  static void ReadBack(CDataContainer& c, const std::string& bytes);
  std::vector<Entry> entries_;
};
