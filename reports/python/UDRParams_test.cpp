#include "reports/python/UDRParams.h"

#include <gtest/gtest.h>

#include "reports/framework/Report.h"
#include "reports/python/PyTestSupport.h"

namespace {

// A script task whose params come from the families' helpers; the script
// reads them back through vqx and reports what it saw.
class CHelperScript : public CUDRScriptBase {
 public:
  using CUDRScriptBase::CUDRScriptBase;
  CStr GetDataType() const override { return CStr(u"Chemisorption"); }
  bool FillParams(CPyDict params) override {
    SReportResults bet(CStr(u"bet"));
    bet.values["surface area"] = 250.5;
    SReportResults bjh(CStr(u"bjhads"), CStr(), {10.0, 20.0, 30.0}, {0.1, 0.2, 0.3}, 3);
    CPyDict r0 = params.AddList("ReportData").AppendDict();
    MakeReportResultDict(r0, CStr(u"bet"), bet);
    MakeReportResultDict(r0, CStr(u"bjhads"), bjh);
    SUDRMetal pt;
    pt.name = u"Pt";
    pt.atomicWeight = 195.08;
    pt.metalAtoms = 1;
    pt.stoichiometry = {{CStr(u"H2"), 2.0}, {CStr(), 9.0}};
    CPyDict metals = params.AddList("Metals").AppendDict();
    AddMetalDicts(metals, {pt});
    params.SetText("Unicode", CStr(u"\u00c5ngstr\u00f6m \u03bcm"));
    return true;
  }
};

TEST(UDRParams, ResultsMetalsAndTextsReachTheScript) {
  ASSERT_TRUE(IsPythonUsable());
  auto out = std::make_shared<CUDRSubReport>();
  auto task = std::make_shared<CHelperScript>(
      out, CStr(),
      CStr(u"import vqx\n"
           "w, v, name = vqx.report('bjhads', 'incremental distribution')\n"
           "pt = vqx.metal_composition('Pt')\n"
           "vqx.summary('r').add('s', ['area', 'dist', 'metal', 'text'],\n"
           "    [vqx.report('bet', 'surface area'), '%s %s %s' % (list(w), list(v), name),\n"
           "     str(sorted(pt.items())), vqx._param['Unicode']])\n"));
  GetPyManager().RunTask(task);
  ASSERT_TRUE(task->GetErrorText().IsEmpty()) << task->GetErrorText();
  auto s = out->GetSummary(0);
  ASSERT_TRUE(s);
  const auto& pairs = s->sections[0].pairs;
  EXPECT_EQ(pairs[0].second, CStr(u"250.5"));
  EXPECT_EQ(pairs[1].second, CStr(u"[10.0, 20.0, 30.0] [0.1, 0.2, 0.3] incremental distribution"));
  EXPECT_EQ(pairs[2].second,
            CStr(u"[('atomic weight', 195.08), ('cross sectional area', 0.0), ('density', 0.0), ('metal atoms', 1), "
                 u"('oxygen atoms', 0), ('percent of sample mass', 0.0), ('percent reduced', 0.0), "
                 u"('stoichiometry H2', 2.0)]"));
  EXPECT_EQ(pairs[3].second, CStr(u"\u00c5ngstr\u00f6m \u03bcm"));
}

}  // namespace
