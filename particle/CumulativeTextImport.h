// A cumulative size distribution read from text (a file or the clipboard):
// a header that names the columns and their units by the program's own
// unit texts, then one size and one value per line.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/Str.h"

namespace NPartlib {
// The text of an import file: UTF-16 with a byte-order mark either way, or
// 8-bit text (each byte its own character). Empty text and UTF-8 with a
// byte-order mark are refused; the message says why.
std::optional<std::u16string> DecodeImportText(const std::string& bytes, CStr& message);
}  // namespace NPartlib

class CCumulativeTextImport {
 public:
  explicit CCumulativeTextImport(const std::u16string& text);

  bool IsOk() const { return ok_; }
  const CStr& GetMessages() const { return messages_; }
  const std::vector<double>& GetSizes() const { return sizes_; }
  const std::vector<double>& GetValues() const { return values_; }
  bool IsAreaKind() const { return kind_ == 2; }
  bool IsNumberKind() const { return kind_ == 3; }
  int GetKind() const { return kind_; }

 private:
  void Fail(unsigned messageId);
  // kNotData ends the data; kBadData refuses the text.
  enum ELine { kData, kNotData, kBadData };
  ELine ParseDataLine(const std::u16string& line, double& size, double& value) const;

  bool ok_ = true;
  CStr messages_;
  int kind_ = 0;
  std::vector<double> sizes_;
  std::vector<double> values_;
  bool signature_ = false;
  int sense_ = 2;
  int relation_ = 2;
  int sizeKind_ = 2;
  bool sizeFirst_ = true;
};
