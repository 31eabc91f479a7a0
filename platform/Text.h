// Text encodings at the edges of the program. Our text is UTF-16 (char16_t);
// the operating system and Qt speak UTF-8, wide C++ streams and Boost.Format
// speak UTF-32 (wchar_t is 32 bits here), and narrow fields of files written
// on Windows are Windows-1252.
#pragma once
#include <string>
#include <string_view>

namespace plat {

std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);
// Appends s as UTF-8 to out, growing it only as its capacity requires.
void AppendUtf8(std::string& out, std::u16string_view s);
std::u16string WideToUtf16(std::wstring_view s);   // UTF-32 -> UTF-16
std::wstring Utf16ToWide(std::u16string_view s);   // UTF-16 -> UTF-32

// The "ANSI code page" of legacy narrow fields. Bytes 0x81, 0x8D, 0x8F, 0x90
// and 0x9D are undefined in Windows-1252 and map to the C1 control of the same
// value, as the Windows conversion does. Characters it cannot represent become '?'.
std::u16string AnsiToUtf16(std::string_view s);
std::string Utf16ToAnsi(std::u16string_view s);

}  // namespace plat
