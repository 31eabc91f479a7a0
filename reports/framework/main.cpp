// zad_logoemf BITMAP METAFILE: writes the program's default header logo, the
// metafile holding the given bitmap (LogoMetafile.h).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "reports/framework/LogoMetafile.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zad_logoemf BITMAP METAFILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string emf = MetafileOfBitmap(bmp);
  if (emf.empty()) {
    std::fprintf(stderr, "zad_logoemf: %s is not an uncompressed bitmap file\n", argv[1]);
    return 1;
  }
  const std::string temp = std::string(argv[2]) + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(emf.data(), static_cast<std::streamsize>(emf.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "zad_logoemf: cannot write %s\n", temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "zad_logoemf: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
