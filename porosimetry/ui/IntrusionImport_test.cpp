#include "porosimetry/ui/IntrusionImport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "porosimetry/IntrusionTextImport.h"
#include "porosimetry/JaxtilCollectedData.h"

namespace {

class IntrusionImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::EnsureGuiApplication();
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    sample = std::make_unique<doctest::CTestRecord>(CFileSpec::FromNative(dir.File("s.smp")), HRX_EDIT,
                                                    SUBSET_HGPORO_SAMPLE);
    data = std::make_unique<CJaxtilCollectedData>(sample.get());
    data->IntrusionData.Clear();
    data->IntrusionData.AddPoint(0, 9.0, -3.0, 0, false);
    data->IntrusionData.FindSegments(data->GetPenetrometerProp()->GetConstants());
  }
  void TearDown() override {
    data.reset();
    sample.reset();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    plat::SetClipboardText(u"");
  }
  plat::testing::TempDir dir;
  std::unique_ptr<doctest::CTestRecord> sample;
  std::unique_ptr<CJaxtilCollectedData> data;
};

}  // namespace

// The clipboard's text, its "³" a single Windows-1252 byte on the way, picks
// the header's units; an empty clipboard is told once and keeps the points.
TEST_F(IntrusionImportTest, ClipboardTextIsReadWithItsUnits) {
  const double k = data->GetPenetrometerProp()->GetConstants().constant;
  plat::SetClipboardText(u"Pressure (MPa)\tIntrusion (mm\u00B3/g)\n1\t500\n2\t600\n");
  {
    CLogQuietScope quiet;
    EXPECT_EQ(ImportIntrusionFromClipboard(*data, 1.0), CIntrusionTextImport::kDone);
    // One word of what came in, naming the source.
    ASSERT_EQ(quiet.HeldBack().size(), 1u);
    EXPECT_EQ(quiet.HeldBack()[0], CIntrusionTextImport::SummaryText(data->IntrusionData, CStr(3066u)));
  }
  ASSERT_EQ(data->IntrusionData.GetPointCount(), 2);
  EXPECT_NEAR(data->IntrusionData.Points[1].Pressure, 2 / 0.006894757, 1e-6);
  EXPECT_NEAR(data->IntrusionData.Points[1].RawVolume, -1000.0 / (k == 0 ? 1 : k) * 0.6, 1e-9);

  plat::SetClipboardText(u"");
  {
    CLogQuietScope quiet;
    EXPECT_EQ(ImportIntrusionFromClipboard(*data, 1.0), CIntrusionTextImport::kNoClipboardText);
    ASSERT_EQ(quiet.HeldBack().size(), 1u);
    EXPECT_EQ(quiet.HeldBack()[0].Std().find(CStr(CIntrusionTextImport::IDS_IMPORT_FAILED).Std() + u" " +
                                             CStr(3066u).Std()),
              0u);
  }
  EXPECT_EQ(data->IntrusionData.GetPointCount(), 2);
}

// A file that cannot be opened reads no pair; a UTF-8 file is read as such.
TEST_F(IntrusionImportTest, FilesAreReadInTheirEncoding) {
  {
    CLogQuietScope quiet;
    EXPECT_EQ(ImportIntrusionFromFile(*data, CFileSpec::FromNative(dir.File("missing.TXT")), 1.0),
              CIntrusionTextImport::kNoPairs);
    EXPECT_EQ(quiet.HeldBack().size(), 1u);
  }
  EXPECT_EQ(data->IntrusionData.GetPointCount(), 1);
  const std::string path = dir.File("utf8.TXT");
  std::ofstream(path, std::ios::binary) << "P (psia)  V (cm\xC2\xB3/g)\n10 0.1\n20 0.2\n30 0.3\n";
  CLogQuietScope quiet;
  EXPECT_EQ(ImportIntrusionFromFile(*data, CFileSpec::FromNative(path), 2.0), CIntrusionTextImport::kDone);
  EXPECT_EQ(data->IntrusionData.GetPointCount(), 3);
  // cm³/g of a 2 g sample.
  EXPECT_NEAR(data->IntrusionData.GetVolume(2, data->GetPenetrometerProp()->GetConstants()), 0.6, 1e-12);
  ASSERT_EQ(quiet.HeldBack().size(), 1u);
  const std::u16string said = quiet.HeldBack()[0].Std();
  EXPECT_NE(said.find(u"3"), std::u16string::npos);
  // Named by the path as this system writes it.
  EXPECT_NE(said.find(CStr::FromUtf8(path).Std()), std::u16string::npos) << CStr(said.c_str()).ToUtf8();
}
