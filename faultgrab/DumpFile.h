// Where faultgrab puts its dump: the folder named by its first argument
// followed by "/Log/", a file named after the local time at which faultgrab
// started ("log_%H.%M_%B-%d-%Y.dmp"). A dump never replaces an earlier one:
// a second crash in the same minute gets "-2", "-3", ... before ".dmp".
#pragma once
#include <ctime>
#include <string>

namespace NFaultgrab {

// The first argument with '\' turned to '/', cut before its last '/' (kept
// whole when it ends with '/' or has none), then "/Log/".
std::string DumpFolderOf(const std::string& firstArgument);
// "log_%H.%M_%B-%d-%Y" of a local time, in English month names.
std::string DumpBaseName(const std::tm& localTime);
// Creates a new dump file (mode 0600: a dump holds the program's memory) in
// folder with the base name, never replacing a file. Answers the open
// descriptor and sets path, or -1 with errno.
int CreateDumpFile(const std::string& folder, const std::string& baseName, std::string& path);

}  // namespace NFaultgrab
