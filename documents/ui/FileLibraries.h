// The file libraries: one library file per component file type
// ("Methods.library-ms" and so on) in the program's library folder, each
// naming the folders that hold files of that type. The selector offers the
// enabled libraries as places and lists all their folders as one. Folders
// that have vanished are dropped from the library file when it is read.
#pragma once
#include <vector>

#include "core/FileSpec.h"
#include "documents/FileSelectorInfo.h"

// Runs once per process: the libraries of the listed file types (include
// set) or of all other types (include clear) are enabled.
void SetupLibraries(const std::vector<int>& fileTypes, bool include);
// A new installation lays out one library for each listed file type that has
// none, holding the type's default folder, in the program's library folder.
// Answers how many were made.
int CreateMissingLibraries(const std::vector<int>& fileTypes);
void ResetLibrariesForTests();
CStr GetLibraryFileName(int fileType);  // "Methods.library-ms"; empty for 13 and others
bool IsLibraryPath(const CFileSpec& path);
CStr GetLibraryPath(int fileType);
bool LibraryExists(int fileType);
bool AnyLibraryExists();
// Whether any file kind has its library file (the library manager's command).
inline bool HasExistingLibrary() { return AnyLibraryExists(); }
bool IsLibraryEnabled(int fileType);
CFileSelectorInfo& GetLibraryDirectoryInfo(int fileType);
int FindFileTypeByLibraryName(const CStr& stem);
// 1 when the path is no library; else 0 with the existing folders.
int GetLibraryFolders(const CFileSpec& library, std::vector<CFileSpec>& folders);
// Every folder the library file lists, existing or not, and the index of its
// default save folder (-1 when none); false when the file cannot be read.
bool ReadLibraryFolders(const CFileSpec& library, std::vector<CFileSpec>& folders, int& defaultSave);
CFileSpec GetLibraryDefaultSaveFolder(int fileType);
// The first existing folder of the enabled library of the file type; empty
// when the type has no library or its library no folder.
CFileSpec GetFirstLibraryFolder(int fileType);
void PruneLibraryFolders(const CFileSpec& library);
// The library file as a list of folders, written for tests and for the
// library manager of the application.
bool WriteLibraryFile(const CFileSpec& library, const std::vector<CFileSpec>& folders, int defaultSave = 0);
