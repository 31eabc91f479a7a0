#include "documents/ui/RefFileTableEditor.h"

#include <gtest/gtest.h>

#include <sstream>

#include "documents/HrxHub.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/StaticField.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

namespace {

using plat::testing::UiHarness;

struct SDesktop {
  CHrxHub hub;
  plat::MainFrame main;
  SDesktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 700, 300});
    plat::SetMainWindow(&main);
  }
  ~SDesktop() { plat::SetMainWindow(nullptr); }
};

struct SOwner : CDataContainer {
  TDynamicPtrTable<CSpecAndID, 0> table;
  void Serialize(SStreamRef&, uint8_t) override {}
};

const char16_t* kLongPath = u"Z:\\laboratory\\archive\\2026\\porosimetry\\reference samples\\alumina-std.smp";

TEST(RefFileTableEditor, ClearChangesTheOwnersRowAndReadOnlyDisablesEveryButton) {
  UiHarness ui;
  SDesktop d;
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly);
    CContainer frame;
    ASSERT_TRUE(frame.CreateFrame({0, 0, 640, 200}, &d.main));
    SOwner owner;
    owner.table.Add(new CSpecAndID(CFileSpec(CStr(kLongPath)), CStr(u"Std")));
    owner.table.Add(new CSpecAndID(CFileSpec(CStr(u"Z:\\b.smp")), CStr(u"B")));
    auto* page = new CRefFileTableEditor(IDD_REF_FILES_TWO, &frame, &owner);
    auto* sub = new CRefFileTableSubEditor(page, 19052, 2202, 2204, 2200, readOnly, 54);
    for (size_t i = 0; i < owner.table.GetCount(); ++i) ASSERT_TRUE(sub->InsertRow(owner.table.GetRow(i)));
    page->InitFields();
    frame.ShowPage(0);
    ui.Show(d.main);
    frame.ShowWindow(true);
    page->ShowWindow(true);
    ui.Process();

    // The long path is shown shortened; the stored one is whole.
    const std::u16string shown = ui.Text(*page, 2200);
    EXPECT_LE(shown.size(), 40u);
    EXPECT_NE(std::u16string::npos, shown.find(u"..."));
    EXPECT_EQ(kLongPath, owner.table.GetRow(0)->File.GetFullPath().Std());

    for (int id : {2202, 2203, 2204, 2205}) EXPECT_EQ(!readOnly, ui.IsEnabled(*page, id)) << id;
    if (!readOnly) {
      ui.Grab(d.main, UiHarness::OutputPath("ref-file-table.png"));
      page->SetModified(false);
      ui.Click(*page, 2205);
      ui.Process();
      EXPECT_TRUE(owner.table.GetRow(1)->File.IsEmpty());
      EXPECT_TRUE(owner.table.GetRow(1)->ID.IsEmpty());
      EXPECT_EQ(u"", ui.Text(*page, 2201));
      EXPECT_TRUE(page->IsModified());
      // Saving the owner now writes the row empty.
      std::stringstream ss;
      ASSERT_TRUE(owner.table.Save(ss));
      TDynamicPtrTable<CSpecAndID, 0> back;
      ASSERT_TRUE(back.Load(ss));
      ASSERT_NE(nullptr, back.GetRow(1));
      EXPECT_TRUE(back.GetRow(1)->File.IsEmpty());
      EXPECT_EQ("Std", back.GetRow(0)->ID.ToUtf8());
    } else {
      sub->OnClear(2204);
      sub->SetRowFile(0, CFileSpec(CStr(u"Z:\\other.smp")), CStr(u"x"));
      EXPECT_EQ(kLongPath, owner.table.GetRow(0)->File.GetFullPath().Std());
    }
  }
  EXPECT_TRUE(ui.Unscripted().empty());
}

// Control ids another field of the page already holds (the second row's
// text and the first row's browse button): the rows are still inserted,
// and clearing, setting a file and a read-only page run without the fields
// that could not be made.
TEST(RefFileTableEditor, TakenControlIdsLeaveTheRowsUsable) {
  SDesktop d;
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly);
    CContainer frame;
    ASSERT_TRUE(frame.CreateFrame({0, 0, 640, 200}, &d.main));
    SOwner owner;
    owner.table.Add(new CSpecAndID(CFileSpec(CStr(u"Z:\\a.smp")), CStr(u"A")));
    owner.table.Add(new CSpecAndID(CFileSpec(CStr(u"Z:\\b.smp")), CStr(u"B")));
    auto* page = new CRefFileTableEditor(IDD_REF_FILES_TWO, &frame, &owner);
    ASSERT_NE(page->AddField(new CQdStaticField(2201, CStr(u"taken"))), nullptr);
    ASSERT_NE(page->AddField(new CQdStaticField(2202, CStr(u"taken"))), nullptr);
    auto* sub = new CRefFileTableSubEditor(page, 19052, 2202, 2204, 2200, readOnly, 54);
    for (size_t i = 0; i < owner.table.GetCount(); ++i) ASSERT_TRUE(sub->InsertRow(owner.table.GetRow(i)));
    page->InitFields();
    sub->OnClear(2205);
    sub->SetRowFile(1, CFileSpec(CStr(u"Z:\\c.smp")), CStr(u"C"));
    EXPECT_EQ(owner.table.GetRow(1)->ID.ToUtf8(), readOnly ? "B" : "C");
    EXPECT_EQ(sub->GetDisplayText(1).IsEmpty(), false);
  }
}

}  // namespace
