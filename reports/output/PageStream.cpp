#include "reports/output/PageStream.h"

#include "core/FileSpec.h"
#include "core/Log.h"
#include "forms/FormatId.h"
#include "platform/FileSystem.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/ReportPageWin.h"

namespace {

// Windows-1252 bytes 0x80..0x9F and the characters they stand for (0: unused).
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char ToCp1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh1252[i] && kHigh1252[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

std::string EncodePageStreamText(const std::u16string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\n') {
      out += "\r\n";
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out += '?';  // one character outside the code page, one '?'
      ++i;
    } else {
      out += ToCp1252(c);
    }
  }
  return out;
}

std::u16string BuildPageStreamText(const CReportModel& model, plat::Window& parent) {
  std::u16string text;
  CReportPageWin win(CReportPageWin::kWholePage);
  if (!win.Create(CStr(u"ECDOutTempReportWin"), plat::Rect{}, parent)) return text;
  for (auto it = model.GetPagesBegin(); it != model.GetPagesEnd(); ++it) {
    if (!*it) continue;
    win.AttachPage(it->get());
    win.OnItemUpdate(0);
    win.WriteChildrenText(text);
  }
  win.AttachPage(nullptr);
  win.DestroyWindow();
  return text;
}

bool ExportPageStream(const CReportModel& model, const std::string& nativePath, plat::Window& parent) {
  const std::string bytes = EncodePageStreamText(BuildPageStreamText(model, parent));
  if (const int err = plat::WriteFileAtomic(nativePath, bytes)) {
    LogMessageBox(FormatStringId(IDS_ECD_WRITE_FAILED, {CFileSpec::FromNative(nativePath).GetDisplayPath(), ErrorCodeText(err)}),
                  nullptr, 2);
    return false;
  }
  return true;
}
