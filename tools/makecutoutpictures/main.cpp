// Writes the cut-out pictures that stand in designs ("data\picture\"): the library's people
// rendered by the library's preview renderer, and a dog, a car and a sign built here from
// boxes and cylinders and rendered the same way, each seen nearly from the side on a
// transparent background, cut to the figure with its own proportions (the longer side 512
// pixels) and saved as a 32-bit TGA. The folder's description ("pictures.inf") gives every
// picture its category, name and real height in inches, which the pictures take when placed.
// Run it again to remake them all; the render device is the software one, so no display is
// needed.
// Usage: makecutoutpictures [program folder]   (the source tree's by default)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "../toolmodels.h"
#include "library/modelpreview.h"
#include "materials/material.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/resourceinfo.h"
#include "objects/resourceregistries.h"
#include "objects/resourcetags.h"
#include "persist/datapaths.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "platform/image.h"
#include "platform/text.h"
#include "render/device/device.h"
#include "render/renderinputs.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

constexpr int kLongSide = 512;
constexpr float kSideView = 6.0f;
// A pass of the lit model alone: no backdrop, sky or ground, so the background stays
// transparent; its colours are linear (see Encode).
constexpr uint32_t kTransparentPassMask = 0x400;


// ---- Built figures -------------------------------------------------------------------------

// Boxes and cylinders of one colour each, added to one model.
class FigureBuilder {
 public:
  explicit FigureBuilder(std::string_view name) : model_(std::make_unique<Model>(name)) {
    model_->SetRootPart(std::make_unique<ModelPart>("", model_.get()));
  }
  void Box(const Box3& box, const Float4& colour) {
    MeshBuilder builder(true);
    builder.AddBox(box, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
    Add(builder, colour);
  }
  // A cylinder of `radius` and `length` lying along x with its middle at `centre`.
  void Wheel(const Point3& centre, float radius, float length, const Float4& colour) {
    Matrix m;
    m.TranslateXYZ(0.0f, -length / 2, 0.0f);
    m.RotateX(1.5707963f);
    m.Translate(centre);
    MeshBuilder builder(true);
    builder.AddCylinder(length, radius, radius, true, 1.0f / 36.0f, 16, true, &m);
    Add(builder, colour);
  }
  // A cylinder standing up from `foot`.
  void Post(const Point3& foot, float radius, float height, const Float4& colour) {
    Matrix m;
    m.Translate(foot);
    MeshBuilder builder(true);
    builder.AddCylinder(height, radius, radius, true, 1.0f / 36.0f, 12, true, &m);
    Add(builder, colour);
  }
  // The figure as a read model (held once, as the renderer's reference expects).
  std::unique_ptr<Model> Take() {
    model_->flags |= kModelFileRead;
    model_->AddRef();
    return std::move(model_);
  }

 private:
  void Add(MeshBuilder& builder, const Float4& colour) {
    auto material =
        std::make_shared<Material>(Material::FromColor(colour, nullptr, 0, -1, false));
    MeshList meshes;
    builder.EmitMesh(meshes, material, true);
    auto part = std::make_unique<ModelPart>("", model_.get());
    part->AppendMeshes(std::move(meshes));
    model_->Root()->AddChild(std::move(part));
    model_->MarkDirty();
  }
  std::unique_ptr<Model> model_;
};

// A brown dog standing along x: body, chest, head with its muzzle and ears, four legs, a tail.
std::unique_ptr<Model> BuildDog() {
  FigureBuilder dog("dog6");
  const Float4 coat{0.45f, 0.28f, 0.14f, 1.0f};
  const Float4 dark{0.2f, 0.12f, 0.06f, 1.0f};
  dog.Box({-12, 12, -5, 12, 22, 5}, coat);
  dog.Box({8, 14, -5.5f, 14, 24, 5.5f}, coat);
  dog.Box({12, 22, -4, 20, 30, 4}, coat);
  dog.Box({19, 23, -2.5f, 25, 27, 2.5f}, coat);
  dog.Box({24, 25, -1, 25.5f, 27, 1}, dark);
  dog.Box({13, 28, -4.5f, 16, 33, -2.5f}, dark);
  dog.Box({13, 28, 2.5f, 16, 33, 4.5f}, dark);
  for (const float x : {-10.0f, 8.0f})
    for (const float z : {-4.0f, 2.0f}) dog.Box({x, 0, z, x + 3, 13, z + 2}, coat);
  dog.Box({-19, 19, -1, -11, 21, 1}, coat);
  return dog.Take();
}

// A small red car along x: body, cabin with dark windows, four wheels.
std::unique_ptr<Model> BuildCar() {
  FigureBuilder car("car");
  const Float4 paint{0.7f, 0.08f, 0.06f, 1.0f};
  const Float4 glass{0.15f, 0.2f, 0.28f, 1.0f};
  const Float4 tyre{0.05f, 0.05f, 0.05f, 1.0f};
  car.Box({-80, 12, -32, 80, 36, 32}, paint);
  car.Box({-40, 36, -29, 35, 56, 29}, glass);
  car.Box({-42, 55, -30, 33, 58, 30}, paint);
  for (const float x : {-52.0f, 52.0f})
    for (const float z : {-29.0f, 29.0f}) car.Wheel({x, 12, z}, 12.0f, 8.0f, tyre);
  return car.Take();
}

// A sign: two posts and a white board with a green border.
std::unique_ptr<Model> BuildSign() {
  FigureBuilder sign("sign");
  const Float4 wood{0.4f, 0.3f, 0.2f, 1.0f};
  const Float4 board{0.95f, 0.95f, 0.92f, 1.0f};
  const Float4 border{0.1f, 0.45f, 0.2f, 1.0f};
  sign.Post({-15, 0, 0}, 1.5f, 48, wood);
  sign.Post({15, 0, 0}, 1.5f, 48, wood);
  sign.Box({-22, 28, -1.5f, 22, 50, 1.5f}, border);
  sign.Box({-20, 30, -2, 20, 48, 2}, board);
  return sign.Take();
}

// ---- Pictures ------------------------------------------------------------------------------

// A linear colour channel as the sRGB value pictures hold.
uint8_t Encode(double linear) {
  const double c = std::clamp(linear, 0.0, 1.0);
  const double s = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
  return static_cast<uint8_t>(std::lround(std::clamp(s, 0.0, 1.0) * 255.0));
}

// The figure cut to its opaque pixels and scaled so that its longer side is kLongSide.
platform::Image CutOut(const ScratchImage& rendered) {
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
  const float scale = static_cast<float>(kLongSide) / static_cast<float>(std::max(cw, ch));
  const int ow = std::max(1, static_cast<int>(static_cast<float>(cw) * scale));
  const int oh = std::max(1, static_cast<int>(static_cast<float>(ch) * scale));
  platform::Image out(ow, oh);
  out.Fill({0, 0, 0, 0});
  for (int oy = 0; oy < oh; ++oy) {
    for (int ox = 0; ox < ow; ++ox) {
      const int sx = std::min(x0 + static_cast<int>(static_cast<float>(ox) / scale), x1);
      const int sy = std::min(y0 + static_cast<int>(static_cast<float>(oy) / scale), y1);
      const uint8_t* p = &in[(static_cast<size_t>(sy) * w + sx) * 4];
      if (p[3] == 0) continue;
      platform::Color c;
      c.r = Encode(p[0] / 255.0);
      c.g = Encode(p[1] / 255.0);
      c.b = Encode(p[2] / 255.0);
      c.a = p[3];
      out.SetPixel(ox, oy, c);
    }
  }
  return out;
}

bool WriteInf(const fs::path& file, const std::vector<std::string>& lines) {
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

struct Cutout {
  const char* file;        // picture file in data\picture\ .
  const char* model;       // library model, or empty for a built figure
  std::function<std::unique_ptr<Model>()> build;
  const char* category;
  const char* name;
  float height;            // inches
};

int Run(const fs::path& folder) {
  const std::vector<Cutout> cutouts = {
      {"dog6.tga", "", &BuildDog, "Zvířata", "Pes", 33.0f},
      {"woman12.tga", "data\\character\\Woman12.cxm", nullptr, "Lidé", "Žena", 66.0f},
      {"man01.tga", "data\\character\\Man01.cxm", nullptr, "Lidé", "Muž", 70.0f},
      {"car.tga", "", &BuildCar, "Auta", "Auto", 58.0f},
      {"sign.tga", "", &BuildSign, "Značky", "Cedule", 50.0f},
  };
  fs::create_directories(folder / "data/picture");
  std::vector<std::string> rows = {"Filename\tCategory\tDisplayName\tHeight"};
  int failures = 0;
  for (const Cutout& cutout : cutouts) {
    ModelPictureOptions options;
    options.passMask = kTransparentPassMask;
    options.viewPitch = kSideView;
    options.outputSize = 2 * kLongSide;
    options.renderSize = 2 * kLongSide;
    options.sharpening = 0;
    std::unique_ptr<Model> built = cutout.build ? cutout.build() : nullptr;
    Model* model = built ? built.get() : ToolModelInstance(cutout.model);
    const std::string item = built ? std::string(cutout.file) : std::string(cutout.model);
    const platform::Image picture = CutOut(RenderModelPicture(item, model, options));
    if (built) built->Release();
    const std::vector<uint8_t> bytes = picture.IsEmpty() ? std::vector<uint8_t>{} : picture.Encode("tga");
    if (bytes.empty()) {
      std::fprintf(stderr, "error: no picture %s\n", cutout.file);
      ++failures;
      continue;
    }
    std::ofstream out(folder / "data/picture" / cutout.file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      ++failures;
      continue;
    }
    char height[32];
    std::snprintf(height, sizeof(height), "%g", static_cast<double>(cutout.height));
    rows.push_back(std::string(cutout.file) + "\t" + cutout.category + "\t" + cutout.name + "\t" +
                   height);
    std::printf("data\\picture\\%s (%d x %d)\n", cutout.file, picture.width(), picture.height());
  }
  if (!WriteInf(folder / "data/picture/pictures.inf", rows)) ++failures;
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
  GetRenderInputs() = RenderInputs();
  GetRenderInputs().environmentReady = true;
  int failures = 0;
  {
    RenderDevice device;
    device.Create(nullptr, 64, 64);
    device.noAccumulation = true;
    CreateShaders();
    SetModelCacheHooks(ToolModelHooks());
    failures = Run(folder);
    SetModelCacheHooks({});
    ReleaseToolModelInstances();
    ReleaseShaders();
  }
  GetRenderInputs() = RenderInputs();
  UnregisterMaterials();
  ReleaseDefaultTextures();
  SetResourceInfoTable(nullptr);
  SetResourceTags(nullptr);
  SetResourceRegistries(nullptr);
  SetSuperFileMgr(nullptr);
  return failures == 0 ? 0 : 1;
}
