#include "chemi/static/reports/ui/HOAReportChemStat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "chemi/static/IsothermSetChemiPhysi.h"
#include "chemi/static/reports/ui/HOAVTTEReportChemStat.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "platform/testing/TestSupport.h"
#include "reports/crosssample/Notebook.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"

namespace {

constexpr double kR = 0.00831441;  // kJ/(mol K)

// A Langmuir isotherm V = Vm K p / (1 + K p) at temperature t with
// K = K0 exp(q / RT).
std::shared_ptr<NGasNotebook::CIso> LangmuirIso(uint16_t kind, double t, double q, double vm = 2.0, double k0 = 1e-4) {
  auto iso = std::make_shared<NGasNotebook::CIso>(CFileSpec(), kind);
  const double k = k0 * std::exp(q / (kR * t));
  std::vector<double> p, v;
  for (double x = 0.5; x <= 400; x *= 1.25) {
    p.push_back(x);
    v.push_back(vm * k * x / (1 + k * x));
  }
  iso->SetPoints(p, v);
  iso->SetBathTemp(t);
  iso->SetStatus(NGasNotebook::CIso::kLoaded);
  return iso;
}

void Fill(NGasNotebook::CIsothermSet& set, const std::vector<std::shared_ptr<NGasNotebook::CIso>>& isos) {
  CStr errors;
  for (const auto& iso : isos) ASSERT_TRUE(set.AddIso(iso, errors)) << errors.ToUtf8();
}

std::string Part(CHOAReport& r, int kind, bool chem) {
  CReportModel model(CStr(u"m"));
  CReportPageData* page = model.AddPage(CStr(u"p")).get();
  if (chem) static_cast<CHOAReportChemStat&>(r).BuildPart(kind, *page, nullptr);
  else r.BuildOutput(kind, *page, nullptr);
  return CStr(BuildReportModelText(model)).ToUtf8();
}

}  // namespace

// First analyses of Langmuir isotherms at 300, 325 and 350 K with
// q = 40 kJ/mol, repeat analyses with 25 kJ/mol: each list gives its own
// isosteric heat within 1 %, shown under its own title; with the first
// analysis cleared only the repeat list is computed.
TEST(HOAReportChemStat, FirstAndRepeatIsothermsGiveTheirHeats) {
  CLogQuietScope quiet;
  CHOAReportChemStat r(static_cast<CCoordSubset*>(nullptr));
  std::vector<std::shared_ptr<NGasNotebook::CIso>> isos;
  for (double t : {300.0, 325.0, 350.0}) {
    isos.push_back(LangmuirIso(1, t, 40, 2.0, 5e-9));
    isos.push_back(LangmuirIso(2, t, 25, 2.0, 2e-6));
  }
  Fill(r.GetIsothermSet(), isos);
  EXPECT_FALSE(r.IsPlainSet());
  r.SetIsostereLoadings({0.2, 0.5, 1.0, 1.2});
  ASSERT_TRUE(r.Compute());
  ASSERT_EQ(r.GetIsosteres().size(), 4u);
  ASSERT_EQ(r.GetRepeatIsosteres().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(r.GetIsosteres()[i]->HasPoints());
    EXPECT_NEAR(r.GetIsosteres()[i]->IsostericHeat(), 40, 0.4) << i;
    EXPECT_NEAR(r.GetRepeatIsosteres()[i]->IsostericHeat(), 25, 0.25) << i;
  }
  const std::string table = Part(r, 0, true);
  EXPECT_NE(table.find(CStr(13368u).ToUtf8()), std::string::npos) << table;
  EXPECT_NE(table.find(CStr(13369u).ToUtf8()), std::string::npos) << table;

  r.showFirst = 0;
  ASSERT_TRUE(r.Compute());
  EXPECT_TRUE(r.GetIsosteres().empty());
  EXPECT_EQ(r.GetRepeatIsosteres().size(), 4u);
  EXPECT_EQ(Part(r, 0, true).find(CStr(13368u).ToUtf8()), std::string::npos);
}

// A set of gas-adsorption isotherms alone gives the base report's results
// and pages, whatever the two switches say.
TEST(HOAReportChemStat, PlainSetIsTheBaseReport) {
  CLogQuietScope quiet;
  CHOAReportChemStat r(static_cast<CCoordSubset*>(nullptr));
  CHOAReport base(static_cast<CCoordSubset*>(nullptr));
  std::vector<std::shared_ptr<NGasNotebook::CIso>> isos;
  for (double t : {300.0, 325.0, 350.0}) isos.push_back(LangmuirIso(0, t, 30, 2.0, 3e-7));
  Fill(r.GetIsothermSet(), isos);
  Fill(base.GetIsothermSet(), isos);
  r.showFirst = 0;
  ASSERT_TRUE(r.IsPlainSet());
  r.SetIsostereLoadings({0.3, 0.9});
  base.SetIsostereLoadings({0.3, 0.9});
  ASSERT_EQ(r.Compute(), base.Calculate());
  ASSERT_EQ(r.GetIsosteres().size(), base.GetIsosteres().size());
  for (size_t i = 0; i < r.GetIsosteres().size(); ++i)
    EXPECT_EQ(r.GetIsosteres()[i]->IsostericHeat(), base.GetIsosteres()[i]->IsostericHeat());
  for (int kind : {0, 1, 2}) EXPECT_EQ(Part(r, kind, true), Part(base, kind, false)) << kind;
}

// The body is the base's followed by the two switches as u16 words.
TEST(HOAReportChemStat, BodyEndsWithTwoWords) {
  CHOAReportChemStat r(static_cast<CCoordSubset*>(nullptr));
  CHOAReport base(static_cast<CCoordSubset*>(nullptr));
  r.showFirst = 0;
  std::ostringstream os(std::ios::binary), bs(std::ios::binary);
  ASSERT_TRUE(r.Save(os));
  ASSERT_TRUE(base.Save(bs));
  const std::string mine = os.str(), theirs = bs.str();
  ASSERT_EQ(mine.size(), theirs.size() + 4);
  EXPECT_EQ(mine.substr(0, theirs.size()), theirs);
  EXPECT_EQ(mine.substr(theirs.size()), std::string("\0\0\1\0", 4));
  CHOAReportChemStat back(static_cast<CCoordSubset*>(nullptr));
  std::istringstream is(mine, std::ios::binary);
  ASSERT_TRUE(back.Load(is));
  EXPECT_EQ(back.showFirst, 0);
  EXPECT_EQ(back.showRepeat, 1);
  std::istringstream cut(mine.substr(0, mine.size() - 1), std::ios::binary);
  EXPECT_FALSE(back.Load(cut));
}

// The report is a notebook kind of its own beside the gas-adsorption one.
// Its prototype is made for the program's notebook file in the documents
// root; where that file cannot be (the folder is missing) the kind is
// refused with message 1560 naming the file.
TEST(HOAReportChemStat, NotebookKind) {
  ResetLogFrontEndForTests();
  plat::testing::TempDir dir;
  CFileManager::Create(CStr(u"Zadoravo"));
  CNotebookKinds::Get().ResetForTests();
  ASSERT_TRUE(RegisterChemStatHOANotebookKind(
      NotebookPrototypeFile(CFileSpec::FromNative(dir.File("") + "/"), CStr(u"zadoravo"))));
  const SNotebookKindEntry* kind = CNotebookKinds::Get().Find(CHOAReportChemStat::kReportListId);
  ASSERT_TRUE(kind);
  ASSERT_TRUE(kind->prototype);
  EXPECT_TRUE(kind->prototype->IsValid());
  EXPECT_TRUE(LogStartupQueue().empty());

  CNotebookKinds::Get().ResetForTests();
  const CFileSpec nowhere = NotebookPrototypeFile(CFileSpec::FromNative(dir.File("missing") + "/"), CStr(u"zadoravo"));
  {
    CLogQuietScope quiet;
    EXPECT_FALSE(RegisterChemStatHOAVTTENotebookKind(nowhere));
  }
  EXPECT_EQ(CNotebookKinds::Get().Find(CHOAVTTEReportChemStat::kReportListId), nullptr);
  bool named = false;
  for (const auto& m : LogStartupQueue()) named = named || m.text.Std().find(u"zadoravo.NBK") != std::u16string::npos;
  EXPECT_TRUE(named) << "message 1560 names the prototype's file";
  CNotebookKinds::Get().ResetForTests();
  CFileManager::Destroy();
  ResetLogFrontEndForTests();
}
