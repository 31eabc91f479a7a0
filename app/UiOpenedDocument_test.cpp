// Documents opened in the started program: a file of the older model name
// takes the current one in its open window (written at its next save), a
// file of the other model line is opened with a warning that names the
// program's own model, and the document of the active window is what the
// program's shell answers the document layer (the file combos ask it).
#include <gtest/gtest.h>

#include <string>

#include "app/MainFrameBase.h"
#include "app/RizadevoApp.h"
#include "app/testing/AppSandbox.h"
#include "documents/CoordSubset.h"
#include "documents/DocumentShell.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleBase.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "forms/FormatId.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

// A copy of the start file whose model attribute says model.
CFileSpec SampleOfModel(const std::string& path, const CFileSpec& start, const char16_t* model) {
  std::string bytes;
  plat::ReadFile(start.NativePath(), bytes);
  EXPECT_EQ(plat::WriteFileAtomic(path, bytes), 0);
  const CFileSpec file = CFileSpec::FromNative(path);
  std::unique_ptr<CCoordSubset> doc = OpenSampleFile(file, HRX_EDIT, true);
  EXPECT_TRUE(doc && doc->IsValid() && doc->GetSubsetFile());
  if (doc && doc->GetSubsetFile()) {
    doc->GetSubsetFile()->SetAttribute(0, model);
    doc->GetSubsetFile()->Flush();
  }
  return file;
}

// Whether the file's bytes hold the text (narrow or UTF-16), read past the
// program's open copy.
bool OnDisk(const CFileSpec& file, const std::string& text) {
  std::string bytes, wide;
  plat::ReadFile(file.NativePath(), bytes);
  for (char c : text) wide += std::string{c, '\0'};
  return bytes.find(text) != std::string::npos || bytes.find(wide) != std::string::npos;
}

}  // namespace

TEST(OpenedDocument, OlderModelNameIsRenamedAndTheOtherLineIsWarnedOf) {
  apptest::CAppSandbox box;
  UiHarness ui;
  CRizadevoApp app;
  const apptest::CAppExit exit(app);
  ASSERT_EQ(app.InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
  CMainFrameBase* frame = app.GetMainFrame();
  ui.Show(*frame);
  const std::string data = box.dir.File("docs/data");
  CSampleBase* general = g_pFileSubsystem->GetDefaultSample(0);
  ASSERT_TRUE(general && general->GetSubsetFile());

  const CFileSpec older = SampleOfModel(data + "/older.SMP", app.GetStartFile(), u"Gwup");
  const CFileSpec other = SampleOfModel(data + "/other.SMP", app.GetStartFile(), u"Drux");
  const CFileSpec same = SampleOfModel(data + "/same.SMP", app.GetStartFile(), u"Vorb");

  // Renamed in the open file only: the disk keeps the old name until saved.
  const size_t before = box.boxes.size();
  frame->OpenFiles({older});
  ui.Process();
  ASSERT_EQ(frame->GetContainers().size(), 1u);
  CSubsetFile* opened = frame->GetContainers()[0]->GetDocument()->GetSubsetFile();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetAttribute(0), CStr(u"Wruz"));
  EXPECT_TRUE(OnDisk(older, "Gwup"));
  EXPECT_FALSE(OnDisk(older, "Wruz"));
  const std::string text = CStr(static_cast<unsigned>(IDS_OTHER_MODEL)).ToUtf8();
  const std::string lead = text.substr(0, text.find('%'));
  for (size_t i = before; i < box.boxes.size(); ++i) EXPECT_NE(box.boxes[i].rfind(lead, 0), 0u) << box.boxes[i];

  // The warning only where the program's model is of the one line and the
  // file's of the other.
  const struct {
    const char16_t* ours;
    CFileSpec file;
    bool warned;
  } cases[] = {
      {u"Hilp", other, true},
      {u"Rozb", same, true},
      {u"Zadoravo", other, false},
  };
  const CStr own = general->GetSubsetFile()->GetAttribute(0);
  for (const auto& c : cases) {
    // Closed without saving: nothing here is meant to be written.
    for (CContainer* c : frame->GetContainers()) c->SetModified(false);
    frame->CloseAllContainers(false);
    ui.Process();
    general->GetSubsetFile()->SetAttribute(0, c.ours);
    const size_t shown = box.boxes.size();
    frame->OpenFiles({c.file});
    ui.Process();
    EXPECT_EQ(frame->GetContainers().size(), 1u) << CStr(c.ours).ToUtf8();
    // Other messages of the run (the event log's) are not counted.
    const std::string warning = FormatStringId(IDS_OTHER_MODEL, {CStr(c.ours)}).ToUtf8();
    std::string said;
    size_t warnings = 0;
    for (size_t i = shown; i < box.boxes.size(); ++i) {
      said += box.boxes[i] + "\n";
      if (box.boxes[i] == warning) ++warnings;
    }
    EXPECT_EQ(warnings, c.warned ? 1u : 0u) << CStr(c.ours).ToUtf8() << "\n" << said;
  }
  general->GetSubsetFile()->SetAttribute(0, own);
}

TEST(OpenedDocument, TheActiveWindowsDocumentIsTheShellsActiveRoot) {
  apptest::CAppSandbox box;
  UiHarness ui;
  CRizadevoApp app;
  const apptest::CAppExit exit(app);
  ASSERT_EQ(app.InitInstance(), 1) << (box.boxes.empty() ? "" : box.boxes.back());
  CMainFrameBase* frame = app.GetMainFrame();
  ui.Show(*frame);
  EXPECT_EQ(GetDocumentShell().GetActiveRootDocument(), nullptr) << "no window";
  const CFileSpec file = SampleOfModel(box.dir.File("docs/data/one.SMP"), app.GetStartFile(), u"Zadoravo");
  frame->OpenFiles({file});
  ui.Process();
  ASSERT_EQ(frame->GetContainers().size(), 1u);
  CCoordSubset* shown = GetDocumentShell().GetActiveRootDocument();
  EXPECT_EQ(shown, frame->GetContainers()[0]->GetDocument());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->MatchesType(static_cast<EFMDataID>(300)));
  // Closed as File > Close All Documents closes it, so that the program's
  // exit finds no window still holding its document.
  frame->OnCloseAll(nullptr);
  ui.Process();
  EXPECT_TRUE(frame->GetContainers().empty());
}
