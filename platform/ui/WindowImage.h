// A window's picture as it shows on the screen, saved to a file (the format
// by the file's extension: .png, .bmp), for the scripted runs that record
// what a person would have seen.
#pragma once
#include <string>

namespace plat {

class Window;

bool SaveWindowImage(const Window& window, const std::string& nativePath);

}  // namespace plat
