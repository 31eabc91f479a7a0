#include "pycnometry/reports/PycScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/SubsetOptions.h"
#include "pycnometry/CupProperties.h"
#include "documents/FileManager.h"
#include "platform/testing/TestSupport.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycReportList.h"
#include "reports/python/PyManager.h"

namespace {

class PycScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NPyc::InstallPycReportLists();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo Pycnometry"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    GetDocumentShell().ClearAppFlag(CCupProperties::kShowCupFlag);
    ResetSubsetOptionsForTests();
  }

  std::unique_ptr<NPyc::CSampleZiri> Make(const char* name, const char16_t* description, int runs) {
    const CFileSpec spec = CFileSpec::FromNative(dir.File(name));
    std::unique_ptr<NPyc::CSampleZiri> s(static_cast<NPyc::CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
    s->GetPycSampleInfo()->SetDescription(CStr(description));
    s->GetPycSampleInfo()->SetSampleMass(12.5);
    for (int i = 0; i < runs; ++i) {
      s->GetPycCollectedData()->SetExpansionCycle(19.5f, 10.2f, 0, 22.5f, 22.5f, 60u * (i + 1), i == 1,
                                                  static_cast<uint16_t>(i));
      s->GetPycCollectedData()->AddEquilibrationSet(static_cast<uint16_t>(i), 60, 2, {10.4f, 10.3f, 10.2f});
    }
    EXPECT_TRUE(s->SaveAs(CFileSpec()));
    return s;
  }

  // Runs a script and gives back its summary's values, in order.
  static std::vector<std::string> Run(const NPyc::CSampleZiri& sample, const std::string& script) {
    EXPECT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
    auto out = std::make_shared<CUDRSubReport>();
    auto task = std::make_shared<NPyc::CPyScript>(out, CStr(u"S1 : "), CStr::FromUtf8(script), sample);
    EXPECT_TRUE(GetPyManager().RunTask(task));
    EXPECT_TRUE(task->GetErrorText().IsEmpty()) << task->GetErrorText();
    std::vector<std::string> values;
    if (auto summary = out->GetSummary(0))
      for (const auto& section : summary->sections)
        for (const auto& pair : section.pairs) values.push_back(pair.second.ToUtf8());
    return values;
  }
  plat::testing::TempDir dir;
};

const char* kKeysScript =
    "import vqx\n"
    "p = vqx._param\n"
    "v = [p['DataType'], ','.join(p.keys()), str(len(p['Pycnometry'])), str(len(p['SampleInfo'])),\n"
    "     str(len(p['MaterialProperties'])), ','.join(p['Pycnometry'][0].keys()),\n"
    "     ','.join(p['Pycnometry'][0]['data'].keys()), ','.join(p['SampleInfo'][0].keys()),\n"
    "     ','.join(p['MaterialProperties'][0].keys()), p['Pycnometry'][1]['sample description'],\n"
    "     str(len(p['Pycnometry'][0]['data']['p2 equil'])), str(p['Pycnometry'][0]['data']['exclude']),\n"
    "     str(p['Pycnometry'][0]['sample mass'])]\n"
    "vqx.summary('Keys').add('k', [str(i) for i in range(len(v))], v)\n";

}  // namespace

TEST_F(PycScriptTest, AScriptGetsTheSampleAndItsOverlaysInTheirKeyOrder) {
  auto overlay = Make("other.SMP", u"Other beads", 2);
  auto s = Make("glass.SMP", u"Glass beads", 3);
  s->GetReportOptions()->GetOverlayList().SetFile(0, CStr::FromUtf8(dir.File("other.SMP")));
  s->GetReportOptions()->GetOverlayList().SetFile(1, CStr::FromUtf8(dir.File("missing.SMP")));
  CLogQuietScope quiet;
  const std::vector<std::string> v = Run(*s, kKeysScript);
  ASSERT_EQ(v.size(), 13u);
  EXPECT_EQ(v[0], "Pycnometry");
  EXPECT_EQ(v[1], "DataType,Pycnometry,SampleInfo,MaterialProperties");
  // The sample and the one overlay that reads.
  EXPECT_EQ(v[2], "2");
  EXPECT_EQ(v[3], "2");
  EXPECT_EQ(v[4], "2");
  // The cup is the user's choice here: its keys follow the mass.
  EXPECT_EQ(v[5], "sample description,sample mass,cup,material,data");
  EXPECT_EQ(v[6],
            "fill,nominal volume,cell volume,expansion volume,is raw gauge,time,p1,p2,temperature,exclude,p1 raw,"
            "p2 raw,p1 equil,p2 equil");
  EXPECT_EQ(v[7],
            "sample description,sample mass,cup mass,cup density,fill,nominal volume,cell volume,expansion volume");
  EXPECT_EQ(v[8], "envelope density,bulk density,liquid density,solids density");
  EXPECT_EQ(v[9], "Other beads");
  EXPECT_EQ(v[10], "3");
  EXPECT_EQ(v[12], "12.5");
}

// What a script finds of the cup, the chambers' parts and the pressures
// depends on the model (cup on the instrument or the user's choice), on
// whether the cup's mass is shown, and on whether the instrument sent
// absolute pressures with a thermal-expansion cup and insert.
TEST_F(PycScriptTest, TheCupAndThePressuresFollowTheModelAndTheKindOfData) {
  const char* script =
      "import vqx\n"
      "p = vqx._param['Pycnometry'][0]\n"
      "s = vqx._param['SampleInfo'][0]\n"
      "d = p['data']\n"
      "cup = p.get('cup', {})\n"
      "v = [','.join(p.keys()), ','.join(s.keys()), ','.join(cup.keys()),\n"
      "     ' '.join('%s=%g' % (k, x) for k, x in cup.items() if k != 'name') + ' ' + cup.get('name', ''),\n"
      "     str(d['is raw gauge']), str('p0 raw' in d), ' '.join('%g' % x for x in d['p1']),\n"
      "     ' '.join('%g' % x for x in d['p1 raw']), ' '.join('%g' % x for x in d['p2']),\n"
      "     ','.join(p.get('insert', {}).keys())]\n"
      "vqx.summary('Cup').add('k', [str(i) for i in range(len(v))], v)\n";
  struct SCase {
    const char* name;
    bool cupOnInstrument, massShown, network;
    const char *pKeys, *sKeys, *cupKeys, *cupValues, *gauge, *p0Raw, *p1, *p1Raw, *p2, *insertKeys;
  };
  const char* kInfo = "sample description,sample mass,cup mass,cup density,fill,nominal volume,cell volume,"
                      "expansion volume";
  const char* kInfoNoCup = "sample description,sample mass,fill,nominal volume,cell volume,expansion volume";
  const char* kPart = "name,volume,temperature,thermal expansion";
  const SCase cases[] = {
      // The user's cup, its mass hidden: gauge pressures as stored.
      {"chosen cup, gauge data", false, false, false, "sample description,sample mass,cup,material,data", kInfo,
       "mass,density", "mass=0 density=2.5 ", "True", "False", "19.5 19.25", "19.5 19.25", "10.25 10", ""},
      {"chosen cup shown, gauge data", false, true, false, "sample description,sample mass,cup,material,data",
       kInfo, "mass,density", "mass=3 density=2.5 ", "True", "False", "19.5 19.25", "19.5 19.25", "10.25 10", ""},
      // The cup of the instrument's calibration replaces the user's in its
      // place; the sample information keeps the user's mass and density.
      {"chosen cup, absolute data", false, true, true, "sample description,sample mass,cup,material,data,insert",
       kInfo, kPart, "volume=1.5 temperature=21 thermal expansion=2e-05 Al cup", "False", "True", "5 4.75",
       "19.5 19.25", "-4.25 -4.5", kPart},
      {"cup on the instrument, gauge data", true, true, false, "sample description,sample mass,material,data",
       kInfoNoCup, "", " ", "True", "False", "19.5 19.25", "19.5 19.25", "10.25 10", ""},
      // No cup of the user's: the instrument's comes after the data.
      {"cup on the instrument, absolute data", true, true, true,
       "sample description,sample mass,material,data,cup,insert", kInfoNoCup, kPart,
       "volume=1.5 temperature=21 thermal expansion=2e-05 Al cup", "False", "True", "5 4.75", "19.5 19.25",
       "-4.25 -4.5", kPart},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSubsetOptionsForTests();
    RegisterSubsetOptions(CStr(u"Zadoravo Pycnometry"),
                          std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags({{7169, c.cupOnInstrument}})));
    SelectSubsetOptions(CStr(u"Zadoravo Pycnometry"));
    if (c.massShown) GetDocumentShell().SetAppFlag(CCupProperties::kShowCupFlag);
    else GetDocumentShell().ClearAppFlag(CCupProperties::kShowCupFlag);
    const CFileSpec spec = CFileSpec::FromNative(dir.File(std::string(c.name) + ".SMP"));
    std::unique_ptr<NPyc::CSampleZiri> s(static_cast<NPyc::CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
    s->GetPycSampleInfo()->GetCupProperties().cupMass = DPycSampleMass(3.0);
    s->GetPycSampleInfo()->GetCupProperties().cupDensity = DPycDensity(2.5);
    NPyc::CCollectedDataZiri& data = *s->GetPycCollectedData();
    const float p0 = c.network ? 14.5f : 0.0f;
    data.SetExpansionCycle(19.5f, 10.25f, p0, 22.5f, 22.5f, 60, 0, 0);
    data.SetExpansionCycle(19.25f, 10.0f, p0, 22.5f, 22.5f, 120, 0, 1);
    if (c.network) {
      data.SetNetworkResult();
      NPyc::SPycPartVolume cup{1.5, 21.0, 2e-5, CStr(u"Al cup")};
      NPyc::SPycPartVolume insert{0.75, 21.0, 1e-5, CStr(u"Small insert")};
      data.SetCalibration(NPyc::SPycCalibration{}, cup, insert);
    }
    const std::vector<std::string> v = Run(*s, script);
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(v[0], c.pKeys);
    EXPECT_EQ(v[1], c.sKeys);
    EXPECT_EQ(v[2], c.cupKeys);
    EXPECT_EQ(v[3], c.cupValues);
    EXPECT_EQ(v[4], c.gauge);
    EXPECT_EQ(v[5], c.p0Raw);
    EXPECT_EQ(v[6], c.p1);
    EXPECT_EQ(v[7], c.p1Raw);
    EXPECT_EQ(v[8], c.p2);
    EXPECT_EQ(v[9], c.insertKeys);
  }
}

// A sample whose collected data hold no equilibration block gives two
// empty curve lists.
TEST_F(PycScriptTest, NoEquilibrationBlockGivesEmptyCurveLists) {
  auto s = Make("plain.SMP", u"Plain", 0);
  s->GetPycCollectedData()->SetExpansionCycle(19.5f, 10.25f, 0, 22.5f, 22.5f, 60, 0, 0);
  const std::vector<std::string> v =
      Run(*s,
          "import vqx\n"
          "d = vqx._param['Pycnometry'][0]['data']\n"
          "vqx.summary('E').add('k', ['1', '2'], [repr(d['p1 equil']), repr(d['p2 equil'])])\n");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0], "[]");
  EXPECT_EQ(v[1], "[]");
}
