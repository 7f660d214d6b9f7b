// Writes the two lookup tables of the anti-aliasing pass into the data library:
// "data/default/smaa_area.dds" and "data/default/smaa_search.dds", computed by the renderer's
// own functions (render/smaatables). Run it again after changing them.
// Usage: makesmaatables [program folder]   (the source tree's by default)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "render/shaders/post/smaatables.h"
#include "render/textures/ddsfile.h"

namespace {

bool Write(const std::filesystem::path& root, const char* relative,
           const caldrix::ScratchImage& image) {
  const std::filesystem::path file = root / relative;
  std::filesystem::create_directories(file.parent_path());
  const std::vector<uint8_t> bytes = caldrix::WriteDds(image);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "makesmaatables: cannot write %s\n", file.string().c_str());
    return false;
  }
  std::printf("%s (%zu bytes)\n", relative, bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path root = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  const bool area = Write(root, "data/default/smaa_area.dds", caldrix::MakeSmaaAreaTable());
  const bool search = Write(root, "data/default/smaa_search.dds", caldrix::MakeSmaaSearchTable());
  return area && search ? 0 : 1;
}
