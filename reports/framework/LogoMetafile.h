// The program's default header logo is shipped as an enhanced metafile that
// holds one device-independent bitmap: MetafileOfBitmap wraps the picture of
// a bitmap file into such a metafile (header, one stretch-DIB record drawing
// the whole bitmap at its size, end record), framed at 96 pixels per inch.
#pragma once
#include <string>
#include <string_view>

// The metafile's bytes; empty when bmp is not an uncompressed bitmap file
// (file header, an information header of at least 40 bytes, the pixels) whose
// parts lie inside it.
std::string MetafileOfBitmap(std::string_view bmp);
