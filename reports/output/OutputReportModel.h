// OutputReportModel: where every finished report document goes. It always
// builds a report frame with its view (hidden), then shows the frame, prints
// through the view or exports through it to a file; a frame that is not
// shown closes itself once the message loop runs again. A frame shown on
// screen replaces the windows that showed the same report of the same file.
//
// The file of an export is the destination's file spec with a "*" in its
// stem standing for the source's stem (the text before the "*" is kept,
// what follows it is dropped) and the extension of the export type.
#pragma once
#include <cstdint>
#include <memory>

#include "core/FileSpec.h"
#include "core/Str.h"

class CReportModel;
class CReportDest;

enum : unsigned { IDS_REPORT_CAPTION_OFFSCREEN = 3067 };

// "*.XLS", "*.XML", "*.PDF", "*.TXT", "*.ECD" for types 1, 2, 3, 4 and 6;
// empty for every other type (the destination's extension is kept).
CStr GetOutputFilePattern(uint16_t exportType);

// The destination's file spec with the stem rule applied.
CFileSpec MakeOutputStem(const CFileSpec& destination, const CFileSpec& source);
// The file an export of kind 2 writes: the stem rule, then the export type's
// extension when it has a pattern.
CFileSpec MakeExportFileSpec(const CReportDest& dest, const CFileSpec& source);

void OutputReportModel(unsigned iconId, std::shared_ptr<CReportModel> model, const CReportDest& dest,
                       const CFileSpec& source);
