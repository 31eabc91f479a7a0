// The Po and temperature pages of the models that measure Po in a Po tube,
// in the real program: a sample of such a model is opened, the Po and
// temperature button of its isotherm editor and the one of its analysis
// conditions are clicked, and the page each opens is read. Both pages are
// the separate one (a Po group beside a temperature group) with the button
// for Po measured during the analysis; the model that takes its Psat gas
// from the adsorptive files has the Psat table button there. A sample whose
// points were typed in as pressures and doses offers entered Po only. The
// conditions also open the property page of the sample's gas.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "documents/FAttrGroup.h"
#include "documents/SubsetFile.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasCollPoAndT.h"
#include "gasads/GasCollPressTable.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/IsothermReport.h"
#include "platform/FileSystem.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

struct SWritten {
  std::string viewName;  // the isotherm editor's entry in the view chooser
};

// Writes the MCM-41 sample of the model at path, Po measured during the
// analysis (one reading), the isotherm report chosen; entered marks its
// points as typed in.
bool WriteSample(const std::string& folder, const std::string& path, const std::u16string& model, bool entered,
                 SWritten& out) {
  {
    zadtest::CGasAdsRecordScope records(folder);
    std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(path, false) : nullptr;
    auto* iso = s ? records.ReportOf<CIsothermReportType>(*s, CIsothermReportType::kListId) : nullptr;
    auto* data = s ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
    if (!iso || !data) return false;
    out.viewName = iso->GetInteractiveViewName(0).ToUtf8();
    s->SetStatus(1);
    s->GetSampleInfo()->SetDescription(CStr(u"MCM-41"));
    if (records.ImportMcm41(*s) != 67) return false;
    dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions())->SelectReport(CIsothermReportType::kListId);
    CGasCollPoAndT& po = data->GetPoAndT();
    po.PoOption = kPoMeasured;
    po.TempOption = kTempEntered;
    po.Series1.Add({760.0, 1});
    data->GetPressTable().Points().SetEntered(entered ? 1 : 0);
    if (s->SaveAs(CFileSpec()) == 0) return false;
    CSubsetFile* f = s->GetSubsetFile();
    // The model that wrote the file, under both its names.
    f->SetAttribute(FATTR_APP_NAME, CStr(model));
    f->SetAttribute(FATTR_SECOND_NAME, CStr(model));
    f->Flush();
  }
  return true;
}

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

bool Has(const std::string& run, const std::string& line) { return run.find(line) != std::string::npos; }

TEST(GasAdsPoAndTPagesEndToEnd, PoTubeModelsOpenTheSeparatePageFromTheIsothermEditorAndTheConditions) {
  struct SCase {
    const char16_t* model;
    bool psatTable;  // the Psat gas comes from the adsorptive files
  } cases[] = {{u"Vorb", false}, {u"Felk", false}, {u"Gorv", true}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(CStr(c.model).ToUtf8());
    CProgramSandbox box;
    const std::string data = box.Data();
    plat::MakeDirs(data);
    const std::string sample = data + "/tube.SMP";
    SWritten written;
    ASSERT_TRUE(WriteSample(data, sample, c.model, false, written));
    ASSERT_FALSE(written.viewName.empty());

    // The collected Po and temperature, from the isotherm editor.
    const std::string reads = "read 12600\nread 12604\nread 12606\nread 12607\nread 12610\nread 12611\nread 11710\n"
                              "read 11754\nread 11741\n";
    const std::string collected =
        RunScript(box, "open " + sample + "\nview " + written.viewName + "\nclick 121\n" + reads + "close\n", "iso.out");
    EXPECT_TRUE(Has(collected, "view: " + written.viewName)) << collected;
    // Po measured during the analysis has its own button, chosen.
    EXPECT_TRUE(Has(collected, "read: 12607 | enabled | on")) << collected;
    EXPECT_TRUE(Has(collected, "read: 12606 | enabled | off")) << collected;
    EXPECT_TRUE(Has(collected, "read: 12610 | enabled | on")) << collected;
    EXPECT_TRUE(Has(collected, "read: 12611 | enabled | off")) << collected;
    EXPECT_TRUE(Has(collected, "read: 11741 | greyed")) << collected;  // entered Po: with its choice only
    // The combined page's one group of pairs is not there.
    EXPECT_TRUE(Has(collected, "read: no control 11710")) << collected;
    // The Psat gas's table is reached from the page of the models that take
    // the gas from the files.
    EXPECT_EQ(Has(collected, "read: no control 11754"), !c.psatTable) << collected;
    EXPECT_FALSE(Has(collected, "box: ")) << collected;

    // The analysis conditions' Po and temperature, from the sample's page.
    const std::string cond = RunScript(box,
                                 "open " + sample + "\nview 1\ntab Analysis Conditions\nclick 11512\n" + reads +
                                     "where 12600\nclose\n",
                                 "cond.out");
    // A complete sample's conditions are shown, not edited (every field greyed).
    EXPECT_TRUE(Has(cond, "read: 12607 | greyed | off")) << cond;
    EXPECT_TRUE(Has(cond, "read: 12606 | greyed | on")) << cond;
    EXPECT_TRUE(Has(cond, "read: 12610 | greyed | on")) << cond;
    EXPECT_TRUE(Has(cond, "read: no control 11710")) << cond;
    // The Po-tube models with the files' gases cannot measure Po in the
    // sample tube: that choice is not shown.
    EXPECT_EQ(Has(cond, "where: 12600 | not shown"), c.psatTable) << cond;
    EXPECT_EQ(Has(cond, "read: 11754 | greyed"), c.psatTable) << cond;
    EXPECT_FALSE(Has(cond, "box: ")) << cond;
  }
}

// Points typed in as pressures and doses have no measured Po beside them:
// the collected page opens on entered Po and offers no measured choice.
TEST(GasAdsPoAndTPagesEndToEnd, TypedInPointsOfferEnteredPoOnly) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/typed.SMP";
  SWritten written;
  ASSERT_TRUE(WriteSample(data, sample, u"Vorb", true, written));
  const std::string run = RunScript(box,
                              "open " + sample + "\nview " + written.viewName +
                                  "\nclick 121\nread 12606\nread 12607\nread 12605\nread 11741\nclose\n",
                              "typed.out");
  EXPECT_TRUE(Has(run, "read: 12606 | enabled | on")) << run;
  EXPECT_TRUE(Has(run, "read: 12607 | greyed | off")) << run;
  EXPECT_TRUE(Has(run, "read: 12605 | enabled | off")) << run;
  EXPECT_TRUE(Has(run, "read: 11741 | enabled")) << run;
}

// The analysis gas's property page, opened from the sample's conditions in
// the real program: the page the gas record makes on its model's form,
// showing the sample's gas.
TEST(GasAdsPoAndTPagesEndToEnd, TheConditionsOpenTheGasPropertyPageOfTheModel) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/gas.SMP";
  SWritten written;
  ASSERT_TRUE(WriteSample(data, sample, u"Vorb", false, written));
  const std::string run = RunScript(
      box, "open " + sample + "\nview 1\ntab Analysis Conditions\nclick 12672\nread 114\nread 102\npage\nclose\n",
      "gas.out");
  // The sample's points are an imported text isotherm, which names no gas:
  // the gas stays open to be chosen (a measured one is locked); its page
  // shows its name and mnemonic.
  EXPECT_TRUE(Has(run, "read: 114 | enabled | text: N2")) << run;
  EXPECT_TRUE(Has(run, "read: 102 | ")) << run;
  EXPECT_TRUE(Has(run, "page: Analysis Adsorptive | whole")) << run;
  EXPECT_FALSE(Has(run, "box: ")) << run;
}

}  // namespace
