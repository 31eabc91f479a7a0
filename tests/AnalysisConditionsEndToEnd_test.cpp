// A step program in the real program, driven by its script: File > New
// Analysis Conditions for each model of the three-model family, steps
// inserted through the step-type choice and accepted in their dialogs (one
// dialog cancelled: nothing inserted), the file saved as *.ANC, opened again
// with the same rows and saved under another name with the same record
// bytes and the attributes of a conditions file. The same for a model of
// each of the other two step families, and a first-generation file built
// by hand that converts on opening and keeps its untouched steps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "adsorptive/MetalTable.h"
#include "chemi/dynamic/PeakRecords.h"
#include "chemi/dynamic/program/NexilSteps.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "tests/ChemiTableRecords.h"
#include "tests/NexilStepBytes.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

std::string ReadRecord(const std::string& path, uint16_t type) {
  const CFileSpec spec = CFileSpec::FromNative(path);
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  CRawSubset raw(type);
  return f.ReadSubsetFromFile(raw) ? raw.Bytes() : std::string();
}

// The script's output with the step list's numbers as read, without the
// spaces that align them in their column.
std::string Unaligned(std::string out) {
  for (size_t at = 0; (at = out.find("[ ]  ", at)) != std::string::npos;) out.erase(at + 4, 1);
  return out;
}

// Inserts a step type before the selected row and accepts (or cancels) its
// dialog, after the entries given (control steps on the dialog).
std::string Insert(const std::string& name, bool accept = true, const std::string& entries = std::string()) {
  return "click 102\nchoose 100 " + name + "\npress 1\n" + entries + "press " + (accept ? "1" : "2") + "\n";
}

// The entries of the step list as the last "read 101" of a run gave them,
// each without its mark.
std::vector<std::string> StepEntries(const std::string& raw) {
  std::vector<std::string> out;
  const size_t read = raw.rfind("read: 101 ");
  const size_t at = read == std::string::npos ? read : raw.find("entries: ", read);
  if (at == std::string::npos) return out;
  std::string list = raw.substr(at + 9, raw.find('\n', at) - at - 9);
  for (size_t from = 0; from <= list.size();) {
    size_t to = list.find("; ", from);
    if (to == std::string::npos) to = list.size();
    std::string e = list.substr(from, to - from);
    if (e.rfind("[ ] ", 0) == 0 || e.rfind("[x] ", 0) == 0) e = e.substr(4);
    out.push_back(e);
    from = to + 2;
  }
  return out;
}

// Opens a program, chooses each row in turn and reads the description the
// window gives of its step (control 107); saveAs, when given, then saves
// the program under that name.
std::vector<std::string> StepDescriptions(CProgramSandbox& box, const std::string& path,
                                          const std::vector<std::string>& entries, const std::string& name,
                                          const std::string& saveAs = std::string()) {
  std::string script = "open " + path + "\n";
  for (const std::string& e : entries) script += "choose 101 " + e + "\nread 107\n";
  if (!saveAs.empty()) script += "saveas " + saveAs + "\n";
  const std::string out = RunScript(box, script + "close\n", name);
  EXPECT_EQ(out.find("choose: not offered"), std::string::npos) << out;
  std::vector<std::string> lines;
  for (size_t at = 0; (at = out.find("read: 107 ", at)) != std::string::npos; ++at)
    lines.push_back(out.substr(at, out.find('\n', at) - at));
  return lines;
}

// The step records of a stored step list (each code with its record), in
// order; empty when the list does not read.
std::vector<std::string> StepRecords(const std::string& list, const std::vector<size_t>& sizes) {
  std::vector<std::string> out;
  size_t at = 3;  // version byte and count
  for (size_t n : sizes) {
    if (at + 2 + n > list.size()) return {};
    out.push_back(list.substr(at, 2 + n));
    at += 2 + n;
  }
  return out;
}

TEST(AnalysisConditionsEndToEnd, NewProgramOfEachModelSavedAndReopened) {
  const std::string rows =
      "read: 101 | enabled | text:  | selected: 5 | entries: [ ] 1.01  Experiment; [ ] 1.02  Start recording; "
      "[ ] 1.03  Stop recording; [ ] 2.01  Experiment; [ ] 2.02  Wait; [ ] Closing settings";
  for (const std::string model : {"Novk", "Ruvk", "Tvor"}) {
    SCOPED_TRACE(model);
    CProgramSandbox box;
    const std::string path = box.Data() + "/prog.ANC";
    const std::string copy = box.Data() + "/copy.ANC";
    const std::string raw = RunScript(box,
                                      "command 50002\nchoose 100 " + model + "\npress 1\n" + Insert("Experiment") +
                                          Insert("Start recording") + Insert("Dose", false) + Insert("Experiment") +
                                          Insert("Wait") + "read 101\nsaveas " + path + "\nclose\n",
                                      "new.out");
    const std::string out = Unaligned(raw);
    EXPECT_NE(out.find(rows), std::string::npos) << out;
    EXPECT_EQ(out.find("box:"), std::string::npos) << out;
    const std::string program = ReadRecord(path, 903);
    ASSERT_FALSE(program.empty()) << out;
    EXPECT_FALSE(ReadRecord(path, 905).empty());

    const std::string again =
        Unaligned(RunScript(box, "open " + path + "\nread 101\nsaveas " + copy + "\nclose\n", "again.out"));
    EXPECT_NE(again.find(rows), std::string::npos) << again;
    EXPECT_EQ(again.find("box:"), std::string::npos) << again;
    EXPECT_EQ(ReadRecord(copy, 903), program);

    CFileManager::Create(CStr(u"Zadoravo"));
    {
      const CFileSpec spec = CFileSpec::FromNative(copy);
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
      EXPECT_EQ(f.GetAttribute(1), CStr(u"V01.00"));
      EXPECT_EQ(f.GetAttribute(2), CStr(u"AnlCond"));
      EXPECT_FALSE(f.GetAttribute(FATTR_APP_NAME).IsEmpty());
      EXPECT_FALSE(f.GetAttribute(4).IsEmpty());
      EXPECT_EQ(f.GetAttribute(FATTR_SECOND_NAME), CStr(u"Tvor"));
    }
    CFileManager::Destroy();
  }
}

// A second File > New Analysis Conditions while the first is open and not
// yet saved: it opens under the next name (the first still holds its own),
// each saves under the name proposed for it, and closing asks nothing more.
TEST(AnalysisConditionsEndToEnd, ASecondNewProgramWhileTheFirstIsUnsavedGetsTheNextName) {
  CProgramSandbox box;
  const std::string first = box.Data() + "/first.ANC", second = box.Data() + "/second.ANC";
  const std::string out = RunScript(box,
                                    "command 50002\nchoose 100 Zorp\npress 1\ncommand 50002\nchoose 100 Zorp\npress 1\n"
                                    "frames\nsaveas " + second + "\ncommand 1003\nframes\nsaveas " + first +
                                        "\nclose\n",
                                    "twice.out");
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  EXPECT_NE(out.find("frame: Untitled 1 |"), std::string::npos) << out;
  EXPECT_NE(out.find("frame: Untitled 2 |"), std::string::npos) << out;
  // The second window, in front, proposes its own name; the first its own.
  const std::vector<std::string> dialogs = zadtest::LinesStarting(out, "dialog: ");
  std::vector<std::string> names;
  for (const std::string& d : dialogs)
    if (d.find(".ANC") != std::string::npos) names.push_back(d.substr(d.find("| name: ") + 8, 12));
  EXPECT_EQ(names, (std::vector<std::string>{"AnlCond2.ANC", "AnlCond1.ANC"})) << out;
  EXPECT_FALSE(ReadRecord(first, 903).empty()) << out;
  EXPECT_FALSE(ReadRecord(second, 903).empty()) << out;
}

// A new program of the other two families, made from File > New Analysis
// Conditions: the window stays "Untitled" until it is saved, one step of
// each kind the family offers after an experiment goes in through its
// dialog, the file saved, closed, opened again with the same rows, and saved
// under another name with the same record bytes and the instrument model.
TEST(AnalysisConditionsEndToEnd, NewProgramOfTheOtherFamiliesSavedAndReopened) {
  struct Case {
    std::string model;
    std::vector<std::pair<std::string, std::string>> steps;  // name, dialog entries
    std::string rows;
  };
  const std::string loop = "choose 101 Argon\nchoose 112 Helium\ntype 102 0.5\n";
  const std::vector<Case> cases = {
      {"Dobz Dynamic Chemi",
       {{"Experiment", ""},
        {"Flow ramp", ""},
        {"Gas flow", ""},
        {"Set detector", ""},
        {"Set valves", ""},
        {"Dose", ""},
        {"Set trigger", ""},
        {"Temperature ramp", ""},
        {"Wait", ""},
        {"Start recording", ""},
        {"Start repeat", ""},
        {"Loop calibration", loop}},
       "entries: [ ] 1.01  Experiment; [ ] 1.02  Flow ramp; [ ] 1.03  Gas flow; [ ] 1.04  Set detector; "
       "[ ] 1.05  Set valves; [ ] 1.06  Dose; [ ] 1.07  Set trigger; [ ] 1.08  Temperature ramp; [ ] 1.09  Wait; "
       "[ ] 1.10  Start recording; [ ] 1.11  Stop recording; [ ] 1.12  Start repeat; [ ] 1.13  Stop repeat; "
       "[ ] 2.01  Loop calibration; [ ] "},
      {"Jevk Zadoravo",
       {{"New experiment", ""},
        {"Zone temperatures", ""},
        {"Flow", ""},
        {"Output", ""},
        {"Temperature ramp", ""},
        {"Dose", ""},
        {"Wait", "type 107 7.5\n"},
        {"Valves", ""},
        {"Start recording", ""},
        {"Start repeat", ""},
        {"Change pressure", ""},
        {"Loop calibration", ""}},
       "entries: [ ] 1.01  New experiment; [ ] 1.02  Zone temperatures; [ ] 1.03  Flow; [ ] 1.04  Output; "
       "[ ] 1.05  Temperature ramp; [ ] 1.06  Dose; [ ] 1.07  Wait; [ ] 1.08  Valves; [ ] 1.09  Start recording; "
       "[ ] 1.10  Stop recording; [ ] 1.11  Start repeat; [ ] 1.12  Stop repeat; [ ] 1.13  Change pressure; "
       "[ ] 2.01  Loop calibration; [ ] End of program"},
      // The same family without the pressure-change variant: no pressure
      // step, the gas-level and vapour calibrations instead.
      {"Zorp Zadoravo",
       {{"New experiment", ""},
        {"Zone temperatures", ""},
        {"Flow", ""},
        {"Output", ""},
        {"Temperature ramp", ""},
        {"Dose", ""},
        {"Wait", "type 107 7.5\n"},
        {"Valves", ""},
        {"Start recording", ""},
        {"Start repeat", ""},
        {"Gas-level calibration", ""},
        {"Loop calibration", ""},
        {"Vapor calibration", ""}},
       "entries: [ ] 1.01  New experiment; [ ] 1.02  Zone temperatures; [ ] 1.03  Flow; [ ] 1.04  Output; "
       "[ ] 1.05  Temperature ramp; [ ] 1.06  Dose; [ ] 1.07  Wait; [ ] 1.08  Valves; [ ] 1.09  Start recording; "
       "[ ] 1.10  Stop recording; [ ] 1.11  Start repeat; [ ] 1.12  Stop repeat; [ ] 2.01  Gas-level calibration; "
       "[ ] 3.01  Loop calibration; [ ] 4.01  Vapor calibration; [ ] End of program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    CProgramSandbox box;
    const std::string path = box.Data() + "/prog.ANC";
    const std::string copy = box.Data() + "/copy.ANC";
    std::string script = "command 50002\nchoose 100 " + c.model + "\npress 1\nwindow\n";
    for (const auto& [name, entries] : c.steps) script += Insert(name, true, entries);
    script += "read 101\nsaveas " + path + "\nwindow\nclose\n";
    const std::string raw = RunScript(box, script, "new.out");
    const std::string out = Unaligned(raw);
    EXPECT_NE(out.find("window: Untitled 1 |"), std::string::npos) << out;
    EXPECT_NE(out.find("/prog.ANC"), std::string::npos) << out;
    EXPECT_NE(out.find(c.rows), std::string::npos) << out;
    EXPECT_EQ(out.find("box:"), std::string::npos) << out;
    const std::string program = ReadRecord(path, 903);
    ASSERT_FALSE(program.empty()) << out;
    const std::string baseline = ReadRecord(path, 905);
    EXPECT_FALSE(baseline.empty());

    const std::string again =
        Unaligned(RunScript(box, "open " + path + "\nread 101\nsaveas " + copy + "\nclose\n", "again.out"));
    EXPECT_NE(again.find(c.rows), std::string::npos) << again;
    EXPECT_EQ(again.find("box:"), std::string::npos) << again;
    EXPECT_TRUE(ReadRecord(copy, 903) == program);
    EXPECT_TRUE(ReadRecord(copy, 905) == baseline);

    // Every row's description, read from the saved program and from the
    // copy saved after reopening it: the same texts, none of them empty.
    const std::vector<std::string> entries = StepEntries(raw);
    ASSERT_GE(entries.size(), c.steps.size());
    const std::vector<std::string> described = StepDescriptions(box, path, entries, "described.out");
    ASSERT_EQ(described.size(), entries.size());
    for (const std::string& d : described) {
      const size_t text = d.find("| text: ");
      EXPECT_TRUE(text != std::string::npos && d.find_first_not_of(' ', text + 8) != std::string::npos) << d;
    }
    EXPECT_EQ(StepDescriptions(box, copy, entries, "described-copy.out"), described);

    CFileManager::Create(CStr(u"Zadoravo"));
    {
      const CFileSpec spec = CFileSpec::FromNative(copy);
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
      EXPECT_EQ(f.GetAttribute(2), CStr(u"AnlCond"));
      EXPECT_EQ(f.GetAttribute(FATTR_SECOND_NAME), CStr::FromUtf8(c.model));
    }
    CFileManager::Destroy();
  }
}

// A conditions file of the first generation ("Zorp", its program in the
// older record 701) opened from File > Open: its steps show converted, one
// step is edited through its dialog and the file saved in place. Opened
// again it reads the current record: the edit stays, the steps not touched
// (the kept DDE command among them) are the bytes the older file held.
TEST(AnalysisConditionsEndToEnd, FirstGenerationFileConvertsAndKeepsItsSteps) {
  namespace nb = zadtest::nexil;
  namespace st = zadtest::steps;
  using namespace NFlowNexil;
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string path = box.Data() + "/zorp.ANC";
  const std::string zones = nb::ZoneTemps(2, {100, 175, 110, 110, 110, 110, 100, 50, 40});
  const std::string output = nb::Output({1, 1, 1, 1, 1, 1, 1, 1});
  auto flow = [](uint16_t rate) {
    nb::SFlow f;
    f.gases = {st::GasRecord(), st::GasRecord(), st::GasRecord()};
    f.rates = {rate, 10, 10, 10};
    f.pressure = nb::PressureChange(0, 1, 20);
    return nb::Flow(10, f);
  };
  nb::SExperiment e;
  e.name = u"Pulse";
  e.zones = zones;
  e.flow = flow(30);
  e.output = output;
  {
    std::ostringstream os(std::ios::binary);
    CIntegrationOptions().Save(os);
    e.integration = os.str();
  }
  {
    std::ostringstream os(std::ios::binary);
    MetalTable().Save(os);
    e.metals = os.str();
  }
  const std::vector<std::pair<uint16_t, std::string>> steps = {
      {kCodeNewExperiment, nb::Experiment(7, e)},
      {kCodeFlow, flow(25)},
      {kCodeWait, nb::Wait(3, 0, u"", 2, 2, 1, 2)},
      {kCodeDDECommand, nb::DDECommand("server", "topic", 7, "item", "start the pump")},
      {kCodeDone, nb::Done(4, 1, 0, 0, zones, flow(0), output)}};
  std::vector<size_t> sizes;
  for (const auto& step : steps) sizes.push_back(step.second.size());
  const std::string list = st::StepList(steps);
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(path);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
    f.SetAttribute(FATTR_APP_NAME, CStr(u"Zorp"));
    CRawSubset raw(701);
    raw.SetBytes(st::OlderConditions(2, "Zorp pulses", 0, list));
    ASSERT_TRUE(f.WriteSubset(raw));
    f.Flush();
  }
  CFileManager::Destroy();

  const std::string rows =
      "entries: [ ] 1.01  New experiment: Pulse; [ ] 1.02  Flow; [ ] 1.03  Wait; [ ] 1.04  DDE command; [ ] End of program";
  // Saved under a new name in this program's format: the new file holds
  // the current records.
  const std::string saved = box.Data() + "/zorp-current.ANC";
  const std::string out = Unaligned(RunScript(box,
                                              "open " + path + "\nread 101\nchoose 101  1.03\nclick 104\ntype 107 7.5\n"
                                              "press 1\nread 107\nsaveas " + saved + "\nwindow\nclose\n",
                                              "convert.out"));
  EXPECT_NE(out.find(rows), std::string::npos) << out;
  EXPECT_NE(out.find("read: 107 | enabled | text: Wait Wait 7.50 min"), std::string::npos) << out;
  EXPECT_TRUE(zadtest::SomeLineShowsPath(out, "window: ", saved)) << out;
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  const std::string current = ReadRecord(saved, 903);
  ASSERT_FALSE(current.empty()) << out;
  EXPECT_FALSE(ReadRecord(saved, 905).empty());

  const std::string again =
      Unaligned(RunScript(box, "open " + saved + "\nread 101\nchoose 101  1.03\nread 107\nclose\n", "again.out"));
  EXPECT_NE(again.find(rows), std::string::npos) << again;
  EXPECT_NE(again.find("read: 107 | enabled | text: Wait Wait 7.50 min"), std::string::npos) << again;
  EXPECT_EQ(again.find("box:"), std::string::npos) << again;

  // The Save button on the other program's file: saved under a new name, the
  // window goes on with the new file and closing it asks nothing.
  const std::string viaButton = box.Data() + "/zorp-button.ANC";
  const std::string button = Unaligned(RunScript(box,
                                                 "open " + path + "\nchoose 101  1.03\nclick 104\ntype 107 7.5\n"
                                                 "press 1\nanswer ok\nanswer " + viaButton + "\nclick 1422\n"
                                                 "window\nclose\n",
                                                 "button.out"));
  EXPECT_TRUE(zadtest::SomeLineShowsPath(button, "window: ", viaButton)) << button;
  EXPECT_EQ(button.find("box:"), std::string::npos) << button;
  EXPECT_FALSE(ReadRecord(viaButton, 903).empty()) << button;

  // The body of the current record: the description, then the step list.
  const size_t start = current.find(list.substr(0, 5));
  ASSERT_NE(start, std::string::npos);
  const std::vector<std::string> before = StepRecords(list, sizes);
  const std::vector<std::string> after = StepRecords(current.substr(start), sizes);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i : {0u, 1u, 3u, 4u}) EXPECT_TRUE(after[i] == before[i]) << "step " << i;
  EXPECT_FALSE(after[2] == before[2]);
}

}  // namespace

// The service test of the first-generation family: not among the step types
// of a program made in the program's normal mode; with the program started
// in service mode (the settings file says so) it is offered after a new
// experiment, goes in through its dialog and is saved and read back, and it
// is not offered after a calibration.
TEST(AnalysisConditionsEndToEnd, ServiceTestOfferedOnlyInServiceModeAndNotAfterACalibration) {
  const std::string start = "command 50002\nchoose 100 Zorp Zadoravo\npress 1\n" + Insert("New experiment");
  {
    CProgramSandbox box;
    const std::string out = RunScript(box, start + "click 102\nread 100\nchoose 100 Service test\npress 2\nreply no\nclose\n",
                                      "normal.out");
    EXPECT_NE(out.find("choose: not offered 100 Service test"), std::string::npos) << out;
    EXPECT_NE(out.find("Loop calibration"), std::string::npos) << out;
  }
  CProgramSandbox box;
  ASSERT_EQ(plat::WriteFileAtomic(box.Ini(), "[private]\nStartServiceMode=1\n"), 0);
  const std::string path = box.Data() + "/service.ANC";
  const std::string picture = box.File("service-test.png");
  const std::string out = Unaligned(
      RunScript(box,
                start + "click 102\nchoose 100 Service test\npress 1\ngrab " + picture + "\npress 1\n" +
                    Insert("Loop calibration") + "click 102\nread 100\nchoose 100 Service test\npress 2\nread 101\n"
                    "saveas " + path + "\nclose\n",
                "service.out"));
  const std::string rows =
      "entries: [ ] 1.01  New experiment; [ ] 1.02  Service test; [ ] 2.01  Loop calibration; [ ] End of program";
  EXPECT_NE(out.find("choose: 100 Service test"), std::string::npos) << out;
  EXPECT_NE(out.find("grab: saved"), std::string::npos) << out;
  EXPECT_NE(out.find("choose: not offered 100 Service test"), std::string::npos) << out;
  EXPECT_NE(out.find(rows), std::string::npos) << out;
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    plat::WriteFileAtomic(std::string(keep) + "/service-test.png", Slurp(picture));
  const std::string program = ReadRecord(path, 903);
  ASSERT_FALSE(program.empty()) << out;
  // Opened again (in service mode still), the same rows and bytes.
  const std::string copy = box.Data() + "/service-copy.ANC";
  const std::string again =
      Unaligned(RunScript(box, "open " + path + "\nread 101\nsaveas " + copy + "\nclose\n", "again.out"));
  EXPECT_NE(again.find(rows), std::string::npos) << again;
  EXPECT_TRUE(ReadRecord(copy, 903) == program);
}

// A sample of the first generation, as its software leaves it: the
// information only in the older record (706), the program in the older
// conditions record (701, version 4) with its steps in one record per
// experiment (1201, 1202), the file named "Zorp". Opened from File > Open
// its program shows converted on the sample's Analysis Conditions page; a
// step edited there and the sample saved (under a new name, since another
// program made the file), the copy opens with the edit, the steps not
// touched keep their bytes, and the older file is left as it was.
TEST(AnalysisConditionsEndToEnd, FirstGenerationSampleConvertsItsProgramAndKeepsItsSteps) {
  namespace nb = zadtest::nexil;
  namespace st = zadtest::steps;
  using namespace NFlowNexil;
  CProgramSandbox box;
  const std::string path = box.Data() + "/zorp.SMP";
  {
    const std::string out = RunScript(box, "family 901\ncommand 1293\nsaveas " + path + "\ncommand 1003\nclose\n",
                                      "new.out");
    ASSERT_FALSE(Slurp(path).empty()) << out;
  }
  const std::string zones = nb::ZoneTemps(2, {100, 175, 110, 110, 110, 110, 100, 50, 40});
  const std::string output = nb::Output({1, 1, 1, 1, 1, 1, 1, 1});
  auto flow = [](uint16_t rate) {
    nb::SFlow f;
    f.gases = {st::GasRecord(), st::GasRecord(), st::GasRecord()};
    f.rates = {rate, 10, 10, 10};
    f.pressure = nb::PressureChange(0, 1, 20);
    return nb::Flow(10, f);
  };
  auto experiment = [&](const std::u16string& name) {
    nb::SExperiment e;
    e.name = name;
    e.zones = zones;
    e.flow = flow(30);
    e.output = output;
    std::ostringstream integration(std::ios::binary);
    CIntegrationOptions().Save(integration);
    e.integration = integration.str();
    std::ostringstream metals(std::ios::binary);
    MetalTable().Save(metals);
    e.metals = metals.str();
    return nb::Experiment(7, e);
  };
  const std::vector<std::pair<uint16_t, std::string>> first = {
      {kCodeNewExperiment, experiment(u"Pulse")},
      {kCodeFlow, flow(25)},
      {kCodeWait, nb::Wait(3, 0, u"", 2, 2, 1, 2)},
      {kCodeDDECommand, nb::DDECommand("server", "topic", 7, "item", "start the pump")}};
  const std::vector<std::pair<uint16_t, std::string>> second = {
      {kCodeNewExperiment, experiment(u"Second pulse")},
      {kCodeWait, nb::Wait(3, 0, u"", 4, 2, 1, 2)},
      {kCodeDone, nb::Done(4, 1, 0, 0, zones, flow(0), output)}};
  std::vector<std::pair<uint16_t, std::string>> all = first;
  all.insert(all.end(), second.begin(), second.end());
  std::vector<size_t> sizes;
  for (const auto& step : all) sizes.push_back(step.second.size());
  const std::map<uint16_t, std::string> older = {
      {706, zadtest::CRecordBytes().U8(17).Raw(zadtest::SampleInfoCommonBodyV17()).Get()},
      {701, st::OlderConditions(4, "Zorp pulses", 0, std::string(), 2, 1)},
      {1201, st::StepList(first)},
      {1202, st::StepList(second)}};
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    // The records of this program's making that the older software does
    // not write go; the rest stay as the sample's frame.
    const CFileSpec spec = CFileSpec::FromNative(path);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    std::set<uint16_t> ids;
    f.GetSubsetIds(ids);
    std::map<uint16_t, std::string> kept = older;
    for (uint16_t id : ids)
      if (id >= 100 && id != 902 && id != 903 && id != 905) kept[id] = ReadRecord(path, id);
    ASSERT_TRUE(f.PurgeSubsets());
    for (const auto& [id, bytes] : kept) {
      CRawSubset r(id);
      r.SetBytes(bytes);
      ASSERT_TRUE(f.WriteSubset(r)) << id;
    }
    // The older software names itself and no separate model.
    f.SetAttribute(FATTR_APP_NAME, CStr(u"Zorp"));
    f.SetAttribute(FATTR_SECOND_NAME, CStr());
    ASSERT_TRUE(f.Flush() != 0 || f.GetLastError() == 0);
  }
  CFileManager::Destroy();
  const std::string before = Slurp(path);

  const std::string rows =
      "entries: [ ] 1.01  New experiment: Pulse; [ ] 1.02  Flow; [ ] 1.03  Wait; [ ] 1.04  DDE command; "
      "[ ] 2.01  New experiment: Second pulse; [ ] 2.02  Wait; [ ] End of program";
  const std::string copy = box.Data() + "/zorp-current.SMP";
  const std::string picture = box.File("zorp-sample.png");
  const std::string out = Unaligned(RunScript(box,
                                              "open " + path + "\nview 1\ntab Analysis Conditions\nread 101\n"
                                              "choose 101  1.03\nclick 104\ntype 107 7.5\npress 1\nread 107\n"
                                              "grab " + picture + "\nanswer ok\nanswer " + copy + "\nclick 1422\n"
                                              "window\nclose\n",
                                              "convert.out"));
  EXPECT_NE(out.find(rows), std::string::npos) << out;
  EXPECT_NE(out.find("read: 107 | enabled | text: Wait Wait 7.50 min"), std::string::npos) << out;
  EXPECT_TRUE(zadtest::SomeLineShowsPath(out, "window: ", copy)) << out;
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    plat::WriteFileAtomic(std::string(keep) + "/zorp-sample.png", Slurp(picture));
  EXPECT_TRUE(Slurp(path) == before) << "the older file was written over";
  const std::string current = ReadRecord(copy, 903);
  ASSERT_FALSE(current.empty()) << out;
  EXPECT_FALSE(ReadRecord(copy, 902).empty()) << "the information in the current record";

  const std::string again =
      Unaligned(RunScript(box, "open " + copy + "\nview 1\ntab Analysis Conditions\nread 101\nchoose 101  1.03\nread 107\nclose\n",
                          "again.out"));
  EXPECT_NE(again.find(rows), std::string::npos) << again;
  EXPECT_NE(again.find("read: 107 | enabled | text: Wait Wait 7.50 min"), std::string::npos) << again;
  EXPECT_EQ(again.find("box:"), std::string::npos) << again;

  // The step list of the current record: every step the user left alone
  // holds the bytes the older records held.
  const std::string list = st::StepList(all);
  const size_t start = current.find(list.substr(0, 5));
  ASSERT_NE(start, std::string::npos);
  const std::vector<std::string> expected = StepRecords(list, sizes);
  const std::vector<std::string> stored = StepRecords(current.substr(start), sizes);
  ASSERT_EQ(stored.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    if (i != 2) {
      EXPECT_TRUE(stored[i] == expected[i]) << "step " << i;
    }
  }
  EXPECT_FALSE(stored[2] == expected[2]);
}

// A new sample gets its program from a saved conditions file: the file
// made from File > New Analysis Conditions is chosen on the new sample's
// overview, the sample saved, closed and opened again, and its Analysis
// Conditions page shows the file's steps, which may be edited.
TEST(AnalysisConditionsEndToEnd, NewSampleTakesTheProgramOfAConditionsFile) {
  CProgramSandbox box;
  // Where the program keeps conditions files.
  const std::string program = box.Docs() + "/param/pulse.ANC";
  const std::string sample = box.Data() + "/new.SMP";
  const std::string made = RunScript(
      box, "command 50002\nchoose 100 Tvor\npress 1\n" + Insert("Experiment") + Insert("Wait") + "saveas " + program +
               "\nclose\n",
      "program.out");
  ASSERT_FALSE(ReadRecord(program, 903).empty()) << made;
  const char* keep = std::getenv("ZAD_KEEP_PICTURES");
  const std::string shot = keep ? "grab " + std::string(keep) + "/new-sample-program.png\n" : std::string();
  const std::string chosen = RunScript(
      box, "family 901\ncommand 1293\nchoose 10005 pulse\nsaveas " + sample + "\nclose\n", "sample.out");
  EXPECT_EQ(chosen.find("box:"), std::string::npos) << chosen;
  EXPECT_EQ(chosen.find("not offered"), std::string::npos) << chosen;
  const std::string out = RunScript(
      box, "open " + sample + "\nview 1\ntab Analysis Conditions\n" + shot + "read 101\nread 102\nclose\n",
      "again.out");
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  EXPECT_EQ(out.find("not offered"), std::string::npos) << out;
  EXPECT_EQ(StepEntries(Unaligned(out)), (std::vector<std::string>{"1.01  Experiment", "1.02  Wait", "Closing settings"}))
      << out;
  EXPECT_NE(out.find("read: 102 | enabled"), std::string::npos) << out;
}

namespace {

// A temperature-programmed reduction written in the real program: the
// instrument settings take the shipped hydrogen blend from the step's gas
// list (the list offers the chemisorption gases beside the physisorption
// ones), a temperature ramp follows; the program is saved, opened again, and
// the settings step's dialog shows the blend it was saved with.
TEST(AnalysisConditionsEndToEnd, ReductionProgramTakesTheHydrogenBlendFromTheGasList) {
  CProgramSandbox box;
  const std::string path = box.Data() + "/tpr.ANC";
  const std::string raw = RunScript(box,
                                    "command 50002\nchoose 100 Tvor\npress 1\n" + Insert("Experiment") +
                                        "click 102\nchoose 100 Instrument settings\npress 1\nread 101\n"
                                        "choose 101 Hydrogen 10% in Argon\npress 1\n" +
                                        Insert("Temperature ramp") + "read 101\nsaveas " + path + "\nclose\n",
                                    "tpr.out");
  const std::string gases = raw.substr(raw.find("read: 101 | enabled | text: None"));
  for (const char* gas : {"Hydrogen;", "Hydrogen 10% in Argon;", "Oxygen", "Carbon monoxide;", "Nitrogen;"})
    EXPECT_NE(gases.substr(0, gases.find('\n')).find(gas), std::string::npos) << gas << "\n" << raw;
  const std::string out = Unaligned(raw);
  EXPECT_NE(out.find("entries: [ ] 1.01  Experiment; [ ] 1.02  Instrument settings; [ ] 1.03  Temperature ramp; "
                     "[ ] Closing settings"),
            std::string::npos)
      << out;
  ASSERT_FALSE(ReadRecord(path, 903).empty()) << out;

  // The row as the list shows it.
  const std::vector<std::string> rows = StepEntries(raw);
  ASSERT_EQ(rows.size(), 4u) << raw;
  const std::string again =
      RunScript(box, "open " + path + "\nchoose 101 " + rows[1] + "\nclick 104\nread 101\npress 2\nclose\n",
                "again.out");
  EXPECT_EQ(again.find("choose: not offered"), std::string::npos) << again;
  EXPECT_NE(again.find("read: 101 | enabled | text: Hydrogen 10% in Argon"), std::string::npos) << again;
}

}  // namespace

namespace {

// Two experiments of one type, named by the user in their dialogs: the
// step list tells them apart by those names, before and after the program
// is saved and opened again.
TEST(AnalysisConditionsEndToEnd, TheStepListShowsTheNamesTheUserGaveTheSteps) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string path = box.Data() + "/named.ANC";
  const std::string named = "[ ] 1.01  New experiment: TPR of Pt 5%; [ ] 2.01  New experiment: Reduction; ";
  const std::string made = Unaligned(
      RunScript(box,
                "command 50002\nchoose 100 Jevk Zadoravo\npress 1\n" +
                    Insert("New experiment", true, "type 100 TPR of Pt 5%\n") +
                    Insert("New experiment", true, "type 100 Reduction\n") + "read 101\nsaveas " + path + "\nclose\n",
                "named.out"));
  EXPECT_NE(made.find(named), std::string::npos) << made;
  const std::string again = Unaligned(RunScript(box, "open " + path + "\nread 101\nclose\n", "again.out"));
  EXPECT_NE(again.find(named), std::string::npos) << again;
}

}  // namespace
