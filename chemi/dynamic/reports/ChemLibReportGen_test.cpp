// A report run over a sample the program opens from its own file: pages in
// the order of the report list, one messages page for a type without
// results, the long comment on its own page.
#include "chemi/dynamic/reports/ChemLibReportGen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "chemi/dynamic/reports/BETRpt.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/reports/LangmuirRpt.h"
#include "core/UnitTypes.h"
#include "core/UnitSelection.h"
#include "chemi/dynamic/reports/FlowChemReportTypes.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"
#include "tests/FlowChemSampleFile.h"

namespace {

class ChemLibReportGenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_FLOWCHEM_SAMPLE, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterFlowChemReportTypes(*fs, Spec("default.SMP")));
    // The model offers the BET report.
    auto o = std::make_shared<CSubsetOptions>();
    o->Flags()[6157] = 1;
    RegisterSubsetOptions(CStr(u"Zadoravo"), o);
    SelectSubsetOptions(CStr(u"Zadoravo"));
    // The family's reports are outputs while its application flag is on.
    GetDocumentShell().SetAppFlag(12);
    {
      auto s = Open("s.SMP");
      ASSERT_TRUE(s);
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
    }
    ASSERT_TRUE(zadtest::flowchem::AddFlowChemData(dir.File("s.SMP"), {3, 200, 0}));
    sample = Open("s.SMP");
    ASSERT_TRUE(sample && sample->GetChemCollectedData());
    options = dynamic_cast<CNexilReportOptions*>(sample->GetReportOptions());
    ASSERT_TRUE(options);
    for (ReportID id : {2007, 2008}) options->DeselectReport(id);
  }
  void TearDown() override {
    GetDocumentShell().ClearAppFlag(12);
    sample.reset();
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CFlowChemSample> Open(const std::string& name) {
    return std::unique_ptr<CFlowChemSample>(CreateFlowChemSample(Spec(name), HRX_EDIT, true));
  }
  std::vector<std::string> Titles() {
    CReportModel model(CStr(u"r"));
    CChemLibReportGen run(*sample, model);
    std::vector<std::string> t;
    for (auto p = model.GetPagesBegin(); p != model.GetPagesEnd(); ++p) t.push_back((*p)->GetTitle().ToUtf8());
    text = CStr(BuildReportModelText(model)).ToUtf8();
    return t;
  }
  CBETRpt* Bet() { return dynamic_cast<CBETRpt*>(options->GetReportList()->FindById(CBETRpt::kListId)); }

  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  std::unique_ptr<CFlowChemSample> sample;
  CNexilReportOptions* options = nullptr;
  std::string text;
};

// Experiment i: 5, 10 and 15 % of the adsorptive at 760 mmHg ambient and
// saturation pressure, one fitted peak of 0.2, 0.3 and 0.4 cm3 STP.
void FlowingGas(zadtest::flowchem::SExperiment& e, size_t i) {
  e.type = 3;
  e.name = u"BET " + std::u16string(1, static_cast<char16_t>(u'1' + i));
  e.loopFlow = 0;
  // A gas stream, no vapour.
  e.vapourName = "None";
  e.vapourMnemonic = "";
  e.conc = 5.0 * static_cast<double>(i + 1);
  e.concSet = 1;
  e.ambP = 760;
  e.ambPSet = 1;
  e.sat = 760;
  e.satSet = 1;
  e.csArea = 0.162;
  e.fitSets.front().peaks.front().quantity = 0.2 + 0.1 * static_cast<double>(i);
}

class ChemLibReportGenBETTest : public ChemLibReportGenTest {
 protected:
  void SetUp() override {
    ChemLibReportGenTest::SetUp();
    sample.reset();
    // A model whose experiments take the entered concentration of their gas.
    auto o = std::make_shared<CSubsetOptions>();
    o->Flags()[6145] = 1;
    o->Flags()[6156] = 1;
    o->Flags()[6157] = 1;
    RegisterSubsetOptions(CStr(u"Zadoravo"), o);
    SelectSubsetOptions(CStr(u"Zadoravo"));
    zadtest::flowchem::SSampleContent content;
    content.experiments = 3;
    content.linkedToFirst = 0;
    content.adjust = FlowingGas;
    {
      auto s = Open("bet.SMP");
      ASSERT_TRUE(s);
      ASSERT_TRUE(s->SaveAs(CFileSpec()));
    }
    ASSERT_TRUE(zadtest::flowchem::AddFlowChemData(dir.File("bet.SMP"), content));
    sample = Open("bet.SMP");
    ASSERT_TRUE(sample && sample->GetChemCollectedData());
    options = dynamic_cast<CNexilReportOptions*>(sample->GetReportOptions());
    ASSERT_TRUE(options);
    for (ReportID id : {2007, 2008}) options->DeselectReport(id);
    ASSERT_TRUE(options->SelectReport(CBETRpt::kListId));
  }
  // x_i = 0.05 i, V_i = (0.1 + 0.1 i) / 1 g: the sample has no mass.
  static double X(int i) { return 0.05 * i; }
  static double V(int i) { return 0.1 + 0.1 * i; }
};

TEST_F(ChemLibReportGenBETTest, SinglePointPagesOfThreeFlowingGasExperiments) {
  EXPECT_EQ(Titles(), std::vector<std::string>{"Single Point BET Surface Area"});
  const auto& singles = Bet()->GetSingleExpCalcs();
  ASSERT_EQ(singles.size(), 3u);
  for (int i = 1; i <= 3; ++i) {
    const CSingleExpBETCalc& c = *singles[static_cast<size_t>(i - 1)];
    ASSERT_EQ(c.points.size(), 1u);
    EXPECT_NEAR(c.points[0].relativePressure, X(i), 1e-12);
    EXPECT_NEAR(c.points[0].quantity, V(i), 1e-12);
    EXPECT_NEAR(c.GetSinglePointMonolayerVolume(), (1 - X(i)) * V(i), 1e-12);
    EXPECT_NEAR(c.GetSinglePointSurfaceArea(), (1 - X(i)) * V(i) * 0.162 * 6.02214129e23 / 2.2414e22, 1e-9);
    const std::string title = "Experiment " + std::to_string(i) + ": BET " + std::to_string(i);
    EXPECT_NE(text.find(title), std::string::npos) << title << "\n" << text;
  }
  // The third area as the page shows it (four decimals).
  char area[32];
  std::snprintf(area, sizeof area, "%.4f", 0.85 * 0.4 * 0.162 * 6.02214129e23 / 2.2414e22);
  EXPECT_NE(text.find(area), std::string::npos) << area << "\n" << text;
}

TEST_F(ChemLibReportGenBETTest, MultipointRegressionAndTheBestSingleExperiment) {
  Bet()->mode = CBETRpt::kMultipleAndBest;
  Bet()->switches = {1, 1, 1};
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Multipoint BET Surface Area", "BET Plot", "BET Isotherm",
                                                "Single Point BET Surface Area"}));
  const std::shared_ptr<CMultiExpBETCalc> multi = Bet()->GetMultiExpCalc();
  ASSERT_TRUE(multi);
  ASSERT_EQ(multi->points.size(), 3u);
  ASSERT_EQ(multi->headings.size(), 3u);
  // The line through x/(V(1-x)) by hand.
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int i = 1; i <= 3; ++i) {
    const double y = X(i) / (V(i) * (1 - X(i)));
    sx += X(i);
    sy += y;
    sxx += X(i) * X(i);
    sxy += X(i) * y;
  }
  const double slope = (3 * sxy - sx * sy) / (3 * sxx - sx * sx), intercept = (sy - slope * sx) / 3;
  const CNumBETCalculation& r = multi->GetCalculation();
  EXPECT_NEAR(r.GetSlope(), slope, 1e-9 * std::fabs(slope));
  EXPECT_NEAR(r.GetIntercept(), intercept, 1e-9 * std::fabs(intercept) + 1e-12);
  EXPECT_NEAR(r.GetVm(), 1 / (slope + intercept), 1e-9);
  // The best single experiment lies closest below 0.3: the third (0.15).
  ASSERT_EQ(Bet()->GetSingleExpCalcs().size(), 1u);
  EXPECT_EQ(Bet()->GetSingleExpCalcs()[0]->GetIndex(), 2);
}

// Older files kept in each type whether it was selected: the word in front
// of its body selects (1) or deselects (0) it in the owning options, once; a
// body of this version (2) leaves the options' choice alone.
TEST_F(ChemLibReportGenTest, TheBodyWordOfOlderFilesSelectsTheTypeInItsOptions) {
  CBETRpt* bet = Bet();
  ASSERT_TRUE(bet);
  auto load = [&](uint16_t word) {
    // Version 4: the word, an empty selection (prototype entry of version
    // 1), the mode and three switches.
    const std::string body = std::string("\x04", 1) + std::string(1, static_cast<char>(word)) +
                             std::string("\x00\x01\x00\x00\x00\x00\x01\x01\x00\x01\x00\x00\x00\x00", 14) +
                             std::string(8, '\0');
    std::istringstream is(body);
    return bet->Load(is);
  };
  struct Step {
    uint16_t word;
    bool before, after;
  } steps[] = {{1, false, true}, {1, true, true}, {2, true, true}, {0, true, false}, {2, false, false}};
  options->DeselectReport(CBETRpt::kListId);
  for (const Step& st : steps) {
    ASSERT_EQ(options->IsReportSelected(CBETRpt::kListId), st.before) << st.word;
    ASSERT_TRUE(load(st.word)) << st.word;
    EXPECT_EQ(options->IsReportSelected(CBETRpt::kListId), st.after) << st.word;
    int count = 0;
    for (int i = 0; i < options->CountSelectedReports(); ++i)
      if (options->GetSelectedReport(static_cast<uint16_t>(i)) == bet) ++count;
    EXPECT_EQ(count, st.after ? 1 : 0) << st.word;
  }
  // Written, the word is always 2.
  std::ostringstream os;
  ASSERT_TRUE(bet->Save(os));
  EXPECT_EQ(os.str().substr(1, 2), std::string("\x02\x00", 2));
}

// The user's units change what the pages read, not the results: the BET
// areas and the Langmuir monolayer come out the same in kPa and mmol/g; the
// Langmuir line is fitted to the points as displayed.
TEST_F(ChemLibReportGenBETTest, ResultsDoNotDependOnTheDisplayUnits) {
  ASSERT_TRUE(options->SelectReport(CLangmuirRpt::kListId));
  auto* langmuir = dynamic_cast<CLangmuirRpt*>(options->GetReportList()->FindById(CLangmuirRpt::kListId));
  ASSERT_TRUE(langmuir);
  struct SRun {
    double area3 = 0, vm = 0, slope = 0, intercept = 0;
    std::string text;
  };
  auto run = [&]() {
    SRun r;
    Titles();
    r.text = text;
    r.area3 = Bet()->GetSingleExpCalcs().at(2)->GetSinglePointSurfaceArea();
    r.vm = langmuir->GetFit().monolayer;
    r.slope = langmuir->GetFit().slope;
    r.intercept = langmuir->GetFit().intercept;
    return r;
  };
  const auto pressure = UnitSelection_GasPressure(), amount = UnitSelection_GasAdsorbed();
  const int32_t p0 = pressure->GetCurrent(), a0 = amount->GetCurrent();
  pressure->Select(34);  // mmHg
  amount->Select(27);    // cm3 STP/g
  const SRun plain = run();
  pressure->Select(32);  // kPa
  amount->Select(26);    // mmol/g
  const SRun other = run();
  pressure->Select(p0);
  amount->Select(a0);

  // P/V against P by hand: P = 38, 76, 114 mmHg, V = 0.2, 0.3, 0.4 cm3/g.
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int i = 1; i <= 3; ++i) {
    const double P = 0.05 * i * 760, y = P / V(i);
    sx += P;
    sy += y;
    sxx += P * P;
    sxy += P * y;
  }
  const double slope = (3 * sxy - sx * sy) / (3 * sxx - sx * sx);
  EXPECT_NEAR(plain.slope, slope, 1e-12);
  EXPECT_NEAR(plain.vm, 1 / slope, 1e-9);
  const double kPa = 0.1333224, mmol = 0.04461477373617499;
  EXPECT_NEAR(other.slope, plain.slope / mmol, 1e-9 * std::fabs(other.slope));
  EXPECT_NEAR(other.intercept, plain.intercept * kPa / mmol, 1e-9 * std::fabs(other.intercept) + 1e-12);
  EXPECT_NEAR(other.vm, plain.vm, 1e-9 * plain.vm);
  EXPECT_DOUBLE_EQ(other.area3, plain.area3);
  EXPECT_NE(plain.text, other.text);
  EXPECT_NE(other.text.find("kPa"), std::string::npos);
}

// The BET settings and an experiment's exclusion are the sample's: saved and
// opened again they are as the user left them.
TEST_F(ChemLibReportGenBETTest, SettingsAndSelectionSurviveASave) {
  Titles();  // the selection follows the three experiments
  Bet()->mode = CBETRpt::kMultiple;
  Bet()->switches = {1, 0, 1};
  Bet()->GetSelectedExperiments()->Rows().at(1).included = 0;
  ASSERT_TRUE(sample->SaveAs(CFileSpec()));
  sample.reset();
  sample = Open("bet.SMP");
  ASSERT_TRUE(sample);
  options = dynamic_cast<CNexilReportOptions*>(sample->GetReportOptions());
  ASSERT_TRUE(options && Bet());
  EXPECT_TRUE(options->IsReportSelected(CBETRpt::kListId));
  EXPECT_EQ(Bet()->mode, CBETRpt::kMultiple);
  EXPECT_EQ(Bet()->switches, (std::array<uint16_t, 3>{1, 0, 1}));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Multipoint BET Surface Area", "BET Isotherm"}));
  // Two experiments in the line: the second stayed out.
  ASSERT_TRUE(Bet()->GetMultiExpCalc());
  ASSERT_EQ(Bet()->GetMultiExpCalc()->headings.size(), 2u);
  EXPECT_EQ(Bet()->GetMultiExpCalc()->headings[1].index, 2);
}

// A multipoint BET report with every output switched off: one note page that
// says no output is chosen (not the print dialog's page text).
TEST_F(ChemLibReportGenBETTest, AllOutputsOffGiveANotePageSayingSo) {
  Bet()->mode = CBETRpt::kMultiple;
  Bet()->switches = {0, 0, 0};
  EXPECT_EQ(Titles(), std::vector<std::string>{Bet()->GetReportName().ToUtf8() + " : Note"});
  EXPECT_NE(text.find("No output is chosen in the report's options."), std::string::npos) << text;
  EXPECT_EQ(text.find("Choose at least one page to print."), std::string::npos) << text;
}

TEST_F(ChemLibReportGenTest, NothingSelectedGivesNoPage) { EXPECT_TRUE(Titles().empty()); }

TEST_F(ChemLibReportGenTest, BETWithoutFlowingGasExperimentsSaysSoOnItsPage) {
  ASSERT_TRUE(Bet());
  ASSERT_TRUE(options->SelectReport(CBETRpt::kListId));
  // Mode 0: the single-point page carries the reason.
  EXPECT_EQ(Titles(), std::vector<std::string>{"Single Point BET Surface Area"});
  EXPECT_NE(text.find("No included experiment gives results for this report."), std::string::npos) << text;
  // The selection followed the sample's three experiments, and so did the
  // options' own selection (the one the peak editor shows) and those of the
  // reports not selected.
  EXPECT_EQ(Bet()->GetSelectedExperiments()->GetCount(), 3u);
  EXPECT_EQ(options->GetSelectedExperiments()->GetCount(), 3u);
  auto* graph = dynamic_cast<CNexilReport*>(options->GetReportList()->FindById(2007));
  ASSERT_TRUE(graph);
  EXPECT_EQ(graph->GetSelectedExperiments()->GetCount(), 3u);
  // Mode 1, all outputs off: the messages page, titled with the name and the
  // note, and nothing else.
  Bet()->mode = CBETRpt::kMultiple;
  EXPECT_EQ(Titles(), std::vector<std::string>{"BET surface area not calculated"});
  EXPECT_NE(text.find("The included experiments have no peaks."), std::string::npos) << text;
}

TEST_F(ChemLibReportGenTest, PagesFollowTheListOrderAndALongCommentHasItsOwnPage) {
  ASSERT_TRUE(options->SelectReport(2019));  // the log before the BET type
  ASSERT_TRUE(options->SelectReport(CBETRpt::kListId));
  auto* info = dynamic_cast<CSampleInformationBase*>(sample->GetSampleInfo());
  ASSERT_TRUE(info);
  info->SetComment(CStr(std::u16string(400, u'c')));
  const std::vector<std::string> t = Titles();
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ(t[0], CStr(static_cast<unsigned>(CChemLibReportGen::IDS_COMMENTS_PAGE)).ToUtf8());
  EXPECT_EQ(t[1], "Single Point BET Surface Area");
  // 399 characters stay in the header.
  info->SetComment(CStr(std::u16string(399, u'c')));
  EXPECT_EQ(Titles().front(), "Single Point BET Surface Area");
}

// The header shows user text 1 always, 2 and 3 unless hidden, never 4.
TEST_F(ChemLibReportGenTest, HeaderShowsTheFirstThreeUserTexts) {
  ASSERT_TRUE(options->SelectReport(CBETRpt::kListId));
  auto* info = dynamic_cast<CSampleInformationBase*>(sample->GetSampleInfo());
  ASSERT_TRUE(info);
  for (int n = 1; n <= 4; ++n) {
    const std::string k = std::to_string(n);
    info->SetUserTextLabel(n, CStr::FromUtf8("Label" + k));
    info->SetUserText(n, CStr::FromUtf8("Value" + k));
    info->SetUserTextOption(n, 0);
  }
  Titles();
  for (int n = 1; n <= 3; ++n) {
    EXPECT_NE(text.find("Label" + std::to_string(n)), std::string::npos) << n << text;
    EXPECT_NE(text.find("Value" + std::to_string(n)), std::string::npos) << n << text;
  }
  EXPECT_EQ(text.find("Label4"), std::string::npos) << text;
  // Hidden: text 2 and 3 leave the header, text 1 stays.
  info->SetUserTextOption(1, 1);
  info->SetUserTextOption(2, 1);
  info->SetUserTextOption(3, 1);
  Titles();
  EXPECT_NE(text.find("Value1"), std::string::npos) << text;
  EXPECT_EQ(text.find("Value2"), std::string::npos) << text;
  EXPECT_EQ(text.find("Value3"), std::string::npos) << text;
  EXPECT_EQ(text.find("Label3"), std::string::npos) << text;
}

}  // namespace

namespace {

// A pulse body of the oldest form in the sample's file: its metal table and
// gas percentage go to the sample's pulse experiments when it opens; the
// current form changes nothing.
TEST_F(ChemLibReportGenTest, OlderPulseSettingsGoToThePulseExperimentsOnOpening) {
  namespace fc = zadtest::flowchem;
  sample.reset();
  fc::SMetal pd;
  pd.name = u"Palladium";
  zadtest::CRecordBytes body;
  body.U8(2).U16(2).U8(1).U16(0).U16(0).U8(1).U16(1).U8(1).U16(0).U16(0).Raw(fc::OldMetalTable({pd})).F64(12.5);
  for (const bool older : {true, false}) {
    SCOPED_TRACE(older);
    {
      const CFileSpec spec = Spec("s.SMP");
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
      CRawSubset raw(914);
      std::string bytes = body.Get();
      if (!older) bytes = std::string(1, '\x05') + bytes.substr(1, 15) + zadtest::CRecordBytes().U16(0).U16(1).Get();
      raw.SetBytes(bytes);
      ASSERT_TRUE(f.WriteSubset(raw));
      ASSERT_TRUE(f.Flush() != 0 || f.GetLastError() == 0);
    }
    sample = Open("s.SMP");
    ASSERT_TRUE(sample && sample->GetChemCollectedData());
    std::shared_ptr<CExperimentList> list = sample->GetChemCollectedData()->BuildExperimentGroups();
    ASSERT_TRUE(list && list->GetCount() == 3);
    for (size_t i = 0; i < 3; ++i) {
      CExperiment& e = *list->GetAt(i);
      ASSERT_EQ(e.GetExperimentType(), 4);
      EXPECT_EQ(e.GetMetalTable().FindMetal(CStr(u"Palladium")) != MetalTable::kNotFound, older) << i;
      EXPECT_EQ(e.GetActiveGasConcentration().GetValue() == 12.5, older) << i;
    }
    sample.reset();
  }
}


// An older file's BET and Langmuir bodies carry a concentration and a
// cross-section that belong in the experiments. They move there only for a
// report the user chose: a deselected one leaves every adsorption
// experiment's own values alone.
TEST_F(ChemLibReportGenBETTest, LegacySettingsOfADeselectedReportStayOutOfTheExperiments) {
  // A version 2 BET body (its word, an empty selection, cross-section 0.3,
  // concentration 50, the mode and three switches) and a version 1
  // Langmuir body (cross-section 0.25 and its switches).
  std::string bet("\x02\x02\x00\x01\x00\x00\x00\x00\x01\x01\x00\x01\x00\x00\x00\x00", 16);
  std::string langmuir("\x01\x02\x00\x01\x00\x00\x00\x00\x01\x01\x00\x01\x00\x00\x00\x00", 16);
  auto f64 = [](std::string& s, double d) {
    uint64_t b;
    std::memcpy(&b, &d, 8);
    for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>(b >> (8 * i)));
  };
  f64(bet, 0.3);
  f64(bet, 50);
  bet.append(std::string(8, '\0'));
  f64(langmuir, 0.25);
  langmuir.append(std::string(2 * CLangmuirRpt::kSwitchCount, '\0'));
  auto* lang = dynamic_cast<CLangmuirRpt*>(options->GetReportList()->FindById(CLangmuirRpt::kListId));
  ASSERT_TRUE(Bet() && lang);
  {
    std::istringstream is(bet);
    ASSERT_TRUE(Bet()->Load(is));
    std::istringstream il(langmuir);
    ASSERT_TRUE(lang->Load(il));
  }
  auto values = [this] {
    std::vector<std::pair<double, double>> v;
    std::shared_ptr<CExperimentList> list = sample->GetChemCollectedData()->BuildExperimentGroups();
    for (size_t i = 0; list && i < list->GetCount(); ++i) {
      CExperiment* e = list->GetAt(i);
      v.emplace_back(e->GetStoredActiveGasConcentration(nullptr).GetValue(), e->GetAdsorbateCrossSection().GetValue());
    }
    return v;
  };
  const auto own = values();
  ASSERT_EQ(own.size(), 3u);
  options->DeselectReport(CBETRpt::kListId);
  options->DeselectReport(CLangmuirRpt::kListId);
  HandOverLegacyReportSettings(*sample);
  EXPECT_EQ(values(), own);
  // Chosen, they take the older body's values.
  ASSERT_TRUE(options->SelectReport(CBETRpt::kListId));
  HandOverLegacyReportSettings(*sample);
  for (const auto& [c, cs] : values()) {
    EXPECT_DOUBLE_EQ(c, 50);
    EXPECT_DOUBLE_EQ(cs, 0.3);
  }
}

}  // namespace
