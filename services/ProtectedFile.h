// Protected data files: files the program reads but never writes, whose first
// line holds the salted SHA3-256 digest (Base64) of everything after it. The
// reader hands back the content only when the digest matches; otherwise an
// empty text, and the caller treats the file as unusable.
#pragma once
#include <string>
#include <string_view>

#include "core/FileSpec.h"

class ISettingsAccess;

namespace NSecurity {

// Largest protected file read; anything bigger is refused unread.
inline constexpr int64_t kMaxProtectedFileBytes = 64 * 1024 * 1024;
// The salt shared with the tool that produces the files, unless the
// installation's settings name another.
inline constexpr char kDefaultProtectedFileSalt[] = "Zd7#qPv2!mX9rLw4@tKb";

}  // namespace NSecurity

// Content of the file when its digest line matches the salt and the content,
// else an empty text. Line ends of the content are read as on the system that
// produces the files: a carriage return before a line feed is dropped.
std::string ReadProtectedFile(const CFileSpec& file, std::string_view salt);
// The same over bytes already read (the whole file).
std::string CheckProtectedContent(std::string_view fileBytes, std::string_view salt);
// The salt from the installation's settings ("ProtectedFileSalt", private
// section); the built-in default when there is none or no settings are given.
std::string GetProtectedFileSalt(ISettingsAccess* installation = nullptr);
