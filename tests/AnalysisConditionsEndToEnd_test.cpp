// A step program in the real program, driven by its script: File > New
// Analysis Conditions for each model of the three-model family, steps
// inserted through the step-type choice and accepted in their dialogs (one
// dialog cancelled: nothing inserted), the file saved as *.ANC, opened again
// with the same rows and saved under another name with the same record
// bytes and the attributes of a conditions file.
#include <gtest/gtest.h>

#include <string>

#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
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

// Inserts a step type before the selected row and accepts (or cancels) its dialog.
std::string Insert(const std::string& name, bool accept = true) {
  return "click 102\nchoose 100 " + name + "\npress 1\npress " + (accept ? "1" : "2") + "\n";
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

}  // namespace
