// CGasAdsFreespace: the free-space options of the gas-adsorption analysis
// conditions — how the free space of the sample tube is obtained (the
// free-space type) and what each type needs: evacuation time and an outgas
// step for type 0, entered volumes for types 1 and 2. The type enumeration
// and its labels are shared with the collected free space.
//
// Body (version 5): u16 type, i16 type-0 option, f64 evacuation time, i16
// outgas flag, f64 outgas duration, f64 volume 1, f64 volume 2, f64 type-1
// evacuation time, f64 type-1 volume 1, f64 type-1 volume 2. Version 4 adds
// one trailing u16; versions 1-3 hold the older order (type without value 1,
// outgas duration as u16, version 3 with one trailing u16).
#pragma once
#include <cstdint>

#include "core/DataContainer.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "gasads/GasAdsQuantities.h"

class CReportDataItemBase;
class CReportPageData;

// How the free space of an analysis is obtained (values 0 to 7).
enum EnumFreeSpaceType : uint16_t {
  kFreeSpaceMeasured = 0,
  kFreeSpaceMeasuredEntered = 1,  // added with stored version 4 of the options
  kFreeSpaceEntered = 2,
  kFreeSpaceQuasiEquilibrium = 3,
  kFreeSpaceCalculated = 4,
  kFreeSpaceCalculatedCorrection = 5,
  kFreeSpaceMeasuredAfter = 6,
  kFreeSpaceNone = 7,
};
// The label of a free-space type (strings 8710, 8711, 3460, 8712, 3461,
// 8714 (3461), 8713; 10400 otherwise).
CStr FreeSpaceTypeLabel(uint16_t type);
// The report heading of a type (0 for a type that has none).
unsigned FreeSpaceTypeHeading(uint16_t type);

class CGasAdsFreespace : public CDataContainer, public CLinkSubsetOptions {
 public:
  static constexpr double kVolume1Default = 16.0;
  static constexpr double kVolume2Default = 45.0;

  explicit CGasAdsFreespace(CCoordSubset* link = nullptr);
  CGasAdsFreespace(const CGasAdsFreespace& o) = default;
  CGasAdsFreespace& operator=(const CGasAdsFreespace& o) = default;

  void Reset() override;
  uint8_t GetVersion() const override { return 5; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool SameValues(const CGasAdsFreespace& o) const;

  // The volumes in effect: the type-1 pair while the type is 1, else the
  // other pair.
  DFreespaceVolume& GetVolume1Ref();
  DFreespaceVolume& GetVolume2Ref();
  const DFreespaceVolume& GetVolume1Ref() const;
  const DFreespaceVolume& GetVolume2Ref() const;

  // The options table of the analysis-conditions report; returns its item.
  CReportDataItemBase* AddReportRows(CReportPageData* page, CReportDataItemBase* after, bool showLabels) const;
  // The editor's template by the linked record's model options.
  uint16_t GetEditorTemplateId() const;
  static void RegisterMeta();

  uint16_t FreeSpaceType = kFreeSpaceMeasured;
  int16_t Type0Option = 1;
  DEvacuationTime EvacuationTime;
  int16_t OutgasEnabled = 0;
  DOutgasDuration OutgasDuration;
  DFreespaceVolume FreespaceVolume1{kVolume1Default};
  DFreespaceVolume FreespaceVolume2{kVolume2Default};
  DEvacuationTime Type1EvacuationTime;
  DFreespaceVolume Type1FreespaceVolume1{kVolume1Default};
  DFreespaceVolume Type1FreespaceVolume2{kVolume2Default};
};
