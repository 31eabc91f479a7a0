// COldReportConverter: how a gas-adsorption report type takes over its own
// settings from the report-settings block of an older data file when such a
// file is imported. The importer first selects the report types the block
// names, then asks every report type of the new list for a converter
// (CReportType::CreateOldSettingsConverter, created with new; the importer
// deletes it right after use; a type with nothing to take over answers null)
// and hands it the block.
//
// Three older layouts exist: layout 1 is the single record of the oldest
// data files (".MGD"), layouts 2 and 3 the settings blocks of the two later
// file kinds ("SM" and "SI"/"SK"), which come with the importer's data.
// A converter bounds every byte it reads by the block it is given.
//
// `warnings` is the import's own message text (null when nobody listens): a
// converter appends there what it could not take over, and the importer
// shows it beside the imported file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/Str.h"

class COldReportConverter {
 public:
  virtual ~COldReportConverter() = default;
  virtual void ConvertLayout1(CStr* warnings, std::span<const uint8_t> block) = 0;
  virtual void ConvertLayout2(CStr* warnings, std::span<const uint8_t> block, const void* data) = 0;
  virtual void ConvertLayout3(CStr* warnings, std::span<const uint8_t> block, const void* data) = 0;
};

// A converter that takes nothing over; report types derive from it and
// override only the layouts they know.
class COldReportConverterBase : public COldReportConverter {
 public:
  void ConvertLayout1(CStr*, std::span<const uint8_t>) override {}
  void ConvertLayout2(CStr*, std::span<const uint8_t>, const void*) override {}
  void ConvertLayout3(CStr*, std::span<const uint8_t>, const void*) override {}
};

// The byte of a block, or 0 when the block is too short for it.
inline uint8_t OldBlockByte(std::span<const uint8_t> block, size_t at) { return at < block.size() ? block[at] : 0; }

// Appends one warning to an import's message text, apart from what it holds.
inline void AppendOldSettingsWarning(CStr* warnings, unsigned stringId) {
  if (!warnings) return;
  if (!warnings->IsEmpty()) *warnings += u" ";
  *warnings += CStr(stringId);
}
