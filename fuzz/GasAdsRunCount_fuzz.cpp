// The run count of a high-pressure analysis file, as the import over many
// files takes it before it tries a run: the runs the header counts and the
// whole runs the file holds. A held run is never more than the header counts
// or the file's bytes allow, and every held run reads whole.
#include <algorithm>
#include <string>

#include "core/FileSpec.h"
#include "fuzz/FuzzTarget.h"
#include "gasads/ImportedAnalysis.h"

ZAD_FUZZ_TARGET(gasads_run_count) {
  const std::string path = zadfuzz::PutScratchFile("runs.HIsh", data, size);
  const CFileSpec file = CFileSpec::FromNative(path);
  const NTarvex::SRunCounts counts = NTarvex::RunCountsOf(file);
  ZAD_FUZZ_CHECK(counts.held >= 0 && counts.held <= counts.counted && counts.counted <= 32767);
  // Each held run takes at least its header and group count.
  ZAD_FUZZ_CHECK(static_cast<size_t>(counts.held) * 764 <= size);
  ZAD_FUZZ_CHECK(NTarvex::RunCountOf(file) == std::max(1, counts.held));
  for (int run = 0; run < std::min(counts.held, 3); ++run) {
    NTarvex::SFileContents contents;
    const int status = NTarvex::ReadDataFile(file, static_cast<uint16_t>(run), contents);
    ZAD_FUZZ_CHECK(status == NTarvex::kComplete || status == NTarvex::kOldVersion);
  }
  return 0;
}
