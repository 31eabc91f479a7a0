#include "models/DFTKernelTable.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace {

bool SplitNumbers(const std::string& line, std::vector<double>& out, bool skipFirst) {
  out.clear();
  std::stringstream s(line);
  s.imbue(std::locale::classic());
  std::string cell;
  bool first = true;
  while (std::getline(s, cell, ',')) {
    if (first && skipFirst) {
      first = false;
      continue;
    }
    first = false;
    std::istringstream c(cell);
    c.imbue(std::locale::classic());
    double v;
    if (!(c >> v)) return false;
    out.push_back(v);
  }
  return !out.empty();
}

}  // namespace

bool ReadDFTKernelTable(const std::string& path, int geometry, SDFTKernelTable& out) {
  std::ifstream in(path);
  std::string line;
  std::vector<double> widthsNm, cells;
  if (!std::getline(in, line) || !SplitNumbers(line, widthsNm, true)) return false;
  std::vector<std::vector<double>> rows;
  while (std::getline(in, line)) {
    if (line.empty() || line == "\r") continue;
    if (!SplitNumbers(line, cells, false) || cells.size() != widthsNm.size() + 1) return false;
    rows.push_back(cells);
  }
  if (rows.empty()) return false;
  const uint32_t m = static_cast<uint32_t>(widthsNm.size()), n = static_cast<uint32_t>(rows.size());
  out.widths.SetSize(m);
  for (uint32_t j = 0; j < m; ++j) out.widths[j] = widthsNm[j] * 10.0;
  out.pressures.SetSize(n);
  out.kernel.Resize(n, m);
  // Pore volume per m2 of wall: width / g, with the width in cm (1 A = 1e-8 cm)
  // and 1 m2 = 1e4 cm2; mmol to cm3 STP: 22.414.
  const double g = geometry == 1 ? 4.0 : 2.0;
  for (uint32_t i = 0; i < n; ++i) {
    out.pressures[i] = rows[i][0];
    for (uint32_t j = 0; j < m; ++j)
      out.kernel(i, j) = rows[i][j + 1] * (out.widths[j] * 1e-8 * 1e4 / g) * 22.414;
  }
  return true;
}
