// The porosimetry SPC bodies, the first byte choosing the reader: the
// family's variable list, the pore-size-distribution history, the SPC
// options record, and the legacy SPC file's variable-list, regression,
// control-chart and PSD-history bodies. What reads is written (the records
// of this program), and that form reads back and writes the same bytes.
#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "porosimetry/series/HgporoSPCOpt.h"
#include "porosimetry/series/SulvekSPCPSDHistory.h"
#include "porosimetry/series/SulvekSPCVariable.h"
#include "reports/framework/ReportDest.h"
#include "reports/spc/SPCLegacyImport.h"
#include "reports/spc/SPCSampleList.h"

namespace {

constexpr uint8_t kHgSeriesKinds = 7;

template <class T, class Make>
void HgSeriesRoundTrip(const std::string& bytes, Make make) {
  std::unique_ptr<T> record = make();
  std::istringstream is(bytes);
  if (!record->Load(is)) return;
  std::ostringstream os;
  ZAD_FUZZ_CHECK(record->Save(os));
  std::unique_ptr<T> again = make();
  std::istringstream back(os.str());
  ZAD_FUZZ_CHECK(again->Load(back));
  std::ostringstream os2;
  ZAD_FUZZ_CHECK(again->Save(os2));
  ZAD_FUZZ_CHECK(os.str() == os2.str());
}

}  // namespace

ZAD_FUZZ_TARGET(porosimetry_series) {
  if (size < 1) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const uint8_t kind = data[0] % kHgSeriesKinds;
  switch (kind) {
    case 0:
      HgSeriesRoundTrip<CSulvekSPCVarList>(bytes, [] { return std::make_unique<CSulvekSPCVarList>(); });
      break;
    case 1:
      HgSeriesRoundTrip<CSulvekSPCPSDHistory>(
          bytes, [] { return std::make_unique<CSulvekSPCPSDHistory>(CFileSpec(), HRX_NONE); });
      break;
    case 2:
      HgSeriesRoundTrip<CHgporoSPCOpt>(
          bytes, [] { return std::make_unique<CHgporoSPCOpt>(CFileSpec(), nullptr, HRX_NONE); });
      break;
    default: {
      // Legacy bodies: read into what an import fills; a read that fails
      // leaves nothing half-made that matters.
      std::istringstream is(bytes);
      CSPCSampleList list;
      CReportDest dest;
      SSPCLegacyRecord record;
      record.sampleList = &list;
      record.destination = &dest;
      SSPCGraphSettings settings;
      std::array<uint16_t, 4> words{};
      std::vector<uint16_t> ids;
      bool ok = false;
      if (kind == 3) ok = ReadOldVarListBody(is, ids);
      else if (kind == 4) ok = ReadOldRegressionBody(is, settings, record);
      else if (kind == 5) ok = ReadOldControlBody(is, settings, record);
      else ok = ReadOldPSDHistoryBody(is, words, record);
      if (kind == 3 && ok) ZAD_FUZZ_CHECK(ids.size() * 2 <= bytes.size());
      if (ok) ZAD_FUZZ_CHECK(list.GetStoredFiles().size() <= CSPCSampleList::kMaxFiles);
      break;
    }
  }
  return 0;
}
