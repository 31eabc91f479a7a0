#include "reports/python/ImportedDataDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Log.h"
#include "platform/Text.h"
#include "platform/ui/Controls.h"
#include "platform/ui/testing/UiHarness.h"

namespace {

using plat::testing::UiHarness;

CImportedPoreDataSetList ListOf(std::initializer_list<const char16_t*> names) {
  CImportedPoreDataSetList list;
  for (const char16_t* n : names) list.Add(CImportedPoreDataSet({20, 10}, {0.1}, 0, 0, CStr(n)));
  return list;
}

std::vector<std::string> Names(const CImportedPoreDataSetList& list) {
  std::vector<std::string> out;
  for (const CImportedPoreDataSet& s : list) out.push_back(s.Name.ToUtf8());
  return out;
}

TEST(ImportedDataDialog, PasteAsksForThePrefixOfIntrusionCycles) {
  UiHarness ui;
  CImportedPoreDataSetList list = ListOf({u"Kept"});
  plat::SetClipboardText(
      u"Intrusion for Cycle 1 (um, ml/g, Cumulative)\n10 0.1\n1 0.3\n"
      u"Extrusion for Cycle 1 (um, ml/g, Cumulative)\n10 0.2\n1 0.3\n");
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Type(d, IDC_IMPORTED_PREFIX, u"S1");
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(list.PasteFromClipboard(nullptr));
  EXPECT_EQ((std::vector<std::string>{"Kept", "S1 : Intrusion for Cycle 1", "S1 : Extrusion for Cycle 1"}),
            Names(list));
  EXPECT_TRUE(ui.Unscripted().empty());

  // Other names are not asked about; a clipboard without data reports and
  // adds nothing.
  plat::SetClipboardText(u"Other (nm, cm3/g, Incremental)\n10 0.1\n5 0.3\n");
  EXPECT_TRUE(list.PasteFromClipboard(nullptr));
  EXPECT_EQ("Other", list.GetDataSet(3).Name.ToUtf8());
  plat::SetClipboardText(u"no pore data here\n");
  EXPECT_FALSE(list.PasteFromClipboard(nullptr));
  EXPECT_EQ(4u, list.GetCount());
  EXPECT_TRUE(ui.Unscripted().empty());
}

TEST(ImportedDataDialog, DeleteImportAndCancel) {
  UiHarness ui;
  CImportedPoreDataSetList list = ListOf({u"A", u"B", u"C"});
  // Delete the first (selected at open), then cancel: the list is back.
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_TRUE(ui.IsEnabled(d, IDC_IMPORTED_IMPORT));
    EXPECT_TRUE(ui.IsEnabled(d, IDC_IMPORTED_DELETE));
    ui.Click(d, IDC_IMPORTED_DELETE);
    EXPECT_EQ((std::vector<std::string>{"B", "C"}), Names(list));
    ui.Grab(d, UiHarness::OutputPath("imported-data-dialog.png"));
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(list.EditDialog(nullptr));
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), Names(list));

  // A file import with one bad set keeps the good one and reports the rest.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "w45-imported";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "pores.txt";
  std::ofstream(file, std::ios::binary) << "Good (nm, cm3/g, Incremental)\r\n10 0.1\r\n5 0.2\r\n"
                                           "Bad (nm, cm3/g, Incremental)\r\n10 0.1\r\n5 0.2\r\n7 0.1\r\n";
  ui.OnNextModal([&](plat::Dialog& d) {
    auto& dialog = static_cast<CImportedDataDialog&>(d);
    // (The report's wording is checked with the importer itself.)
    dialog.ImportFile(CFileSpec::FromNative(file.string()));
    EXPECT_EQ(4u, list.GetCount());
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(list.EditDialog(nullptr));
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "Good"}), Names(list));
  std::filesystem::remove_all(dir);

  // Full list: import disabled; empty list: delete disabled.
  CImportedPoreDataSetList full;
  for (int i = 0; i < 25; ++i) full.Add(CImportedPoreDataSet({20, 10}, {0.1}, 0, 0, CStr(u"x")));
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_FALSE(ui.IsEnabled(d, IDC_IMPORTED_IMPORT));
    ui.Click(d, plat::IDCANCEL);
  });
  full.EditDialog(nullptr);
  CImportedPoreDataSetList empty;
  ui.OnNextModal([&](plat::Dialog& d) {
    EXPECT_FALSE(ui.IsEnabled(d, IDC_IMPORTED_DELETE));
    ui.Click(d, plat::IDCANCEL);
  });
  empty.EditDialog(nullptr);
  EXPECT_TRUE(ui.Unscripted().empty());
}

// A file longer than the importer reads is refused whole with one message:
// none of its sets is taken, not even those within the first 64 MiB, and the
// list keeps what it held.
TEST(ImportedDataDialog, AFileOverTheSizeLimitIsRefusedWithOneMessage) {
  UiHarness ui;
  CImportedPoreDataSetList list = ListOf({u"Kept"});
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "w45-imported-large";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "pores.txt";
  {
    std::ofstream out(file, std::ios::binary);
    out << "Early (nm, cm3/g, Incremental)\n10 0.1\n5 0.2\n";
    const std::string blanks(1 << 20, '\n');
    for (int i = 0; i < 64; ++i) out << blanks;
    out << "Late (nm, cm3/g, Incremental)\n10 0.1\n5 0.2\n";
  }
  ASSERT_GT(static_cast<int64_t>(std::filesystem::file_size(file)), CImportedPoreDataSetList::kMaxSourceBytes);
  // The message the user is shown, held back here to be read.
  CLogQuietScope held;
  ui.OnNextModal([&](plat::Dialog& d) {
    static_cast<CImportedDataDialog&>(d).ImportFile(CFileSpec::FromNative(file.string()));
    ui.Click(d, plat::IDOK);
  });
  EXPECT_TRUE(list.EditDialog(nullptr));
  EXPECT_EQ((std::vector<std::string>{"Kept"}), Names(list));
  ASSERT_EQ(1u, held.HeldBack().size());
  const std::string text = held.HeldBack()[0].ToUtf8();
  EXPECT_NE(std::string::npos, text.find("pores.txt")) << text;
  EXPECT_NE(std::string::npos, text.find("larger than 64 MiB")) << text;
  EXPECT_NE(std::string::npos, text.find("no data set was imported")) << text;
  std::filesystem::remove_all(dir);
}

}  // namespace
