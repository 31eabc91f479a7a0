// Test helpers of the Python folder's tests: a report that only collects
// messages and a gas-adsorption-like script task with a small isotherm.
#pragma once
#include <memory>

#include "reports/framework/Report.h"
#include "reports/python/UDRScriptBase.h"

namespace NPyTest {

class CMessagesReport : public CReport {
 public:
  CStr GetClassName() const override { return CStr(u"CMessagesReport"); }
  CStr GetDisplayName() const override { return CStr(u"Test report"); }
  bool HasOptions() const override { return false; }
  uint16_t GetSelectedOutputCount() override { return 1; }
};

// A script of the data type "Physisorption" whose params hold an isotherm
// of five points and the sample information of sample 0.
class CIsothermScript : public CUDRScriptBase {
 public:
  CIsothermScript(CUDRSubReport::Ptr out, const CStr& prefix, const CStr& text, CStr dataType = CStr(u"Physisorption"))
      : CUDRScriptBase(std::move(out), prefix, text), dataType_(std::move(dataType)) {}
  CStr GetDataType() const override { return dataType_; }
  bool FillParams(CPyDict params) override {
    if (refuse) return false;
    CPyList iso = params.AddList("Isotherm");
    iso.AppendFloatList({0.05, 0.1, 0.15, 0.2, 0.25});
    iso.AppendFloatList({38.0, 76.0, 114.0, 152.0, 190.0});
    iso.AppendFloatList({10.0, 11.0, 12.0, 13.0, 14.0});
    iso.AppendFloatList({10.5, 11.5, 12.5, 13.5, 14.5});
    iso.AppendFloatList({1.0, 1.0, 1.0, 1.0, 1.0});
    iso.AppendInt(5);
    iso.AppendFloat(15.1);
    iso.AppendFloat(45.2);
    iso.AppendFloat(0.25);
    iso.AppendText(CStr(u"Alumina \u00e9"));
    CPyList info = params.AddList("SampleInfo");
    CPyDict s0 = info.AppendDict();
    s0.SetFloat("molecular csa", 0.162);
    s0.SetFloat("hard sphere diameter", 3.54);
    s0.SetFloat("density conversion factor", 0.0015468);
    s0.SetFloat("molecular weight", 28.0134);
    s0.SetUtf8("analysis gas", "N2");
    CPyList gases = params.AddList("AdsorptiveData");
    gases.AppendUtf8("{\"mnemonic\": \"N2\", \"molecular weight\": 28.0134}");
    CPyList reports = params.AddList("ReportData");
    CPyDict r0 = reports.AppendDict();
    CPyDict bet = r0.AddDict("bet");
    bet.SetFloat("surface area", 123.4);
    CPyList dist = r0.AddDict("bjhads").AddList("incremental distribution");
    dist.AppendFloatList({20.0, 40.0});
    dist.AppendFloatList({0.01, 0.02});
    return true;
  }
  bool refuse = false;

 private:
  CStr dataType_;
};

}  // namespace NPyTest
