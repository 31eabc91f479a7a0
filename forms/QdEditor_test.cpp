#include "forms/QdEditor.h"

#include <gtest/gtest.h>

#include <functional>

#include "documents/HrxHub.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/RadioField.h"
#include "forms/testing/FormTestDialog.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using formstest::Ids;
using formstest::SampleRecord;
using plat::testing::UiHarness;

namespace {

constexpr uint16_t kLockedBits = 1 | 2 | 32;  // analysed, in analysis, reported
constexpr SampleStatus kNewStatus = 8, kEnteredStatus = 4, kAnalysedStatus = 2;

// The sample document's holder on the hub: it answers the status.
class StatusHolder : public CBaseHrx {
 public:
  SampleStatus status = kNewStatus;
  EHrxResponse OnGetStatusRequest(const CHrxKey&, SampleStatus& s) override {
    s = status;
    return HRX_ACCEPTED;
  }
};

// Which fields of the page the status locks.
struct SBound {
  bool box = false;    // the degas check box
  bool temp = false;   // the temperature it enables
  bool radio = false;  // the free-space choice
  bool value = false;  // the entered value it enables
};

// A page of the test form bound to a sample file, its fields added in the
// order a page adds them: each box or choice before the field it enables.
class RulesFrame : public CContainer {
 public:
  RulesFrame(SampleRecord& rec, CFileSpec file, SBound bound) : rec_(rec), file_(std::move(file)), bound_(bound) {}
  CQdEditor* page = nullptr;
  CQdCheckField* box = nullptr;
  CQdField* temp = nullptr;
  CQdRadioField* radio = nullptr;
  CQdField* value = nullptr;
  bool CreateContents() override {
    CContainer::CreateContents();
    Ids ids;
    page = new CQdEditor(ids.dlg, this, &rec_, file_);
    box = page->AddBoolCheckField(rec_.degas, ids.degas);
    temp = page->AddTextEditField(rec_.degasTemp, 4, 0x4, ids.temp, ids.tempLabel, ids.tempUnit);
    box->EnableWhenChecked(temp, false);
    radio = page->AddRadioField(rec_.freeSpace, ids.measured, ids.entered);
    value = page->AddTextEditField(rec_.fsValue, 8, 0x8, ids.fsValue);
    radio->EnableWhenSelected(value, ids.entered, false);
    for (auto [field, on] : {std::pair<CQdField*, bool>{box, bound_.box}, {temp, bound_.temp}, {radio, bound_.radio},
                             {value, bound_.value}})
      if (on) page->AddStatusField(field, kLockedBits);
    page->InitFields();
    ShowPage(0);
    return true;
  }

 private:
  SampleRecord& rec_;
  CFileSpec file_;
  SBound bound_;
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

}  // namespace

// A status notice that lifts its lock enables the status-bound fields; the
// page's own rules then grey what they forbid (a box that is clear, a choice
// that is not the one that enables), and never lift what the status locks.
TEST(QdEditorStatus, ANoticeThatLiftsTheLockKeepsWhatThePagesRulesGrey) {
  const struct {
    const char* name;
    SBound bound;
    bool degas;
    short freeSpace;
    SampleStatus status;
    bool temp, value;  // enabled after the notice
  } kCases[] = {
      {"box and field bound, box clear", {true, true, true, true}, false, 0, kEnteredStatus, false, false},
      {"only the fields bound, box clear", {false, true, false, true}, false, 0, kEnteredStatus, false, false},
      {"only the boxes bound, box clear", {true, false, true, false}, false, 1, kEnteredStatus, false, false},
      {"box set, entered chosen", {true, true, true, true}, true, 2, kEnteredStatus, true, true},
      {"only the fields bound, box set, locked", {false, true, false, true}, true, 2, kAnalysedStatus, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    UiHarness ui;
    Desktop d;
    SampleRecord rec;
    rec.degas = c.degas;
    rec.freeSpace = c.freeSpace;
    const CFileSpec file(u"Z:\\tmp\\rules-test\\ALUMINA.SMP");
    StatusHolder holder;
    const CHrxKey key = d.hub.HubRegister(&holder, 0, file, HRX_HOLDER);
    RulesFrame frame(rec, file, c.bound);
    ASSERT_TRUE(frame.CreateFrame({0, 0, 640, 440}, &d.main));
    frame.ShowFrame(true);
    ui.Show(d.main);
    ui.Process();
    ASSERT_NE(frame.page, nullptr);
    // A locked status first, then the notice of the case's status.
    d.hub.EditDisableNotify(&holder, key, kAnalysedStatus);
    d.hub.EditDisableNotify(&holder, key, c.status);
    ui.Process();
    EXPECT_EQ(frame.temp->IsEnabled(), c.temp);
    EXPECT_EQ(frame.value->IsEnabled(), c.value);
    const bool lifted = c.status != kAnalysedStatus;
    EXPECT_EQ(frame.box->IsEnabled(), lifted || !c.bound.box);
    EXPECT_EQ(frame.radio->IsEnabled(), lifted || !c.bound.radio);
    // The rules still follow the box once it is clicked.
    if (lifted) {
      ui.Click(*frame.page, Ids().degas);
      ui.Process();
      EXPECT_EQ(frame.temp->IsEnabled(), !c.degas);
    }
    d.hub.HubUnregister(&holder, key);
  }
}
