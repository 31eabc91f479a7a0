// The particle-sizing SPC variables: ids derived from what they measure
// (one table of cases), the variables a list's selections make, names and
// formats that follow the quantity, the stored variable and list in both
// versions from their byte layouts, the options record of every version
// and the report list; the values of a two-peak sample.
#include "particle/reports/PartlibSPCVariable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "documents/UserParameters.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/PreparedData.h"
#include "particle/TestData.h"
#include "particle/VedezeSample.h"
#include "particle/reports/ParticleReportTypes.h"
#include "particle/reports/SPCOpt.h"
#include "particle/reports/SPCPSDHistory.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "reports/spc/SPCData.h"
#include "reports/spc/SPCGraphSet.h"
#include "reports/spc/SPCTabularReport.h"
#include "reports/spc/SPCLegacyImport.h"
#include "reports/spc/SPCSampleList.h"
#include "reports/framework/ReportDest.h"
#include "reports/output/GraphAxisOptions.h"
#include "documents/FileHrx.h"
#include "documents/SubsetFile.h"
#include "tests/ParticleSampleFile.h"
#include "tests/RecordBytes.h"

using NPartlib::CPartlibSPCVariable;
using NPartlib::CSPCIdTable;
using NPartlib::CVedezeSPCVariable;
using NPartlib::CVedezeSPCVarList;
using zadtest::CRecordBytes;
using namespace NPartlib;

namespace {

uint16_t Id(uint16_t kind, uint16_t basis, uint16_t axis, uint16_t variant) {
  return CSPCIdTable::Get().IdOf(kind, basis, axis, variant);
}

std::vector<uint16_t> Ids(const CVedezeSPCVarList& list) { return list.GetVariableIds(); }

// Access to the rows of a parameter list, to make one shorter than the
// records ever hold.
struct SRowsAccess : CUserParameterList {
  static std::vector<CUserParameter>& Of(CUserParameterList& l) { return (l.*(&SRowsAccess::Rows))(); }
};

}  // namespace

TEST(ParticleSPCIds, FollowFromKindBasisAxisAndVariant) {
  struct {
    uint16_t kind, basis, axis, variant, id;
  } cases[] = {
      {7, 0, 0, 0, 315},  {7, 1, 0, 0, 316},  {7, 2, 0, 0, 317},  {7, 3, 0, 0, 318},
      {6, 2, 0, 1, 300},  {6, 2, 3, 0, 309},  {16, 3, 4, 0, 442},  // the last whole-distribution id
      {20, 3, 0, 0, 526},  // lead of peak group 1, mass
      {86, 2, 0, 1, 1318}, {86, 3, 4, 0, 1332}, {85, 2, 0, 1, 1333}, {85, 3, 4, 0, 1347},
      {18, 0, 0, 0, 443},  {18, 3, 9, 0, 482},  {19, 1, 2, 0, 492},   {19, 3, 9, 0, 522},
      {139, 3, 4, 0, 2022},                    // the last id of group 10
      {9, 1, 1, 0, 9},                         // no such combination: the kind stays
      {4, 3, 0, 0, 4},     {203, 0, 0, 0, 203},
  };
  for (const auto& c : cases) EXPECT_EQ(Id(c.kind, c.basis, c.axis, c.variant), c.id) << c.kind << "/" << c.basis;
  // Every id of the table is there once, and the kind of an id comes back.
  std::vector<int> seen(2100, 0);
  for (const auto* list : {&CSPCIdTable::Get().Main(), &CSPCIdTable::Get().Slots()})
    for (const NPartlib::SSPCIdRecord& r : *list) ++seen[r.id];
  for (int id = 300; id <= 2022; ++id) EXPECT_EQ(seen[static_cast<size_t>(id)], 1) << id;
  EXPECT_EQ(CSPCIdTable::Get().KindOf(1320), 86);
  EXPECT_EQ(CSPCIdTable::Get().KindOf(1340), 85);
  EXPECT_EQ(CSPCIdTable::Get().KindOf(17), 17);
  EXPECT_EQ(CSPCIdTable::PositionOf(1318), 4);
  EXPECT_EQ(CSPCIdTable::PositionOf(1333), 5);
  EXPECT_EQ(CSPCIdTable::GroupOf(2022), 10);
  EXPECT_TRUE(CSPCIdTable::IsLeadId(526));
  EXPECT_FALSE(CSPCIdTable::IsLeadId(530));
}

TEST(ParticleSPCIds, AStoredKindBecomesItsIdAndOtherNumbersStay) {
  // Stored id 9 (position 3) with basis 1, axis 3, variant 0: 323 + 3 + 4 + 1.
  const std::string bytes = CRecordBytes().U16(9).F64(0).U16(1).U16(3).U16(0).Get();
  CVedezeSPCVariable v;
  std::istringstream in(bytes);
  ASSERT_TRUE(v.Load(in));
  EXPECT_EQ(v.GetId(), 331);
  // A stored id that is no kind of the table (and its variant 7 read as 1).
  CVedezeSPCVariable w;
  std::istringstream in2(CRecordBytes().U16(205).F64(1.5).U16(3).U16(2).U16(7).Get());
  ASSERT_TRUE(w.Load(in2));
  EXPECT_EQ(w.GetId(), 205);
  EXPECT_EQ(w.GetVariant(), 1);
  EXPECT_EQ(w.GetParameter(), 1.5);
  // The written form is 16 bytes: no second value.
  std::ostringstream out;
  ASSERT_TRUE(w.Write(out));
  EXPECT_EQ(out.str().size(), 16u);
  // A cut record resets the variable.
  std::istringstream cut(bytes.substr(0, 9));
  EXPECT_FALSE(v.Load(cut));
  EXPECT_EQ(v.GetId(), 0);
}

TEST(ParticleSPCList, SelectionsMakeTheirVariables) {
  CVedezeSPCVarList list;
  EXPECT_EQ(Ids(list), std::vector<uint16_t>{0});
  // Position 1 (a kind of the basis only) with bases 1-3, then basis 0 too.
  list.kindChoices[1] = 1;
  list.basisChoices = {0, 1, 1, 1};
  list.RebuildVariables();
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{0, 316, 317, 318}));
  list.basisChoices[0] = 1;
  list.RebuildVariables();
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{0, 315, 316, 317, 318}));
  // Position 0 with the first variant, the geometric scale and basis 2.
  list.kindChoices = {};
  list.kindChoices[0] = 1;
  list.basisChoices = {0, 0, 1, 0};
  list.variantChoices = {1, 0, 0};
  list.axisChoices = {0, 1, 0};
  list.RebuildVariables();
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{0, 300, 309}));
  // Two sizes of equal value: only the first gets variables; each entry
  // keeps its own index.
  list.kindChoices = {};
  list.sizeChoices = {0, 1, 1, 1, 0, 0, 0, 0, 0, 0};
  list.sizes[1].SetValue(5);
  list.sizes[2].SetValue(5);
  list.sizes[3].SetValue(7);
  list.sizeBases = {0, 0, 0, 1};
  list.RebuildVariables();
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{0, 483 + 4 + 3, 483 + 12 + 3}));
  // Peak group 6 with position 4: the lead (mass) and its kind 86.
  list.sizeChoices = {};
  list.groupChoices = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
  list.kindChoices[4] = 1;
  list.basisChoices = {0, 0, 0, 1};
  list.variantChoices = {};
  list.axisChoices = {1, 0, 0};
  list.RebuildVariables();
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{0, 344, 1273 + 3, 1318 + 3 + 3}));
  EXPECT_EQ(CSPCIdTable::Get().KindOf(1318 + 6), 86);
  // The sample and condition flags.
  list.groupChoices = {};
  list.kindChoices = {};
  list.sampleFlags = {1, 0, 1, 0, 0, 1};
  list.conditionFlags = {0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  list.RebuildVariables();
  EXPECT_EQ(Ids(list), (std::vector<uint16_t>{0, 4, 17, 3, 203, 208}));
}

TEST(ParticleSPCNames, FollowTheQuantityAndItsUnits) {
  // The conditions' densities name a density unit, the conditions their
  // own formats (not intensities).
  CVedezeSPCVariable sampleDensity(203, 0, 0, 0, 0), liquid(204, 0, 0, 0, 0), stir(201, 0, 0, 0, 0);
  const std::string densityUnit = VedezeSampleDensityFmt().units.GetLabel().ToUtf8();
  const std::string gasUnit = UnitSelection_GasAdsorbed()->GetChoiceLabel().ToUtf8();
  for (int form = 0; form < 4; ++form) {
    const std::string name = sampleDensity.GetName(form).ToUtf8();
    EXPECT_NE(name.find(densityUnit), std::string::npos) << name;
    if (gasUnit != densityUnit) {
      EXPECT_EQ(name.find(gasUnit), std::string::npos) << name;
    }
    EXPECT_NE(liquid.GetName(form).ToUtf8().find(VedezeLiquidDensityFmt().units.GetLabel().ToUtf8()),
              std::string::npos);
  }
  for (uint16_t id : {200, 201, 202, 207})
    EXPECT_NE(&CVedezeSPCVariable(id, 0, 0, 0, 0).GetQuantity().GetFmt(), &VedezeKiloCountsFmt()) << id;
  for (uint16_t id : {208, 209})
    EXPECT_EQ(&CVedezeSPCVariable(id, 0, 0, 0, 0).GetQuantity().GetFmt(), &VedezeKiloCountsFmt()) << id;
  EXPECT_FALSE(stir.HasParameter());
  EXPECT_FALSE(stir.UsesBasis());
  // Group 6, position 4: the base text of kind 86, with its qualifier.
  CVedezeSPCVariable peak(86, 0, 3, 0, 0);
  EXPECT_EQ(peak.GetId(), 1318 + 3 + 3);
  const std::string base = CStr(static_cast<unsigned>(16868 + 86)).ToUtf8();
  EXPECT_NE(peak.GetName(1).ToUtf8().find(base), std::string::npos) << peak.GetName(1).ToUtf8();
  EXPECT_EQ(peak.GetName(1).ToUtf8().find(CStr(18024u).ToUtf8()), 0u) << "qualifier first";
  // The sizes at two fractions are told apart by their fraction in every
  // form, shown as percent or as fraction.
  const int relation = UnitSelection_Relation()->GetCurrent();
  for (int choice : {4, 5}) {
    UnitSelection_Relation()->Select(choice);
    for (int form = 0; form < 4; ++form)
      EXPECT_NE(CVedezeSPCVariable(18, 0.9, 3, 0, 0).GetName(form), CVedezeSPCVariable(18, 0.1, 3, 0, 0).GetName(form))
          << choice << " " << form << " " << CVedezeSPCVariable(18, 0.9, 3, 0, 0).GetName(form).ToUtf8();
  }
  UnitSelection_Relation()->Select(relation);
  // Formats by position.
  EXPECT_EQ(&CVedezeSPCVariable(9, 0, 3, 3, 0).GetQuantity().GetFmt(), &StatisticFmt());
  EXPECT_EQ(&CVedezeSPCVariable(9, 0, 3, 0, 0).GetQuantity().GetFmt(), &ParticleSizeFmt());
  EXPECT_EQ(&CVedezeSPCVariable(20, 5, 3, 0, 0).GetQuantity().GetFmt(), &FrequencyValueFmt());
  EXPECT_EQ(&CVedezeSPCVariable(19, 5, 3, 0, 0).GetQuantity().GetFmt(), &CumulativeValueFmt());
}

namespace {

// The list's body from its byte layout: a variable table of two entries,
// the selections, and (version 2) the two flag lists.
std::string ListBytes(uint8_t version, uint16_t second = 7) {
  CRecordBytes b;
  b.U8(version);
  b.U8(2).U32(2);
  b.U16(0).F64(0).U16(3).U16(2).U16(0);
  b.U16(second).F64(0).U16(2).U16(0).U16(0);  // kind 7, basis 2: id 317
  b.U8(1).U16(10).U16(3).U16(0);
  for (uint16_t v : {1, 0, 1}) b.U16(v);           // axes 0, 3, 4
  for (uint16_t v : {0, 1, 1, 0}) b.U16(v);        // bases
  for (uint16_t v : {0, 0, 1}) b.U16(v);           // variants
  for (int p = 0; p < 11; ++p) b.U16(p == 1 ? 1 : 0);
  b.F64(2.0).F64(2.5);
  for (int g = 0; g < 10; ++g) b.U16(g < 2 ? 1 : 0);
  b.F64(7.5);
  for (int n = 0; n < 10; ++n) b.U16(n == 4 ? 1 : 0);
  for (int n = 0; n < 10; ++n) b.F64(n + 0.5);
  for (uint16_t v : {0, 0, 0, 1}) b.U16(v);
  for (int n = 0; n < 10; ++n) b.U16(0);
  for (int n = 0; n < 10; ++n) b.F64(0.1 * n);
  for (uint16_t v : {0, 1, 0, 0}) b.U16(v);
  if (version >= 2) {
    b.U32(10);
    for (int i = 0; i < 10; ++i) b.U16(i == 8 ? 1 : 0);
    b.U32(6);
    for (int i = 0; i < 6; ++i) b.U16(i == 0 ? 1 : 0);
  }
  return b.Get();
}

}  // namespace

TEST(ParticleSPCList, ReadsBothVersionsFromTheirBytesAndWritesTheSecond) {
  for (uint8_t version : {1, 2}) {
    SCOPED_TRACE(static_cast<int>(version));
    CVedezeSPCVarList list;
    list.conditionFlags[2] = 1;  // a first version leaves the flags as they are
    std::istringstream in(ListBytes(version));
    ASSERT_TRUE(list.Load(in));
    EXPECT_EQ(Ids(list), (std::vector<uint16_t>{0, 317}));
    EXPECT_EQ(list.testSelector, 10);
    EXPECT_EQ(list.axisChoices[2], 1);
    EXPECT_EQ(list.kindChoices[1], 1);
    EXPECT_EQ(list.firstParameter, 2.0);
    EXPECT_EQ(list.secondParameter, 2.5);
    EXPECT_EQ(list.minimumPercent.GetValue(), 7.5);
    EXPECT_EQ(list.sizes[9].GetValue(), 9.5);
    EXPECT_EQ(list.cumulativeBases[1], 1);
    EXPECT_EQ(list.conditionFlags[2], version == 1 ? 1 : 0);
    EXPECT_EQ(list.conditionFlags[8], version == 2 ? 1 : 0);
    EXPECT_EQ(list.sampleFlags[0], version == 2 ? 1 : 0);
  }
  CVedezeSPCVarList list;
  std::istringstream in(ListBytes(2));
  ASSERT_TRUE(list.Load(in));
  std::ostringstream out;
  ASSERT_TRUE(list.Save(out));
  // The kind comes back as the id it stands for.
  EXPECT_EQ(out.str(), ListBytes(2, 317));
  // Damage: a cut list or a count larger than the bytes fail, and a list
  // cut anywhere (in the selections or in the flag lists) keeps nothing of
  // what it read before the cut.
  const std::string whole = ListBytes(2);
  for (size_t at : {size_t{60}, size_t{120}, whole.size() - 3}) {
    SCOPED_TRACE(at);
    CVedezeSPCVarList cut;
    std::istringstream shortIn(whole.substr(0, at));
    EXPECT_FALSE(cut.Load(shortIn));
    EXPECT_EQ(Ids(cut), Ids(CVedezeSPCVarList()));
    EXPECT_EQ(cut.testSelector, 9);
    EXPECT_EQ(cut.axisChoices[2], 0);
    EXPECT_EQ(cut.kindChoices[1], 0);
    EXPECT_EQ(cut.conditionFlags[8], 0);
    EXPECT_EQ(cut.sampleFlags[0], 0);
  }
  CVedezeSPCVarList cut;
  std::string huge = ListBytes(2);
  huge[2] = '\xFF';
  huge[3] = '\xFF';
  std::istringstream hugeIn(huge);
  EXPECT_FALSE(cut.Load(hugeIn));
}

TEST(ParticleSPCList, AListOfManyVariablesReadsBack) {
  // Sixteen bytes a variable: a long table must not be taken for damage.
  CVedezeSPCVarList list;
  list.kindChoices.fill(1);
  list.groupChoices.fill(1);
  list.basisChoices = {1, 1, 1, 1};
  list.axisChoices = {1, 1, 1};
  list.variantChoices = {1, 1, 1};
  list.RebuildVariables();
  ASSERT_GT(list.GetCount(), 1000u);
  std::stringstream s;
  ASSERT_TRUE(list.Save(s));
  CVedezeSPCVarList back;
  ASSERT_TRUE(back.Load(s));
  EXPECT_EQ(Ids(back), Ids(list));
}

namespace {

// Keeps the texts of warnings and errors.
class CWarningLog : public CLogUIInterface {
 public:
  std::vector<std::string> warnings;
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry& e) override {
    if (e.kind == 1 || e.kind == 2) warnings.push_back(e.text.ToUtf8());
  }
  int32_t ShowMessage(const SLogEntry& e, plat::Window*) override {
    AddEntry(e);
    return 0;
  }
};

class ParticleSPCDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    NPartlib::RegisterParticleReportTypes();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (EFMDataID id : {static_cast<EFMDataID>(SUBSET_PSIZE_SAMPLE), static_cast<EFMDataID>(598)})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Particle Sizing"));
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> files;
};

}  // namespace

TEST_F(ParticleSPCDocumentTest, OptionsReadVersionsOneToFourAndTheReportListHasItsFourteenTypes) {
  ASSERT_TRUE(NPartlib::RegisterSPCReportList(files.get()));
  auto* list = dynamic_cast<CReportListBase*>(files->GetReportList(NPartlib::CSPCOpt::kReportListId));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->GetCount(), 14);
  EXPECT_EQ(static_cast<int>(list->GetAt(0)->GetTypeId()), 582);
  EXPECT_TRUE(dynamic_cast<NPartlib::CSPCPSDHistory*>(list->GetAt(1)));
  for (int i = 2; i < 14; ++i) EXPECT_EQ(static_cast<int>(list->GetAt(i)->GetTypeId()), 581 + i) << i;

  std::unique_ptr<CCoordSubset> doc(NPartlib::CreateSPCOptions(Spec("q.SPC"), HRX_NONE));
  auto* opt = dynamic_cast<NPartlib::CSPCOpt*>(doc.get());
  ASSERT_TRUE(opt);
  EXPECT_EQ(opt->GetTypeId(), 598);
  EXPECT_EQ(opt->GetReportList()->GetCount(), 14);
  opt->GetVedezeVarList()->kindChoices[1] = 1;
  opt->GetVedezeVarList()->basisChoices = {0, 0, 0, 1};
  opt->GetVedezeVarList()->conditionFlags[3] = 1;
  opt->GetVedezeVarList()->RebuildVariables();
  opt->SetLabelPoints(true);
  std::stringstream bytes;
  ASSERT_TRUE(opt->Save(bytes));
  std::string stored = bytes.str();
  ASSERT_EQ(static_cast<uint8_t>(stored[0]), 4);
  for (uint8_t version : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(static_cast<int>(version));
    stored[0] = static_cast<char>(version);
    std::stringstream in(stored);
    NPartlib::CSPCOpt back(Spec("b.SPC"), nullptr, HRX_NONE);
    const bool ok = back.Load(in);
    EXPECT_EQ(ok, version <= 4);
    if (!ok) continue;
    EXPECT_EQ(back.GetVarList()->GetVariableIds(), (std::vector<uint16_t>{0, 318, 203}));
    EXPECT_TRUE(back.IsLabelPoints());
    EXPECT_EQ(back.GetVedezeVarList()->conditionFlags[3], 1);
  }
}

namespace {

// A mass distribution of two log-normal peaks (5 and 60 µm, equal shares).
std::shared_ptr<NPartlib::CVedezeTestData> TwoPeakTest() {
  auto test = zadtest::ReducedLogNormalTest(10.0);
  const std::vector<double>& sizes = CStdClasses40PerDecade::Shared().Values();
  for (unsigned k = 0; k < sizes.size(); ++k)
    test->GetReduced().SetCumulativeAt(
        k, DCumulativeValue(0.5 * zadtest::LogNormalCoarser(sizes[k], 5.0, std::log(1.3)) +
                            0.5 * zadtest::LogNormalCoarser(sizes[k], 60.0, std::log(1.3))));
  return test;
}

std::vector<std::shared_ptr<CBaseSPCVariable>> Vars(std::initializer_list<uint16_t> ids) {
  std::vector<std::shared_ptr<CBaseSPCVariable>> out;
  for (uint16_t id : ids) {
    const NPartlib::SSPCIdRecord* r = CSPCIdTable::Get().Find(id);
    out.push_back(r ? std::make_shared<CVedezeSPCVariable>(r->kind, 0, r->basis, r->axis, r->variant)
                    : std::make_shared<CVedezeSPCVariable>(id, 0, 3, 0, 0));
  }
  return out;
}

}  // namespace

TEST_F(ParticleSPCDocumentTest, ATwoPeakSampleFillsPeakGroupsOneAndTwoOnly) {
  const std::string path = dir.File("two.SMP");
  files.reset();
  CFileManager::Destroy();
  ASSERT_TRUE(zadtest::WriteParticleSample(path, "Two peaks", false, CStr(), [](NPartlib::CVedezeSample& s) {
    for (unsigned i = 0; i < 3; ++i) s.GetVedezeCollectedData()->GetTestDataList().SetTest(i, TwoPeakTest());
    s.GetParticleSampleInfo()->GetUserParameters()[0].Value = 4.25;
  }));
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PSIZE_SAMPLE, CStr(u"Zadoravo Particle Sizing"));
  std::unique_ptr<CSampleBase> opened = NPartlib::MakeVedezeSample(CFileSpec::FromNative(path), HRX_READER);
  auto* sample = dynamic_cast<NPartlib::CVedezeSample*>(opened.get());
  ASSERT_TRUE(sample && sample->IsValid());
  std::unique_ptr<NPartlib::CPreparedData> data = sample->PrepareData();
  ASSERT_TRUE(data);
  CVedezeSPCVarList list;
  const uint16_t lead[3] = {526, 676, 826};                 // the groups' mass shares
  const uint16_t mean[3] = {523 + 7 + 6, 673 + 7 + 6, 823 + 7 + 6};  // their arithmetic mass means
  for (uint16_t t : {9, 10}) {
    SCOPED_TRACE(t);
    std::shared_ptr<CSPCData> r = NPartlib::ComputeSPCData(
        *sample, *data, Vars({lead[0], lead[1], lead[2], mean[0], mean[1], mean[2], 306, 1, 2, 3, 203, 208, 209}),
        list, t);
    ASSERT_TRUE(r);
    for (int g = 0; g < 2; ++g) {
      EXPECT_TRUE(r->GetValue(lead[g]).first) << g;
      EXPECT_TRUE(r->GetValue(mean[g]).first) << g;
    }
    EXPECT_FALSE(r->GetValue(lead[2]).first);
    EXPECT_FALSE(r->GetValue(mean[2]).first);
    EXPECT_NEAR(r->GetValue(lead[0]).second, 0.5, 0.05);
    EXPECT_NEAR(r->GetValue(mean[0]).second, 5.0 * std::exp(0.5 * std::log(1.3) * std::log(1.3)), 0.5);
    EXPECT_NEAR(r->GetValue(mean[1]).second, 60.0 * std::exp(0.5 * std::log(1.3) * std::log(1.3)), 6.0);
    EXPECT_TRUE(r->GetValue(306).first);
    EXPECT_EQ(r->GetValue(1), (std::pair<bool, double>{true, 4.25}));
    EXPECT_NEAR(r->GetValue(203).second, 2.65, 1e-9);
    EXPECT_TRUE(r->GetValue(208).first);
    EXPECT_TRUE(r->GetValue(209).first);
    EXPECT_EQ(r->GetText(), CStr(u"Two peaks"));
  }
  // A parameter list shorter than the parameter gives no value; entered
  // data have no baseline or full-scale intensity.
  SRowsAccess::Of(sample->GetParticleSampleInfo()->GetUserParameters()).resize(1);
  sample->SetStatus(4);
  std::shared_ptr<CSPCData> r = NPartlib::ComputeSPCData(*sample, *data, Vars({1, 2, 3, 208, 209}), list, 9);
  EXPECT_TRUE(r->GetValue(1).first);
  for (uint16_t id : {2, 3, 208, 209}) EXPECT_FALSE(r->GetValue(id).first) << id;
  // A sample file that is gone, one that is not a sample, and one without
  // a distribution give no record; each is named in a warning.
  opened.reset();
  std::remove(path.c_str());
  const std::string junk = dir.File("junk.SMP");
  {
    std::ofstream(junk, std::ios::binary) << std::string(300, '\x7f');
  }
  const std::string bare = dir.File("bare.SMP");
  ASSERT_TRUE(zadtest::WriteParticleSample(bare, "No tests", false, CStr(), [](NPartlib::CVedezeSample&) {}));
  auto log = std::make_unique<CWarningLog>();
  CWarningLog* seen = log.get();
  ASSERT_EQ(SetLogUI(std::move(log)), 3);
  std::unique_ptr<CCoordSubset> doc(NPartlib::CreateSPCOptions(Spec("q.SPC"), HRX_NONE));
  auto* opt = dynamic_cast<NPartlib::CSPCOpt*>(doc.get());
  ASSERT_TRUE(opt);
  for (const std::string& p : {path, junk, bare}) {
    SCOPED_TRACE(p);
    const size_t before = seen->warnings.size();
    EXPECT_FALSE(opt->MakeSampleRecord(CFileSpec::FromNative(p), Vars({306})));
    ASSERT_EQ(seen->warnings.size(), before + 1);
    const std::string stem = p.substr(p.rfind('/') + 1);
    EXPECT_NE(seen->warnings.back().find(stem.substr(0, stem.size() - 4)), std::string::npos) << seen->warnings.back();
  }
}

// Writes the seeds of the SPC fuzz target: the record byte, then the
// record as it saves itself (run by hand, with
// --gtest_also_run_disabled_tests).
TEST(ParticleSPCList, DISABLED_WriteFuzzSeeds) {
  const std::string folder = plat::testing::SourceDir() + "/fuzz/corpus/particle_spc/";
  plat::MakeDirs(folder);
  auto put = [&](const std::string& name, char kind, const std::string& bytes) {
    plat::WriteFileAtomic(folder + name, std::string(1, kind) + bytes);
  };
  put("list_v1", 0, ListBytes(1));
  put("list_v2", 0, ListBytes(2));
  CSPCOpt options(CFileSpec(), nullptr, HRX_NONE);
  options.GetVedezeVarList()->kindChoices[0] = 1;
  options.GetVedezeVarList()->basisChoices = {0, 0, 1, 1};
  options.GetVedezeVarList()->axisChoices = {1, 1, 0};
  options.GetVedezeVarList()->RebuildVariables();
  std::ostringstream o;
  ASSERT_TRUE(options.Save(o));
  put("options_v4", 1, o.str());
  CSPCPSDHistory history(CFileSpec(), HRX_NONE);
  history.SetAxisMode(3);
  std::ostringstream h;
  ASSERT_TRUE(history.Save(h));
  put("history", 2, h.str());
}

namespace {

// Mass median (kind 8, basis 3) and arithmetic mass mean (kind 6, axis 0).
constexpr uint16_t kMedianId = 322, kMeanId = 306;

// One record of the older single SPC file: its type id, version byte 1 and
// the body given.
class COldRecord : public CFileHrx {
 public:
  COldRecord(uint16_t id, std::string body) : id_(id), body_(std::move(body)) {}
  EFMDataID GetTypeId() const override { return id_; }
  uint8_t GetVersion() const override { return 1; }
  void Reset() override {}
  bool Read(std::istream&) override { return true; }
  bool Write(std::ostream& os) override {
    os.write(body_.data(), static_cast<std::streamsize>(body_.size()));
    return static_cast<bool>(os);
  }

 private:
  uint16_t id_;
  std::string body_;
};

}  // namespace

// The older single file of the SPC data: the control-chart part becomes a
// document of its own with the old variables, sample files and chart.
TEST_F(ParticleSPCDocumentTest, TheOlderSPCDataFileGivesThisFamilyDefaultDocuments) {
  ASSERT_TRUE(NPartlib::RegisterSPCReportList(files.get()));
  NPartlib::RegisterSPCOptions();
  CFileManager::Get()->RegisterAppName(static_cast<EFMDataID>(598), CStr(u"Zadoravo Particle Sizing"));
  plat::MakeDirs(dir.File("spc"));
  SetSPCDataDir(CFileSpec::FromNative(dir.Path() + "/"));
  CSPCReportOpt::SetSaveQuestion([](bool*) { return true; });
  // Variables: marker 0 and id, then the two values; mass median and mean.
  CRecordBytes vars;
  vars.U8(0).U16(2).U16(0).U16(kMedianId).F64(0).F64(0).U16(0).U16(kMeanId).F64(0).F64(0);
  // The common part: destination, two texts, tabular 0, recalculate 1, two
  // values and the sample files; then the sort and three chart variables.
  std::ostringstream common;
  CReportDest dest;
  ASSERT_TRUE(dest.Save(common));
  CSPCSampleList samples;
  samples.SetFiles({CFileSpec(CStr(u"C:\\lab\\lot1.smp")), CFileSpec(CStr(u"C:\\lab\\lot2.smp"))});
  CRecordBytes control;
  control.Raw(common.str()).U16(3).Str(u"text A").U16(4).Str(u"text B").U16(0).U16(1).F64(0.5).F64(1.5);
  {
    std::ostringstream list;
    ASSERT_TRUE(samples.Save(list));
    control.Raw(list.str()).U16(2);
  }
  std::ostringstream axis;
  ASSERT_TRUE(CGraphAxisOptions().Save(axis));
  for (uint16_t y : {kMedianId, uint16_t{0}, kMeanId})
    control.U16(y).F64(0).F64(0).Raw(axis.str()).U16(2).U16(1).F64(3.0).F64(12.0).F64(2.0).F64(1.0);
  {
    COldRecord v(575, vars.Get()), c(577, control.Get());
    CSubsetFile* f = CFileManager::Get()->OpenSubsetFile(nullptr, CFileSpec::FromNative(dir.File("SPC_DATA.dat")),
                                                        HRX_EDIT, false, CSubsetFile::kCreate);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->WriteSubset(v));
    ASSERT_TRUE(f->WriteSubset(c));
    ASSERT_TRUE(f->Flush());
    CFileManager::Get()->ReleaseSubsetFile(nullptr, f);
  }
  // Each part becomes a document with this family's defaults: the other
  // family's variable ids and samples are not taken over.
  for (int part : {0, 1, 2}) {
    SCOPED_TRACE(part);
    ASSERT_TRUE(ConvertLegacySPCFile(598, part));
    const CFileSpec target = LegacySPCTargetFile(6, part);
    ASSERT_TRUE(target.FileExists());
    std::unique_ptr<CCoordSubset> doc(NPartlib::CreateSPCOptions(target, HRX_READER));
    auto* opt = dynamic_cast<NPartlib::CSPCOpt*>(doc.get());
    ASSERT_TRUE(opt && opt->IsValid());
    NPartlib::CSPCOpt fresh(CFileSpec(), nullptr, HRX_NONE);
    EXPECT_EQ(opt->GetVarList()->GetVariableIds(), fresh.GetVarList()->GetVariableIds());
    EXPECT_TRUE(opt->GetSampleList().GetStoredFiles().empty());
    EXPECT_EQ(opt->GetDescription(), fresh.GetDescription());
    // Converted once: the part is not made again.
    EXPECT_FALSE(ConvertLegacySPCFile(598, part));
  }
  CSPCReportOpt::SetSaveQuestion(nullptr);
  SetSPCDataDir(CFileSpec());
}
