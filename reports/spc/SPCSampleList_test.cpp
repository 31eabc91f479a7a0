#include "reports/spc/SPCSampleList.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/StreamUtil.h"

namespace {

struct Bytes {
  std::ostringstream os{std::ios::binary};
  template <class T>
  Bytes& put(T v) {
    zad::WriteLE(os, v);
    return *this;
  }
  Bytes& u8(uint8_t v) { return put(v); }
  Bytes& u16(uint16_t v) { return put(v); }
  Bytes& i16(int16_t v) { return put(v); }
  Bytes& str(const CStr& s) {
    s.Write(os);
    return *this;
  }
  Bytes& spec(const char16_t* path) {
    CFileSpec(path).Write(os);
    return *this;
  }
  std::string bytes() const { return os.str(); }
};

std::vector<std::u16string> Paths(const CSPCSampleList& l) {
  std::vector<std::u16string> out;
  for (const CFileSpec& f : l.GetStoredFiles()) out.push_back(f.GetFullPath().Std());
  return out;
}

}  // namespace

TEST(SPCSampleListTest, EveryStoredVersionReads) {
  struct Case {
    const char* what;
    std::string bytes;
    bool folder;
  } cases[] = {
      {"version 3", Bytes().u8(3).i16(0).u16(2).spec(u"C:\\s\\a.smp").spec(u"C:\\s\\b.smp").bytes(), false},
      {"version 2: a byte, the count, a word and a spec are passed over",
       Bytes().u8(2).i16(1).u8(0x55).u16(2).u16(0x1234).spec(u"C:\\old\\x.smp").spec(u"C:\\s\\a.smp").spec(u"C:\\s\\b.smp").bytes(),
       true},
      {"version 1: a text after the flag, then as version 2",
       Bytes().u8(1).i16(0).str(u"old title").u8(7).u16(2).u16(9).spec(u"C:\\old\\x.smp").spec(u"C:\\s\\a.smp").spec(u"C:\\s\\b.smp").bytes(),
       false},
  };
  for (const Case& c : cases) {
    CSPCSampleList l;
    l.SetFiles({CFileSpec(u"C:\\before.smp")});
    std::istringstream is(c.bytes, std::ios::binary);
    ASSERT_TRUE(l.Load(is)) << c.what;
    EXPECT_EQ(Paths(l), (std::vector<std::u16string>{u"C:\\s\\a.smp", u"C:\\s\\b.smp"})) << c.what;
    EXPECT_EQ(l.IsWholeFolder(), c.folder) << c.what;
    EXPECT_EQ(is.peek(), std::char_traits<char>::eof()) << c.what << ": everything consumed";
  }
}

TEST(SPCSampleListTest, WritesVersion3AndRefusesWhatItCannotHold) {
  CSPCSampleList l;
  l.SetWholeFolder(true);
  l.SetFiles({CFileSpec(u"C:\\s\\a.smp")});
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(l.Save(os));
  EXPECT_EQ(os.str(), Bytes().u8(3).i16(1).u16(1).spec(u"C:\\s\\a.smp").bytes());

  const std::string bad[] = {
      Bytes().u8(4).i16(0).u16(0).bytes(),                    // a later version
      Bytes().u8(0).i16(0).u16(0).bytes(),                    // version 0
      Bytes().u8(3).i16(0).u16(40000).spec(u"C:\\a").bytes(),  // count beyond the bytes left
      Bytes().u8(3).i16(0).u16(2).spec(u"C:\\a").bytes(),      // cut short
  };
  for (const std::string& b : bad) {
    CSPCSampleList r;
    std::istringstream is(b, std::ios::binary);
    EXPECT_FALSE(r.Load(is));
  }

  // 65,536 files do not fit the count: no count and no file is written.
  CSPCSampleList big;
  big.SetFiles(std::vector<CFileSpec>(65536, CFileSpec(u"C:\\s\\a.smp")));
  EXPECT_FALSE(big.CanStore());
  std::ostringstream bos(std::ios::binary);
  EXPECT_FALSE(big.Save(bos));
  EXPECT_LE(bos.str().size(), 3u);
}
