// A gas-adsorption sample file chosen on a script's sample control: the
// next run receives the sample's own data (CSampleBase::ExportToDict), with
// the reduced adsorption points that the script module's
// PhysisorptionSample.adsorption() reads, and the serial number of the
// instrument that collected the data.
#include <fstream>

#include "documents/SampleTypeRegistry.h"
#include "documents/ScriptParameters.h"
#include "gasads/reports/GasAdsSPCTestSupport.h"
#include "platform/FileSystem.h"
#include "reports/python/UDRControlSet.h"
#include "reports/python/UDRScriptBase.h"

namespace {

class CMultiScript : public CUDRScriptBase {
 public:
  explicit CMultiScript(const std::string& text)
      : CUDRScriptBase(std::make_shared<CUDRSubReport>(), CStr(), CStr::FromUtf8(text)) {}
  CStr GetDataType() const override { return CStr(u"MultiType"); }
  bool FillParams(CPyDict params) override {
    WriteControlSets(params, GetMainSet(), GetSecondSet());
    return true;
  }
};

// The MCM-41 reference isotherm as the text import reads it.
std::string Mcm41Text(size_t& adsorptionPoints) {
  std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
  std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
  std::getline(csv, line);
  adsorptionPoints = 0;
  while (std::getline(csv, line)) {
    text += line + "\n";
    if (line.find("ads") != std::string::npos) ++adsorptionPoints;
  }
  return text;
}

class GasAdsSampleScriptExport : public gasspctest::CSampleFolder {};

TEST_F(GasAdsSampleScriptExport, AChosenSampleFileReachesTheScriptWithItsIsotherm) {
  RegisterGasAdsSampleTypes(nullptr);
  size_t points = 0;
  const std::string isotherm = Mcm41Text(points);
  ASSERT_GT(points, 10u);
  CFileSpec path;
  {
    auto s = Make("MCM-41.SMP", isotherm.c_str());
    ASSERT_TRUE(s);
    s->GetSampleInfo()->SetDescription(CStr(u"MCM-41 \u00c5"));
    s->GetAdsorptive()->SetMnemonic(CStr(u"N2"));
    // The instrument's serial number, as the analysis wrote it with its data.
    s->GetCollectedData()->SetOrigin(CStr(u"0417"));
    path = Write(*s);
  }

  // What the sample itself exports.
  {
    auto record = OpenSampleFile(path, HRX_READER, false);
    auto* sample = dynamic_cast<CSampleBase*>(record.get());
    ASSERT_TRUE(sample);
    CScriptParameters exported;
    ASSERT_TRUE(sample->ExportToDict(exported));
    const auto* rel = std::get_if<std::vector<double>>(exported.Find("relative pressure"));
    const auto* q = std::get_if<std::vector<double>>(exported.Find("quantity adsorbed"));
    ASSERT_TRUE(rel && q);
    EXPECT_EQ(rel->size(), points);
    EXPECT_EQ(q->size(), points);
    EXPECT_NEAR(rel->front(), 0.0, 0.05);
    EXPECT_GT(q->back(), q->front()) << "cm3 STP/g rising along the adsorption branch";
    const auto* serial = std::get_if<std::string>(exported.Find("serial number"));
    ASSERT_TRUE(serial);
    EXPECT_EQ(*serial, "0417");
  }

  ASSERT_TRUE(IsPythonUsable());
  auto task = std::make_shared<CMultiScript>(
      "import vqx\n"
      "vqx.control('main')\n"
      "vqx.control.add_sample(id='s', type='physisorption', label='Sample...', default_description='none')\n"
      "vqx.control.done()\n"
      "s = vqx.control.getvalue('s')\n"
      "if s.ok():\n"
      "    a = s.adsorption()\n"
      "    vqx.summary('seen').add('s', ['n', 'gas', 'T'],"
      " [str(len(a['relative pressure'])), s._d['analysis gas'], '%.2f' % s._d['average temperature']])\n"
      "    vqx.summary('instrument').add('s', ['serial'], [s._d['serial number']])\n");
  GetPyManager().RunTask(task);
  CUDRSample& control = task->GetMainSet().samples.at(0);
  control.filePath = path.GetFullPath();  // chosen on the form
  task->GetOutputs()->Clear();
  task->GetCompletion()->Wait(0);
  GetPyManager().RunTask(task);
  ASSERT_TRUE(task->GetErrorText().IsEmpty()) << task->GetErrorText();
  auto summary = task->GetOutputs()->GetSummary(0);
  ASSERT_TRUE(summary) << "the script saw no sample";
  const auto& pairs = summary->sections.at(0).pairs;
  EXPECT_EQ(pairs.at(0).second, CStr::FromUtf8(std::to_string(points)));
  EXPECT_EQ(pairs.at(1).second, CStr(u"N2"));
  auto instrument = task->GetOutputs()->GetSummary(1);
  ASSERT_TRUE(instrument) << "the script saw no serial number";
  EXPECT_EQ(instrument->sections.at(0).pairs.at(0).second, CStr(u"0417"));
  EXPECT_EQ(control.description, CStr(u"MCM-41 \u00c5")) << "the sample's description shown under the button";
  EXPECT_TRUE(control.filePath.IsEmpty());
  EXPECT_EQ(control.lists["relative pressure"].size(), points) << "kept for the runs that follow";
}

}  // namespace
