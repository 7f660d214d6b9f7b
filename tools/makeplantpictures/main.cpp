// Writes the plant pictures of photo designs: every starter plant of the library (the flower
// models and the tree and shrub seeds) rendered by the library's preview renderer at its mature
// age in summer, seen nearly from the side, on a transparent background, cut to the plant and
// stood at the bottom centre of a 256 x 256 PNG. Each picture folder gets the description
// (".inf") of its plants, copied from the plants' own with the picture's file name. Run it again
// to remake them all; the render device is the software one, so no display is needed.
// It also writes the season strip of the plant tool's own plant into that plant's preview
// file: the tool's page shows it the first time a user picks the tool, and rendering it there
// takes most of a minute on a software renderer (an installed program cannot even keep it).
// Usage: makeplantpictures [program folder]   (the source tree's by default)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "../toolmodels.h"
#include "library/modelpreview.h"
#include "library/previewfiles.h"
#include "materials/registertypes.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "objects/resourceinfo.h"
#include "objects/resourceregistries.h"
#include "objects/resourcetags.h"
#include "persist/datapaths.h"
#include "persist/superfilemgr.h"
#include "plants/plant.h"
#include "plants/plantinfo.h"
#include "plants/plantmodelref.h"
#include "plants/plantpreview.h"
#include "plants/plantvariants.h"
#include "platform/folders.h"
#include "platform/image.h"
#include "platform/text.h"
#include "render/device/device.h"
#include "render/renderinputs.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"
#include "treemodels.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

constexpr int kPictureSide = 256;
constexpr float kMatureAge = 360.0f;  // months: every plant at its full size
constexpr float kSideView = 8.0f;     // degrees above the horizon
// A pass of the lit model alone: no backdrop, sky or ground, so the background stays
// transparent. Such a pass is not tone-mapped: its colours are linear (see Encode).
constexpr uint32_t kTransparentPassMask = 0x400;

// Where the pictures of a plant folder go.
struct PictureFolder {
  const char* plants;    // data folder of the plants ("/"-separated)
  const char* pictures;  // data folder of their pictures
  const char* extension;
};
constexpr PictureFolder kFolders[] = {
    {"data/plant", "data/plant_picture", ".cxm"},
    {"data/plant2", "data/plant_picture2", ".cxm"},
    {"data/plant3", "data/plant_picture3", ".cxm"},
    {"data/hdplant/form", "data/plant_picture", ".hdt"},
};


// A linear colour channel as the sRGB value pictures hold.
uint8_t Encode(double linear) {
  const double c = std::clamp(linear, 0.0, 1.0);
  const double s = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
  return static_cast<uint8_t>(std::lround(std::clamp(s, 0.0, 1.0) * 255.0));
}

// The plant cut to its opaque pixels, scaled to fit the square and stood at its bottom centre.
platform::Image StandPicture(const ScratchImage& rendered) {
  const int w = static_cast<int>(rendered.width());
  const int h = static_cast<int>(rendered.height());
  const std::span<const uint8_t> in = rendered.Level(0);
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (in[(static_cast<size_t>(y) * w + x) * 4 + 3] < 8) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < x0) return {};
  const int cw = x1 - x0 + 1;
  const int ch = y1 - y0 + 1;
  const float scale = static_cast<float>(kPictureSide) / static_cast<float>(std::max(cw, ch));
  const int ow = std::max(1, static_cast<int>(static_cast<float>(cw) * scale));
  const int oh = std::max(1, static_cast<int>(static_cast<float>(ch) * scale));
  platform::Image out(kPictureSide, kPictureSide);
  out.Fill({0, 0, 0, 0});
  const int left = (kPictureSide - ow) / 2;
  const int top = kPictureSide - oh;
  // Box filter over the source pixels each output pixel covers, weighted by alpha.
  for (int oy = 0; oy < oh; ++oy) {
    for (int ox = 0; ox < ow; ++ox) {
      const int sx0 = x0 + static_cast<int>(static_cast<float>(ox) / scale);
      const int sy0 = y0 + static_cast<int>(static_cast<float>(oy) / scale);
      const int sx1 = std::max(sx0 + 1, x0 + static_cast<int>(static_cast<float>(ox + 1) / scale));
      const int sy1 = std::max(sy0 + 1, y0 + static_cast<int>(static_cast<float>(oy + 1) / scale));
      double r = 0, g = 0, b = 0, a = 0;
      int count = 0;
      for (int sy = sy0; sy < std::min(sy1, y1 + 1); ++sy) {
        for (int sx = sx0; sx < std::min(sx1, x1 + 1); ++sx) {
          const uint8_t* p = &in[(static_cast<size_t>(sy) * w + sx) * 4];
          const double alpha = p[3] / 255.0;
          r += p[0] * alpha;
          g += p[1] * alpha;
          b += p[2] * alpha;
          a += alpha;
          ++count;
        }
      }
      if (count == 0 || a <= 0) continue;
      platform::Color c;
      c.r = Encode(r / a / 255.0);
      c.g = Encode(g / a / 255.0);
      c.b = Encode(b / a / 255.0);
      c.a = static_cast<uint8_t>(std::clamp(a / count * 255.0, 0.0, 255.0));
      out.SetPixel(left + ox, top + oy, c);
    }
  }
  return out;
}

// The plant's description file read as text lines (UTF-16 with a byte-order mark).
std::vector<std::string> ReadInfLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string units;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                          static_cast<uint8_t>(bytes[i + 1]) << 8));
  const std::string text = platform::Utf16ToUtf8(units);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool WriteInfLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::string bytes = "\xFF\xFE";
  for (const std::string& line : lines) {
    for (char16_t unit : platform::Utf8ToUtf16(line + "\r\n")) {
      bytes.push_back(static_cast<char>(unit & 0xFF));
      bytes.push_back(static_cast<char>(unit >> 8));
    }
  }
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

// A description row of a plant with its picture's file name; the procedural-model column of
// the seeds is left out (seven columns, as the flowers have).
std::string PictureRow(const std::string& row, const std::string& picture) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = row.find('\t', start);
    fields.push_back(row.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  fields.resize(7);
  fields[0] = picture;
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? "\t" : "") + fields[i];
  return out;
}

// The preview strip of the plant a new plant tool starts with, stored where the library's
// previews are looked for.
int WriteToolPlantStrip() {
  const std::string file = GetPreviewFilePath(Plant::kDefaultPlantPath);
  const ScratchImage strip = RenderPlantSeasonStrip(Plant::kDefaultPlantPath);
  if (strip.IsEmpty() || !SavePreviewImage(file, strip, true)) {
    std::fprintf(stderr, "error: no preview strip of %s\n", Plant::kDefaultPlantPath);
    return 1;
  }
  std::printf("preview strip of %s written\n", Plant::kDefaultPlantPath);
  return 0;
}

int Run(const fs::path& folder) {
  int failures = 0;
  int written = 0;
  std::map<std::string, std::vector<std::string>> infRows;  // picture folder -> rows
  for (const PictureFolder& entry : kFolders) {
    const std::vector<std::string> rows = ReadInfLines(folder / entry.plants / "plants.inf");
    if (rows.empty()) {
      std::fprintf(stderr, "error: %s/plants.inf could not be read\n", entry.plants);
      ++failures;
      continue;
    }
    fs::create_directories(folder / entry.pictures);
    for (size_t i = 1; i < rows.size(); ++i) {
      const std::string file = rows[i].substr(0, rows[i].find('\t'));
      if (fs::path(file).extension() != entry.extension) continue;
      std::string dataPath = entry.plants;
      std::replace(dataPath.begin(), dataPath.end(), '/', '\\');
      dataPath += "\\" + file;
      const std::string picture = fs::path(file).stem().string() + ".png";
      ModelPictureOptions options;
      options.passMask = kTransparentPassMask;
      options.viewPitch = kSideView;
      options.outputSize = 2 * kPictureSide;
      options.sharpening = 0;
      PlantModelRef plant(dataPath, kMatureAge, kSeasonSummer, 0);
      Model* model = plant.model();
      const platform::Image stood =
          model ? StandPicture(RenderModelPicture(dataPath, model, options)) : platform::Image();
      const std::vector<uint8_t> png =
          stood.IsEmpty() ? std::vector<uint8_t>{} : stood.Encode("png");
      if (png.empty()) {
        std::fprintf(stderr, "error: no picture of %s\n", dataPath.c_str());
        ++failures;
        continue;
      }
      std::ofstream out(folder / entry.pictures / picture, std::ios::binary);
      out.write(reinterpret_cast<const char*>(png.data()),
                static_cast<std::streamsize>(png.size()));
      if (!out) {
        ++failures;
        continue;
      }
      auto& list = infRows[entry.pictures];
      if (list.empty()) list.push_back(PictureRow(rows[0], "Filename"));
      list.push_back(PictureRow(rows[i], picture));
      ++written;
    }
  }
  for (const auto& [pictures, rows] : infRows)
    if (!WriteInfLines(folder / pictures / "plants.inf", rows)) ++failures;
  std::printf("%d plant pictures written\n", written);
  return failures;
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  const std::filesystem::path folder = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  platform::SetProgramFolder(folder);
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  ResourceRegistries registries;
  SetResourceRegistries(&registries);
  ResourceTags tags;
  SetResourceTags(&tags);
  ResourceInfoTable info(tags);
  LoadResourceInfo(info);
  SetResourceInfoTable(&info);
  RegisterMaterials();
  StartTreeModels();
  GetRenderInputs() = RenderInputs();
  GetRenderInputs().environmentReady = true;
  int failures = 0;
  {
    RenderDevice device;
    device.Create(nullptr, 64, 64);
    device.noAccumulation = true;
    CreateShaders();
    SetModelCacheHooks(ToolModelHooks());
    PlantModelHooks plantHooks;
    plantHooks.getTreeModel = &BuildTreeModel;
    SetPlantModelHooks(plantHooks);
    failures = Run(folder) + WriteToolPlantStrip();
    GetPlantModelCache().Clear();
    SetPlantModelHooks({});
    SetModelCacheHooks({});
    ReleaseToolModelInstances();
    ReleaseShaders();
  }
  StopTreeModels();
  GetRenderInputs() = RenderInputs();
  UnregisterMaterials();
  ReleaseDefaultTextures();
  SetResourceInfoTable(nullptr);
  SetResourceTags(nullptr);
  SetResourceRegistries(nullptr);
  SetSuperFileMgr(nullptr);
  return failures == 0 ? 0 : 1;
}
