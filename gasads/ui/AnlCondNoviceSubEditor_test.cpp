#include "gasads/ui/AnlCondNoviceSubEditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsAnalysisCondTestSupport.h"

namespace {

using anlcondtest::Saved;

class AnlCondNoviceSubEditorTest : public anlcondtest::CRecordTest {
 protected:
  // A conditions file of its own with a description and Po option.
  void WriteConditions(const char* name, const char* description, uint16_t poOption) {
    CGasAdsAnalysisCond c(Spec(name), HRX_EDIT);
    c.Description = CStr::FromUtf8(description);
    c.PoAndT.PoOption = poOption;
    c.Equilibration.RowCount = 2;
    ASSERT_EQ(0, c.SaveAs(CFileSpec()) == 0 ? 1 : 0);
  }
};

// A file that gives no complete set of conditions is reported and leaves
// the user's conditions byte for byte; a good file replaces them.
TEST_F(AnlCondNoviceSubEditorTest, OnlyAReadableFileReplacesTheConditions) {
  WriteConditions("good.ANC", "From file", kPoFromTemperature);
  // The same file cut in half, and a file of no conditions at all.
  const std::string good = dir.File("good.ANC");
  const auto size = std::filesystem::file_size(good);
  std::filesystem::copy_file(good, dir.File("cut.ANC"));
  std::filesystem::resize_file(dir.File("cut.ANC"), size / 2);
  std::ofstream(dir.File("text.ANC")) << "not a conditions file";

  auto owner = Owner({});
  CGasAdsAnalysisCond live(owner.get());
  live.Description = CStr(u"Mine");
  live.PoAndT.PoOption = kPoSingleValue;
  live.Equilibration.RowCount = 3;
  live.Equilibration.Rows[2] = {45, 0.5};
  const std::string before = Saved(live);
  const std::string beforeGas = Saved(*live.AnalysisAdsorptive);

  CAnlCondNoviceSubEditor editor(nullptr, &live, 0);
  for (const char* bad : {"cut.ANC", "text.ANC", "missing.ANC"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(editor.LoadFrom(Spec(bad)));
    EXPECT_EQ(before, Saved(live));
    EXPECT_EQ(beforeGas, Saved(*live.AnalysisAdsorptive));
    EXPECT_EQ(CStr(u"Mine"), live.Description);
  }
  ASSERT_TRUE(editor.LoadFrom(Spec("good.ANC")));
  EXPECT_EQ(CStr(u"From file"), live.Description);
  EXPECT_EQ(kPoFromTemperature, live.PoAndT.PoOption);
  EXPECT_EQ(2, live.Equilibration.RowCount);
}

}  // namespace
