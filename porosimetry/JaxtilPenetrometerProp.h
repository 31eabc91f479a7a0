// The penetrometer of a porosimetry analysis: its constant, volumes, stem
// volume, head pressure and assembly mass, and the blank correction with the
// blank run taken from another sample. Nested in the collected data, or the
// root record of a penetrometer file (*.PEN).
#pragma once
#include <cstdint>
#include <iosfwd>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "porosimetry/IntrusionData.h"
#include "porosimetry/PoroQuantities.h"

enum : unsigned {
  IDS_HGPORO_BLANK_NONE = 19084,
  IDS_HGPORO_BLANK_UNREADABLE = 19080,
  IDS_HGPORO_BLANK_NO_POINTS = 19081,
  IDS_HGPORO_BLANK_CLAMPED = 19082,
};

class CReportDataItemBase;
class CReportPageData;

class CJaxtilPenetrometerProp : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 3;
  enum ECorrectionType : uint16_t { kBlankRun = 0, kCorrection1 = 1, kCorrection2 = 2 };
  // The name of a penetrometer nobody has chosen yet.
  static constexpr const char16_t* kDefaultDescription = u"##### - 1 cc Bulb, 0.412 cc MMV, Solid";

  CJaxtilPenetrometerProp(const CFileSpec& spec, EHrxState mode);
  // Nested in the collected data of a sample.
  explicit CJaxtilPenetrometerProp(CCoordSubset* collectedData);
  static CJaxtilPenetrometerProp* Create(const CFileSpec& spec, EHrxState mode) {
    return new CJaxtilPenetrometerProp(spec, mode);
  }

  EFMDataID GetTypeId() const override { return SUBSET_HGPORO_PENETROMETER; }
  EHrxResponse OnCDWriteAllRequest(const CHrxKey& key, EHrxState state) override;
  void OnCDWriteAllNotify(const CHrxKey& key, EHrxState state) override;
  // A write the hub refused for this record (another holder edits the data)
  // fails with a message naming the file; it never answers success.
  int WriteToFile(CSubsetFile* file) override;
  const CStr& GetDescription() const override { return Description; }
  void SetDescription(const CStr& text) override { Description = text; }

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The blank run of another sample file: its points above zero pressure,
  // per gram of that sample (absolute when its mass is 0); a volume running
  // against the pressure is held at the one before unless the blank sample
  // allows decreases. False, with nothing changed, when the sample cannot
  // be read or holds no usable point.
  bool SetBlankFromSample(const CFileSpec& file, bool showMessages);

  // The constants the intrusion data is worked out with.
  SPenConstants GetConstants() const;
  bool IsWriteBlocked() const { return WriteBlocked; }

  // The penetrometer's options table after anchor; the table item.
  CReportDataItemBase* AddExportTable(CReportPageData& page, bool labels, CReportDataItemBase* anchor) const;

  CStr Description;
  DPenConstant PenConstant;
  DAssemblyMass AssemblyMass;
  DPenVolume PenVolume;
  DPenStemVolume StemVolume;
  DPenHeadPress HeadPressure;
  uint16_t CorrectionType = kCorrection2;
  CStr BlankDescription;
  CFileSpec BlankFile;
  bool BlankAbsolute = true;
  CIntrusionData BlankData;

 private:
  void Construct();
  bool WriteBlocked = false;
};
