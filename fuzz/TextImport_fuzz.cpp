// Text import: the old UTF-16 text log line by line, and the data-import
// utilities (encodings, line ends, word search, number pairs).
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "services/DataImport.h"
#include "services/OldLogLine.h"

ZAD_FUZZ_TARGET(text_import) {
  if (size < 1) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::u16string text = NDataImport::Utf16BytesToText(bytes, data[0] & 1);
  for (size_t pos = 0; pos < text.size();) {
    size_t lf = text.find(u'\n', pos);
    size_t end = lf == std::u16string::npos ? text.size() : lf;
    SOldLogLine line;
    if (line.Parse(std::u16string_view(text).substr(pos, end - pos)))
      ZAD_FUZZ_CHECK(!line.month.empty() && !line.second.empty());
    pos = end + 1;
  }
  CStr decoded;
  NDataImport::TextBytesToString(decoded, bytes, data[0] % 3);
  std::istringstream in{std::string(bytes)};
  std::ostringstream out;
  NDataImport::CopyWithCrLf(out, in, data[0] % 4);
  std::istringstream find{std::string(bytes)};
  const std::string word = bytes.substr(0, std::min<size_t>(bytes.size(), data[0] % 8)).empty()
                               ? std::string("x")
                               : std::string(bytes.substr(0, std::min<size_t>(bytes.size(), data[0] % 8)));
  NDataImport::FindInStream(find, word);
  std::istringstream numbers{std::string(bytes)};
  std::vector<double> x, y;
  NDataImport::ReadNumberPairs(numbers, x, y, 10000);
  ZAD_FUZZ_CHECK(x.size() == y.size());
  double a, b;
  NDataImport::ParseNumberPair(bytes, a, b);
  return 0;
}
