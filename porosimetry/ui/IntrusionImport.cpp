#include "porosimetry/ui/IntrusionImport.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/FileSpec.h"
#include "core/Log.h"
#include "platform/Text.h"
#include "platform/ui/Controls.h"
#include "porosimetry/IntrusionTextImport.h"
#include "porosimetry/JaxtilCollectedData.h"

namespace {

constexpr unsigned kHgClipboardSourceText = 3066;

void TellHgImportResult(int result, const CStr& source, const CStr& message, const CIntrusionData& data) {
  CStr text = CIntrusionTextImport::FailureText(result, source, message);
  // What came in is said in the same box as a warning about it; alone, it
  // tells of a success and carries no warning sign.
  if (result == CIntrusionTextImport::kDone || result == CIntrusionTextImport::kLimitReached) {
    const CStr summary = CIntrusionTextImport::SummaryText(data, source);
    if (text.IsEmpty()) {
      LogInfoBox(summary, nullptr, 2);
      return;
    }
    text = CStr(text.Std() + u"\n\n" + summary.Std());
  }
  if (!text.IsEmpty()) LogMessageBox(text, nullptr, 2);
}

// Volumes per gram stay per gram whatever mass is typed later: the
// reduction scales the sample's volumes made with this mass to the mass the
// sample has then.
void KeepImportMass(CJaxtilCollectedData& data, int result, bool perGram, double sampleMass) {
  if (IntrusionImportChangedPoints(result)) data.SetPerGramImportMass(perGram ? sampleMass : 0.0);
}

}  // namespace

int ImportIntrusionFromClipboard(CJaxtilCollectedData& data, double sampleMass) {
  const std::shared_ptr<CJaxtilPenetrometerProp> pen = data.GetPenetrometerProp();
  if (!pen) return kIntrusionImportNoPenetrometer;
  const CStr source(kHgClipboardSourceText);
  const std::u16string clip = plat::GetClipboardText();
  if (clip.empty()) {
    TellHgImportResult(CIntrusionTextImport::kNoClipboardText, source, CStr(), data.GetIntrusionData());
    return CIntrusionTextImport::kNoClipboardText;
  }
  // The clipboard's narrow text is Windows-1252: "cm³", "mm³" and "µ" are
  // its single bytes, read back as such.
  std::istringstream text(plat::Utf16ToAnsi(clip));
  CStr message;
  bool perGram = false;
  const int result = CIntrusionTextImport::ImportStream(text, CIntrusionTextImport::EEncoding::Ansi,
                                                        data.GetIntrusionData(), pen->GetConstants(), sampleMass,
                                                        message, &perGram);
  KeepImportMass(data, result, perGram, sampleMass);
  TellHgImportResult(result, source, message, data.GetIntrusionData());
  return result;
}

int ImportIntrusionFromFile(CJaxtilCollectedData& data, const CFileSpec& file, double sampleMass) {
  const std::shared_ptr<CJaxtilPenetrometerProp> pen = data.GetPenetrometerProp();
  if (!pen) return kIntrusionImportNoPenetrometer;
  // Named as the desktop names it: the path as the user's system writes it.
  const CStr source = file.GetDisplayPath();
  std::ifstream in(file.NativePath(), std::ios::binary);
  CStr message;
  int result = CIntrusionTextImport::kNoPairs;
  if (in) {
    bool perGram = false;
    result = CIntrusionTextImport::ImportStream(in, CIntrusionTextImport::EEncoding::Detect, data.GetIntrusionData(),
                                                pen->GetConstants(), sampleMass, message, &perGram);
    KeepImportMass(data, result, perGram, sampleMass);
  } else {
    message = CStr(CStr(CIntrusionTextImport::IDS_NO_PAIRS).Std() + u"  " +
                   CStr(CIntrusionTextImport::IDS_EXPECTED_FORM).Std());
  }
  TellHgImportResult(result, source, message, data.GetIntrusionData());
  return result;
}
