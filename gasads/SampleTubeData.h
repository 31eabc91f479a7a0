// CSampleTubeData: the sample tube as a value — its name, kind, stem size,
// volume, two yes/no options, seal, the measured free space with its
// non-ideality factor, and (for tube kind 0) the calibrated instrument-side
// volumes of CSampleTubeSystemData. The sample-tube record owns one; the
// collected free space keeps a copy of the one used for the analysis and
// computes the free space of a kind-0 tube from its two zone volumes.
//
// Body (version 5): description (string record; a 51-byte narrow block before
// version 5), u16 stem size, f64 tube volume, u16 option 1, u16 option 2,
// u16 has-system-data, the system data (version byte and body); from version
// 2: u16 tube type, f64 warm and cold free space, (version 3 only: f64 port
// volume), f64 non-ideality, u16 seal type. System data (version 2): f64
// system volume, then per stem size warm stem, cold stem (not in version 1),
// warm extra and cold extra volume.
#pragma once
#include <array>
#include <cstdint>

#include "core/DataContainer.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "gasads/GasAdsQuantities.h"

class CReportDataItemBase;
class CReportPageData;

enum ESampleTubeStemSize : uint16_t { kStemSmall = 0, kStemMedium = 1, kStemLarge = 2 };
CStr SampleTubeStemSizeLabel(uint16_t stem);

class CSampleTubeSystemData : public CDataContainer {
 public:
  static constexpr size_t kStemSizes = 3;
  using Volumes = std::array<DSampleTubeVolume, kStemSizes>;

  CSampleTubeSystemData() { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool operator==(const CSampleTubeSystemData& o) const;

  CReportDataItemBase* AddReportTable(CReportPageData* page, CReportDataItemBase* after, bool showLabels) const;
  static void RegisterMeta();

  DSampleTubeVolume SystemVolume;
  Volumes WarmStemVolume;
  Volumes ColdStemVolume;
  Volumes WarmExtraVolume;
  Volumes ColdExtraVolume;
};

class CSampleTubeData : public CDataContainer, public CLinkSubsetOptions {
 public:
  enum ESampleTubeType : uint16_t { kTubeKind0 = 0, kTubeKind1 = 1, kTubeKind2 = 2 };
  enum ESealType : uint16_t { kSealNone = 0, kSealFrit = 1, kSealCheck = 2 };
  // The program's default tube type.
  static constexpr uint16_t kDefaultTubeType = 2;
  enum : unsigned { IDS_SAMPLE_TUBE = 6961 };

  explicit CSampleTubeData(CCoordSubset* link = nullptr);
  CSampleTubeData(const CSampleTubeData& o);
  CSampleTubeData& operator=(const CSampleTubeData& o);

  void Reset() override;
  uint8_t GetVersion() const override { return 5; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  // Every stored member equal (the link is not compared).
  bool SameValues(const CSampleTubeData& o) const;

  // Warm zone: system volume + warm stem volume of the stem size (+ warm
  // extra volume unless option 2 is set). Cold zone: tube volume + cold stem
  // volume (+ cold extra volume unless option 2 is set).
  double GetWarmZoneVolume() const;
  double GetColdZoneVolume() const;
  void SetTubeType(uint16_t type) { TubeType = type; }
  // 1 when the stored free-space volumes are to be used instead of the zone
  // volumes: tubes of kinds 1 and 2 carry measured free space.
  uint16_t GetFreeSpaceSource() const { return TubeType != kTubeKind0 ? 1 : 0; }

  CReportDataItemBase* AddReportTable(CReportPageData* page, CReportDataItemBase* after, bool showLabels) const;
  static CStr TubeTypeLabel(uint16_t type);
  static CStr SealTypeLabel(uint16_t seal);
  static void RegisterMeta();

  CStr Description;
  uint16_t TubeType = kDefaultTubeType;
  int16_t TubeOption1 = 0;
  int16_t TubeOption2 = 0;
  uint16_t StemSize = kStemMedium;
  DSampleTubeVolume TubeVolume;
  int16_t HasSystemData = 0;
  CSampleTubeSystemData SystemData;
  DFreespaceVolume WarmFreeSpace;
  DFreespaceVolume ColdFreeSpace;
  DNonIdeality NonIdeality;
  uint16_t SealType = kSealNone;
};

// Port correction of older stored port volumes: 0 for a volume not above 0,
// else the volume minus 2.77.
double PortVolumeCorrection(double portVolume);
