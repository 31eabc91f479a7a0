// The adsorptive editor's interchange commands in the running program: an
// adsorptive file opened with File > Open imports a signed interchange file
// through the selector of the parameter folder, and the saved file holds
// what was imported; the export writes the record to a new file and says
// nothing once it is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveInterchange.h"
#include "adsorptive/StandardAdsorptives.h"
#include "core/FileSpec.h"
#include "documents/FileManager.h"
#include "platform/FileSystem.h"
#include "services/Digest.h"
#include "services/ProtectedFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string FindFile(const std::string& folder, const std::string& name) {
  std::vector<std::string> entries;
  plat::ListDir(folder, entries);
  for (const std::string& e : entries) {
    const std::string path = folder + "/" + e;
    if (e == name) return path;
    plat::FileStat st;
    if (plat::Stat(path, st) == 0 && st.isDir) {
      const std::string found = FindFile(path, name);
      if (!found.empty()) return found;
    }
  }
  return std::string();
}

// The lines of out that start with prefix.
std::vector<std::string> Lines(const std::string& out, const std::string& prefix) {
  std::vector<std::string> found;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(at, end - at);
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
    at = end + 1;
  }
  return found;
}

// Run in the C locale and, where installed, on a decimal-comma desktop: the
// file's numbers are JSON's, whatever the desktop writes.
void ImportAndExport(const char* locale) {
  SCOPED_TRACE(*locale ? locale : "C");
  CProgramSandbox box;
  box.SetLocale(locale);
  plat::MakeDirs(box.Data());
  const std::string first = box.File("first.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("close\n", first)), 0) << Slurp(first) << Slurp(first + ".err");
  const std::string shipped = FindFile(box.Docs(), "N2.ADP");
  ASSERT_FALSE(shipped.empty()) << Slurp(first);
  std::string bytes;
  ASSERT_EQ(plat::ReadFile(shipped, bytes), 0);
  // Beside the shipped gases: the parameter folder stays the adsorptives'
  // folder when the file is opened.
  const std::string gas = box.Docs() + "/param/LAB.ADP";
  ASSERT_EQ(plat::WriteFileAtomic(gas, bytes), 0);

  // A signed pure-gas file: nitrogen's properties under another mnemonic and
  // a hard-sphere diameter of 0.386 nm.
  CAdsorptiveDataSubset n2;
  ASSERT_TRUE(BuildStandardAdsorptive(CStr(u"N2"), n2.Data()));
  const std::string plain = box.File("plain.FPI");
  ASSERT_TRUE(ExportInterchangeFile(CFileSpec::FromNative(plain), n2).Ok());
  std::string json;
  ASSERT_EQ(plat::ReadFile(plain, json), 0);
  {
    const size_t at = json.find("\"mnemonic\"");
    ASSERT_NE(at, std::string::npos);
    const size_t open = json.find('"', json.find(':', at));
    const size_t close = json.find('"', open + 1);
    json.replace(open, close - open + 1, "\"LABN\"");
    const size_t h = json.find("\"hard-sphere diameter\"");
    ASSERT_NE(h, std::string::npos);
    const size_t from = json.find(':', h) + 1;
    const size_t to = json.find_first_of(",\r\n", from);
    json.replace(from, to - from, " 0.386");
  }
  // The digest is taken over the text as it is read: with LF line ends.
  json.erase(std::remove(json.begin(), json.end(), '\r'), json.end());
  plat::MakeDirs(box.File("in"));
  const std::string fpi = box.File("in/lab.FPI");
  ASSERT_EQ(plat::WriteFileAtomic(fpi, NSecurity::DigestText(GetProtectedFileSalt(nullptr) + json) + "\n" + json), 0);

  {
    CFileManager::Create(CStr(u"Zadoravo"));
    CAdsorptiveDataSubset probe;
    const SFpiMessage m = ImportInterchangeFile(CFileSpec::FromNative(fpi), probe, GetProtectedFileSalt(nullptr), true);
    EXPECT_TRUE(m.Ok()) << m.Text().ToUtf8();
    CFileManager::Destroy();
  }
  const std::string out = box.File("import.out");
  const std::string exported = box.File("in/back.FPI");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + gas + "\nanswer " + fpi + "\nclick 110\nread 114\nread 128\n" +
                                                "click 1422\nanswer " + exported + "\nclick 121\nclose\n",
                                            out),
                                  120),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);

  // The import starts in the parameter folder, the export where the import
  // took its file from (the folder the selector remembers).
  const std::vector<std::string> dialogs = Lines(said, "dialog: ");
  ASSERT_GE(dialogs.size(), 3u) << said;
  const std::string& import = dialogs[dialogs.size() - 2];
  const std::string& exportDialog = dialogs.back();
  EXPECT_NE(import.find("folder: " + box.Docs() + "/param/ "), std::string::npos) << import;
  EXPECT_NE(exportDialog.find("folder: " + box.File("in") + "/ "), std::string::npos) << exportDialog;
  EXPECT_EQ(import.rfind("dialog: " + zadtest::Text(IDS_FPI_IMPORT_TITLE) + " | filter: ", 0), 0u) << import;
  EXPECT_EQ(exportDialog.rfind("dialog: " + zadtest::Text(IDS_FPI_EXPORT_TITLE) + " | filter: ", 0), 0u) << exportDialog;
  for (const std::string* d : {&import, &exportDialog}) EXPECT_NE(d->find("*.FPI"), std::string::npos) << *d;
  // The form shows the imported mnemonic and the file it came from.
  EXPECT_NE(said.find("read: 114 | enabled | text: LABN"), std::string::npos) << said;
  EXPECT_NE(said.find("lab.FPI"), std::string::npos) << said;
  // Nothing was said of the export.
  EXPECT_TRUE(Lines(said, "box: ").empty()) << said;

  // The saved file holds the import.
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    CAdsorptiveDataSubset saved(CFileSpec::FromNative(gas), HRX_READER);
    EXPECT_EQ(saved.GetMnemonic().ToUtf8(), "LABN");
    EXPECT_NEAR(saved.Data().hardSphereDiameter, 3.86, 1e-12);
    EXPECT_EQ(saved.Data().referenceFluid.ToUtf8(), "lab.FPI");
  }
  CFileManager::Destroy();

  // The export wrote the record without a digest line; the import refuses
  // such a file.
  std::string back;
  ASSERT_EQ(plat::ReadFile(exported, back), 0) << said;
  EXPECT_EQ(back.front(), '{');
  EXPECT_NE(back.find("\"LABN\""), std::string::npos);
}

TEST(AdsorptiveInterchangeEndToEnd, ImportThroughTheParameterFolderIsSavedAndExportSaysNothing) {
  ImportAndExport("");
  if (CProgramSandbox::HasLocale("de_DE.UTF-8")) ImportAndExport("de_DE.UTF-8");
}

}  // namespace
