// Every control a gas-adsorption editor shows enabled does something: each
// page of the samples, conditions and their sub-editors is opened on the
// templates the models use, and every input control of the template is
// found bound to a field, hidden or disabled.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "documents/HrxHub.h"
#include "forms/Container.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsAnalysisCondTestSupport.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasCollPoAndT.h"
#include "gasads/ui/AnlCondPoTEditor.h"
#include "gasads/ui/CollFreespaceEditor.h"
#include "gasads/ui/CollPoAndTEditor.h"
#include "gasads/ui/DoseOptionsEditor.h"
#include "gasads/ui/EquilOptionsEditor.h"
#include "gasads/ui/GasAdsAnalysisCondEditor.h"
#include "gasads/ui/PTAnalysisCondEditor.h"
#include "gasads/ui/PressTableEditor.h"
#include "gasads/ui/PressureOptionsEditor.h"
#include "gasads/ui/SeparatePoAndTEditor.h"
#include "gasads/ui/testing/ControlWalk.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

struct SRecords {
  std::unique_ptr<doctest::CTestRecord> owner;
  std::unique_ptr<CGasAdsAnalysisCond> cond;
  std::unique_ptr<CGasAdsCollectedData> data;
};

using Maker = std::function<CQdEditor*(SRecords&, CContainer*)>;

struct SPage {
  const char* what;
  anlcondtest::Options options;
  int templateId;
  Maker make;
  uint16_t poOption = kPoEntered;  // the Po choice the pages open on
  uint16_t tempOption = kTempEntered;
};

class GasAdsControlWalk : public anlcondtest::CRecordTest {
 protected:
  void SetUp() override {
    anlcondtest::CRecordTest::SetUp();
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
  }
  void TearDown() override {
    plat::SetMainWindow(nullptr);
    anlcondtest::CRecordTest::TearDown();
  }
  void Walk(const std::vector<SPage>& pages) {
    for (const SPage& p : pages) {
      SCOPED_TRACE(p.what);
      SRecords r;
      r.owner = Owner(p.options);
      r.cond = std::make_unique<CGasAdsAnalysisCond>(r.owner.get());
      r.cond->PoAndT.PoOption = p.poOption;
      r.cond->PoAndT.TempOption = p.tempOption;
      r.data = std::make_unique<CGasAdsCollectedData>(r.owner.get());
      r.data->GetPoAndT().PoOption = p.poOption;
      r.data->GetPoAndT().TempOption = p.tempOption;
      CContainer frame;
      frame.CreateFrame({0, 0, 760, 560}, &main);
      CQdEditor* page = p.make(r, &frame);
      ASSERT_NE(nullptr, page);
      ui.Process();
      const std::vector<std::string> dead = controlwalk::DeadControls(*page, *page, p.templateId);
      EXPECT_TRUE(dead.empty()) << "template " << p.templateId << ": " << controlwalk::Join(dead);
    }
  }

  UiHarness ui;
  CHrxHub hub;
  plat::MainFrame main;
};

TEST_F(GasAdsControlWalk, CollectedPoAndTemperaturePages) {
  auto combined = [](int t) {
    return [t](SRecords& r, CContainer* f) -> CQdEditor* {
      return new CGasCollPoAndTEditor(t, &r.data->GetPoAndT(), f, CFileSpec(), false, r.data.get());
    };
  };
  auto separateOn = [](int t) {
    return [t](SRecords& r, CContainer* f) -> CQdEditor* {
      return new CSeparateCollPoAndTEditor(t, &r.data->GetPoAndT(), &r.cond->PoAndT, f, CFileSpec(), false,
                                           r.data.get());
    };
  };
  auto separate = separateOn(CSeparateCollPoAndTEditor::IDD_SEPARATE);
  Walk({
      {"combined, entered Po", {}, CGasCollPoAndTEditor::IDD_COMBINED, combined(CGasCollPoAndTEditor::IDD_COMBINED)},
      {"combined, Po from the Psat gas", {}, CGasCollPoAndTEditor::IDD_COMBINED,
       combined(CGasCollPoAndTEditor::IDD_COMBINED), kPoFromPsatGas, kTempFromPo},
      {"separate, Po also measured during the analysis", {{1043, true}, {1048, true}}, 5217, separateOn(5217),
       kPoMeasured},
      {"separate, with the ambient temperature", {{1043, true}, {1048, true}, {1050, true}}, 5217, separateOn(5217)},
      {"separate, Psat gas from the files", {{1043, true}, {1048, true}, {1053, true}}, 5219, separateOn(5219),
       kPoFromPsatGas},
      {"measured-Po form, Psat gas", {{1032, true}}, CGasCollPoAndTEditor::IDD_COMBINED_1032,
       combined(CGasCollPoAndTEditor::IDD_COMBINED_1032), kPoFromPsatGas, kTempFromPo},
      {"measured-Po form, entered", {{1032, true}, {1050, true}}, CGasCollPoAndTEditor::IDD_COMBINED_1032,
       combined(CGasCollPoAndTEditor::IDD_COMBINED_1032)},
      {"separate, Psat gas from the table", {{1043, true}}, CSeparateCollPoAndTEditor::IDD_SEPARATE, separate,
       kPoFromPsatGas},
      {"separate, Psat gas chosen here", {{1043, true}, {8207, true}}, CSeparateCollPoAndTEditor::IDD_SEPARATE,
       separate, kPoFromPsatGas},
      {"separate, entered", {{1043, true}, {8207, true}, {1048, true}}, CSeparateCollPoAndTEditor::IDD_SEPARATE,
       separate},
  });
}

TEST_F(GasAdsControlWalk, CollectedFreeSpacePages) {
  auto make = [](SRecords& r, CContainer* f) -> CQdEditor* {
    return new CGasCollFreespaceEditor(&r.data->GetFreespace(), f, CFileSpec(), r.data.get());
  };
  Walk({
      {"with the non-ideality choice", {{8209, true}, {8199, true}}, 5455, make},
      {"without it", {}, 5455, make},
      {"factor only", {{8209, true}}, 5455, make},
      {"the correction line", {{1031, true}}, 5462, make},
  });
}

TEST_F(GasAdsControlWalk, ConditionsOptionPages) {
  auto pressure = [](int t) {
    return [t](SRecords& r, CContainer* f) -> CQdEditor* {
      return new CGasAdsPressureOptEditor(t, &r.cond->PressureOptions, f, CFileSpec(), false);
    };
  };
  auto dose = [](int t) {
    return [t](SRecords& r, CContainer* f) -> CQdEditor* {
      return new CGasAdsDoseOptEditor(t, &r.cond->DoseOptions, &r.cond->PressureOptions, f, CFileSpec(), false);
    };
  };
  auto equil = [](int t) {
    return [t](SRecords& r, CContainer* f) -> CQdEditor* {
      return new CGasAdsAnalysisEquilEditor(t, &r.cond->Equilibration, f, CFileSpec(), false);
    };
  };
  auto table = [](SRecords& r, CContainer* f) -> CQdEditor* {
    return new CGasAdsPressTableEditor(CGasAdsPressTableEditor::IDD_PRESSURE_TABLE, f, &r.cond->PressureTable,
                                       CFileSpec(), r.cond.get());
  };
  Walk({
      {"pressure options", {}, CGasAdsPressureOptEditor::IDD_PRESSURE, pressure(CGasAdsPressureOptEditor::IDD_PRESSURE)},
      {"pressure options, 8206", {{8206, true}}, CGasAdsPressureOptEditor::IDD_PRESSURE,
       pressure(CGasAdsPressureOptEditor::IDD_PRESSURE)},
      {"pressure options, 1046", {{1046, true}, {1051, true}}, CGasAdsPressureOptEditor::IDD_PRESSURE_1046,
       pressure(CGasAdsPressureOptEditor::IDD_PRESSURE_1046)},
      {"pressure options, 8208", {{8208, true}}, CGasAdsPressureOptEditor::IDD_PRESSURE_8208,
       pressure(CGasAdsPressureOptEditor::IDD_PRESSURE_8208)},
      {"dose options", {}, CGasAdsDoseOptEditor::IDD_DOSE, dose(CGasAdsDoseOptEditor::IDD_DOSE)},
      {"dose options, 8208", {{8208, true}}, CGasAdsDoseOptEditor::IDD_DOSE_8208,
       dose(CGasAdsDoseOptEditor::IDD_DOSE_8208)},
      {"equilibration, one interval", {}, CGasAdsAnalysisEquilEditor::IDD_EQUIL_SINGLE,
       equil(CGasAdsAnalysisEquilEditor::IDD_EQUIL_SINGLE)},
      {"equilibration table", {}, CGasAdsAnalysisEquilEditor::IDD_EQUIL_TABLE,
       equil(CGasAdsAnalysisEquilEditor::IDD_EQUIL_TABLE)},
      {"target pressures", {}, CGasAdsPressTableEditor::IDD_PRESSURE_TABLE, table},
      {"target pressures, dosed", {{1046, true}}, CGasAdsPressTableEditor::IDD_PRESSURE_TABLE, table},
  });
}

TEST_F(GasAdsControlWalk, ConditionsPagesAndTheirPoAndTemperature) {
  auto conditions = [](SRecords& r, CContainer* f) -> CQdEditor* {
    return new CGasAdsAnalysisCondEditor(CGasAdsAnalysisCondEditor::IDD_CONDITIONS, r.cond.get(), f);
  };
  auto pt = [](int t) {
    return [t](SRecords& r, CContainer* f) -> CQdEditor* { return new CPTAnalysisCondEditor(t, r.cond.get(), f); };
  };
  auto combinedPo = [](int t) {
    return [t](SRecords& r, CContainer* f) -> CQdEditor* {
      return new CCombinedPoAndTEditor(t, &r.cond->PoAndT, f, CFileSpec(), false);
    };
  };
  auto separatePoOn = [](int t) {
    return [t](SRecords& r, CContainer* f) -> CQdEditor* {
      return new CSeparatePoAndTEditor(t, &r.cond->PoAndT, f, CFileSpec(), false);
    };
  };
  auto separatePo = separatePoOn(CSeparatePoAndTEditor::IDD_SEPARATE);
  Walk({
      {"conditions", {}, CGasAdsAnalysisCondEditor::IDD_CONDITIONS, conditions},
      {"conditions, collection type", {{1028, true}}, CGasAdsAnalysisCondEditor::IDD_CONDITIONS, conditions},
      {"table conditions", {}, CPTAnalysisCondEditor::IDD_PT, pt(CPTAnalysisCondEditor::IDD_PT)},
      {"table conditions, 1040", {{1040, true}}, CPTAnalysisCondEditor::IDD_PT_1040,
       pt(CPTAnalysisCondEditor::IDD_PT_1040)},
      {"table conditions, 1046", {{1046, true}}, CPTAnalysisCondEditor::IDD_PT_1046,
       pt(CPTAnalysisCondEditor::IDD_PT_1046)},
      {"conditions' Po, combined", {}, 5216, combinedPo(5216)},
      {"conditions' Po, also measured during the analysis", {{1043, true}, {1048, true}}, 5217, separatePoOn(5217),
       kPoMeasured},
      {"conditions' Po, with the ambient temperature", {{1043, true}, {1048, true}, {1050, true}}, 5217,
       separatePoOn(5217)},
      {"conditions' Po, Psat gas from the files", {{1043, true}, {1048, true}, {1053, true}}, 5219,
       separatePoOn(5219), kPoFromPsatGas},
      {"conditions' Po, measured-Po form", {{1032, true}}, 5030, combinedPo(5030), kPoFromPsatGas, kTempFromPo},
      {"conditions' Po, separate", {{1043, true}}, CSeparatePoAndTEditor::IDD_SEPARATE, separatePo, kPoFromPsatGas},
      {"conditions' Po, separate, gas chosen here", {{1043, true}, {8207, true}}, CSeparatePoAndTEditor::IDD_SEPARATE,
       separatePo, kPoFromPsatGas},
  });
}

}  // namespace
