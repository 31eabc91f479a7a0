#include "reports/python/UDRControlSet.h"

#include <gtest/gtest.h>

#include <functional>

#include "documents/ScriptParameters.h"
#include "reports/python/UDRScriptBase.h"

namespace {

// A multi-type script task as the unified method runs it: the parameter step
// writes both control sets under "control", the run reads the returned
// control list back into them.
class CMultiScript : public CUDRScriptBase {
 public:
  CMultiScript(const std::string& text)
      : CUDRScriptBase(std::make_shared<CUDRSubReport>(), CStr(), CStr::FromUtf8(text)) {}
  CStr GetDataType() const override { return CStr(u"MultiType"); }
  bool FillParams(CPyDict params) override {
    WriteControlSets(params, GetMainSet(), GetSecondSet());
    return true;
  }
};

// Runs the task once; what the script put under the summary "seen" (one
// value per label) is returned.
std::vector<std::pair<CStr, CStr>> RunOnce(const std::shared_ptr<CMultiScript>& task) {
  EXPECT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  task->GetOutputs()->Clear();
  // The same task runs again as the unified method re-runs its script: its
  // completion stays signalled after a run, so it is taken first.
  task->GetCompletion()->Wait(0);
  GetPyManager().RunTask(task);
  std::vector<std::pair<CStr, CStr>> seen;
  const auto& out = task->GetOutputs();
  for (int i = 0; i < out->GetSize(); ++i)
    if (auto s = out->GetEntry(i).summary)
      for (const auto& section : s->sections) seen.insert(seen.end(), section.pairs.begin(), section.pairs.end());
  return seen;
}

// A script that returns the given control list as it stands.
std::string Returning(const std::string& controlList) {
  return "import vqx\nvqx._control.extend(" + controlList + ")\n";
}

// Adds a summary holding repr() of what the run received under "control".
const char* kShowReceived =
    "vqx.summary('seen').add('s', ['control'], [repr(vqx._param['control'])])\n";

CStr Received(const std::vector<std::pair<CStr, CStr>>& seen) {
  return seen.empty() ? CStr(u"<nothing>") : seen.front().second;
}

std::vector<std::string> Order(const CUDRControlSet& s) {
  std::vector<std::string> ids;
  for (const CStr& id : s.GetOrder()) ids.push_back(id.ToUtf8());
  return ids;
}

struct SDeclCase {
  const char* name;
  const char* controls;  // the "control set" list of one main set
  std::function<void(CUDRControlSet&)> check;
};

class ControlDeclarations : public ::testing::TestWithParam<SDeclCase> {};

TEST_P(ControlDeclarations, AreReadIntoTheMainSet) {
  const SDeclCase& c = GetParam();
  auto task = std::make_shared<CMultiScript>(Returning(std::string("[{'set id': 'main', 'control set': ") + c.controls +
                                                       "}]"));
  RunOnce(task);
  EXPECT_TRUE(task->GetErrorText().IsEmpty()) << task->GetErrorText();
  EXPECT_EQ(task->GetMainSet().GetSetId(), CStr(u"main"));
  c.check(task->GetMainSet());
}

const SDeclCase kDeclCases[] = {
    {"NumericWithoutAMaximumTakesBothDefaults",
     "[{'type': 'numeric', 'id': 'n', 'value': 2, 'min': 5, 'max': None, 'label': 'N'}]",
     [](CUDRControlSet& s) {
       auto* n = dynamic_cast<CUDRNumericField*>(s.FindControl(CStr(u"n")));
       ASSERT_TRUE(n);
       EXPECT_EQ(n->value, 2.0);
       EXPECT_EQ(n->minimum, -1000.0);
       EXPECT_EQ(n->maximum, 1000.0);
       EXPECT_EQ(n->label, CStr(u"N"));
     }},
    {"NumericMinimumAboveMaximumStoredAsGiven",
     "[{'type': 'numeric', 'id': 'n', 'value': 1.5, 'min': 9.0, 'max': 3.0, 'label': ''}]",
     [](CUDRControlSet& s) {
       auto* n = dynamic_cast<CUDRNumericField*>(s.FindControl(CStr(u"n")));
       ASSERT_TRUE(n);
       EXPECT_EQ(n->minimum, 9.0);
       EXPECT_EQ(n->maximum, 3.0);
     }},
    {"XBarsOrderedRangePositionAndNoChange",
     "[{'type': 'xbar', 'id': 'r', 'value': (2.0, 1.0)}, {'type': 'xbar', 'id': 'p', 'value': (3.0, None)},"
     " {'type': 'xbar', 'id': 'z', 'value': (None, None)}]",
     [](CUDRControlSet& s) {
       auto* r = dynamic_cast<CUDRGraphBars*>(s.FindControl(CStr(u"r")));
       auto* p = dynamic_cast<CUDRGraphBars*>(s.FindControl(CStr(u"p")));
       auto* z = dynamic_cast<CUDRGraphBars*>(s.FindControl(CStr(u"z")));
       ASSERT_TRUE(r && p && z);
       EXPECT_EQ(r->minimum, 1.0);
       EXPECT_EQ(r->maximum, 2.0);
       EXPECT_EQ(r->mode, CUDRGraphBars::kRange);
       EXPECT_TRUE(r->ShowsBars());
       EXPECT_EQ(p->minimum, 3.0);
       EXPECT_EQ(p->mode, CUDRGraphBars::kPosition);
       EXPECT_FALSE(p->ShowsBars());
       EXPECT_EQ(z->mode, CUDRGraphBars::kNoBars);
       EXPECT_EQ(r->controlId, 0);
     }},
    {"ListBoxSkipsWhatIsNotATuple",
     "[{'type': 'listbox', 'id': 'l', 'value': ['plain', ('BET', True)], 'label': 'Reports'}]",
     [](CUDRControlSet& s) {
       auto* l = dynamic_cast<CUDRListBox*>(s.FindControl(CStr(u"l")));
       ASSERT_TRUE(l);
       ASSERT_EQ(l->entries.size(), 1u);
       EXPECT_EQ(l->entries[0].text, CStr(u"BET"));
       EXPECT_TRUE(l->entries[0].checked);
       EXPECT_EQ(l->label, CStr(u"Reports"));
     }},
    {"SampleKeepsTheDefaultDescriptionForAnEmptyOne",
     "[{'type': 'sample', 'subtype': 'physisorption', 'id': 's', 'label': 'Pick',"
     " 'default description': 'No sample', 'value': {'sample description': '', 'q': [1, 2], 'T': 77}}]",
     [](CUDRControlSet& s) {
       auto* m = dynamic_cast<CUDRSample*>(s.FindControl(CStr(u"s")));
       ASSERT_TRUE(m);
       EXPECT_EQ(m->description, CStr(u"No sample"));
       EXPECT_EQ(m->label, CStr(u"Pick"));
       EXPECT_EQ(m->subtype, CStr(u"physisorption"));
       EXPECT_EQ(m->lists["q"], (std::vector<double>{1.0, 2.0}));
       EXPECT_EQ(m->numbers["T"], 77.0);
     }},
    {"EmptyDftValueChoosesNoModel",
     "[{'type': 'dft model', 'id': 'd', 'sample id': 's', 'value': {}}]",
     [](CUDRControlSet& s) {
       auto* d = dynamic_cast<CUDRDFTModel*>(s.FindControl(CStr(u"d")));
       ASSERT_TRUE(d);
       EXPECT_FALSE(d->HasModel());
       EXPECT_EQ(d->sampleId, CStr(u"s"));
       EXPECT_EQ(d->formIds, (std::array<int, 4>{0, 2586, 2575, 2587}));
     }},
    {"SameIdTwiceUpdatesTheFirstInItsPlace",
     "[{'type': 'text', 'id': 'a', 'value': 'one'}, {'type': 'checkbox', 'id': 'b', 'value': 1},"
     " {'type': 'text', 'id': 'a', 'value': 'two'}]",
     [](CUDRControlSet& s) {
       EXPECT_EQ(Order(s), (std::vector<std::string>{"a", "b"}));
       EXPECT_EQ(s.textFields.size(), 1u);
       EXPECT_EQ(s.textFields[0].value, CStr(u"two"));
       EXPECT_TRUE(s.checkBoxes[0].value);
     }},
    {"EmptyIdsShareOneControlAndAnotherKindChangesNothing",
     "[{'type': 'text', 'id': '', 'value': 'first'}, {'type': 'checkbox', 'id': '', 'value': True},"
     " {'type': 'text', 'id': '', 'value': 'second'}]",
     [](CUDRControlSet& s) {
       EXPECT_EQ(Order(s), (std::vector<std::string>{""}));
       EXPECT_TRUE(s.checkBoxes.empty());
       EXPECT_EQ(s.textFields[0].value, CStr(u"second"));
     }},
    {"RejectedValueKeepsTheControlOutOfTheOrder",
     "[{'type': 'numeric', 'id': 'n', 'value': 'x', 'min': 0, 'max': 1, 'label': ''},"
     " {'type': 'numeric', 'id': 'n', 'value': 4, 'min': 0, 'max': 9, 'label': ''},"
     " {'type': 'gauge', 'id': 'g'}, {'type': 'Text', 'id': 'g', 'value': ''}]",
     [](CUDRControlSet& s) {
       EXPECT_TRUE(s.IsEmpty()) << "never shown, never returned";
       ASSERT_EQ(s.numericFields.size(), 1u);
       EXPECT_EQ(s.numericFields[0].value, 4.0) << "found and updated all the same";
       EXPECT_EQ(s.FindControl(CStr(u"g")), nullptr) << "unknown types, case counts";
     }},
    {"IdsComeFromTheCountersInDeclarationOrder",
     "[{'type': 'text', 'id': 't%d' % i, 'value': ''} for i in range(5)] +"
     " [{'type': 'numeric', 'id': 'n', 'value': 0, 'min': 0, 'max': 1, 'label': ''},"
     "  {'type': 'file select', 'id': 'f', 'value': '', 'label': 'File', 'default description': 'none'},"
     "  {'type': 'listbox', 'id': 'l', 'value': [], 'label': ''},"
     "  {'type': 'static', 'id': 'st', 'value': 'x'}, {'type': 'subdialog', 'id': 'sd', 'label': 'More',"
     "   'controls': 'range'}]",
     [](CUDRControlSet& s) {
       EXPECT_EQ(s.textFields[4].controlId, 2554);
       auto* n = dynamic_cast<CUDRNumericField*>(s.FindControl(CStr(u"n")));
       EXPECT_EQ(n->controlId, 2555) << "a sixth edit-type control takes the first label id";
       EXPECT_EQ(n->labelId, 2555);
       auto* f = dynamic_cast<CUDRFileSelect*>(s.FindControl(CStr(u"f")));
       EXPECT_EQ(f->controlId, 2570);
       EXPECT_EQ(f->descriptionId, 2575);
       EXPECT_EQ(s.listBoxes[0].controlId, 2585);
       EXPECT_EQ(s.staticFields[0].controlId, 2577) << "the list box consumed 2576";
       EXPECT_EQ(s.subDialogs[0].controlId, 2571);
       EXPECT_EQ(s.subDialogs[0].setName, CStr(u"range"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, ControlDeclarations, ::testing::ValuesIn(kDeclCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UDRControls, AReportWithoutControlsGetsTwoEmptySets) {
  auto task = std::make_shared<CMultiScript>(std::string("import vqx\n") + kShowReceived);
  EXPECT_EQ(Received(RunOnce(task)), CStr(u"[{'set id': '', 'control set': []}, {'set id': '', 'control set': []}]"));
}

TEST(UDRControls, AnEmptyFirstEntryLeavesTheMainSetAndLaterEntriesFillTheSecond) {
  auto task = std::make_shared<CMultiScript>(
      Returning("[{'set id': 'main', 'control set': [{'type': 'checkbox', 'id': 'c', 'value': True}]}]"));
  RunOnce(task);
  auto second = std::make_shared<CMultiScript>(
      Returning("[{}, {'set id': 'a', 'control set': [{'type': 'text', 'id': 't', 'value': 'x'}]},"
                " {'set id': 'b', 'control set': [{'type': 'text', 'id': 'u', 'value': 'y'}]}]"));
  second->GetMainSet() = task->GetMainSet();
  RunOnce(second);
  EXPECT_TRUE(second->GetErrorText().IsEmpty()) << second->GetErrorText();
  EXPECT_EQ(Order(second->GetMainSet()), (std::vector<std::string>{"c"}));
  EXPECT_EQ(second->GetMainSet().GetSetId(), CStr(u"main"));
  EXPECT_EQ(Order(second->GetSecondSet()), (std::vector<std::string>{"t", "u"}));
  EXPECT_EQ(second->GetSecondSet().GetSetId(), CStr(u"b")) << "the last entry's set id";
}

// The value travels out and back: edited on the form, received by the next
// run, taken over by the script's declaration (done), returned and kept.
TEST(UDRControls, AnEditedValueReachesTheNextRunAndComesBack) {
  auto task = std::make_shared<CMultiScript>(
      "import vqx\n"
      "vqx.control('main')\n"
      "vqx.control.add_textedit(id='t', value='initial')\n"
      "vqx.control.add_numeric(id='n', label='Width', value=1.0, minval=0.0, maxval=10.0)\n"
      "vqx.control.add_checklistbox(id='l', value=[('a', False), ('b', True)])\n"
      "vqx.control.add_xbars(id='x', value=(0.1, 0.3))\n"
      "vqx.control.done()\n"
      "vqx.summary('seen').add('s', ['t', 'n', 'l'], [vqx.control.getvalue('t'), str(vqx.control.getvalue('n')),"
      " repr(vqx.control.getvalue('l'))])\n");
  auto seen = RunOnce(task);
  ASSERT_EQ(seen.size(), 3u) << task->GetErrorText();
  EXPECT_EQ(seen[0].second, CStr(u"initial"));
  CUDRControlSet& s = task->GetMainSet();
  ASSERT_EQ(Order(s), (std::vector<std::string>{"t", "n", "l", "x"}));

  s.textFields[0].value = CStr(u"edited");
  s.numericFields[0].value = 4.5;
  s.listBoxes[0].entries[0].checked = true;
  s.graphBars[0].minimum = 0.15;
  seen = RunOnce(task);
  ASSERT_EQ(seen.size(), 3u) << task->GetErrorText();
  EXPECT_EQ(seen[0].second, CStr(u"edited"));
  EXPECT_EQ(seen[1].second, CStr(u"4.5"));
  EXPECT_EQ(seen[2].second, CStr(u"[('a', True), ('b', True)]"));
  EXPECT_EQ(s.textFields[0].value, CStr(u"edited")) << "the returned declaration keeps it";
  EXPECT_EQ(s.numericFields[0].value, 4.5);
  EXPECT_DOUBLE_EQ(s.graphBars[0].minimum, 0.15);
  EXPECT_EQ(s.numericFields[0].label, CStr(u"Width"));
}

TEST(UDRControls, ControlDictsCarryEveryKindInOrder) {
  auto task = std::make_shared<CMultiScript>(Returning(
      "[{'set id': 'main', 'control set': ["
      "{'type': 'static', 'id': 'st', 'value': 'Info'},"
      "{'type': 'subdialog', 'id': 'sd', 'label': 'Range...', 'controls': 'range'},"
      "{'type': 'checkbox', 'id': 'c', 'value': 0},"
      "{'type': 'xbar', 'id': 'x', 'value': (5.0, None)},"
      "{'type': 'sample', 'subtype': 'mercury', 'id': 's', 'value': {'b': 'B', 'a': 1.5, 'c': [2]}, 'label': '',"
      " 'default description': ''}]}]"));
  RunOnce(task);
  ASSERT_TRUE(task->GetErrorText().IsEmpty()) << task->GetErrorText();
  auto show = std::make_shared<CMultiScript>(std::string("import vqx\n") + kShowReceived);
  show->GetMainSet() = task->GetMainSet();
  EXPECT_EQ(Received(RunOnce(show)),
            CStr(u"[{'set id': 'main', 'control set': [{'id': 'st', 'type': 'static', 'value': 'Info'}, "
                 u"{'id': 'sd', 'type': 'subdialog', 'value': 'Range...'}, "
                 u"{'id': 'c', 'type': 'checkbox', 'value': False}, "
                 u"{'id': 'x', 'type': 'xbar', 'value': (5.0, 0.0)}, "
                 u"{'id': 's', 'type': 'sample', 'subtype': 'mercury', 'value': {'a': 1.5, 'b': 'B', 'c': [2.0]}}]}, "
                 u"{'set id': '', 'control set': []}]"));
}

TEST(UDRControls, NonAsciiIdsAndTextsArriveUnchanged) {
  auto task = std::make_shared<CMultiScript>(Returning(
      "[{'set id': 'Größen', 'control set': [{'type': 'text', 'id': 'Weite µm', 'value': 'Å'}]}]"));
  RunOnce(task);
  ASSERT_TRUE(task->GetErrorText().IsEmpty()) << task->GetErrorText();
  EXPECT_EQ(Order(task->GetMainSet()), (std::vector<std::string>{"Weite µm"}));
  auto show = std::make_shared<CMultiScript>(std::string("import vqx\n") + kShowReceived);
  show->GetMainSet() = task->GetMainSet();
  EXPECT_EQ(Received(RunOnce(show)), CStr::FromUtf8("[{'set id': 'Größen', 'control set': [{'id': 'Weite µm', 'type': "
                                                "'text', 'value': 'Å'}]}, {'set id': '', 'control set': []}]"));
}

TEST(UDRControls, ADftModelDictReadsBackToTheSameControl) {
  auto task = std::make_shared<CMultiScript>(Returning(
      "[{'set id': 'm', 'control set': [{'type': 'dft model', 'id': 'd', 'sample id': 's', 'value': {"
      "'rho min': 0.02, 'identifier': 'N2 cyl', 'gas': 'N2', 'bath temperature': 77.3, 'type': 'dft',"
      " 'geometry': 'cylinder', 'pressures': [0.1, 0.2], 'widths': [5, 6, 7],"
      " 'kernel': [[1, 2, 3], [4, 5, 6, 99]]}}]}]"));
  RunOnce(task);
  ASSERT_TRUE(task->GetErrorText().IsEmpty()) << task->GetErrorText();
  CUDRDFTModel& d = task->GetMainSet().dftModels.at(0);
  EXPECT_TRUE(d.HasModel());
  EXPECT_EQ(d.spec.type, 1);
  EXPECT_EQ(d.spec.geometry, DFTCylinder);
  EXPECT_EQ(d.kernel, (std::vector<std::vector<double>>{{1, 2, 3}, {4, 5, 6}})) << "columns of the first row";

  // What the next run receives, returned unchanged by done().
  auto again = std::make_shared<CMultiScript>(
      "import vqx\nvqx.control('m')\nvqx.control.add_dftmodel(id='d', sample_id='s')\nvqx.control.done()\n" +
      std::string(kShowReceived));
  again->GetMainSet() = task->GetMainSet();
  const CStr received = Received(RunOnce(again));
  EXPECT_NE(received.Find(CStr(u"'category': 'porosity'")), -1) << received;
  const CUDRDFTModel& back = again->GetMainSet().dftModels.at(0);
  EXPECT_EQ(back.spec.name, CStr(u"N2 cyl"));
  EXPECT_EQ(back.spec.adsorptive, CStr(u"N2"));
  EXPECT_EQ(back.spec.temperature, 77.3);
  EXPECT_EQ(back.spec.type, 1);
  EXPECT_EQ(back.spec.geometry, DFTCylinder);
  EXPECT_EQ(back.rhoMin, 0.02);
  EXPECT_EQ(back.widths, (std::vector<double>{5, 6, 7}));
  EXPECT_EQ(back.kernel, d.kernel);
}

TEST(UDRControls, ABadDeclarationEndsTheRunKeepingWhatWasRead) {
  struct SCase {
    const char* controls;
    const char* error;
  } cases[] = {
      {"[{'type': 'text', 'id': 'a', 'value': 'ok'}, {'type': 'checkbox', 'id': 'b'}]", "KeyError"},
      {"[{'type': 'text', 'id': 'a', 'value': 'ok'}, {'type': 'static', 'id': 'b', 'value': 3}]", "TypeError"},
      {"[{'type': 'text', 'id': 'a', 'value': 'ok'}, {'type': 'xbar', 'id': 'b', 'value': ()}]", "IndexError"},
      {"[{'type': 'text', 'id': 'a', 'value': 'ok'}, {'type': 'listbox', 'id': 'b', 'value': [('x',)],"
       " 'label': ''}]",
       "IndexError"},
      {"[{'type': 'text', 'id': 'a', 'value': 'ok'}, 'not a dict']", "TypeError"},
  };
  for (const SCase& c : cases) {
    auto task = std::make_shared<CMultiScript>(
        Returning(std::string("[{'set id': 'main', 'control set': ") + c.controls + "}]"));
    RunOnce(task);
    EXPECT_NE(task->GetErrorText().Find(CStr::FromUtf8(c.error)), -1) << c.controls << "\n" << task->GetErrorText();
    EXPECT_EQ(Order(task->GetMainSet()), (std::vector<std::string>{"a"})) << c.controls;
  }
}

TEST(UDRControls, AChosenSampleFileIsExportedOnceThenKeptInTheControl) {
  int opened = 0;
  CUDRSample::SetFileOpenerForTests([&](const CFileSpec& path, CScriptParameters& into) {
    ++opened;
    if (path.GetFullPath().Find(CStr(u"good.SMP")) < 0) return false;
    into.SetText("sample description", "Alumina \xe9");  // narrow code page
    into.SetFloat("average temperature", 77.35);
    into.SetText("analysis gas", "N2");
    into.SetList("relative pressure", {0.1, 0.2});
    into.SetList("quantity adsorbed", {10.0, 12.0});
    return true;
  });
  auto task = std::make_shared<CMultiScript>(
      "import vqx\n"
      "vqx.control('main')\n"
      "vqx.control.add_sample(id='s', type='physisorption', label='Sample...', default_description='none')\n"
      "vqx.control.done()\n"
      "s = vqx.control.getvalue('s')\n"
      "vqx.summary('seen').add('s', ['ok', 'ads'], [str(s.ok()), repr(s.adsorption()) if s.ok() else ''])\n");
  RunOnce(task);
  CUDRSample& s = task->GetMainSet().samples.at(0);
  EXPECT_EQ(s.description, CStr(u"none"));

  s.filePath = CStr(u"/nowhere/good.SMP");  // chosen on the form
  auto seen = RunOnce(task);
  ASSERT_EQ(seen.size(), 2u) << task->GetErrorText();
  EXPECT_EQ(seen[0].second, CStr(u"True"));
  EXPECT_EQ(seen[1].second, CStr(u"{'relative pressure': [0.1, 0.2], 'quantity adsorbed': [10.0, 12.0]}"));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(s.filePath.IsEmpty()) << "read once";
  EXPECT_EQ(s.description, CStr(u"Alumina \u00e9"));
  EXPECT_EQ(s.numbers["average temperature"], 77.35);
  EXPECT_EQ(s.texts["analysis gas"], CStr(u"N2"));

  seen = RunOnce(task);  // from the kept data, without opening the file again
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].second, CStr(u"True"));

  s.filePath = CStr(u"/nowhere/bad.SMP");  // not a sample: an empty dict
  auto task2 = std::make_shared<CMultiScript>(std::string("import vqx\n") + kShowReceived);
  task2->GetMainSet() = task->GetMainSet();
  EXPECT_NE(Received(RunOnce(task2)).Find(CStr(u"'value': {}")), -1);
  CUDRSample::SetFileOpenerForTests(nullptr);
}

TEST(UDRControls, ACopyRestoresValuesAndPointsAtItsOwnSet) {
  auto task = std::make_shared<CMultiScript>(Returning(
      "[{'set id': 'main', 'control set': [{'type': 'checkbox', 'id': 'c', 'value': True},"
      " {'type': 'listbox', 'id': 'l', 'value': [('a', True)], 'label': ''}]}]"));
  RunOnce(task);
  CUDRControlSet& s = task->GetMainSet();
  const CUDRCheckBoxField* address = &s.checkBoxes[0];
  CUDRControlSet kept(s);
  EXPECT_EQ(kept.checkBoxes[0].set, &kept);
  s.checkBoxes[0].value = false;
  s.listBoxes[0].entries[0].checked = false;
  s = kept;
  EXPECT_TRUE(s.checkBoxes[0].value);
  EXPECT_TRUE(s.listBoxes[0].entries[0].checked);
  EXPECT_EQ(&s.checkBoxes[0], address) << "fields bound to the control stay valid";
  EXPECT_EQ(s.checkBoxes[0].set, &s);
  EXPECT_EQ(Order(s), (std::vector<std::string>{"c", "l"}));
}

}  // namespace
