#include "particle/ui/SampleListSubEditor.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Log.h"
#include "forms/ButtonField.h"
#include "forms/EditField.h"
#include "forms/QdFormDialog.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/testing/UiHarness.h"

using NPartlib::CSamplePropList;
using NPartlib::CSampleProperties;
using plat::testing::UiHarness;

namespace {

CSamplePropList Library() {
  CSamplePropList list;
  list.Items = {CSampleProperties(CStr(u"Quartz"), 2.65), CSampleProperties(CStr(u"Glass"), 2.5)};
  return list;
}

// The boxes the program shows, in order.
class CShownBoxes : public CLogUIInterface {
 public:
  explicit CShownBoxes(std::vector<CStr>& shown) : shown_(shown) {}
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry&) override {}
  int32_t ShowMessage(const SLogEntry& e, plat::Window*) override {
    shown_.push_back(e.text);
    return 0;
  }

 private:
  std::vector<CStr>& shown_;
};

struct SampleListTest : ::testing::Test {
  void SetUp() override {
    ResetLogFrontEndForTests();
    SetLogUI(std::make_unique<CShownBoxes>(boxes));
  }
  void TearDown() override { ResetLogFrontEndForTests(); }
  CSampleListSubEditor* Open(CQdFormDialog& dlg, CSamplePropList& lib, CSampleProperties& material) {
    auto* editor = new CSampleListSubEditor(&dlg, lib, material, [this](const CSamplePropList& l) {
      stores.push_back(l.Names());
      return answer;
    });
    EXPECT_TRUE(dlg.Create());
    ui.Show(dlg);
    editor->Init();
    return editor;
  }
  UiHarness ui;
  std::vector<std::vector<CStr>> stores;
  std::vector<CStr> boxes;
  EMaterialStore answer = EMaterialStore::kStored;
};

}  // namespace

TEST_F(SampleListTest, PickTypeSaveAndDelete) {
  CQdFormDialog dlg{nullptr, 24091};
  CSamplePropList lib = Library();
  CSampleProperties material(CStr(u"Quartz"), 2.65);
  CSampleListSubEditor* list = Open(dlg, lib, material);
  // Sorted by name; the edited material is the selected entry.
  ASSERT_EQ(list->GetList()->GetCount(), 2);
  EXPECT_EQ(list->GetList()->GetText(0), CStr(u"Glass"));
  EXPECT_EQ(list->GetList()->GetCurSel(), 1);
  EXPECT_FALSE(list->IsNewName());

  // Picking an entry copies it into the edited material and its fields.
  ASSERT_TRUE(plat::SimulateListClick(*list->GetList(), 0));
  EXPECT_EQ(material.Name, CStr(u"Glass"));
  EXPECT_DOUBLE_EQ(material.Density.GetValue(), 2.5);
  EXPECT_EQ(CStr(list->GetPropEditor()->GetNameField()->GetWindowText()), CStr(u"Glass"));

  // A typed name is a new entry; saving stores it and selects it.
  list->GetPropEditor()->GetNameField()->SetWindowText(u"Alumina");
  ui.Process();
  EXPECT_TRUE(list->IsNewName());
  EXPECT_TRUE(list->GetFirstButton()->IsWindowEnabled());
  ASSERT_TRUE(list->OnSave());
  ASSERT_EQ(stores.size(), 1u);
  EXPECT_EQ(stores[0], (std::vector<CStr>{CStr(u"Glass"), CStr(u"Quartz"), CStr(u"Alumina")}));
  ASSERT_EQ(list->GetList()->GetCount(), 3);
  EXPECT_EQ(list->GetList()->GetCurSel(), 0) << "Alumina sorts first";
  EXPECT_FALSE(list->IsNewName());
  EXPECT_FALSE(list->GetFirstButton()->IsWindowEnabled());

  // Deleting removes the edited material's entry; the name counts as new.
  ASSERT_TRUE(list->OnDelete());
  EXPECT_EQ(lib.Names(), (std::vector<CStr>{CStr(u"Glass"), CStr(u"Quartz")}));
  EXPECT_EQ(list->GetList()->GetCount(), 2);
  EXPECT_TRUE(list->IsNewName());
  // A name that is no entry: nothing to delete, nothing stored.
  EXPECT_TRUE(list->OnDelete());
  EXPECT_EQ(stores.size(), 2u);
}

TEST_F(SampleListTest, AFileHeldElsewhereKeepsTheEntryUnsavedAndEveryOpenListFollows) {
  CQdFormDialog first{nullptr, 24091}, second{nullptr, 24091};
  CSamplePropList lib = Library();
  CSampleProperties a(CStr(u"Mica"), 2.8), b(CStr(u"Glass"), 2.5);
  CSampleListSubEditor* one = Open(first, lib, a);
  CSampleListSubEditor* two = Open(second, lib, b);
  EXPECT_TRUE(one->IsNewName());

  answer = EMaterialStore::kHeldElsewhere;
  EXPECT_FALSE(one->OnSave());
  EXPECT_EQ(one->GetLastStore(), EMaterialStore::kHeldElsewhere);
  // The user is told why, once.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].Find(CStr(u"open for editing elsewhere")), -1) << boxes[0].ToUtf8();
  // Deleting is refused the same way, and said the same way.
  ASSERT_TRUE(plat::SimulateListClick(*one->GetList(), 0));
  EXPECT_FALSE(one->OnDelete());
  EXPECT_EQ(lib.Items.size(), 2u);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], boxes[0]);
  ASSERT_TRUE(plat::SimulateListClick(*one->GetList(), 1));
  one->GetPropEditor()->GetNameField()->SetWindowText(u"Mica");
  ui.Process();
  EXPECT_EQ(lib.Items.size(), 2u) << "the library stays as the file has it";
  EXPECT_TRUE(one->IsNewName());
  EXPECT_TRUE(one->GetFirstButton()->IsWindowEnabled()) << "save stays on";

  answer = EMaterialStore::kStored;
  EXPECT_TRUE(one->OnSave());
  // The other open list shows the new entry and keeps its own selection.
  ASSERT_EQ(two->GetList()->GetCount(), 3);
  EXPECT_EQ(two->GetList()->GetText(1), CStr(u"Mica"));
  EXPECT_EQ(two->GetList()->GetCurSel(), 0);
}

// Each editor holds its own copy of the library, read from one file: a save
// in the second list after one in the first keeps both materials, and both
// lists show them.
TEST_F(SampleListTest, OwnCopiesOfOneFileKeepWhatTheOtherListSaved) {
  CSamplePropList file = Library();
  auto open = [&](CQdFormDialog& dlg, CSamplePropList& own, CSampleProperties& material) {
    own = file;
    auto* editor = new CSampleListSubEditor(
        &dlg, own, material,
        [&file](const CSamplePropList& l) {
          file = l;
          return EMaterialStore::kStored;
        },
        [&file] { return file; });
    EXPECT_TRUE(dlg.Create());
    ui.Show(dlg);
    editor->Init();
    return editor;
  };
  CQdFormDialog first{nullptr, 24091}, second{nullptr, 24091};
  CSamplePropList a, b;
  CSampleProperties mica(CStr(u"Mica"), 2.8), talc(CStr(u"Talc"), 2.7);
  CSampleListSubEditor* one = open(first, a, mica);
  CSampleListSubEditor* two = open(second, b, talc);
  ASSERT_TRUE(one->OnSave());
  ASSERT_TRUE(two->OnSave());
  file.Sort();
  EXPECT_EQ(file.Names(), (std::vector<CStr>{CStr(u"Glass"), CStr(u"Mica"), CStr(u"Quartz"), CStr(u"Talc")}));
  for (CSampleListSubEditor* list : {one, two}) EXPECT_EQ(list->GetList()->GetCount(), 4);
  // A delete in one list leaves the other's material alone.
  ASSERT_TRUE(one->OnDelete());
  file.Sort();
  EXPECT_EQ(file.Names(), (std::vector<CStr>{CStr(u"Glass"), CStr(u"Quartz"), CStr(u"Talc")}));
  EXPECT_EQ(two->GetList()->GetCount(), 3);
}
