// The text import of intrusion data, the first byte choosing the source: the
// clipboard's narrow text (Windows-1252, as it comes back from the clipboard's
// UTF-16) or a file's bytes (UTF-8 or Windows-1252). Whatever the text, the
// import answers one of its codes, never holds more points than a run can
// store, and a failed import leaves the older points as they were.
#include <sstream>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/Text.h"
#include "porosimetry/IntrusionData.h"
#include "porosimetry/IntrusionTextImport.h"

ZAD_FUZZ_TARGET(porosimetry_text_import) {
  if (size == 0) return 0;
  const bool clipboard = (data[0] & 1) != 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (clipboard) bytes = plat::Utf16ToAnsi(plat::AnsiToUtf16(bytes));
  CIntrusionData points;
  SPenConstants pen;
  pen.constant = (data[0] & 2) ? 0.0 : 10.79;
  points.AddPoint(0, 3.0, -2.0, 0, false);
  points.FindSegments(pen);
  std::istringstream in(bytes);
  CStr message;
  const int result = CIntrusionTextImport::ImportStream(
      in, clipboard ? CIntrusionTextImport::EEncoding::Ansi : CIntrusionTextImport::EEncoding::Detect, points, pen,
      1.0, message);
  using Import = CIntrusionTextImport;
  ZAD_FUZZ_CHECK(result == Import::kDone || result == Import::kLimitReached || result == Import::kNoPairs ||
                 result == Import::kNoHeader || result == Import::kUnknownVolumeUnit);
  ZAD_FUZZ_CHECK(points.CanBeStored());
  if (result == Import::kDone || result == Import::kLimitReached) {
    ZAD_FUZZ_CHECK(points.GetPointCount() >= 1 && points.GetSegmentCount() >= 1);
    ZAD_FUZZ_CHECK((result == Import::kLimitReached) == !message.IsEmpty());
  } else {
    ZAD_FUZZ_CHECK(points.GetPointCount() == 1 && points.Points[0].Pressure == 3.0);
    // Some refusals are a string alone (an unknown unit, a decimal comma),
    // which a build without the resource module does not hold.
    const bool strings = !CStr(Import::IDS_NO_PAIRS).IsEmpty();
    ZAD_FUZZ_CHECK(!message.IsEmpty() || !strings);
  }
  return 0;
}
