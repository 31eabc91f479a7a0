// The arithmetic of report graphs as plain functions: tolerant rounding to
// step multiples and decade steps, tick-label texts (grouped numbers and the
// "x 10" form), title splitting, the legend grid, the stacked panel height
// and the colour ramp of density maps. The graph views call these; tests
// check them as tables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Types.h"

namespace graphmath {

// Rounding to multiples of b with the quotient nudged by 1e-8, so that values
// a hair away from a multiple land on it.
double FloorToMultiple(double a, double b);
double CeilToMultiple(double a, double b);
// Rounding inside a decade: a's mantissa (1 <= m < 10) to a multiple of s.
double DecadeFloor(double a, double s);
double DecadeCeil(double a, double s);

// The marks a graph writes its numbers with: the decimal mark and the
// character between groups of three digits (0: no grouping).
struct SNumberMarks {
  char16_t point = u'.';
  char16_t group = u',';
};
// The marks of the program locale, the ones its tables are written with: a
// graph beside a table with "0,5000 g" writes "0,005", never "0.005", and a
// German reader meets no "1,000" that reads as one. A locale that does not
// group keeps the comma between groups while its decimal mark is a point,
// and groups nothing beside a decimal comma.
SNumberMarks ProgramNumberMarks();

// A number with n decimals (round half up) and its integer part in groups of
// three, written with the program locale's marks. The sign stays when the
// rounded magnitude is 0.
std::u16string FormatGroupedNumber(double value, int decimals);
std::u16string FormatGroupedNumber(double value, int decimals, SNumberMarks marks);

struct STickLabel {
  std::u16string text;
  std::u16string exponent;  // raised after the text; empty in the plain form
};
// The label of one tick of step `step`: plain grouped numbers with as many
// decimals as the step needs, or in the exponent form "m x 10" (or a bare
// "10") with the exponent apart; a zero tick reads "0 x 10" with the step's
// exponent. The marks are the program locale's, as FormatGroupedNumber.
STickLabel FormatTickLabel(double value, double step, bool linear, bool exponentForm, bool mantissaForm);
STickLabel FormatTickLabel(double value, double step, bool linear, bool exponentForm, bool mantissaForm,
                           SNumberMarks marks);

// A graph title cut into `lines` (1 to 3) pieces at the first blank at or
// after 1/2 (or 1/3 and 2/3) of its length, exactly there without a blank.
std::vector<std::u16string> SplitTitle(const std::u16string& title, int lines);
// Lines of a title that is `width` pixels wide on one line for an available
// width A: 1 below 3A/4, 2 below twice that, else 3.
int TitleLineCount(int width, int availableWidth);

// The legend grid of legends above and below the plot.
struct SLegendGrid {
  int columns = 1;
  int width = 0;
  int height = 0;
  bool shown = true;
};
SLegendGrid LayoutLegendGrid(int entries, int cellWidth, int cellHeight, int availableWidth, int availableHeight);

// Panel height of the stacked layout: (client height - 15 n - 50) / n, at
// least 80; n below 1 counts as 1.
int StackedPanelHeight(int clientHeight, int curves);
// The window height that owners give a stacked graph of n panels.
inline int StackedGraphHeight(int curves) { return (curves < 1 ? 1 : curves) * 95 + 50; }

// The blue-cyan-green-yellow-red ramp of density maps for v in lo .. hi. A
// ramp without range (hi <= lo, or not finite) answers the colour of its low
// end rather than dividing by zero.
plat::Color DensityColor(double v, double lo, double hi);

}  // namespace graphmath
