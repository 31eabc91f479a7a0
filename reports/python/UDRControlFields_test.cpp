// The controls on their forms, offscreen: the fields each kind binds on the
// control templates, what the user's actions do, the sub-dialog, and the
// links that must survive a run which declares more controls.
#include <gtest/gtest.h>

#include "forms/QdFormDialog.h"
#include "forms/QdListField.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/testing/UiHarness.h"
#include "reports/python/UDRControlSet.h"
#include "reports/python/UDRScriptBase.h"

using plat::testing::UiHarness;

namespace {

class CMultiScript : public CUDRScriptBase {
 public:
  explicit CMultiScript(const std::string& text)
      : CUDRScriptBase(std::make_shared<CUDRSubReport>(), CStr(), CStr::FromUtf8(text)) {}
  CStr GetDataType() const override { return CStr(u"MultiType"); }
  bool FillParams(CPyDict params) override {
    WriteControlSets(params, GetMainSet(), GetSecondSet());
    return true;
  }
  void RunAgain() {
    ASSERT_TRUE(IsPythonUsable());
    GetCompletion()->Wait(0);  // signalled since the last run
    GetPyManager().RunTask(std::static_pointer_cast<CPyScriptBase>(self.lock()));
    ASSERT_TRUE(GetErrorText().IsEmpty()) << GetErrorText();
  }
  std::weak_ptr<CMultiScript> self;
};

std::shared_ptr<CMultiScript> Script(const std::string& text) {
  auto t = std::make_shared<CMultiScript>(text);
  t->self = t;
  return t;
}

// The interactive editor as far as the controls see it.
struct SEditor : IUDRControlEditor {
  int runs = 0;
  plat::Window* window = nullptr;
  void Recalculate() override { ++runs; }
  plat::Window* GetControlParentWindow() override { return window; }
};

const char* kForm =
    "import vqx\n"
    "vqx.control('main')\n"
    "vqx.control.add_textedit(id='t', value='abc')\n"
    "vqx.control.add_numeric(id='n', label='Width', value=2.0, minval=0.0, maxval=10.0)\n"
    "vqx.control.add_checkbox(id='c', value=True)\n"
    "vqx.control.add_checklistbox(id='l', value=[('BET', False), ('BJH', True)])\n"
    "vqx.control.add_fileselect(id='f', label='Export to...', default_description='No file')\n"
    "vqx.control.add_sample(id='s', type='physisorption', label='Sample...', default_description='No sample')\n"
    "vqx.control.add_subdialog(id='sd', label='Range...', controls='range')\n"
    "vqx.control('range')\n"
    "vqx.control.add_numeric(id='lo', label='From', value=1.0, minval=0.0, maxval=5.0)\n"
    "vqx.control.add_checkbox(id='on', value=False)\n"
    "vqx.control.add_checklistbox(id='kinds', value=[('a', True)])\n"
    "vqx.control.done()\n";

struct SForm {
  UiHarness ui;
  std::shared_ptr<CMultiScript> task = Script(kForm);
  CMessageFormDlg dlg{nullptr, CUDRSubDialog::kTemplate};
  SEditor editor;
  CUDRControlSet& main = task->GetMainSet();
  CUDRControlSet& second = task->GetSecondSet();

  SForm() {
    task->RunAgain();
    EXPECT_TRUE(dlg.Create());
    ui.Show(dlg);
    editor.window = &dlg;
    main.Attach(&dlg, &editor);
    second.LinkSubDialogs(main);
    dlg.SetModified(false);
  }
  ~SForm() {
    main.Detach();
    CUDRControlSet::SetChoosersForTests(nullptr, nullptr);
  }
  std::u16string Text(int id) { return ui.Text(dlg, id); }
};

TEST(UDRControlForms, BothTemplatesHoldEveryItemTheCountersHandOut) {
  for (int templateId : {CUDRControlSet::kMainTemplate, CUDRSubDialog::kTemplate}) {
    auto t = plat::FindDialogTemplate(templateId);
    ASSERT_TRUE(t) << templateId;
    for (int id = 2550; id <= 2559; ++id) EXPECT_TRUE(t->FindControl(id)) << templateId << " " << id;
    for (int id = 2570; id <= 2587; ++id) EXPECT_TRUE(t->FindControl(id)) << templateId << " " << id;
  }
  EXPECT_TRUE(plat::FindDialogTemplate(CUDRSubDialog::kTemplate)->FindControl(kAcceptButtonId));
}

TEST(UDRControlForms, FieldsShowTheValuesAndEachKindActsOnItsOwn) {
  SForm f;
  EXPECT_EQ(f.Text(2550), u"abc");
  EXPECT_EQ(f.Text(2551), u"2.000");
  EXPECT_EQ(f.Text(2555), u"Width") << "the numeric field's label";
  EXPECT_EQ(f.ui.Check(f.dlg, 2580), 1);
  EXPECT_EQ(f.Text(2570), u"Export to...");
  EXPECT_EQ(f.Text(2576), u"No file") << "2575 went to the list box";
  EXPECT_EQ(f.Text(2571), u"Sample...");
  EXPECT_EQ(f.Text(2577), u"No sample");
  EXPECT_EQ(f.Text(2572), u"Range...");

  // Text and check box: stored, no new run.
  f.ui.ClearText(f.dlg, 2550);
  f.ui.Type(f.dlg, 2550, u"edited");
  f.ui.Focus(f.dlg, 2551);
  f.ui.Click(f.dlg, 2580);
  EXPECT_EQ(f.main.textFields[0].value, CStr(u"edited"));
  EXPECT_FALSE(f.main.checkBoxes[0].value);
  EXPECT_EQ(f.editor.runs, 0);

  // A list box's check is stored without a run.
  auto* list = dynamic_cast<CQdCheckListBoxField*>(f.dlg.FindField(2585));
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->IsItemChecked(1));
  list->SetCheckNotify(0, true);
  EXPECT_TRUE(f.main.listBoxes[0].entries[0].checked);
  EXPECT_EQ(f.editor.runs, 0);

  // A numeric change runs the script at once; the range applies.
  f.ui.ClearText(f.dlg, 2551);
  f.ui.Type(f.dlg, 2551, u"4.5");
  f.ui.Focus(f.dlg, 2550);
  EXPECT_EQ(f.main.numericFields[0].value, 4.5);
  EXPECT_EQ(f.editor.runs, 1);
  f.ui.ClearText(f.dlg, 2551);
  f.ui.Type(f.dlg, 2551, u"-5");
  f.ui.Focus(f.dlg, 2550);
  EXPECT_EQ(f.main.numericFields[0].value, 4.5) << "outside 0..10";
  EXPECT_EQ(f.editor.runs, 1);

  // File select and sample: chosen, marked modified, run; Cancel changes nothing.
  bool answer = false;
  CUDRControlSet::SetChoosersForTests(
      [&](const CStr& subtype, CFileSpec& out) {
        EXPECT_EQ(subtype, CStr(u"physisorption"));
        out = CFileSpec(CStr(u"/data/MCM-41.SMP"));
        return answer;
      },
      [&](CFileSpec& out) {
        out = CFileSpec(CStr(u"/exports/a/rather/long/folder/name/for/the/graphs/of/this/report/out.EMF"));
        return answer;
      });
  const int runs = f.editor.runs;
  f.dlg.SetModified(false);
  f.ui.Click(f.dlg, 2570);
  f.ui.Click(f.dlg, 2571);
  EXPECT_EQ(f.editor.runs, runs);
  EXPECT_FALSE(f.dlg.IsModified());
  answer = true;
  f.ui.Click(f.dlg, 2570);
  EXPECT_EQ(f.editor.runs, runs + 1);
  EXPECT_TRUE(f.dlg.IsModified());
  const CStr shown(f.Text(2576));
  EXPECT_LE(shown.GetLength(), CUDRFileSelect::kDescriptionLength);
  EXPECT_NE(shown.Find(CStr(u"out.EMF")), -1) << shown.ToUtf8();
  f.dlg.SetModified(false);
  f.ui.Click(f.dlg, 2571);
  EXPECT_EQ(f.main.samples[0].filePath, CFileSpec(CStr(u"/data/MCM-41.SMP")).GetFullPath());
  EXPECT_EQ(f.editor.runs, runs + 2);
  EXPECT_TRUE(f.dlg.IsModified());

  // The x-bars dragged on a graph.
  EXPECT_FALSE(f.main.OnXBarsMoved(CStr(u"t"), 1, 2)) << "not an x-bar control";
}

TEST(UDRControlForms, SubDialogCancelPutsEveryValueBackAndOkKeepsThem) {
  SForm f;
  CUDRControlSet& range = f.second;
  ASSERT_EQ(f.main.subDialogs[0].linkedSet, &range);
  auto editInDialog = [&](int button) {
    f.ui.OnNextModal([&, button](plat::Dialog& d) {
      EXPECT_EQ(f.ui.Text(d, 2550), u"1.000");
      f.ui.ClearText(d, 2550);
      f.ui.Type(d, 2550, u"3");
      f.ui.Focus(d, 2580);
      f.ui.Click(d, 2580);
      auto* list = dynamic_cast<CQdCheckListBoxField*>(range.GetFieldContainer()->FindField(2585));
      if (list) list->SetCheckNotify(0, false);
      EXPECT_EQ(range.numericFields[0].value, 3.0) << "stored at once while the dialog is open";
      f.ui.Click(d, button);
    });
    f.ui.Click(f.dlg, 2572);
  };
  editInDialog(2);  // Cancel
  EXPECT_EQ(range.numericFields[0].value, 1.0);
  EXPECT_FALSE(range.checkBoxes[0].value);
  EXPECT_TRUE(range.listBoxes[0].entries[0].checked);
  EXPECT_EQ(range.GetFieldContainer(), nullptr);
  EXPECT_EQ(range.numericFields[0].set, &range);

  editInDialog(kAcceptButtonId);
  EXPECT_EQ(range.numericFields[0].value, 3.0);
  EXPECT_TRUE(range.checkBoxes[0].value);
  EXPECT_FALSE(range.listBoxes[0].entries[0].checked);
  EXPECT_EQ(f.editor.runs, 0) << "confirming neither runs";
  EXPECT_FALSE(f.dlg.IsModified()) << "nor marks modified";
}

TEST(UDRControlForms, ASubDialogWithoutItsSetOpensNothing) {
  auto task = Script(
      "import vqx\nvqx.control('main')\nvqx.control.add_subdialog(id='sd', label='More', controls='nowhere')\n"
      "vqx.control('other')\nvqx.control.add_subdialog(id='sd2', label='Inner', controls='main')\n"
      "vqx.control.done()\n");
  task->RunAgain();
  UiHarness ui;
  CMessageFormDlg dlg(nullptr, CUDRSubDialog::kTemplate);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  SEditor editor;
  editor.window = &dlg;
  task->GetMainSet().Attach(&dlg, &editor);
  task->GetSecondSet().LinkSubDialogs(task->GetMainSet());
  EXPECT_EQ(task->GetMainSet().subDialogs[0].linkedSet, nullptr);
  EXPECT_EQ(task->GetSecondSet().subDialogs[0].parentWindow, nullptr) << "the second set has no editor";
  ui.Click(dlg, 2570);  // no modal dialog comes up
  EXPECT_TRUE(ui.Unscripted().empty());
  task->GetMainSet().Detach();
}

// A run that declares new controls while the form is open must leave the
// set's links alone: later edits still mark the form modified and re-run.
TEST(UDRControlForms, ARunThatAddsControlsWhileTheFormIsOpenKeepsTheLinks) {
  auto task = Script(
      "import vqx\n"
      "vqx.control('main')\n"
      "vqx.control.add_numeric(id='n', label='N', value=1.0, minval=0.0, maxval=100.0)\n"
      "vqx.control.add_fileselect(id='f', label='File...', default_description='none')\n"
      "if vqx._param['control'][0]['control set']:\n"
      "    for i in range(60):\n"
      "        vqx.control.add_static(id='late%d' % i, value='x')\n"
      "vqx.control.done()\n");
  task->RunAgain();
  UiHarness ui;
  CMessageFormDlg dlg(nullptr, CUDRSubDialog::kTemplate);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  SEditor editor;
  editor.window = &dlg;
  CUDRControlSet& s = task->GetMainSet();
  s.Attach(&dlg, &editor);
  const CUDRNumericField* numeric = &s.numericFields[0];

  task->RunAgain();  // declares sixty more controls
  ASSERT_EQ(s.GetOrder().size(), 62u);
  EXPECT_EQ(&s.numericFields[0], numeric) << "the bound control did not move";
  EXPECT_EQ(s.GetFieldContainer(), &dlg);
  EXPECT_EQ(s.GetEditor(), &editor);
  s.RefreshFields(&dlg);

  dlg.SetModified(false);
  ui.ClearText(dlg, 2550);
  ui.Type(dlg, 2550, u"42");
  ui.Focus(dlg, 2570);
  EXPECT_EQ(s.numericFields[0].value, 42.0);
  EXPECT_EQ(editor.runs, 1);
  CUDRControlSet::SetChoosersForTests(nullptr, [](CFileSpec& out) {
    out = CFileSpec(CStr(u"/tmp/x.EMF"));
    return true;
  });
  ui.Click(dlg, 2570);
  EXPECT_TRUE(dlg.IsModified());
  EXPECT_EQ(editor.runs, 2);
  EXPECT_TRUE(s.OnXBarsMoved(CStr(u"missing"), 0, 1) == false);
  CUDRControlSet::SetChoosersForTests(nullptr, nullptr);

  task->RunAgain();  // the next run receives the edit
  EXPECT_EQ(s.numericFields[0].value, 42.0);
  s.Detach();
}

TEST(UDRControlForms, RefreshShowsWhatARunChanged) {
  auto task = Script(
      "import vqx\n"
      "first = not vqx._param['control'][0]['control set']\n"
      "vqx.control('main')\n"
      "vqx.control.add_numeric(id='n', label='Before' if first else 'After', value=1.0, minval=0.0, maxval=9.0)\n"
      "vqx.control.add_sample(id='s', type='mercury', label='Pick' if first else 'Pick again',"
      " default_description='none')\n"
      "vqx.control.add_xbars(id='x', value=(0.2, 0.1))\n"
      "vqx.control.done()\n");
  task->RunAgain();
  UiHarness ui;
  CMessageFormDlg dlg(nullptr, CUDRSubDialog::kTemplate);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  SEditor editor;
  CUDRControlSet& s = task->GetMainSet();
  s.Attach(&dlg, &editor);
  EXPECT_EQ(ui.Text(dlg, 2555), u"Before");
  task->RunAgain();
  s.RefreshFields(&dlg);
  EXPECT_EQ(ui.Text(dlg, 2555), u"After");
  EXPECT_EQ(ui.Text(dlg, 2570), u"Pick again");

  EXPECT_TRUE(s.OnXBarsMoved(CStr(u"x"), 0.05, 0.4));
  EXPECT_EQ(s.graphBars[0].minimum, 0.05);
  EXPECT_EQ(s.graphBars[0].maximum, 0.4);
  EXPECT_EQ(editor.runs, 1);
  EXPECT_TRUE(dlg.IsModified());
  s.Detach();
}

}  // namespace
