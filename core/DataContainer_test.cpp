#include "core/DataContainer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/Str.h"

namespace {

// A class at version 3 whose body grew over time: v1 (a, name), v2 adds b, v3 adds flags.
class CThing : public CDataContainer {
 public:
  CThing() { Reset(); }
  void Reset() override {
    a = 7;
    b = 1.5;
    name = CStr(u"default");
    flags = {true};
    ok = false;
    readVersion = 0;
  }
  uint8_t GetVersion() const override { return 3; }
  bool CanReadVersion(uint8_t v) const override { return v == 4 && acceptFour; }
  void Serialize(SStreamRef& ref, uint8_t version) override {
    readVersion = version;
    ref.Value(a);
    ::Serialize(ref, name);
    if (version >= 2) ref.Value(b);
    if (version >= 3) {
      ::Serialize(ref, flags);
      ::Serialize(ref, ok);
    }
  }
  int32_t a;
  double b;
  CStr name;
  std::vector<bool> flags;
  bool ok;
  bool acceptFour = false;
  uint8_t readVersion = 0;
};

class COneString : public CDataContainer {
 public:
  void Serialize(SStreamRef& ref, uint8_t) override { ::Serialize(ref, s); }
  CStr s;
};

std::string Save(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

}  // namespace

TEST(DataContainer, RoundTripAndOlderVersions) {
  CThing t;
  t.a = 42;
  t.b = -2.25;
  t.name = CStr(u"N\u2082");
  t.flags = {true, false, true};
  t.ok = true;
  std::string bytes = Save(t);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 3);
  EXPECT_EQ(GetSerializedSize(t), bytes.size());

  CThing u;
  std::istringstream is(bytes, std::ios::binary);
  ASSERT_TRUE(u.Load(is));
  EXPECT_EQ(u.a, 42);
  EXPECT_EQ(u.b, -2.25);
  EXPECT_EQ(u.name, t.name);
  EXPECT_EQ(u.flags, t.flags);
  EXPECT_TRUE(u.ok);
  EXPECT_EQ(u.GetStoredVersion(), 3);

  // A version-2 record: fields of version 3 keep their defaults.
  std::ostringstream v2(std::ios::binary);
  v2.put(2);
  int32_t a = 5;
  v2.write(reinterpret_cast<char*>(&a), 4);
  CStr(u"old").Write(v2);
  double b = 9.0;
  v2.write(reinterpret_cast<char*>(&b), 8);
  CThing w;
  std::istringstream is2(v2.str(), std::ios::binary);
  ASSERT_TRUE(w.Load(is2));
  EXPECT_EQ(w.readVersion, 2);
  EXPECT_EQ(w.GetStoredVersion(), 2);
  EXPECT_EQ(w.a, 5);
  EXPECT_EQ(w.b, 9.0);
  EXPECT_EQ(w.flags, std::vector<bool>{true});
}

TEST(DataContainer, VersionRules) {
  CThing t;
  t.a = 99;
  // version byte 0: fails, object untouched (not Reset)
  {
    std::istringstream is(std::string("\0\1\0\0\0", 5), std::ios::binary);
    EXPECT_FALSE(t.Load(is));
    EXPECT_EQ(t.a, 99);
  }
  // a newer version than the class knows: fails unless CanReadVersion accepts it
  std::string four = Save(t);
  four[0] = 4;
  {
    std::istringstream is(four, std::ios::binary);
    EXPECT_FALSE(t.Load(is));
    EXPECT_EQ(t.a, 99);
    EXPECT_EQ(t.GetStoredVersion(), 4);
  }
  {
    t.acceptFour = true;
    std::istringstream is(four, std::ios::binary);
    EXPECT_TRUE(t.Load(is));
    EXPECT_EQ(t.readVersion, 4);
  }
  // a body that stops halfway leaves the object as freshly Reset
  std::string full = Save(t);
  CThing u;
  u.a = 1234;
  std::istringstream is(full.substr(0, 8), std::ios::binary);
  EXPECT_FALSE(u.Load(is));
  CThing fresh;
  EXPECT_EQ(u.a, fresh.a);
  EXPECT_EQ(u.name, fresh.name);
}

TEST(DataContainer, FieldForms) {
  std::ostringstream os(std::ios::binary);
  SStreamRef w(static_cast<std::ostream*>(&os));
  bool t = true, f = false;
  std::vector<bool> v{true, false, true};
  Serialize(w, t);
  Serialize(w, f);
  Serialize(w, v);
  EXPECT_EQ(os.str(), std::string("\1\0\0\0" "\3\0\0\0\1\0\0\0\1\0", 14));

  std::istringstream is(std::string("\5\0", 2), std::ios::binary);
  SStreamRef r(static_cast<std::istream*>(&is));
  bool b = false;
  Serialize(r, b);
  EXPECT_TRUE(b);

  // a vector count larger than the stream fails instead of allocating
  std::istringstream huge(std::string("\xFF\xFF\xFF\x7F\1\0", 6), std::ios::binary);
  SStreamRef rh(static_cast<std::istream*>(&huge));
  std::vector<bool> hv{true};
  Serialize(rh, hv);
  EXPECT_FALSE(rh.IsGood());
  EXPECT_EQ(hv, std::vector<bool>{true});

  COneString one;
  EXPECT_EQ(GetSerializedSize(one), 8u);
}

// Flags read from a stream of known size (one read) and from one that cannot
// tell its size (element by element) give the same flags: any non-zero
// element is set, whichever of its bytes holds the bits.
TEST(DataContainer, FlagVectorsReadAlikeFromEveryStream) {
  // A stream buffer over a text that cannot seek, so its size is unknown.
  struct SForwardOnly : std::streambuf {
    explicit SForwardOnly(std::string t) : text(std::move(t)) { setg(text.data(), text.data(), text.data() + text.size()); }
    std::string text;
  };
  const std::string elements[] = {std::string("\0\0", 2), std::string("\1\0", 2), std::string("\0\1", 2),
                                  std::string("\xFF\xFF", 2), std::string("\0\x80", 2)};
  for (size_t count : {size_t{0}, size_t{1}, size_t{5}, size_t{40}}) {
    std::string bytes(4, '\0');
    bytes[0] = static_cast<char>(count);
    std::vector<bool> expected;
    for (size_t i = 0; i < count; ++i) {
      bytes += elements[(i * 3) % 5];
      expected.push_back((i * 3) % 5 != 0);
    }
    bytes += "after";
    for (bool seekable : {true, false}) {
      SCOPED_TRACE(testing::Message() << count << (seekable ? " seekable" : " forward only"));
      std::istringstream known(bytes, std::ios::binary);
      SForwardOnly buffer(bytes);
      std::istream unknown(&buffer);
      std::istream& is = seekable ? static_cast<std::istream&>(known) : unknown;
      SStreamRef r(&is);
      std::vector<bool> v{true, true};
      Serialize(r, v);
      EXPECT_TRUE(r.IsGood());
      EXPECT_EQ(v, expected);
      std::string rest;
      is >> rest;
      EXPECT_EQ(rest, "after");
    }
  }
  // Cut inside the flags: the stream fails and the vector keeps its flags.
  for (bool seekable : {true, false}) {
    const std::string cut("\3\0\0\0\1\0\1", 7);
    std::istringstream known(cut, std::ios::binary);
    SForwardOnly buffer(cut);
    std::istream unknown(&buffer);
    std::istream& is = seekable ? static_cast<std::istream&>(known) : unknown;
    SStreamRef r(&is);
    std::vector<bool> v{false};
    Serialize(r, v);
    EXPECT_FALSE(r.IsGood());
    EXPECT_EQ(v, std::vector<bool>{false});
  }
}

TEST(DataContainer, DirectionObjectAndCopy) {
  std::istringstream is("x");
  SStreamRef r(static_cast<std::istream*>(&is));
  EXPECT_TRUE(r.IsReading());
  EXPECT_THROW(r.GetOStream(), boost::bad_get);

  CThing a;
  a.SetSerializer([](SStreamRef&) {});
  std::istringstream rec(std::string("\2\5\0\0\0", 5), std::ios::binary);
  a.Load(rec);
  CThing b(a);
  EXPECT_EQ(b.GetStoredVersion(), a.GetStoredVersion());
  EXPECT_FALSE(static_cast<bool>(b.GetSerializer()));
}

TEST(DataContainer, SnapshotDetectsAndUndoesChanges) {
  CThing t;
  CDataContainerSnapshot snap(t);
  EXPECT_FALSE(snap.IsChanged());
  t.a = 1;
  t.a = 7;
  EXPECT_FALSE(snap.IsChanged());
  t.name = CStr(u"edited");
  EXPECT_TRUE(snap.IsChanged());
  snap.Restore();
  EXPECT_EQ(t.name, CStr(u"default"));
  EXPECT_FALSE(snap.IsChanged());

  CThing u;
  snap.Add(u);
  u.a = 3;
  EXPECT_TRUE(snap.IsChanged());
  snap.Remove(u, true);
  EXPECT_EQ(u.a, 7);
  EXPECT_EQ(snap.Size(), 1u);
  EXPECT_FALSE(CDataContainerSnapshot().IsChanged());

  // An override serialiser replaces the body in snapshots only.
  COneString o;
  int calls = 0;
  o.SetSerializer([&](SStreamRef& ref) {
    ++calls;
    Serialize(ref, o.s);
  });
  CDataContainerSnapshot s2(o);
  o.s = CStr(u"changed");
  EXPECT_TRUE(s2.IsChanged());
  s2.Restore();
  EXPECT_TRUE(o.s.IsEmpty());
  EXPECT_GE(calls, 3);
}
