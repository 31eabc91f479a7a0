// CChemStatCollFreespace: the free space of a static-chemisorption analysis
// as the collected data keep it: how it is obtained (0 measured, 1 entered,
// other: none), the entered and the measured cold and warm values with the
// number of measurements behind each, and the model the reduction uses.
//
// Body (version 2): u16 method, u8 warm enabled, f64 cold entered, f64 warm
// entered, u16 cold present, f64 cold measured, u16 cold count, u16 warm
// present, f64 warm measured, u16 warm count. Version 1 (reset first): u16
// method, f64 cold measured, f64 cold entered, u16 cold present, u16 cold
// count; no warm values, and the warm switch stays as the owner set it.
#pragma once
#include <cstdint>
#include <memory>

#include "core/DataContainer.h"
#include "gasads/GasAdsQuantities.h"

class CFreeSpace;
namespace NChemStat {
class CFreeSpaceOptions;
}

class CChemStatCollFreespace : public CDataContainer {
 public:
  enum EMethod : uint16_t { kMeasured = 0, kEntered = 1 };
  explicit CChemStatCollFreespace(bool warmEnabled = false);

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  DFreespaceVolume GetColdFreeSpace() const;
  DFreespaceVolume GetWarmFreeSpace() const;
  uint16_t GetMethod() const { return method_; }
  void SetMethod(uint16_t m) { method_ = m; }
  bool IsWarmEnabled() const { return warmEnabled_ != 0; }
  void SetWarmEnabled(bool on) { warmEnabled_ = on ? 1 : 0; }
  uint16_t GetColdCount() const { return coldCount_; }
  uint16_t GetWarmCount() const { return warmCount_; }
  bool HasColdMeasured() const { return coldPresent_ != 0; }
  bool HasWarmMeasured() const { return warmPresent_ != 0; }
  bool IsMeasurementMissing() const;
  // The values an editor shows and edits: the two entered ones and the
  // analysis's own.
  DFreespaceVolume& ColdEnteredMember() { return coldEntered_; }
  DFreespaceVolume& WarmEnteredMember() { return warmEntered_; }
  const DFreespaceVolume& GetColdMeasured() const { return coldMeasured_; }
  const DFreespaceVolume& GetWarmMeasured() const { return warmMeasured_; }
  // With a count the value is a measurement; without one it is entered.
  void SetColdFreeSpace(double value, uint16_t count);
  void SetWarmMeasured(double value, uint16_t count);
  void SetEntered(double cold, double warm);
  void ApplyOptions(const NChemStat::CFreeSpaceOptions& options);
  void CopyMeasured(const CChemStatCollFreespace& o);
  void CopySettings(const CChemStatCollFreespace& o);
  // The model: warm value first, cold second; zeros without a free space.
  std::shared_ptr<CFreeSpace> CreateFreeSpaceModel() const;

 private:
  uint16_t method_ = kEntered;
  uint8_t warmEnabled_ = 0;
  DFreespaceVolume coldEntered_, warmEntered_;
  uint16_t coldPresent_ = 0;
  DFreespaceVolume coldMeasured_;
  uint16_t coldCount_ = 0;
  uint16_t warmPresent_ = 0;
  DFreespaceVolume warmMeasured_;
  uint16_t warmCount_ = 0;
};
