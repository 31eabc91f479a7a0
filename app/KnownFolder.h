// Known folders of the user, from the XDG user folders: the folder named by
// the environment variable (XDG_DOCUMENTS_DIR ...) when it holds an absolute
// path, else the entry of user-dirs.dirs in the user's configuration folder
// ($XDG_CONFIG_HOME, default ~/.config), else the usual folder below home.
// The folder need not exist; callers check.
#pragma once
#include "core/FileSpec.h"

enum class EKnownFolder {
  kPublicDocuments,  // XDG_PUBLICSHARE_DIR, fallback ~/Public
  kDocuments,        // XDG_DOCUMENTS_DIR, fallback ~/Documents
  kDesktop,          // XDG_DESKTOP_DIR, fallback ~/Desktop
};

// The folder's path (folder part only), or an empty path.
CFileSpec GetKnownFolderPath(EKnownFolder id);
