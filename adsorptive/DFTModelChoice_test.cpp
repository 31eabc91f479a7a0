#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "adsorptive/DFTModelSpec.h"
#include "adsorptive/DFTRegularization.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

void WriteModel(const std::string& path, const CStr& name, double t, int form = 2, size_t cut = 0) {
  CDFTModelSpecBase b;
  b.Set(0, 1, 0, t, CStr(u"N2"), name);
  std::ostringstream os(std::ios::binary);
  b.Write(os, form);
  os << "kernel bytes";
  std::string bytes = os.str();
  if (cut) bytes.resize(cut);
  ASSERT_EQ(plat::WriteFileAtomic(path, bytes), 0);
}

class DFTModelListTest : public ::testing::Test {
 protected:
  void SetUp() override { CDFTModelList::Instance().Clear(); }
  void TearDown() override { CDFTModelList::Instance().Clear(); }
  plat::testing::TempDir dir;
};

TEST_F(DFTModelListTest, ListsDf2AndDf3FilesAndLeavesOutTheRest) {
  struct SFile {
    const char* name;
    int kind;  // expected, 0 = not listed
    size_t cut;
  } files[] = {
      {"a.DF2", 1, 0}, {"b.df3", 2, 0}, {"c.DF", 0, 0}, {"d.DFx", 0, 0}, {"e.DF2", 0, 9}, {"f.df2x", 1, 0},
      {"g.txt", 0, 0},
  };
  for (const SFile& f : files) WriteModel(dir.File(f.name), CStr::FromUtf8(f.name), 77.3, 2, f.cut);
  CFileSpec folder = CFileSpec::FromNative(dir.Path() + "/");
  CDFTModelList& list = CDFTModelList::Instance();
  EXPECT_FALSE(list.ScanFolder(folder.GetFolder()));  // the truncated one
  for (const SFile& f : files) {
    CDFTModelSpec want;
    want.Set(0, 1, 0, 0, CStr(), CStr::FromUtf8(f.name));
    const int i = list.Find(want);
    if (f.kind == 0) {
      EXPECT_EQ(i, -1) << f.name;
      continue;
    }
    ASSERT_GE(i, 0) << f.name;
    EXPECT_EQ(list[static_cast<size_t>(i)].kernelKind, f.kind) << f.name;
    EXPECT_DOUBLE_EQ(list[static_cast<size_t>(i)].temperature, 77.3);
    EXPECT_EQ(list[static_cast<size_t>(i)].adsorptive, u"N2");
  }
  EXPECT_EQ(list.Size(), 3u);
}

TEST_F(DFTModelListTest, OldHeaderFormAndCaseOfNames) {
  WriteModel(dir.File("one.DF2"), CStr(u"Slit Model"), 87.3, 1);
  WriteModel(dir.File("two.DF2"), CStr(u"SLIT MODEL"), 87.3, 2);
  CDFTModelList& list = CDFTModelList::Instance();
  EXPECT_TRUE(list.ScanFolder(CFileSpec::FromNative(dir.Path() + "/").GetFolder()));
  ASSERT_EQ(list.Size(), 2u);
  CDFTModelSpec want;
  want.Set(0, 1, 0, 0, CStr(), CStr(u"slit model"));
  const int i = list.Find(want);
  ASSERT_GE(i, 0);
  // Both are listed; Find gives the first of directory order.
  EXPECT_EQ(list.Find(list[0]), 0);
  EXPECT_EQ(list.Find(list[1]), 0);
}

TEST_F(DFTModelListTest, MissingOrUnreadableFolderIsLoggedAndStartUpGoesOn) {
  CLogQuietScope quiet;
  LoadDFTModelFolder(CFileSpec::FromNative(dir.File("nope") + "/"));
  EXPECT_TRUE(CDFTModelList::Instance().IsEmpty());
  plat::MakeDirs(dir.File("locked"));
  WriteModel(dir.File("locked/a.DF2"), CStr(u"m"), 77);
  EXPECT_EQ(quiet.HeldBack().size(), 1u);  // 3351
  if (::geteuid() != 0) {  // a folder that cannot be listed is logged too
    ::chmod(dir.File("locked").c_str(), 0);
    LoadDFTModelFolder(CFileSpec::FromNative(dir.File("locked") + "/"));
    ::chmod(dir.File("locked").c_str(), 0700);
    EXPECT_EQ(quiet.HeldBack().size(), 2u);
    EXPECT_TRUE(CDFTModelList::Instance().IsEmpty());
  }
  LoadDFTModelFolder(CFileSpec::FromNative(dir.File("locked") + "/"));
  EXPECT_EQ(CDFTModelList::Instance().Size(), 1u);
}

// The missing folder's message names it; a folder without models says that
// instead of "not found".
TEST_F(DFTModelListTest, EmptyListMessagesNameTheFolder) {
  CLogQuietScope quiet;
  const CFileSpec missing = CFileSpec::FromNative(dir.File("nope") + "/");
  LoadDFTModelFolder(missing);
  ASSERT_EQ(quiet.HeldBack().size(), 1u);
  EXPECT_NE(quiet.HeldBack()[0].Find(missing.GetDisplayPath()), -1) << quiet.HeldBack()[0];
  EXPECT_EQ(quiet.HeldBack()[0].Find(CStr(u"%1%")), -1);
  plat::MakeDirs(dir.File("empty"));
  LoadDFTModelFolder(CFileSpec::FromNative(dir.File("empty") + "/"));
  const CStr text = CDFTModelList::Instance().EmptyListText();
  EXPECT_EQ(text, FormatTextWith(CStr(IDS_DFT_FOLDER_EMPTY),
                                 CFileSpec::FromNative(dir.File("empty") + "/").GetDisplayPath().ToWide()));
  EXPECT_NE(text.Find(CStr::FromUtf8(dir.File("empty"))), -1) << text;
}

// The program's own models go into a models folder that lacks them, once;
// a file of the same name holding another model keeps its place.
TEST_F(DFTModelListTest, ShippedModelsAreCopiedWhereTheModelIsMissing) {
  plat::MakeDirs(dir.File("shipped"));
  plat::MakeDirs(dir.File("models"));
  WriteModel(dir.File("shipped/carbon.DF3"), CStr(u"N2 carbon"), 77.35);
  plat::WriteFileAtomic(dir.File("shipped/readme.txt"), "not a model");
  WriteModel(dir.File("models/carbon.DF3"), CStr(u"the lab's own"), 77.35);
  const CFileSpec shipped = CFileSpec::FromNative(dir.File("shipped") + "/");
  const CFileSpec models = CFileSpec::FromNative(dir.File("models") + "/");
  EXPECT_EQ(InstallShippedDFTModels(shipped, models), 1);
  std::string own, copy, original;
  plat::ReadFile(dir.File("models/carbon.DF3"), own);
  plat::ReadFile(dir.File("models/carbon-1.DF3"), copy);
  plat::ReadFile(dir.File("shipped/carbon.DF3"), original);
  EXPECT_EQ(copy, original);
  EXPECT_NE(own, original) << "the lab's file of that name is left as it was";
  std::vector<std::string> names;
  plat::ListDir(dir.File("models"), names);
  EXPECT_EQ(names.size(), 2u);
  // Installed already: nothing more is copied.
  EXPECT_EQ(InstallShippedDFTModels(shipped, models), 0);
  ASSERT_TRUE(CDFTModelList::Instance().ScanFolder(models.GetFolder()));
  EXPECT_EQ(CDFTModelList::Instance().Size(), 2u);
  // No shipped folder, or no models folder: nothing happens.
  EXPECT_EQ(InstallShippedDFTModels(CFileSpec::FromNative(dir.File("none") + "/"), models), 0);
  EXPECT_EQ(InstallShippedDFTModels(shipped, CFileSpec::FromNative(dir.File("none") + "/")), 0);
}

TEST(DFTModelSpec, RecordRoundTripAndVersionOne) {
  CDFTModelSpec s;
  s.Set(1, 0, 1, 77.35, CStr(u"Ar"), CStr(u"Cylinder pores"));
  s.text3 = CStr(u"title");
  s.text4 = CStr(u"a longer description");
  s.path = CStr(u"C:\\m\\x.DF2");
  std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(s.Save(ss));
  CDFTModelSpec back;
  ss.seekg(0);
  ASSERT_TRUE(back.Load(ss));
  EXPECT_TRUE(back.SameModel(s));
  EXPECT_EQ(back.text4, s.text4);
  EXPECT_DOUBLE_EQ(back.temperature, 77.35);
  EXPECT_TRUE(back.path.IsEmpty());  // the path is never stored
  // Version 1: fixed ANSI fields.
  std::ostringstream os(std::ios::binary);
  s.CDFTModelSpecBase::Write(os, 1);
  std::istringstream is(os.str(), std::ios::binary);
  CDFTModelSpec old;
  ASSERT_TRUE(old.Load(is));
  EXPECT_EQ(old.GetStoredVersion(), 1);
  EXPECT_EQ(old.name, u"Cylinder pores");
  EXPECT_EQ(old.adsorptive, u"Ar");
  // Reset keeps the path.
  back.path = CStr(u"p");
  back.Reset();
  EXPECT_EQ(back.path, u"p");
  EXPECT_TRUE(back.name.IsEmpty());
}

TEST(DFTRegularization, FromNumber) {
  struct SCase {
    double x;
    uint16_t selection;
    double user;
  } cases[] = {{0.001, 5, 0.2}, {0.25, 14, 0.25}, {-0.25, 14, 0.25}, {100.0, 15, 0.2},
               {0.000004, 0, 0.2}, {3.16e-05, 2, 0.2}, {3e-05, 2, 0.2}, {0.2, 14, 0.2}};
  for (const SCase& c : cases) {
    CDFTRegularization r(c.x);
    EXPECT_EQ(r.GetSelection(), c.selection) << c.x;
    EXPECT_DOUBLE_EQ(r.GetParam(14), c.user) << c.x;
  }
  CDFTRegularization r;
  EXPECT_EQ(r.GetParam(16), 0.0);
  EXPECT_EQ(r.flag, 1);
  EXPECT_FALSE(r.GetDescription().IsEmpty());
}

std::string Record(uint8_t version, uint16_t selection, std::initializer_list<double> values, int flag = -1) {
  std::ostringstream os(std::ios::binary);
  zad::WriteLE(os, version);
  zad::WriteLE(os, selection);
  for (double v : values) zad::WriteLE(os, v);
  if (flag >= 0) zad::WriteLE(os, static_cast<uint16_t>(flag));
  return os.str();
}

TEST(DFTRegularization, StoredVersions) {
  // Choice 15 is never stored.
  CDFTRegularization r;
  r.params[15].SetValue(5);
  r.selection = 15;
  r.flag = 0;
  std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(r.Save(ss));
  CDFTRegularization back;
  ss.seekg(0);
  ASSERT_TRUE(back.Load(ss));
  EXPECT_DOUBLE_EQ(back.GetParam(15), 100.0);
  EXPECT_EQ(back.GetSelection(), 15);
  EXPECT_EQ(back.flag, 0);

  std::vector<double> fifteen;
  for (uint16_t i = 0; i < 15; ++i) fifteen.push_back(CDFTRegularization::DefaultParam(i));
  auto list15 = [&](std::initializer_list<double>) { return fifteen; };
  (void)list15;
  {  // version 1: the chosen of five values becomes choice 14
    std::istringstream is(Record(1, 3, {0.0, 0.5, 0.6, 0.7, 0.8}), std::ios::binary);
    CDFTRegularization v1;
    ASSERT_TRUE(v1.Load(is));
    EXPECT_EQ(v1.GetSelection(), 14);
    EXPECT_DOUBLE_EQ(v1.GetParam(14), 0.7);
    EXPECT_DOUBLE_EQ(v1.GetParam(3), 0.0001);
    EXPECT_EQ(v1.flag, 1);
  }
  auto full = [&](uint8_t v, uint16_t sel, int flag) {
    std::ostringstream os(std::ios::binary);
    zad::WriteLE(os, v);
    zad::WriteLE(os, sel);
    for (double x : fifteen) zad::WriteLE(os, x);
    if (flag >= 0) zad::WriteLE(os, static_cast<uint16_t>(flag));
    return os.str();
  };
  {
    std::istringstream is(full(3, 4, 0), std::ios::binary);
    CDFTRegularization v3;
    ASSERT_TRUE(v3.Load(is));
    EXPECT_EQ(v3.flag, 1);
    EXPECT_EQ(v3.GetSelection(), 4);
  }
  {
    std::istringstream is(full(4, 20, 0), std::ios::binary);
    CDFTRegularization v4;
    ASSERT_TRUE(v4.Load(is));
    EXPECT_EQ(v4.flag, 0);
    EXPECT_EQ(v4.GetSelection(), 0);  // 16 or more reads as 0
  }
  {
    std::istringstream is(full(2, 7, -1), std::ios::binary);
    CDFTRegularization v2;
    ASSERT_TRUE(v2.Load(is));
    EXPECT_EQ(v2.GetSelection(), 7);
  }
  for (uint8_t bad : {uint8_t{0}, uint8_t{5}}) {  // refused, defaults
    std::istringstream is(full(bad, 7, 0), std::ios::binary);
    CDFTRegularization vb;
    EXPECT_FALSE(vb.Load(is));
  }
  {  // a short record fails and resets
    std::string s = full(4, 7, 0);
    s.resize(30);
    std::istringstream is(s, std::ios::binary);
    CDFTRegularization vs;
    EXPECT_FALSE(vs.Load(is));
    EXPECT_EQ(vs.GetSelection(), 0);
  }
}

}  // namespace

#include "adsorptive/DFTModelChoice.h"
#include "adsorptive/ModelSpecChangeNotify.h"

namespace {

TEST_F(DFTModelListTest, ModelComboUnderTheFilters) {
  struct SFile {
    const char* file;
    const char16_t* name;
    double t;
  } files[] = {{"a.DF2", u"At 75", 75.0}, {"b.DF2", u"At 75.5", 75.5}, {"c.DF2", u"At 78.9", 78.9},
               {"d.DF2", u"At 79", 79.0}, {"e.DF2", u"slit", 77.0},   {"f.DF2", u"SLIT", 77.0}};
  for (const SFile& f : files) WriteModel(dir.File(f.file), CStr(f.name), f.t);
  CDFTModelList& list = CDFTModelList::Instance();
  ASSERT_TRUE(list.ScanFolder(CFileSpec::FromNative(dir.Path() + "/").GetFolder()));
  CDFTModelSpec spec;
  spec.Set(0, 1, 0, 0, CStr(), CStr(u"slit"));
  SDFTModelFilter filter;
  filter.Set(1, 77.0, CStr(u"n2"));
  SDFTModelChoices c = ListDFTModels(list, spec, filter);
  EXPECT_EQ(c.items.size(), 4u);  // 75 and 79 lie exactly 2 K away
  ASSERT_GE(c.selected, 0);
  // Names differing in case: the last of them is preselected, Find gives the first.
  size_t first = list.Size(), last = 0;
  for (size_t i = 0; i < list.Size(); ++i)
    if (list[i].SameModel(spec)) {
      first = std::min(first, i);
      last = i;
    }
  ASSERT_NE(first, last);
  EXPECT_EQ(list.Find(spec), static_cast<int>(first));
  EXPECT_EQ(c.items[static_cast<size_t>(c.selected)], list[last].name);
  // Family code 8 keeps the temperature filter.
  filter.Set(8, 300.0, CStr(u"Ar"));
  EXPECT_EQ(filter.temperature, 77.0);
  c = ListDFTModels(list, spec, filter);
  ASSERT_TRUE(c.placeholder);
  EXPECT_EQ(c.items[0], CStr(IDS_DFT_NO_MODEL));
  // The placeholder copies nothing; a model copies its texts.
  spec.text3 = CStr(u"mine");
  ApplyDFTModelChoice(list, spec, &c.items[0]);
  EXPECT_EQ(spec.text3, u"mine");
  const CStr at = CStr(u"At 78.9");
  ApplyDFTModelChoice(list, spec, &at);
  EXPECT_EQ(spec.name, u"At 78.9");
  EXPECT_DOUBLE_EQ(spec.temperature, 78.9);
  ApplyDFTModelChoice(list, spec, nullptr);
  EXPECT_TRUE(spec.name.IsEmpty());
}

TEST(DFTRegularization, ChoiceTexts) {
  CDFTRegularization r;
  r.params[14].SetValue(0.25);
  const std::vector<CStr> t = DFTRegularizationChoiceTexts(r);
  ASSERT_EQ(t.size(), 16u);
  EXPECT_EQ(t[5], u"0.00100");
  EXPECT_EQ(t[14], u"0.25000 (user)");
  EXPECT_EQ(t[15], CStr(IDS_DFT_REG_LAST_CHOICE));
}

TEST(ModelSpecChangeNotify, EventFormsCallThePlainOnesAndLetOthersRun) {
  struct SWatch : CModelSpecChangeNotify {
    int model = 0, value = 0, choice = 0;
    void OnModelChanged() override { ++model; }
    void OnRegularizationValueChanged() override { ++value; }
    void OnRegularizationChanged() override { ++choice; }
  } w;
  CModelSpecChangeNotify& n = w;
  EXPECT_EQ(n.OnModelChanged(static_cast<zEvent*>(nullptr)), 0);
  EXPECT_EQ(n.OnRegularizationValueChanged(static_cast<zEvent*>(nullptr)), 0);
  EXPECT_EQ(n.OnRegularizationChanged(static_cast<zEvent*>(nullptr)), 0);
  EXPECT_EQ(w.model + w.value + w.choice, 3);
}

}  // namespace

namespace {

CStr Paren(unsigned a, unsigned b) { return CStr(CStr(a).Std() + u" (" + CStr(b).Std() + u")"); }

}  // namespace

// Both records describe their members in order: the codes by their texts,
// the temperature as a number, the sixteen values by position and the flag
// as yes or no.
TEST(DFTModelChoiceMeta, ModelChoiceAndRegularizationDescribeTheirMembers) {
  CDFTModelSpec s;
  s.Set(1, 0, 1, 87.3, CStr(u"Ar"), CStr(u"Ar cylinder"));
  s.text3 = CStr(u"title");
  s.text4 = CStr(u"description");
  const NMeta::SMeta m = NMeta::Walk(s);
  ASSERT_EQ(m.members.size(), 8u);
  EXPECT_EQ(m.members[0].label, CStr(3617u));
  EXPECT_EQ(m.members[0].value, CStr(u"1"));
  EXPECT_EQ(m.members[0].text, CStr(3627u));
  EXPECT_EQ(m.members[1].text, CStr(3620u));
  EXPECT_EQ(m.members[2].text, CStr(3624u));
  EXPECT_EQ(m.members[4].value, CStr(u"Ar cylinder"));
  EXPECT_EQ(m.members[6].value, CStr(u"description"));
  EXPECT_EQ(m.members[7].label, Paren(3509, 3619));
  EXPECT_EQ(m.members[7].value, CStr(u"87.3"));
  s.geometry = 5;
  EXPECT_EQ(NMeta::Walk(s).members[2].text, NMeta::DefaultLabelText());

  CDFTRegularization r;
  r.selection = CDFTRegularization::kUserChoice;
  r.flag = 0;
  const NMeta::SMeta g = NMeta::Walk(r);
  ASSERT_EQ(g.members.size(), 3u);
  EXPECT_EQ(g.members[0].label, CStr(3465u));
  EXPECT_EQ(g.members[0].text, CStr(3615u));
  ASSERT_EQ(g.members[1].members.size(), 16u);
  EXPECT_EQ(g.members[1].members[1].value, CStr(u"1e-05"));
  EXPECT_EQ(g.members[1].members[15].value, CStr(u"100"));
  EXPECT_EQ(g.members[2].label, Paren(3555, 3616));
  EXPECT_EQ(g.members[2].text, CStr(10349u));
  r.flag = 1;
  r.selection = 3;
  const NMeta::SMeta on = NMeta::Walk(r);
  EXPECT_EQ(on.members[2].text, CStr(10348u));
  EXPECT_EQ(on.members[0].text, CStr(u"3"));
}

namespace {

// Records laid byte by byte from the layout tables, never by the class.
class CBytes {
 public:
  CBytes& U8(uint8_t v) {
    b_.push_back(static_cast<char>(v));
    return *this;
  }
  CBytes& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
  CBytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  CBytes& F64(double v) {
    uint64_t u = 0;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(u >> (8 * i)));
    return *this;
  }
  // The string record: marker 0xE0, form 1, byte count (0 when empty, else
  // two per code unit and two for the closing zero), UTF-16LE text and zero.
  CBytes& Str(std::u16string_view text) {
    U8(0xE0).U16(1).U32(text.empty() ? 0 : static_cast<uint32_t>(2 * text.size() + 2));
    if (text.empty()) return *this;
    for (char16_t c : text) U16(static_cast<uint16_t>(c));
    return U16(0);
  }
  // A fixed-width narrow field: the text, then zeros up to the width.
  CBytes& Fixed(std::string_view text, size_t width) {
    for (size_t i = 0; i < width; ++i) U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    return *this;
  }
  const std::string& Get() const { return b_; }

 private:
  std::string b_;
};

// Codes, temperature and the four texts in the order the layout gives.
CBytes& SpecFields(CBytes& b, uint16_t category, uint16_t type, uint16_t geometry, double t) {
  return b.U16(category).U16(type).U16(geometry).F64(t);
}

}  // namespace

// The stored model choice, version 2: version byte, three u16 codes, the
// temperature and four string records; version 1: the texts in fixed
// fields of 4, 40, 40 and 128 narrow bytes, a full field without a zero.
TEST(DFTModelSpec, RecordsLaidFromTheLayoutTable) {
  CBytes v2;
  v2.U8(2);
  SpecFields(v2, 1, 7, 1, 77.35).Str(u"Ar").Str(u"Cylinder pores").Str(u"").Str(u"note");
  CDFTModelSpec s;
  s.Set(1, 7, 1, 77.35, CStr(u"Ar"), CStr(u"Cylinder pores"));
  s.text4 = CStr(u"note");
  s.path = CStr(u"C:\\m\\x.DF2");
  std::ostringstream written(std::ios::binary);
  ASSERT_TRUE(s.Save(written));
  EXPECT_EQ(written.str(), v2.Get()) << "the writer lays the version 2 record as the table gives";

  std::istringstream in2(v2.Get(), std::ios::binary);
  CDFTModelSpec r2;
  ASSERT_TRUE(r2.Load(in2));
  EXPECT_EQ(r2.GetStoredVersion(), 2);
  EXPECT_EQ(r2.category, 1);
  EXPECT_EQ(r2.type, 7);
  EXPECT_EQ(r2.geometry, 1);
  EXPECT_DOUBLE_EQ(r2.temperature, 77.35);
  EXPECT_EQ(r2.adsorptive, u"Ar");
  EXPECT_EQ(r2.name, u"Cylinder pores");
  EXPECT_TRUE(r2.text3.IsEmpty());
  EXPECT_EQ(r2.text4, u"note");
  EXPECT_EQ(in2.peek(), std::char_traits<char>::eof()) << "every byte of the record is read";

  const std::string fullName(40, 'W');
  CBytes v1;
  v1.U8(1);
  SpecFields(v1, 0, 2, 0, 87.3).Fixed("Kr", 4).Fixed(fullName, 40).Fixed("third", 40).Fixed("fourth text", 128);
  ASSERT_EQ(v1.Get().size(), 1u + 6 + 8 + 4 + 40 + 40 + 128);
  std::istringstream in1(v1.Get() + "after", std::ios::binary);
  CDFTModelSpec r1;
  ASSERT_TRUE(r1.Load(in1));
  EXPECT_EQ(r1.GetStoredVersion(), 1);
  EXPECT_EQ(r1.type, 2);
  EXPECT_DOUBLE_EQ(r1.temperature, 87.3);
  EXPECT_EQ(r1.adsorptive, u"Kr");
  EXPECT_EQ(r1.name, CStr::FromUtf8(fullName)) << "a field without a zero is used whole";
  EXPECT_EQ(r1.text3, u"third");
  EXPECT_EQ(r1.text4, u"fourth text");
  std::string rest(5, '\0');
  in1.read(rest.data(), 5);
  EXPECT_EQ(rest, "after") << "exactly the fixed fields are read";

  // Cut inside the last text: the read fails and leaves the record reset.
  std::istringstream cut(v2.Get().substr(0, v2.Get().size() - 3), std::ios::binary);
  CDFTModelSpec r3;
  r3.path = CStr(u"kept");
  EXPECT_FALSE(r3.Load(cut));
  EXPECT_TRUE(r3.name.IsEmpty());
  EXPECT_EQ(r3.path, u"kept");
}

// The header of a kernel file: the form byte (1 or less fixed-width texts,
// 2 or more string records), the codes, the temperature and the texts; the
// model list reads only that much of each file.
TEST_F(DFTModelListTest, KernelFileHeadersLaidFromTheLayoutTable) {
  CBytes form2;
  form2.U8(2);
  SpecFields(form2, 0, 3, 1, 77.35).Str(u"N2").Str(u"N2 cylinder").Str(u"t3").Str(u"t4");
  // The kernel after the header: threshold, pressures, columns, matrix.
  form2.F64(0.0288).U32(1).F64(0.5).U32(1).F64(10).U32(1).U32(1).F64(1.5);
  CBytes form0;
  form0.U8(0);
  SpecFields(form0, 1, 4, 0, 273.15).Fixed("CO2", 4).Fixed("CO2 slit", 40).Fixed("", 40).Fixed("long", 128);
  form0.F64(0.02);
  plat::MakeDirs(dir.File("models"));
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("models/cyl.DF2"), form2.Get()), 0);
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("models/slit.DF3"), form0.Get()), 0);

  CDFTModelSpecBase cyl(CStr::FromUtf8(dir.File("models/cyl.DF2")));
  EXPECT_TRUE(cyl.valid);
  EXPECT_EQ(cyl.type, 3);
  EXPECT_EQ(cyl.geometry, DFTCylinder);
  EXPECT_DOUBLE_EQ(cyl.temperature, 77.35);
  EXPECT_EQ(cyl.adsorptive, u"N2");
  EXPECT_EQ(cyl.name, u"N2 cylinder");
  EXPECT_EQ(cyl.text4, u"t4");
  CDFTModelSpecBase slit(CStr::FromUtf8(dir.File("models/slit.DF3")));
  EXPECT_TRUE(slit.valid);
  EXPECT_EQ(slit.category, DFTAllColumns);
  EXPECT_EQ(slit.type, 4);
  EXPECT_DOUBLE_EQ(slit.temperature, 273.15);
  EXPECT_EQ(slit.adsorptive, u"CO2");
  EXPECT_EQ(slit.name, u"CO2 slit");
  EXPECT_TRUE(slit.text3.IsEmpty());
  EXPECT_EQ(slit.text4, u"long");

  // The class's own writer lays the same header bytes in both forms.
  std::ostringstream w2(std::ios::binary), w1(std::ios::binary);
  cyl.Write(w2, 2);
  slit.Write(w1, 1);
  EXPECT_EQ(w2.str(), form2.Get().substr(0, w2.str().size()));
  EXPECT_EQ(w2.str().size(), 1u + 6 + 8 + 9 + 4 + 9 + 2 * 11 + 9 + 4 + 9 + 4);
  CBytes form1 = form0;
  std::string laid = form1.Get();
  laid[0] = 1;
  EXPECT_EQ(w1.str(), laid.substr(0, w1.str().size()));
  EXPECT_EQ(w1.str().size(), 1u + 6 + 8 + 4 + 40 + 40 + 128);

  CDFTModelList& list = CDFTModelList::Instance();
  ASSERT_TRUE(list.ScanFolder(CFileSpec::FromNative(dir.File("models") + "/").GetFolder()));
  CDFTModelSpec want;
  want.Set(1, 4, 0, 0, CStr(), CStr(u"co2 SLIT"));
  const int i = list.Find(want);
  ASSERT_GE(i, 0);
  EXPECT_EQ(list[static_cast<size_t>(i)].kernelKind, 2);
}
