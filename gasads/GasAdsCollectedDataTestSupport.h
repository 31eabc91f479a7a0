// Test support of the gas-adsorption collected data (included by tests
// only): a sample information of a given mass and density, and a collected
// data record in memory with an entered Po, a bath temperature and an
// entered free space, ready to reduce.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "documents/SampleInformation.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/PoAndTDC.h"

namespace cdtest {

class CTestInfo : public CSampleInformationBase {
 public:
  CTestInfo(double mass, double density) {
    GetMass().SetSampleMass(mass);
    GetMass().SetDensity(density);
  }
  EFMDataID GetTypeId() const override { return 301; }
};

struct SSetup {
  double po = 760;
  double bath = 77.355;
  double ambient = 298.15;
  double mass = 0.1234;
  double density = 2.2;
  uint16_t method = kFreeSpaceEntered;
  double warm = 18.5;
  double cold = 61.25;
  std::vector<std::pair<int, bool>> options;
};

// A record that reduces with the setup; the information lives beside it.
struct CReducible {
  explicit CReducible(const SSetup& s = SSetup()) : info(s.mass, s.density) {
    data.SetSubsetOptions(s.options);
    data.SetSampleInfo(&info);
    CGasCollPoAndT& p = data.GetPoAndT();
    p.PoOption = kPoEntered;
    p.TempOption = kTempEntered;
    p.EnteredPo = DPoPress(s.po);
    p.BathTemperature = DBathTemp(s.bath);
    p.AmbientTemperature = DAmbientTemperature(s.ambient);
    CGasCollFreespace& f = data.GetFreespace();
    f.method = s.method;
    f.enteredWarm = DFreespaceVolume(s.warm);
    f.enteredCold = DFreespaceVolume(s.cold);
    f.measuredWarm = DFreespaceVolume(s.warm * 1.01);
    f.measuredCold = DFreespaceVolume(s.cold * 0.99);
    f.correction = DFreespaceVolumeCorrection(s.cold);
  }
  CTestInfo info;
  CGasAdsCollectedData data;
};

}  // namespace cdtest
