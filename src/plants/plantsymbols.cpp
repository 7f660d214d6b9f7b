#include "plants/plantsymbols.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/matrix.h"
#include "materials/custommateriallist.h"
#include "models/model.h"
#include "models/modellodset.h"
#include "objects/resmgr.h"
#include "objects/resourceregistries.h"
#include "objects/resref.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "plants/plantmodelref.h"
#include "plants/plantsymbolquad.h"
#include "platform/text.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/framerender.h"
#include "render/textures/pictureops.h"
#include "render/textures/texture.h"
#include "render/textures/texutils.h"

namespace caldrix::plantsymbols {

namespace pf = pixelformat;

namespace {

// The camera stands this high above the model scaled to a reach of 1024: the render spans
// ±1054 units, a margin of 30 around the model.
constexpr float kEyeHeight = 1054.0f;
constexpr float kReach = 1024.0f;
constexpr int kFormatNumber = 3;

std::map<std::string, bool>& KnownSymbols() {
  static std::map<std::string, bool> known;
  return known;
}

std::unique_ptr<RenderTargetSet>& Targets() {
  static std::unique_ptr<RenderTargetSet> targets;
  return targets;
}

bool StartsWithNoCaseText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         platform::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// A data folder as a part of a file name: no drive, no root, no way up.
std::string SafeFolder(std::string folder) {
  std::replace(folder.begin(), folder.end(), '/', '\\');
  for (char& c : folder) {
    if (c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|') c = '_';
  }
  std::string out;
  size_t start = 0;
  while (start < folder.size()) {
    size_t end = folder.find('\\', start);
    if (end == std::string::npos) end = folder.size();
    std::string part = folder.substr(start, end - start);
    if (part == "..") part = "_";
    if (!part.empty() && part != ".") out += part + "\\";
    start = end + 1;
  }
  return out;
}

// The model copied for the render: full detail, no placement.
class SymbolItems final : public RenderItems {
 public:
  explicit SymbolItems(Model& model) : model_(model) {}
  void Queue() override { model_.Draw(nullptr); }
  Box3 GetBox() const override { return model_.GetBounds(); }

 private:
  Model& model_;
};

// Alpha along each row: a five-tap blur.
void BlurAlphaRows(std::vector<uint8_t>& rgba, uint32_t width, uint32_t height) {
  std::vector<uint8_t> row(width);
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* pixels = rgba.data() + static_cast<size_t>(y) * width * 4;
    for (uint32_t x = 0; x < width; ++x) row[x] = pixels[x * 4 + 3];
    for (uint32_t x = 0; x < width; ++x) {
      int sum = 0;
      for (int k = -2; k <= 2; ++k) {
        const int at = std::clamp(static_cast<int>(x) + k, 0, static_cast<int>(width) - 1);
        sum += row[static_cast<size_t>(at)];
      }
      pixels[x * 4 + 3] = static_cast<uint8_t>(sum / 5);
    }
  }
}

std::vector<uint8_t> Transpose(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height) {
  std::vector<uint8_t> out(rgba.size());
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      std::memcpy(&out[(static_cast<size_t>(x) * height + y) * 4],
                  &rgba[(static_cast<size_t>(y) * width + x) * 4], 4);
    }
  }
  return out;
}

// Whatever was drawn is opaque; the black background is transparent.
void CutOutBlack(std::span<uint8_t> rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const bool drawn = rgba[i] != 0 || rgba[i + 1] != 0 || rgba[i + 2] != 0;
    if (drawn) {
      rgba[i + 3] = 255;
    } else {
      std::memset(&rgba[i], 0, 4);
    }
  }
}

// The 8-bit value of every half-float bit pattern: gamma-encoded for the colour channels
// (`colour`) and as it is for alpha, each clamped to 0..1 first. A symbol's picture has a
// million channels; reading them here costs a fraction of raising each to its power.
uint8_t EightBitOfHalf(uint16_t half, bool colour) {
  static const std::vector<uint8_t> table = [] {
    std::vector<uint8_t> values(2u << 16);
    for (uint32_t bits = 0; bits <= 0xFFFF; ++bits) {
      const float v = std::clamp(HalfToFloat(static_cast<uint16_t>(bits)), 0.0f, 1.0f);
      values[bits] = static_cast<uint8_t>(std::lround(std::pow(v, 1.0f / 2.2f) * 255));
      values[bits | (1u << 16)] = static_cast<uint8_t>(std::lround(v * 255));
    }
    return values;
  }();
  return table[half | (colour ? 0u : 1u << 16)];
}

// The 8-bit top view of a rendered linear colour target.
ScratchImage ToEightBit(const ScratchImage& rendered) {
  if (rendered.format() == pf::kR8G8B8A8Unorm || rendered.format() == pf::kR8G8B8A8UnormSrgb) {
    return rendered;
  }
  ScratchImage out;
  if (rendered.format() != pf::kR16G16B16A16Float ||
      !out.Initialize(pf::kR8G8B8A8Unorm, rendered.width(), rendered.height())) {
    return {};
  }
  std::span<const uint8_t> in = rendered.Level(0);
  std::span<uint8_t> pixels = out.Level(0);
  const size_t count = static_cast<size_t>(rendered.width()) * rendered.height();
  for (size_t i = 0; i < count; ++i) {
    for (size_t c = 0; c < 4; ++c) {
      uint16_t half = 0;
      std::memcpy(&half, &in[(i * 4 + c) * 2], 2);
      pixels[i * 4 + c] = EightBitOfHalf(half, c < 3);
    }
  }
  return out;
}

}  // namespace

std::string CachePath(std::string_view customDataFolder, std::string_view modelPath,
                      uint32_t seasons, uint32_t variation, uint64_t materialHash,
                      int64_t fileTime) {
  std::string folder = GetRelativeFolderOfPath(modelPath);
  if (StartsWithNoCaseText(folder, "Custom Data\\")) folder.erase(0, 12);
  if (StartsWithNoCaseText(folder, "data\\")) folder.erase(0, 5);
  return StringPrintf("%ssymbol\\cache\\%s%s_%u_%u_%d_%llu_%lld.dds",
                      std::string(customDataFolder).c_str(), SafeFolder(folder).c_str(),
                      GetFileTitle(modelPath).c_str(), seasons, variation, kFormatNumber,
                      static_cast<unsigned long long>(materialHash),
                      static_cast<long long>(fileTime));
}

uint64_t MaterialHash(const CustomMaterialList& materials) {
  if (materials.CountChanged() == 0) return 0;
  std::vector<std::vector<uint8_t>> blobs;
  materials.WriteToStream(blobs);
  uint64_t hash = 14695981039346656037ull;
  for (const std::vector<uint8_t>& blob : blobs) {
    for (uint8_t byte : blob) {
      hash ^= byte;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

ScratchImage MakeSymbolImage(const ScratchImage& renderedIn, uint32_t size) {
  const ScratchImage rendered = ToEightBit(renderedIn);
  if (rendered.IsEmpty() || size == 0) return {};
  const uint32_t w = rendered.width();
  const uint32_t h = rendered.height();
  std::span<const uint8_t> in = rendered.Level(0);
  std::vector<uint8_t> rgba(in.begin(), in.end());
  CutOutBlack(rgba);
  BlurAlphaRows(rgba, w, h);
  rgba = Transpose(rgba, w, h);
  BlurAlphaRows(rgba, h, w);
  rgba = Transpose(rgba, h, w);
  // The drawn rectangle, centred in a square.
  uint32_t minX = w, minY = h, maxX = 0, maxY = 0;
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      if (rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] == 0) continue;
      minX = std::min(minX, x);
      minY = std::min(minY, y);
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
    }
  }
  if (minX > maxX) return {};
  const uint32_t cw = maxX - minX + 1;
  const uint32_t ch = maxY - minY + 1;
  const uint32_t side = std::max(cw, ch);
  ScratchImage square;
  if (!square.Initialize(pf::kR8G8B8A8Unorm, side, side)) return {};
  std::span<uint8_t> sq = square.Level(0);
  const uint32_t ox = (side - cw) / 2;
  const uint32_t oy = (side - ch) / 2;
  for (uint32_t y = 0; y < ch; ++y) {
    std::memcpy(&sq[(static_cast<size_t>(y + oy) * side + ox) * 4],
                &rgba[(static_cast<size_t>(y + minY) * w + minX) * 4], static_cast<size_t>(cw) * 4);
  }
  ScratchImage sized;
  if (!ResizePicture(square, size, size, &sized)) return {};
  // Sharpen the colour; alpha and the border stay.
  std::span<const uint8_t> src = sized.Level(0);
  std::vector<uint8_t> copy(src.begin(), src.end());
  std::span<uint8_t> dst = sized.Level(0);
  for (uint32_t y = 1; y + 1 < size; ++y) {
    for (uint32_t x = 1; x + 1 < size; ++x) {
      const size_t at = (static_cast<size_t>(y) * size + x) * 4;
      const size_t row = static_cast<size_t>(size) * 4;
      for (size_t c = 0; c < 3; ++c) {
        const int v = 10 * copy[at + c] - 2 * (copy[at + c - 4] + copy[at + c + 4] +
                                               copy[at + c - row] + copy[at + c + row]);
        dst[at + c] = static_cast<uint8_t>(std::clamp(v / 2, 0, 255));
      }
    }
  }
  return sized;
}

bool SaveSymbol(const ScratchImage& symbol, const std::string& portablePath) {
  ScratchImage compressed;
  const bool ok = !symbol.IsEmpty() && CompressPicture(symbol, pf::kBC3Unorm, &compressed) &&
                  CreateFolderPath(portablePath) && SaveImageByExtension(portablePath, compressed);
  if (!ok) LogMessage("Error writing %s", portablePath.c_str());
  return ok;
}

ScratchImage RenderModelPicture(Model& model, const Matrix& view, const Matrix& projection,
                                float nearPlane, float farPlane, RenderTargetSet& targets) {
  RenderDevice* device = Device();
  if (!device || !device->IsCreated() || !CurrentPass()) return {};
  Matrix world = view;
  world.Invert();
  RenderPassParams params;
  params.kind = kPassTopDown;
  params.mask = kRenderPlantPicture;
  params.targetSet = &targets;
  params.camera = {view, world};
  params.projection = projection;
  params.nearPlane = nearPlane;
  params.farPlane = farPlane;
  params.options = &CurrentPass()->options;
  RenderPass pass(params);
  RenderPassScope previous;
  RenderPass::Apply(&pass);
  SymbolItems items(model);
  device->RenderFrame(&items, 0, nullptr);
  platform::gpu::SetRenderTargets({}, nullptr);
  return ReadBackTexture(targets.sceneColour.shaderResourceView, false, "plantsymbol");
}

ScratchImage CutOutPicture(const ScratchImage& rendered) {
  ScratchImage picture = ToEightBit(rendered);
  if (picture.IsEmpty()) return {};
  CutOutBlack(picture.Level(0));
  return picture;
}

namespace {

// Renders `source` from above into the kept targets and reads the colour back.
ScratchImage RenderTopView(Model& source) {
  RenderDevice* device = Device();
  if (!device || !device->IsCreated() || !CurrentPass()) return {};
  Model copy("plantsymbolcopy");
  copy.CopyFrom(source);
  if (ModelPart* root = copy.Root()) {
    root->ClearLodMarks();
    root->SetLocalTransform(Matrix::Identity);
  }
  copy.BuildLodSet();
  copy.MarkDirty();
  const Box3 first = copy.GetBounds();
  if (first.IsEmpty() || !copy.Root()) return {};
  const float reach = std::max({std::fabs(first.minX), std::fabs(first.maxX), std::fabs(first.minZ),
                                std::fabs(first.maxZ), 1.0f});
  Matrix scale;
  scale.ScaleXYZ(kReach / reach, kReach / reach, kReach / reach);
  copy.Root()->SetLocalTransform(scale);
  copy.MarkDirty();
  const Box3 box = copy.GetBounds();

  std::unique_ptr<RenderTargetSet>& targets = Targets();
  if (!targets)
    targets = std::make_unique<RenderTargetSet>(kRenderSize, kRenderSize, nullptr, false);
  Matrix view;
  view.SetLookAt({0, kEyeHeight, 0}, {0, 0, 0}, {0, 0, 1});
  const float nearPlane = kEyeHeight - box.maxY;
  const float farPlane = std::max(kEyeHeight - box.minY, nearPlane + 1.0f);
  Matrix projection;
  projection.SetOrthographic(kEyeHeight, kEyeHeight, nearPlane, farPlane);
  return RenderModelPicture(copy, view, projection, nearPlane, farPlane, *targets);
}

}  // namespace

namespace {

// A symbol waiting to be rendered: the mature model it is made of and the texture its plants
// draw meanwhile, both held until it is made.
struct PendingSymbol {
  std::string path;
  ResRef<Model> model;
  ResRef<Texture> texture;
};

bool& SymbolsDeferred() {
  static bool deferred = false;
  return deferred;
}

std::deque<PendingSymbol>& PendingSymbols() {
  static std::deque<PendingSymbol> pending;
  return pending;
}

// A texture filed under `path` that shows the default symbol: what the plants of a queued
// symbol draw until it is made. Null without the registries or the default symbol picture.
Texture* MakeStandInTexture(const std::string& path) {
  ResourceRegistries* registries = GetResourceRegistries();
  std::vector<uint8_t> bytes;
  if (!registries || !ReadDataFile(PlantSymbolQuad::kDefaultSymbolPath, &bytes)) return nullptr;
  auto texture = std::make_unique<Texture>(MakeRelativeDataPath(path), 2);
  if (!texture->LoadFromMemory(bytes)) return nullptr;
  texture->CreateGpuResource();
  Texture* added = texture.release();
  registries->textures().Add(added);
  return added;
}

// Renders the symbol of `model` to `path` and records whether it was made. False without a
// device (nothing known yet: a later request renders).
bool RenderSymbolFile(Model& model, const std::string& path) {
  const ScratchImage rendered = RenderTopView(model);
  if (rendered.IsEmpty()) return false;
  LogMessage("Creating plant symbol %s", path.c_str());
  const ScratchImage symbol = MakeSymbolImage(rendered, kSymbolSize);
  KnownSymbols()[path] = !symbol.IsEmpty() && SaveSymbol(symbol, path);
  return true;
}

}  // namespace

void SetSymbolsDeferred(bool deferred) { SymbolsDeferred() = deferred; }

size_t PendingSymbolCount() { return PendingSymbols().size(); }

std::string MakePendingSymbol() {
  std::deque<PendingSymbol>& pending = PendingSymbols();
  if (pending.empty()) return {};
  PendingSymbol& job = pending.front();
  if (!job.model || !RenderSymbolFile(*job.model, job.path)) return {};
  // The texture the plants draw takes the new file in place; a failed symbol keeps showing
  // the default one.
  if (KnownSymbols()[job.path]) GetTexture(job.path, 2 | kTexReload);
  std::string name = job.texture->name();
  pending.pop_front();
  return name;
}

void MakeAllPendingSymbols() {
  while (!MakePendingSymbol().empty()) {
  }
}

Texture* GetSymbolTexture(PlantModelRef& mature, uint32_t seasons,
                          const CustomMaterialList& materials) {
  const std::string file = SplitResourcePath(mature.path);
  SuperFileMgr* files = GetSuperFileMgr();
  PlantVariants* entry = mature.entry();
  const int64_t time = static_cast<int64_t>(entry ? entry->FileTimeOf(file)
                                                  : (files ? files->GetFileTime(file) : 0));
  const std::string path =
      CachePath(GetCustomDataFolder(), mature.path, seasons,
                static_cast<uint32_t>(mature.variation), MaterialHash(materials), time);
  // What this run already knows of a cache file: made or found (true), or failed (false), so
  // that neither a new file nor an unwritable cache renders again at every update.
  std::map<std::string, bool>& known = KnownSymbols();
  auto found = known.find(path);
  if (found != known.end()) return found->second ? GetTexture(path, 2) : nullptr;
  if (PortablePathKind(path) == platform::PathKind::kFile) {
    known[path] = true;
    return GetTexture(path, 2);
  }
  Model* model = mature.model();
  if (!model) return nullptr;
  std::deque<PendingSymbol>& pending = PendingSymbols();
  for (const PendingSymbol& job : pending) {
    if (job.path == path) return job.texture.get();
  }
  if (SymbolsDeferred()) {
    if (Texture* standIn = MakeStandInTexture(path)) {
      pending.push_back({path, ResRef<Model>(model), ResRef<Texture>(standIn)});
      return standIn;
    }
  }
  // Without a device nothing is known yet: a later update may render.
  if (!RenderSymbolFile(*model, path)) return nullptr;
  return known[path] ? GetTexture(path, 2) : nullptr;
}

void ReleaseSymbolRenderer() {
  PendingSymbols().clear();
  Targets().reset();
  KnownSymbols().clear();
}

}  // namespace caldrix::plantsymbols
