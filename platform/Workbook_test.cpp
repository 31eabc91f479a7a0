#include "platform/Workbook.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "platform/testing/WorkbookReadBack.h"

namespace {

using plat::Workbook;
using plat::WorkbookCell;
using plat::WorkbookSheet;
using plat::testing::ReadWorkbookBack;
using plat::testing::TempDir;

TEST(Workbook, CellsAndSheetNamesWithinTheFormatsLimits) {
  Workbook wb;
  EXPECT_EQ(0, wb.GetSheetCount());
  wb.CreateSheets(1);
  ASSERT_EQ(1, wb.GetSheetCount());
  WorkbookSheet* s = wb.GetSheet(0);
  EXPECT_NE(nullptr, s->GetCell(65535, 255));
  EXPECT_EQ(nullptr, s->GetCell(65536, 0));
  EXPECT_EQ(nullptr, s->GetCell(0, 256));
  EXPECT_EQ(nullptr, s->GetCell(-1, 0));

  struct SCase {
    std::u16string name;
    bool valid;
  } cases[] = {
      {u"Summary", true},  {u"", false},      {u"A:B", false},     {u"A?B", false},   {u"A[1]", false},
      {u"a/b", false},     {u"a\\b", false},  {u"x*", false},      {u"'quoted'", false}, {u"it's", true},
      {std::u16string(31, u'x'), true},        {std::u16string(32, u'x'), false}, {u"Zürich Ω", true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.valid, Workbook::IsValidSheetName(c.name)) << plat::Utf16ToUtf8(c.name);

  EXPECT_TRUE(wb.RenameSheet(0, u"Summary"));
  EXPECT_EQ(nullptr, wb.AddSheet(u"SUMMARY")) << "names are unique ignoring case";
  EXPECT_EQ(nullptr, wb.AddSheet(u"A:B"));
  ASSERT_NE(nullptr, wb.AddSheet(u"Data"));
  ASSERT_NE(nullptr, wb.AddSheet(u"First", 0));
  EXPECT_EQ(u"First", wb.GetSheet(0)->GetName());
  EXPECT_EQ(u"Data", wb.GetSheet(2)->GetName());
  EXPECT_FALSE(wb.RenameSheet(2, u"summary"));
  EXPECT_TRUE(wb.RenameSheet(1, u"summary")) << "a sheet may change the case of its own name";
}

// Strings long and many enough to split the shared-string table over
// CONTINUE records: a Latin-1 text stored a byte a character, a UTF-16 text
// whose characters run into the next record (which repeats its option byte),
// and a text cut at 32,767 characters.
TEST(Workbook, ReadBackByAnIndependentReader) {
  TempDir dir;
  Workbook wb;
  wb.CreateSheets(1);
  ASSERT_TRUE(wb.RenameSheet(0, u"Zahlen Ω"));
  WorkbookSheet* s = wb.GetSheet(0);
  s->GetCell(0, 0)->SetText(u"pressure");
  s->GetCell(0, 1)->SetNumber(760.0);
  s->GetCell(1, 1)->SetNumber(-1.25e-300);
  s->GetCell(65535, 2)->SetNumber(42);
  const std::u16string latin(9000, u'\u00e9');
  std::u16string wide;
  for (int i = 0; i < 6000; ++i) wide += static_cast<char16_t>(0x0400 + i % 200);
  s->GetCell(2, 0)->SetText(latin);
  s->GetCell(3, 0)->SetText(wide);
  s->GetCell(4, 0)->SetText(std::u16string(40000, u'x'));
  for (int i = 0; i < 3000; ++i) s->GetCell(10 + i, 2)->SetText(u"row " + plat::Utf8ToUtf16(std::to_string(i)));
  s->GetCell(5, 0)->SetText(u"pressure");  // shared with (0, 0)
  ASSERT_NE(nullptr, wb.AddSheet(u"Empty"));
  WorkbookSheet* wideSheet = wb.AddSheet(u"Wide");
  ASSERT_NE(nullptr, wideSheet);
  wideSheet->GetCell(0, 255)->SetText(u"last column");

  const std::string path = dir.File("book.xls");
  std::string error;
  ASSERT_EQ(0, wb.Save(path, &error)) << error;
  const auto book = ReadWorkbookBack(path);
  ASSERT_TRUE(book.ok) << book.error;
  EXPECT_EQ(1200, book.codepage);
  EXPECT_NE(std::find(book.streams.begin(), book.streams.end(), "Workbook"), book.streams.end());
  ASSERT_EQ(3u, book.sheets.size());
  const auto& a = book.sheets[0];
  EXPECT_EQ(u"Zahlen Ω", a.name);
  EXPECT_EQ(u"Empty", book.sheets[1].name);
  EXPECT_TRUE(book.sheets[1].cells.empty());
  EXPECT_EQ(65536, a.rows);
  EXPECT_EQ(3, a.columns);
  ASSERT_NE(nullptr, book.sheets[2].Find(0, 255));
  EXPECT_EQ(u"last column", book.sheets[2].Find(0, 255)->text);
  auto text = [&](int r, int c) {
    const auto* cell = a.Find(r, c);
    return cell && !cell->number ? cell->text : u"<none>";
  };
  auto number = [&](int r, int c) {
    const auto* cell = a.Find(r, c);
    return cell && cell->number ? cell->value : -999.0;
  };
  EXPECT_EQ(u"pressure", text(0, 0));
  EXPECT_EQ(u"pressure", text(5, 0));
  EXPECT_EQ(760.0, number(0, 1));
  EXPECT_EQ(-1.25e-300, number(1, 1));
  EXPECT_EQ(42.0, number(65535, 2));
  EXPECT_EQ(latin, text(2, 0));
  EXPECT_EQ(wide, text(3, 0));
  EXPECT_EQ(std::u16string(32767, u'x'), text(4, 0));
  EXPECT_EQ(u"row 0", text(10, 2));
  EXPECT_EQ(u"row 2999", text(3009, 2));
}

TEST(Workbook, AFailedSaveLeavesTheExistingFileAsItWas) {
  TempDir dir;
  Workbook wb;
  wb.CreateSheets(1);
  for (int r = 0; r < 2000; ++r) wb.GetSheet(0)->GetCell(r, 0)->SetNumber(r);

  // No folder of that name: the file cannot be created at all.
  std::string error;
  EXPECT_NE(0, wb.Save(dir.File("missing/book.xls"), &error));
  EXPECT_FALSE(error.empty());

  // The disk fills up while the new file is written.
  const std::string path = dir.File("book.xls");
  const std::string before = "an earlier export, kept byte for byte";
  ASSERT_EQ(0, plat::WriteFileAtomic(path, before));
  struct rlimit old {};
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
  auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  const int err = wb.Save(path, &error);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(EFBIG, err);
  std::string after;
  ASSERT_EQ(0, plat::ReadFile(path, after));
  EXPECT_EQ(before, after);
  std::vector<std::string> names;
  ASSERT_EQ(0, plat::ListDir(dir.Path(), names));
  EXPECT_EQ(1u, names.size()) << "no temporary file is left behind";
}

}  // namespace
