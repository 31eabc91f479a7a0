// The report fonts: a style font record of the report style set turned into
// a logical font for a device of some resolution, the size a font chosen in
// the font dialog is stored with, and a scoped selection of a style's font
// and colour into a draw context.
//
// Style sizes are character heights in hundredths of an inch; a logical
// font's height is negative pixels (the character height, not the cell's).
#pragma once
#include <cstdint>
#include <string>

#include "platform/ui/DrawContext.h"
#include "platform/ui/FontDialog.h"
#include "reports/framework/ReportStyles.h"

struct SReportLogFont {
  int height = 0;       // negative: pixels of the character height
  int width = 0;
  int escapement = 0;   // tenths of a degree
  int orientation = 0;
  int weight = 0;       // 700 bold, 0 the default weight
  uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0;
  std::u16string face;  // at most 32 characters

  plat::FontSpec ToFontSpec() const;
};

// height = (size x dpi) / -100, truncated toward zero.
SReportLogFont MakeReportLogFont(const NRSDefaults::SSingleFontData& style, int escapement, int dpiY);
// What the font dialog starts from: height = dpi x (-size) / 100, the
// record's own angle, weight, flags and face.
SReportLogFont MakeDialogLogFont(const NRSDefaults::SSingleFontData& style, int dpiY);

// The stored size of a font chosen with a character height of h pixels at
// dpi: the f for which f x dpi / 100 == h (integer division), found from
// h x 100 / dpi and stepped until it holds; the record keeps -f.
int StyleSizeFromPixelHeight(int h, int dpi);

// The style name the font dialog opens with.
std::u16string StyleNameOf(const NRSDefaults::SSingleFontData& style);

// Takes a font dialog's answer into a style record: bold only for weight
// exactly 700; italic, underline, strike-out, face, colour and character set
// as chosen; the size from the chosen pixel height at dpi. The angle stays.
void ApplyFontChoice(NRSDefaults::SSingleFontData& style, const plat::FontChoice& choice, int dpi);
// The record as the font dialog's starting choice.
plat::FontChoice FontChoiceOf(const NRSDefaults::SSingleFontData& style, int dpi);

// Selects report style styleIndex's font (with the escapement) and a text
// colour into dc and puts the previous ones back when it goes.
class CReportFontSelector {
 public:
  CReportFontSelector(int styleIndex, plat::Color colour, int escapement, plat::DrawContext& dc);
  ~CReportFontSelector() { RestoreReportFont(); }
  CReportFontSelector(const CReportFontSelector&) = delete;
  CReportFontSelector& operator=(const CReportFontSelector&) = delete;
  void RestoreReportFont();

 private:
  plat::DrawContext* dc_;
  plat::FontSpec oldFont_;
  plat::Color oldColour_;
};

// The style's own colour, no escapement.
class CSelectReportFont : public CReportFontSelector {
 public:
  CSelectReportFont(int styleIndex, plat::DrawContext& dc);
};

// The font report style styleIndex selects at a resolution (no escapement).
plat::FontSpec ReportStyleFontSpec(int styleIndex, int dpiY);

plat::Color StyleColour(const NRSDefaults::SSingleFontData& style);
