#include "gasads/ui/CollFreespaceEditor.h"

#include <gtest/gtest.h>

#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "forms/RadioField.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using Ed = CGasCollFreespaceEditor;

namespace {

struct CRecord : CCoordSubset {
  explicit CRecord(std::vector<std::pair<int, bool>> flags = {}) { SetSubsetOptions(flags); }
  EFMDataID GetTypeId() const override { return 302; }
  void Reset() override {}
};

// The sample document's holder in the hub: it knows the status.
class SampleHolder : public CBaseHrx {
 public:
  SampleStatus status = 0;
  EHrxResponse OnGetStatusRequest(const CHrxKey&, SampleStatus& s) override {
    s = status;
    return HRX_ACCEPTED;
  }
};

struct Desktop {
  CHrxHub hub;
  plat::MainFrame main;
  CContainer frame;
  Desktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    frame.CreateFrame({0, 0, 700, 500}, &main);
  }
  ~Desktop() { plat::SetMainWindow(nullptr); }
};

TEST(CollFreespaceEditor, MeasuringMethodsNeedBothMeasuredValues) {
  UiHarness ui;
  struct SCase {
    uint16_t warm, cold;
    bool created1;
    bool b100, b101;
  } cases[] = {
      {1, 0, false, false, false},  // one value only: no measuring method
      {0, 1, true, false, false},
      {1, 1, false, true, false},
      {1, 1, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.warm << c.cold << c.created1);
    Desktop d;
    CRecord rec;
    CGasCollFreespace fs(&rec);
    fs.method = 2;
    fs.measuredWarmPresent = c.warm;
    fs.measuredColdPresent = c.cold;
    fs.createdWithMethod1 = c.created1;
    auto* page = new Ed(&fs, &d.frame, CFileSpec());
    ui.Process();
    EXPECT_EQ(c.b100, ui.IsEnabled(*page, 100));
    EXPECT_EQ(c.b101, ui.IsEnabled(*page, 101));
    EXPECT_FALSE(ui.IsEnabled(*page, 103));
    EXPECT_FALSE(ui.IsEnabled(*page, 104)) << "no sample-tube link";
    EXPECT_TRUE(ui.IsEnabled(*page, 102));
  }
}

TEST(CollFreespaceEditor, NothingMeasuredOnAnUnanalysedSampleSwitchesToEntered) {
  UiHarness ui;
  struct SCase {
    SampleStatus status;
    uint16_t method, shown;
  } cases[] = {{1, 0, 2}, {1, 1, 2}, {0, 0, 0}, {1, 4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << " method " << c.method);
    Desktop d;
    SampleHolder holder;
    holder.status = c.status;
    const CFileSpec file(u"Z:\\tmp\\fs-test\\S1.SMP");
    d.hub.HubRegister(&holder, 0, file, HRX_HOLDER);
    CRecord rec;
    CGasCollFreespace fs(&rec);
    fs.method = c.method;
    new Ed(&fs, &d.frame, file);
    ui.Process();
    EXPECT_EQ(c.shown, fs.method);
  }
}

TEST(CollFreespaceEditor, NarrowModelsEnterTheColdValueAsAFactor) {
  UiHarness ui;
  struct SCase {
    double stored, shown;
  } cases[] = {{12.5, 0.0}, {-10.0, -10.0}, {3.25, 3.25}};
  for (const auto& c : cases) {
    Desktop d;
    CRecord rec({{1031, true}});
    CGasCollFreespace fs(&rec);
    fs.enteredCold = DFreespaceVolume(c.stored);
    auto* page = new Ed(&fs, &d.frame, CFileSpec());
    ui.Process();
    EXPECT_EQ(c.shown, fs.enteredCold.GetValue()) << c.stored;
    EXPECT_TRUE(page->GetDlgItem(Ed::IDC_CORRECTION) != nullptr);
    EXPECT_EQ(nullptr, page->GetDlgItem(Ed::IDC_WARM)) << "no warm value on the narrow form";
  }
}

TEST(CollFreespaceEditor, MeasuredTextsAndPortVolume) {
  UiHarness ui;
  Desktop d;
  CRecord rec({{8210, true}});
  CGasCollFreespace fs(&rec);
  fs.measuredColdPresent = 1;
  fs.measuredCold = DFreespaceVolume(45.25);
  auto* page = new Ed(&fs, &d.frame, CFileSpec());
  ui.Process();
  const std::u16string cold = ui.Text(*page, Ed::IDC_MEASURED_COLD);
  EXPECT_NE(std::u16string::npos, cold.find(u"45.2")) << std::string(cold.begin(), cold.end());
  EXPECT_NE(std::u16string::npos, ui.Text(*page, Ed::IDC_MEASURED_WARM).find(u"---"));
  EXPECT_FALSE(ui.Text(*page, Ed::IDC_PORT_VOLUME).empty());
  // A second load of the fields keeps the one-time layout adjustment once.
  EXPECT_TRUE(page->IsLayoutAdjusted());
  const plat::Rect before = page->GetDlgItem(Ed::IDC_WARM)->GetWindowRect();
  page->InitFields();
  EXPECT_EQ(before, page->GetDlgItem(Ed::IDC_WARM)->GetWindowRect());
}

}  // namespace
