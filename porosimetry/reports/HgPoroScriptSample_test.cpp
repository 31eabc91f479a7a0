// A porosimetry sample file chosen on a script's mercury sample control:
// the script's MercurySample.intrusion() reads the first run of the reduced
// table the sample exports.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "reports/python/PyManager.h"
#include "reports/python/UDRControlSet.h"
#include "reports/python/UDRScriptBase.h"

namespace {

class CMercuryScript : public CUDRScriptBase {
 public:
  explicit CMercuryScript(const std::string& text)
      : CUDRScriptBase(std::make_shared<CUDRSubReport>(), CStr(), CStr::FromUtf8(text)) {}
  CStr GetDataType() const override { return CStr(u"MultiType"); }
  bool FillParams(CPyDict params) override {
    WriteControlSets(params, GetMainSet(), GetSecondSet());
    return true;
  }
};

using HgPoroScriptSample = zadtest::PoroSampleFixture;

TEST_F(HgPoroScriptSample, ChosenFileGivesTheScriptItsIntrusionRun) {
  ASSERT_TRUE(IsPythonUsable());
  InstallHgPoroReportRun();
  sample->GetJaxtilSampleInfo()->SetDescription(CStr(u"Silica"));
  sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(0.5);
  SetRuns({{{10, 0.0}, {100, 0.05}, {1000, 0.2}, {10000, 0.3}}, {{5000, 0.29}, {50, 0.2}}});
  const CFileSpec path = CFileSpec::FromNative(dir.File("silica.smp"));
  ASSERT_TRUE(sample->SaveAs(path));

  auto task = std::make_shared<CMercuryScript>(
      "import vqx\n"
      "vqx.control('main')\n"
      "vqx.control.add_sample(id='s', type='mercury', label='Sample...', default_description='none')\n"
      "vqx.control.done()\n"
      "s = vqx.control.getvalue('s')\n"
      "if s.ok():\n"
      "    i = s.intrusion()\n"
      "    vqx.summary('seen').add('s', ['n', 'p', 'd', 'v'],"
      " [str(len(i['pressure'])), '%.1f' % i['pressure'][-1], '%.4f' % (i['diameter'][0] / i['diameter'][-1]),"
      " '%.3f' % (i['volume'][-1] - i['volume'][0])])\n");
  GetPyManager().RunTask(task);
  CUDRSample& control = task->GetMainSet().samples.at(0);
  control.filePath = path.GetFullPath();
  task->GetOutputs()->Clear();
  task->GetCompletion()->Wait(0);
  GetPyManager().RunTask(task);
  ASSERT_TRUE(task->GetErrorText().IsEmpty()) << task->GetErrorText();
  auto summary = task->GetOutputs()->GetSummary(0);
  ASSERT_TRUE(summary) << "the script saw no sample";
  const auto& pairs = summary->sections.at(0).pairs;
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs.at(0).second, CStr(u"4")) << "the intrusion run only";
  EXPECT_EQ(pairs.at(1).second, CStr(u"10000.0"));
  // Washburn diameters go as 1/p: three decades of pressure.
  EXPECT_EQ(pairs.at(2).second, CStr(u"1000.0000"));
  EXPECT_EQ(pairs.at(3).second, CStr(u"0.600")) << "mL per gram";
  EXPECT_EQ(control.description, CStr(u"Silica"));
}

}  // namespace
