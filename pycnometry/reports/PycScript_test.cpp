#include "pycnometry/reports/PycScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Log.h"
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
  void TearDown() override { CFileManager::Destroy(); }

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
  EXPECT_EQ(v[0], CStr(2920u).ToUtf8());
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
