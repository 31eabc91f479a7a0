#include "adsorptive/ui/AdsorptiveDataEditor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "services/Digest.h"
#include "services/ProtectedFile.h"

using plat::testing::UiHarness;

namespace {

CSubsetOptions With(std::initializer_list<int> on) {
  std::vector<std::pair<int, bool>> flags;
  for (int id = 8192; id <= 8217; ++id) flags.emplace_back(id, std::find(on.begin(), on.end(), id) != on.end());
  return CSubsetOptions::FromFlags(flags);
}

class AdsFrame : public CContainer {
 public:
  AdsFrame(CAdsorptiveDataSubset& r, CSubsetOptions o) : record_(r), options_(std::move(o)) {}
  bool CreateContents() override {
    CContainer::CreateContents();
    page = new CAdsorptiveDataEditor(this, record_, CFileSpec(u"Z:\\tmp\\ads-test\\N2.ADP"), options_);
    ShowPage(0);
    return true;
  }
  CAdsorptiveDataEditor* page = nullptr;

 private:
  CAdsorptiveDataSubset& record_;
  CSubsetOptions options_;
};

struct Desktop {
  CHrxHub hub;
  plat::MainFrame main;
  Desktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
  }
  ~Desktop() { plat::SetMainWindow(nullptr); }
};

TEST(AdsorptiveDataEditor, ModelOptionsShapeTheFormAndVaporLimitsTheManifold) {
  UiHarness ui;
  Desktop desk;
  const int saved = UnitSelection_GasPressure()->GetCurrent();
  UnitSelection_GasPressure()->Select(34);  // mmHg
  struct SCase {
    const char* name;
    CSubsetOptions options;
    std::vector<int> visible, hidden;
  } cases[] = {
      {"plain", With({8193, 8194, 8195, 8199, 8209, 8213}), {111, 122, 107, 117, 160, 213, 110, 121}, {140, 153, 169}},
      {"vapour dosing", With({8194, 8200, 8201, 8202, 8203, 8204, 8210}), {140, 141, 142, 143, 100, 111},
       {144, 117, 122, 160}},
  };
  for (const SCase& c : cases) {
    CAdsorptiveDataSubset record;
    record.SetMnemonic(CStr(u"N2"));
    record.Data().maxManifoldPressure.SetValue(900);
    AdsFrame frame(record, c.options);
    ASSERT_TRUE(frame.CreateFrame({0, 0, 820, 560}, &desk.main)) << c.name;
    frame.ShowFrame(true);
    ui.Show(desk.main);
    frame.ActivateFrame();
    ui.Process();
    ui.Process();
    ASSERT_TRUE(frame.page) << c.name;
    for (int id : c.visible) EXPECT_TRUE(ui.IsVisible(*frame.page, id)) << c.name << " " << id;
    for (int id : c.hidden) EXPECT_FALSE(ui.IsVisible(*frame.page, id)) << c.name << " " << id;
    std::string shot = std::string("ads-editor-") + c.name + ".png";
    std::replace(shot.begin(), shot.end(), ' ', '-');
    EXPECT_TRUE(ui.Grab(frame, UiHarness::OutputPath(shot), false)) << shot;
    if (std::string(c.name) == "plain") {
      // Import from the editor: a signed file updates the record and marks the page modified.
      plat::testing::TempDir dir;
      const std::string json = R"({"name":"Imported","mnemonic":"IMP","version":"8","correct FS":false,)"
                               R"("dosing":{"max pressure":850,"method":"normal","charge from inlet":false,)"
                               R"("purify":false,"vapor source temp":30,"control vapor temp":false},)"
                               R"("vapor pressure":{"calculate":false,"Antoine coefficients":[1,2,-3],)"
                               R"("temp range":[70,90]},"molecular weight":39.95,"cross-sectional area":0.142,)"
                               R"("hard-sphere diameter":0.34,"thermal conductivity":1,"MFC constant":1.4,)"
                               R"("mass spectrum":[[40,9999]],"use Kalrez":false,"number of atoms":1,)"
                               R"("specific heat capacity":1})";
      const std::string salt = GetProtectedFileSalt(nullptr);
      ASSERT_EQ(plat::WriteFileAtomic(dir.File("in.FPI"), NSecurity::DigestText(salt + json) + "\n" + json), 0);
      ui.AnswerNextFileDialog(CStr::FromUtf8(dir.File("in.FPI")).GetString());
      frame.page->ImportInterchangeFile();
      ui.Process();
      EXPECT_EQ(record.GetMnemonic(), u"IMP");
      EXPECT_DOUBLE_EQ(record.Data().maxManifoldPressure.GetValue(), 850);
      EXPECT_TRUE(frame.page->IsModified());
    }
    if (std::string(c.name) == "vapour dosing") {
      EXPECT_EQ(frame.page->ManifoldMaximum(), 1050.0);
      EXPECT_FALSE(ui.IsEnabled(*frame.page, 143));  // 900 mmHg is too much for vapour
      record.Data().maxManifoldPressure.SetValue(700);
      record.Data().chargeFromInlet = 1;
      record.Data().dosingMode = kDosingVapor;
      frame.page->OnDosingModeChanged();
      EXPECT_TRUE(ui.IsEnabled(*frame.page, 143));
      EXPECT_EQ(frame.page->ManifoldMaximum(), 800.0);
      EXPECT_EQ(record.Data().chargeFromInlet, 0);
    }
  }
  UnitSelection_GasPressure()->Select(saved);
}

}  // namespace
