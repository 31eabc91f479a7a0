// The export of particle-sizing samples and methods: the export options of
// the family (the six shared flags and its four text-table flags, which
// travel in bits 0-3 of the options' value and so inside "CExportFlags"),
// and the three text tables a sample writes onto an export page, one line
// per row of a one-column table:
// - raw points: "height time period mass-fraction diameter" per reading;
// - reduced data: "size,     fraction finer" from the coarse end down;
// - size/fraction pairs: "diameter,     mass fraction" per reading, from
//   the coarse end down, the fraction being that of the reading's class
//   (between its diameter and the next coarser one).
// Each test's block starts with its number, its two times and its material
// and intensity values; before the blocks come the sample's status and
// description, the table's header, the data's origin, the material and the
// liquid.
#pragma once
#include <array>
#include <cstdint>

#include "reports/framework/ui/ExportOptions.h"

class CCumulativeVsSize;
class CReportPageData;
class CReportStdTable;
namespace NPartlib {

class CSampleProperties;
class CLiquidProperties;

class CVedezeCollectedData;
class CVedezeSample;

class CExportOptionsVedeze : public CExportOptions {
 public:
  enum EKind : uint16_t { kRawPoints = 1, kReducedData = 2, kPairs = 3 };
  static constexpr uint16_t kParticleBits = 0x000F;

  // Row labels, set-up and flag 6 on; no text table.
  CExportOptionsVedeze();
  void OnFlagsLoaded() override { UnpackTextFlags(); }
  void OnFlagsSaving() override { PackTextFlags(); }
  // Bits 0-3 of the value into the four flags and back; the value's higher
  // bits belong to other families' options and are kept.
  void UnpackTextFlags();
  void PackTextFlags();
  void CopyWhole(const CExportOptionsVedeze& other);

  bool IsTextTable() const { return textTable_; }
  bool& TextTableMember() { return textTable_; }
  void SetTextTable(bool on) { textTable_ = on; }
  bool IsRawPoints() const { return raw_; }
  bool IsReducedData() const { return reduced_; }
  bool IsPairs() const { return pairs_; }
  // Exactly the kind's flag set (any other kind: none).
  void SetKind(uint16_t kind);
  // The kind the writer uses: reduced data, else raw points, else pairs.
  EKind GetWrittenKind() const;

 private:
  bool textTable_ = false;
  bool raw_ = false;
  bool reduced_ = false;
  bool pairs_ = false;
};

enum : unsigned {
  IDS_EXPORT_RAW_HEADER = 18450,
  IDS_EXPORT_REDUCED_HEADER = 18451,
  IDS_EXPORT_PAIRS_HEADER = 18452,
  IDS_EXPORT_KIND_RAW = 18453,
  IDS_EXPORT_KIND_REDUCED = 18454,
  IDS_EXPORT_KIND_PAIRS = 18455,
  IDS_EXPORT_NO_DIAMETER = 27004,
  IDS_EXPORT_NEGATIVE_CLASS = 27005,
};

// The text table of a sample (status, description, then the kind's rows)
// on the page.
void ExportSampleText(const CVedezeSample& sample, CReportPageData& page, const CExportOptionsVedeze& options);
// Lets a sample write its text table for a destination that asks for it
// (CVedezeSample::AddExportContent).
void InstallParticleTextExporter();
// The rows of the reduced data or size/fraction pairs kinds for the
// distribution of an entered-data sample: one block laid out as a test's,
// with the entered sizes and fractions finer; raw points write nothing.
void WriteEnteredTextRows(const CVedezeCollectedData& data, const CCumulativeVsSize& entered,
                          const CSampleProperties& material, const CLiquidProperties& liquid,
                          CExportOptionsVedeze::EKind kind, CReportStdTable& table);
// The rows of the kind for collected data, below what the table holds. The
// size/fraction pairs leave out readings without a Stokes diameter and
// classes below zero, and say so naming the sample's test.
void WriteParticleTextRows(const CVedezeCollectedData& data, const CSampleProperties& material,
                           const CLiquidProperties& liquid, CExportOptionsVedeze::EKind kind, CReportStdTable& table,
                           const CVedezeSample* sample = nullptr);

}  // namespace NPartlib
