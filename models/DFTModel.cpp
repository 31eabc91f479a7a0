#include "models/DFTModel.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <list>
#include <mutex>
#include <vector>

#include "core/StreamUtil.h"
#include "models/NumInterpTable.h"

namespace {

bool ReadVector(std::istream& is, int64_t& budget, CNumVector<double>& v) {
  uint32_t n = 0;
  if (!zad::ReadLE(is, n)) return false;
  budget -= 4;
  if (static_cast<int64_t>(n) * 8 > budget) {
    is.setstate(std::ios::failbit);
    return false;
  }
  v.SetSize(n);
  for (uint32_t i = 0; i < n; ++i)
    if (!zad::ReadLE(is, v[i])) return false;
  budget -= static_cast<int64_t>(n) * 8;
  return true;
}

double Log10Or(double ratio, double fallback) { return ratio > 0.0 ? std::log10(ratio) : fallback; }

}  // namespace

void CDFTModelBase::SelectColumns(int last, bool spline) {
  const int m = static_cast<int>(columnValues.GetCount());
  columnSelection.Fill(m, 0);
  selectedColumnCount = 0;
  for (int j = 0; j < m; ++j) {
    bool on;
    if (j == m - 1) {
      const bool farWider = m >= 2 && columnValues[m - 2] != 0.0 &&
                            columnValues[m - 1] / columnValues[m - 2] > 5.0;
      on = !(spline && (last + 2 < m - 2 || farWider));
    } else {
      on = j <= last + 2;
    }
    columnSelection[j] = on ? 1 : 0;
    selectedColumnCount += on ? 1 : 0;
  }
}

CDFTModel::CDFTModel(const CStr& path) {
  header_.path = path;
  std::ifstream in(DFTKernelNativePath(path), std::ios::binary);
  if (!in) {
    Fail("The kernel file cannot be opened.");
  } else {
    Read(in, zad::RemainingBytes(in));
  }
  measuredAmounts.Fill(rowPressures.GetCount(), 0.0);
}

namespace {

// Kernels kept by CDFTModel::Load, most recently used first. A handful of
// kernels covers every report of a session (one or two per DFT report); the
// oldest is dropped beyond that.
struct SKeptKernel {
  std::string nativePath;
  std::filesystem::file_time_type modified;
  std::uintmax_t size = 0;
  std::shared_ptr<const CDFTModel> model;
};
constexpr size_t kKeptKernels = 8;
std::mutex gKernelMutex;
std::list<SKeptKernel> gKernels;
uint64_t gKernelReads = 0;

}  // namespace

std::shared_ptr<const CDFTModel> CDFTModel::Load(const CStr& path) {
  const std::string native = DFTKernelNativePath(path);
  std::error_code ec;
  const auto modified = std::filesystem::last_write_time(native, ec);
  const bool stamped = !ec;
  const std::uintmax_t size = stamped ? std::filesystem::file_size(native, ec) : 0;
  std::lock_guard<std::mutex> lock(gKernelMutex);
  for (auto it = gKernels.begin(); it != gKernels.end(); ++it) {
    if (it->nativePath != native) continue;
    if (stamped && !ec && it->modified == modified && it->size == size) {
      gKernels.splice(gKernels.begin(), gKernels, it);
      // The path the caller named stays in the header it sees.
      if (it->model->GetHeader().path == path) return it->model;
      auto renamed = std::make_shared<CDFTModel>(*it->model);
      renamed->header_.path = path;
      return renamed;
    }
    gKernels.erase(it);
    break;
  }
  auto model = std::make_shared<const CDFTModel>(path);
  ++gKernelReads;
  // A file without a time stamp (gone, unreadable) is not kept: the next
  // call tries again.
  if (stamped && !ec) {
    gKernels.push_front({native, modified, size, model});
    if (gKernels.size() > kKeptKernels) gKernels.pop_back();
  }
  return model;
}

void CDFTModel::ClearCache() {
  std::lock_guard<std::mutex> lock(gKernelMutex);
  gKernels.clear();
}

uint64_t CDFTModel::LoadReadCount() {
  std::lock_guard<std::mutex> lock(gKernelMutex);
  return gKernelReads;
}

CDFTModel::CDFTModel(const CDFTModelSpecBase& header, double fillThreshold,
                     const CNumVector<double>& pressures, const CNumVector<double>& columns,
                     const CNumMatrix<double>& k)
    : fillThreshold_(fillThreshold), header_(header) {
  rowPressures = pressures;
  columnValues = columns;
  kernel = k;
  if (kernel.GetRows() != rowPressures.GetCount() ||
      kernel.GetColumns() != columnValues.GetCount())
    Fail("The kernel's size does not match its pressures and column values.");
  measuredAmounts.Fill(rowPressures.GetCount(), 0.0);
}

void CDFTModel::Fail(const char* why) {
  status_ = FileError;
  if (error_.IsEmpty()) error_ = CStr::FromUtf8(why);
}

void CDFTModel::Read(std::istream& is, int64_t fileSize) {
  // Every count read from the file is checked against the bytes that are
  // really there before anything is allocated for it.
  int64_t budget = fileSize >= 0 ? fileSize : std::numeric_limits<int64_t>::max();
  const auto before = is.tellg();
  if (!header_.Read(is)) {
    Fail("The kernel file is damaged: its header is incomplete.");
    return;
  }
  budget -= static_cast<int64_t>(is.tellg() - before);
  if (!zad::ReadLE(is, fillThreshold_)) {
    Fail("The kernel file is damaged: it ends after the header.");
    return;
  }
  budget -= 8;
  if (!ReadVector(is, budget, rowPressures)) {
    Fail("The kernel file is damaged: the pressure list is cut short.");
    return;
  }
  if (!ReadVector(is, budget, columnValues)) {
    Fail("The kernel file is damaged: the pore-width list is cut short.");
    return;
  }
  uint32_t rows = 0, cols = 0;
  if (!zad::ReadLE(is, rows) || !zad::ReadLE(is, cols)) {
    Fail("The kernel file is damaged: the kernel size is missing.");
    return;
  }
  budget -= 8;
  if (rows > kMaxRows || cols > kMaxColumns ||
      static_cast<int64_t>(rows) * cols * 8 > budget) {
    is.setstate(std::ios::failbit);
    Fail("The kernel file is damaged: its kernel is larger than the file.");
    return;
  }
  if (rows != rowPressures.GetCount() || cols != columnValues.GetCount()) {
    Fail("The kernel file is inconsistent: the kernel's size does not match its pressures and "
         "pore widths.");
    return;
  }
  kernel.Resize(rows, cols);
  for (uint32_t i = 0; i < rows; ++i)
    for (uint32_t j = 0; j < cols; ++j)
      if (!zad::ReadLE(is, kernel(i, j))) {
        Fail("The kernel file is damaged: the kernel is cut short.");
        return;
      }
}

bool CDFTModel::WriteFile(const std::string& nativePath, const CDFTModelSpecBase& header,
                          double fillThreshold, const CNumVector<double>& pressures,
                          const CNumVector<double>& columns, const CNumMatrix<double>& k,
                          int headerForm) {
  std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  header.Write(out, headerForm);
  zad::WriteLE(out, fillThreshold);
  zad::WriteLE(out, pressures.GetCount());
  for (double p : pressures) zad::WriteLE(out, p);
  zad::WriteLE(out, columns.GetCount());
  for (double c : columns) zad::WriteLE(out, c);
  zad::WriteLE(out, k.GetRows());
  zad::WriteLE(out, k.GetColumns());
  for (uint32_t i = 0; i < k.GetRows(); ++i)
    for (uint32_t j = 0; j < k.GetColumns(); ++j) zad::WriteLE(out, k(i, j));
  return static_cast<bool>(out.flush());
}

int32_t CDFTModel::PrepareForIsotherm(const CNumVector<double>& pressures,
                                      const CNumVector<double>& amounts, bool spline) {
  splineMode = spline ? 1 : 0;
  if (status_ != Valid) return status_;
  const uint32_t np = std::min(pressures.GetCount(), amounts.GetCount());
  if (np == 0) return status_ = PreparationFailed;
  CNumInterpTable table(np, pressures.GetData(), amounts.GetData(), CNumInterpTable::kAkima);
  const double pLo = pressures[0], pHi = pressures[np - 1];
  const int rows = static_cast<int>(rowPressures.GetCount());
  const int m = static_cast<int>(columnValues.GetCount());
  rowSelection.Fill(rows, 0);
  measuredAmounts.Fill(rows, 0.0);
  firstSelectedRow = -1;
  lastSelectedRow = -1;
  selectedRowCount = 0;
  for (int i = 0; i < rows; ++i) {
    const double p = rowPressures[i];
    if (pLo <= p && p <= pHi) {
      measuredAmounts[i] = table.Evaluate(p);
      rowSelection[i] = 1;
      if (firstSelectedRow < 0) firstSelectedRow = i;
      lastSelectedRow = i;
      ++selectedRowCount;
    }
  }
  if (selectedRowCount == 0 || m == 0) return status_ = PreparationFailed;

  if (GetCategory() == DFTAllColumns) {
    columnSelection.Fill(m, 1);
    selectedColumnCount = m;
    firstResolvableColumn = 0;
    lastResolvableColumn = m - 1;
    return status_;
  }
  // Pores below the range are full at the first measured pressure; pores
  // above it are not yet full at the last.
  auto density = [&](int r, int j) {
    if (GetCategory() != DFTPoreSize || columnValues[j] == 0.0) return 0.0;
    const double g = GetGeometry(j) == DFTCylinder ? 4.0 : 2.0;
    return kernel(r, j) / columnValues[j] * 1e8 / 22414.0 / 10000.0 * g;
  };
  int first = 0, last = m - 1;
  for (int j = 0; j < m; ++j) {
    if (density(firstSelectedRow, j) >= fillThreshold_) first = j + 1;
    if (fillThreshold_ > density(lastSelectedRow, j)) {
      last = j - 1;
      break;
    }
  }
  if (last < 0) last = 0;
  if (firstSelectedRow == 0) first = 0;
  if (first == last) {
    if (first > 0)
      --first;
    else if (last < m - 1)
      ++last;
  }
  firstResolvableColumn = first;
  lastResolvableColumn = last;
  SelectColumns(last, spline);
  if (selectedColumnCount < 2 || last <= first || last > selectedColumnCount || first < 0 ||
      last < 1)
    status_ = PreparationFailed;
  return status_;
}

CDFTDualModel::CDFTDualModel(const CDFTModelBase* first, const CDFTModelBase* second) {
  if (!first || !second) {
    status_ = MissingInput;
    return;
  }
  firstGeometry_ = first->GetGeometry(0);
  splineMode = first->splineMode;
  const CNumVector<double>& g1 = first->columnValues;
  const CNumVector<double>& g2 = second->columnValues;
  const int n1 = static_cast<int>(g1.GetCount()), n2 = static_cast<int>(g2.GetCount());
  if (n1 < 2 || n2 < 2) {
    status_ = MissingInput;
    return;
  }
  auto spacing = [](const CNumVector<double>& g) {
    return Log10Or(g[g.GetCount() - 1] / g[0], 1e-9) / (g.GetCount() - 1);
  };
  const double tolerance = std::max(spacing(g1), spacing(g2));
  // Index of the positive grid value nearest to v (the lower on ties).
  auto nearest = [](const CNumVector<double>& g, double v) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(g.GetCount()); ++i) {
      if (!(g[i] > 0.0)) continue;
      if (best < 0 || std::fabs(g[i] - v) < std::fabs(g[best] - v)) best = i;
    }
    return best;
  };

  std::vector<int> map1(n1, -2), map2(n2, -2);  // -2: not yet decided
  int a = 0, b = 0;
  while (a < n1 || b < n2) {
    const int next = static_cast<int>(columnValues.GetCount());
    if (a >= n1) {
      columnValues.Append(g2[b]);
      map2[b++] = next;
      continue;
    }
    if (b >= n2) {
      columnValues.Append(g1[a]);
      map1[a++] = next;
      continue;
    }
    const double x = g1[a], y = g2[b];
    if (nearest(g2, x) == b && nearest(g1, y) == a && x > 0.0 && y > 0.0 &&
        std::fabs(std::log10(y) - std::log10(x)) < tolerance) {
      columnValues.Append((x + y) / 2.0);
      map1[a++] = next;
      map2[b++] = next;
    } else if (y > x) {
      if (b == 0) {
        columnValues.Append(x);
        map1[a] = next;
      } else {
        map1[a] = -1;
      }
      ++a;
    } else {
      if (a == 0) {
        columnValues.Append(y);
        map2[b] = next;
      } else {
        map2[b] = -1;
      }
      ++b;
    }
  }
  for (int v : map1)
    if (v == -2) status_ = MergeInconsistent;
  for (int v : map2)
    if (v == -2) status_ = MergeInconsistent;
  if (status_ != Valid) return;

  const int m = static_cast<int>(columnValues.GetCount());
  const int rows = first->selectedRowCount + second->selectedRowCount;
  kernel.Resize(rows, m);
  kernel.Fill(0.0);
  rowPressures.SetSize(rows);
  measuredAmounts.SetSize(rows);
  int r = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const CDFTModelBase* src = pass == 0 ? first : second;
    const std::vector<int>& map = pass == 0 ? map1 : map2;
    const int srcRows = static_cast<int>(src->rowPressures.GetCount());
    for (int i = 0; i < srcRows; ++i) {
      if (i >= static_cast<int>(src->rowSelection.GetCount()) || !src->rowSelection[i]) continue;
      if (r >= rows) {
        status_ = MissingInput;
        return;
      }
      rowPressures[r] = src->rowPressures[i];
      measuredAmounts[r] = src->measuredAmounts[i];
      for (int c = 0; c < static_cast<int>(map.size()); ++c)
        if (map[c] >= 0 && c < static_cast<int>(src->kernel.GetColumns()))
          kernel(r, map[c]) = src->kernel(i, c);
      ++r;
    }
    if (pass == 0) rowsOfFirstKernel = r;
  }
  rowSelection.Fill(rows, 1);
  firstSelectedRow = 0;
  lastSelectedRow = rows - 1;
  selectedRowCount = rows;

  auto firstMapped = [](int c, const std::vector<int>& map) {
    if (c <= 0 || c >= static_cast<int>(map.size())) return 0;
    for (int k = c; k >= 1; --k)
      if (map[k] != -1) return map[k];
    return 0;
  };
  auto lastMapped = [m](int c, const std::vector<int>& map) {
    if (c <= 0) return m - 1;
    for (int k = c; k < static_cast<int>(map.size()); ++k)
      if (map[k] != -1) return map[k];
    return m - 1;
  };
  firstResolvableColumn = std::min(firstMapped(first->firstResolvableColumn, map1),
                                   firstMapped(second->firstResolvableColumn, map2));
  lastResolvableColumn = std::max(lastMapped(first->lastResolvableColumn, map1),
                                  lastMapped(second->lastResolvableColumn, map2));
  SelectColumns(lastResolvableColumn, first->splineMode != 0);
}
