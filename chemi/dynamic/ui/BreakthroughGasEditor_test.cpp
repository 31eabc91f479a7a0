// The adsorptive form of a breakthrough gas's record: the gas is bound to
// its adsorptive after the run, so no sample status locks its fields, while
// an adsorptive file's form keeps them locked while the sample is busy.
#include "chemi/dynamic/ui/BreakthroughGasEditor.h"

#include <gtest/gtest.h>

#include <memory>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/ui/AdsorptiveDataEditor.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/SelectiveAdsData.h"
#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

// A gas's record opens its own form; an adsorptive file's record is given
// the adsorptive form as its file's editor makes it.
class GasFrame : public CContainer {
 public:
  explicit GasFrame(CAdsorptiveDataSubset& r) : record_(r) {}
  bool CreateContents() override {
    CContainer::CreateContents();
    if (auto* gas = dynamic_cast<NFlowChem::CSelectiveAdsData*>(&record_)) {
      page = dynamic_cast<CAdsorptiveDataEditor*>(gas->OpenEditor(this));
    } else {
      SAdsEditorContext context;
      context.hasParentContainer = true;
      page = new CAdsorptiveDataEditor(this, record_, record_.GetFileSpec(), record_.GetSubsetOptions(), context);
    }
    ShowPage(0);
    return true;
  }
  CAdsorptiveDataEditor* page = nullptr;

 private:
  CAdsorptiveDataSubset& record_;
};

TEST(BreakthroughGasEditor, NoSampleStatusLocksTheFieldsOfAGassRecord) {
  UiHarness ui;
  CHrxHub hub;
  plat::MainFrame main;
  plat::EnsureGuiApplication();
  main.Create(u"zadoravo", {0, 0, 1040, 700});
  plat::SetMainWindow(&main);
  ui.Show(main);
  NFlowChem::InstallBreakthroughGasEditor();
  // The file selector and the mnemonic, which every model's form has.
  const std::vector<int> locked = {130, 114};
  struct SCase {
    const char* name;
    bool gasRecord;
    SampleStatus status;
    bool enabled;
  } cases[] = {
      {"gas record, sample busy", true, 7, true},
      {"gas record, sample idle", true, 0, true},
      {"adsorptive file, sample busy", false, 7, false},
      {"adsorptive file, sample idle", false, 0, true},
  };
  CChemLibCollectedData collected(nullptr);
  for (const SCase& c : cases) {
    std::unique_ptr<CAdsorptiveDataSubset> record;
    if (c.gasRecord)
      record = std::make_unique<NFlowChem::CSelectiveAdsData>(&collected, CChemLibCollectedData::kFirstGasRecordId,
                                                              CStr(u"CO2"));
    else
      record = std::make_unique<CAdsorptiveDataSubset>();
    EXPECT_EQ(record->GetStatusMask(), c.gasRecord ? 0 : 7) << c.name;
    record->SetMnemonic(CStr(u"CO2"));
    record->SetName(CStr(u"Carbon dioxide"));
    GasFrame frame(*record);
    ASSERT_TRUE(frame.CreateFrame({0, 0, 1000, 640}, &main)) << c.name;
    frame.ShowFrame(true);
    frame.ActivateFrame();
    for (int i = 0; i < 3; ++i) ui.Process();
    ASSERT_TRUE(frame.page) << c.name;
    // The status the hub reports for the sample (as its notification does).
    frame.page->ApplySampleStatus(c.status, false);
    ui.Process();
    for (int id : locked) EXPECT_EQ(ui.IsEnabled(*frame.page, id), c.enabled) << c.name << ", control " << id;
  }
  plat::SetMainWindow(nullptr);
}

}  // namespace
