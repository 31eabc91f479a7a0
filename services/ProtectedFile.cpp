#include "services/ProtectedFile.h"

#include "platform/FileSystem.h"
#include "services/Digest.h"
#include "services/SettingsAccess.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Text-mode reading of the producing system: each CR LF pair arrives as LF.
std::string FoldLineEnds(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out.push_back(s[i]);
  }
  return out;
}

}  // namespace

std::string CheckProtectedContent(std::string_view bytes, std::string_view salt) {
  size_t pos = 0;
  while (pos < bytes.size() && IsBlank(bytes[pos])) ++pos;
  size_t start = pos;
  while (pos < bytes.size() && !IsBlank(bytes[pos])) ++pos;
  std::string_view stored = bytes.substr(start, pos - start);
  if (stored.empty()) return {};
  // The rest of the digest line is not covered; the content starts after its end.
  while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
  if (pos < bytes.size()) ++pos;
  std::string content = FoldLineEnds(bytes.substr(pos));
  std::string salted(salt);
  salted += content;
  std::string digest = NSecurity::DigestText(salted);
  if (!NSecurity::ConstantTimeEquals(digest, stored)) return {};
  return content;
}

std::string ReadProtectedFile(const CFileSpec& file, std::string_view salt) {
  std::string native = file.NativePath();
  if (native.empty()) return {};
  std::string bytes;
  if (plat::ReadFile(native, bytes, NSecurity::kMaxProtectedFileBytes) != 0) return {};
  return CheckProtectedContent(bytes, salt);
}

std::string GetProtectedFileSalt(ISettingsAccess* installation) {
  if (installation) {
    CStr salt = installation->ReadSectionString(NSecurity::kPrivateSection, NSecurity::kKeyProtectedFileSalt, 200,
                                                CStr::FromUtf8(NSecurity::kDefaultProtectedFileSalt));
    if (!salt.IsEmpty()) return salt.ToUtf8();
  }
  return NSecurity::kDefaultProtectedFileSalt;
}
