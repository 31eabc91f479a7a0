// CSampleTube: the record of the tube a gas-adsorption sample is analysed in
// (record type 1021, tag "SampTube"). Every sample owns one as a nested
// record; the same record is the root of a sample-tube file ("*.STB"), from
// which the editors load a tube by name. Its body is the tube value
// (CSampleTubeData, with its version byte) and nothing else; a tube file also
// carries the file attributes of its kind (application name, "V01.00",
// "SampTube", the tube's description).
#pragma once
#include <cstdint>
#include <functional>

#include "documents/CoordSubset.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/SampleTubeData.h"

class CReportPageData;
namespace plat {
class Window;
}

class CSampleTube : public CCoordSubset, public IGasAdsTubeSelection {
 public:
  enum : int { IDD_TUBE_KIND0 = 5240, IDD_TUBE_KIND2 = 5320, IDD_TUBE_KIND1_8208 = 5322, IDD_TUBE_KIND1 = 5323 };
  enum : unsigned { IDS_YES = 10348, IDS_NO = 10349 };

  // Nested in a sample: registered and read from the sample's file (a file
  // without a tube block gives the defaults).
  explicit CSampleTube(CCoordSubset* parent);
  // The root of a tube file.
  CSampleTube(const CFileSpec& path, EHrxState mode);
  // In memory only (a scratch record to load a tube file into).
  CSampleTube();
  ~CSampleTube() override;

  EFMDataID GetTypeId() const override { return GASADS_SUBSET_TUBE; }
  void Reset() override { Data.Reset(); }
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  // The body; a tube file then gets its attributes, only once the body was
  // written (a failed write leaves the attributes as they were).
  int WriteToFile(CSubsetFile* file) override;
  const CStr& GetDescription() const override { return Data.Description; }
  void SetDescription(const CStr& text) override { Data.Description = text; }
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  // The parameter table on a page after the anchor (either may be null).
  CReportItem* AddReportTable(CReportPageData* page, CReportItem* anchor, bool showLabels);

  void SetTubeSelection(uint16_t selection) override { Data.SetTubeType(selection); }

  // The editor template of the tube's kind: 0 -> 5240, 2 -> 5320, 1 -> 5322
  // with instrument option 8208, else 5323.
  int GetEditorTemplateId() const;
  // Opens the tube editor on its template; false when there is none (no
  // editor installed, or the template cannot be made).
  bool Edit(plat::Window* parent);
  using EditorOpener = std::function<bool(CSampleTube& tube, int templateId, plat::Window* parent)>;
  static void SetEditorOpener(EditorOpener opener);

  // Copies the value only (the link stays this record's).
  void CopyValueFrom(const CSampleTube& other);

  static void RegisterMeta();

  CSampleTubeData Data;
};

// The creator of tube files for the file manager (record type 1021).
CCoordSubset* CreateSampleTube(const CFileSpec& path, EHrxState mode);
// Puts the tube record into the sample's tube slot and registers its file creator.
void UseSampleTubeRecord();
