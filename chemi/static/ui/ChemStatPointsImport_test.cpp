#include "chemi/static/ui/ChemStatPointsImport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleMass.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"

namespace {

// A sample's collected data with a mass and a free space, its tables
// holding one row each before the import.
struct ClipboardImport {
  plat::testing::TempDir dir;
  std::unique_ptr<doctest::CTestRecord> root;
  std::unique_ptr<CollectedData> data;
  CChemStatSampleInfo info{nullptr};
  ClipboardImport() {
    plat::EnsureGuiApplication();
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    root = std::make_unique<doctest::CTestRecord>(CFileSpec::FromNative(dir.File("c.smp")), HRX_EDIT, 501);
    data = std::make_unique<CollectedData>(root.get(), SChemStatConditionsLink{});
    info.GetMass() = CSampleMass(CSampleMass::kDirect, 0.5, 0, 1.0);
    data->SetSampleInformation(&info);
    data->GetFirstTable().Add(CPressureData(1, 0, 2, 3, 0));
    data->GetRepeatTable().Add(CPressureData(4, 0, 5, 6, 0));
  }
  ~ClipboardImport() {
    data.reset();
    root.reset();
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
};

}  // namespace

// The clipboard's text with "µ" in its header lands in both tables, in
// the stored units; an empty clipboard is code 2 and changes nothing.
TEST(ChemStatPointsImport, ClipboardTextIsImported) {
  ClipboardImport f;
  plat::SetClipboardText(u"P (kPa)\tn (\u00b5mol/g)\n1\t10\n2\t20\n3\t30\nP (kPa)\tn (\u00b5mol/g)\n1\t2\n");
  ASSERT_EQ(ImportChemStatPointsFromClipboard(*f.data), CollectedData::kImportOk);
  ASSERT_EQ(f.data->GetFirstTable().GetCount(), 3);
  ASSERT_EQ(f.data->GetRepeatTable().GetCount(), 1);
  EXPECT_NEAR(f.data->GetFirstTable().GetRow(1).Value(3), 2 * 7.500617, 1e-4);
  EXPECT_NEAR(f.data->GetFirstTable().GetRow(1).Value(4), 20 * 0.022414, 1e-5);
  EXPECT_NEAR(f.data->GetRepeatTable().GetRow(0).Value(4), 2 * 0.022414, 1e-5);

  plat::SetClipboardText(u"");
  f.data->GetFirstTable().RemoveAll();
  f.data->GetFirstTable().Add(CPressureData(1, 0, 2, 3, 0));
  EXPECT_EQ(ImportChemStatPointsFromClipboard(*f.data), CollectedData::kImportNoText);
  EXPECT_EQ(f.data->GetFirstTable().GetCount(), 1);
  EXPECT_EQ(f.data->GetRepeatTable().GetCount(), 1);
  // One message, naming the clipboard as the source.
  ASSERT_FALSE(LogStartupQueue().empty());
  const std::string said = LogStartupQueue().back().text.ToUtf8();
  EXPECT_NE(said.find(CStr(CollectedData::IDS_CLIPBOARD).ToUtf8()), std::string::npos) << said;
  EXPECT_NE(said.find(CStr(CollectedData::IDS_NO_TEXT).ToUtf8()), std::string::npos) << said;
}
