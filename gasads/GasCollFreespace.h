// CGasCollFreespace: the free-space part of the collected data of one
// gas-adsorption analysis: the method, entered and measured warm and cold
// free space, the non-ideality factor and whether it is applied, a free-space
// correction, the port volume, the upper stem volume of the high-pressure
// line, a copy of the sample tube and the pressure-time table of the
// quasi-equilibrium method. It builds the free-space value objects of the
// data reduction and the quasi-equilibrium uptake.
//
// Body (version 8): f64 entered cold, f64 entered warm, f64 non-ideality
// (version 3 on), f64 measured cold, f64 measured warm, the tube data and
// the table (each version byte and body), u16 method, u16 warm present,
// u16 cold present, u16 word A, u16 word B, u16 use own tube, u16 word C,
// f64 correction (2 on), f64 port volume (4 on), u16 non-ideality mode
// (6 on; 5 for one application), f64 upper stem volume (8 on).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DataContainer.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "gasads/FreeSpaceOptions.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/PoTable.h"
#include "gasads/SampleTubeData.h"

class CFreeSpace;
class CTemperatureInfo;
class CReportDataItemBase;
class CReportPageData;

// The older collected-data layouts that carry free space, by role.
namespace NLegacyFreeSpace {
struct SLayout1 {  // measured cold from a flagged Po factor, correction
  float f1 = 0;
  float f2 = 0;
  uint8_t flag = 0;
};
struct SLayout2 {  // three measured volumes of the high-pressure line
  double v1 = 0, v2 = 0, v3 = 0;
};
struct SLayout3 {  // kind byte and one cold factor
  uint8_t kind = 0;
  float f = 0;
};
struct SLayout4 {  // one cold factor
  float f = 0;
};
struct SLayout5 {  // kind byte, measured flag, cold and warm factors
  uint8_t kind = 0;
  uint16_t measured = 0;
  float f1 = 0;
  float f2 = 0;
};
}  // namespace NLegacyFreeSpace

class CGasCollFreespace : public CDataContainer, public CLinkSubsetOptions {
 public:
  enum : unsigned { IDS_FREESPACE = 8692 };
  static constexpr double kT0 = 273.1499938964844;  // 273.15 in single precision
  static constexpr double kWarmReference = 298.0;

  explicit CGasCollFreespace(CCoordSubset* owner = nullptr);
  CGasCollFreespace(const CGasCollFreespace& o);
  CGasCollFreespace& operator=(const CGasCollFreespace& o);

  void Reset() override;
  uint8_t GetVersion() const override { return 8; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  // Every stored member equal.
  bool SameValues(const CGasCollFreespace& o) const;

  // 5462 with model option 1031, else 5455.
  virtual uint16_t GetEditorTemplateId() const;

  void SetFromAnalysisConditions(uint16_t method, double enteredCold, double enteredWarm, uint8_t nonIdealityMode,
                                 double nonIdealityFactor, const DPortVolume& portVolume);
  void SetEnteredFreeSpace(double cold, double warm);
  int CopyMeasuredFrom(const CGasCollFreespace& o);
  void CopyEnteredFrom(const CGasCollFreespace& o);
  DFreespaceVolume GetUpperStemVolume() const { return upperStemVolume; }
  const DFreespaceVolumeCorrection& GetCorrection() const { return correction; }
  CStr GetMethodText() const;
  CReportDataItemBase* AddReportTables(CReportPageData* page, CReportDataItemBase* after, bool showLabels) const;
  void SetSampleTubeLink(const CSampleTubeData* tube) { tubeLink_ = tube; }
  const CSampleTubeData* GetSampleTubeLink() const { return tubeLink_; }

  void ImportLegacy(const NLegacyFreeSpace::SLayout1& l);
  void ImportLegacy(const NLegacyFreeSpace::SLayout2& l);
  void ImportLegacy(const NLegacyFreeSpace::SLayout3& l);
  void ImportLegacy(const NLegacyFreeSpace::SLayout4& l);
  void ImportLegacy(const NLegacyFreeSpace::SLayout5& l);

  // Free-space computation. m sample mass, rho sample density, c the third
  // value the collected data supply; temperatures: ambient and analysis (K).
  std::shared_ptr<CFreeSpace> MakeFreeSpace(uint16_t method, double m, double rho, double c,
                                            const CTemperatureInfo& temps, uint16_t subMethod) const;
  std::shared_ptr<CFreeSpace> MakeCurrentFreeSpace(double m, double rho, double c,
                                                   const CTemperatureInfo& temps) const;
  std::shared_ptr<CFreeSpace> MakeFreeSpaceForMethod(uint16_t method, double m, double rho, double c,
                                                     const CTemperatureInfo& temps) const;
  void BuildCalculatedFreeSpace(std::shared_ptr<CFreeSpace>& out, double m, double rho, double c,
                                const CTemperatureInfo& temps, bool tubeFlag) const;
  // False when the model, or a calculated free space the current method
  // also takes (the quasi-equilibrium uptake), lacked a temperature above 0
  // for a zone (CFreeSpace::IsValid).
  bool IsFreeSpaceUsable(const CFreeSpace& model, double m, double rho, double c,
                         const CTemperatureInfo& temps) const;
  void ComputeQuasiEquilibriumUptake(std::vector<double>& out, const std::vector<double>& dosed,
                                     const std::vector<double>& pressures, const std::vector<uint32_t>& timesMs,
                                     double m, double rho, double c, const CTemperatureInfo& temps, double alpha,
                                     double e) const;
  double GetNonIdealityFactor() const;

  static void RegisterMeta();

  // Members (public as the editors and the collected data bind them).
  uint16_t method = kFreeSpaceEntered;
  DFreespaceVolume enteredCold{1.0};
  DFreespaceVolume enteredWarm{1.0};
  uint16_t nonIdealityMode = 0;
  DNonIdeality nonIdealityFactor{6.2e-05};
  uint16_t measuredWarmPresent = 0;
  uint16_t measuredColdPresent = 0;
  DFreespaceVolume measuredCold{1.0};
  DFreespaceVolume measuredWarm{1.0};
  uint16_t wordA = 0;
  uint16_t wordB = 0;
  int16_t useOwnTubeData = 0;
  CSampleTubeData tubeData;
  CQuasiPavruneTable table;
  uint16_t wordC = 0;
  DFreespaceVolumeCorrection correction;
  DFreespaceVolume upperStemVolume{0.0};
  DPortVolume portVolume;
  // Set only by SetFromAnalysisConditions; a record read from a file or
  // reset says false.
  bool createdWithMethod1 = false;

 private:
  const CSampleTubeData* tubeLink_ = nullptr;
};

// Gas held in the free space (cm3 STP) at P (mmHg) and T (K), the warm and
// cold free space with the non-ideality factor alpha and the factors e, c.
double FreeSpaceGasAmount(double warm, double cold, double p, double t, double alpha, double e, double c);
