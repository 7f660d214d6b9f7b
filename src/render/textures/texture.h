#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "objects/resource.h"
#include "platform/gpu.h"
#include "render/textures/scratchimage.h"

namespace caldrix {

struct TextureSpec;

// Load flags of a texture (bits of Texture::loadFlags).
inline constexpr uint32_t kTexFromFile = 0x1;      // the picture came from its own file
inline constexpr uint32_t kTexFitPow2 = 0x2;       // shrink to 8192 and centre on a 2^n canvas
inline constexpr uint32_t kTexUncompressed = 0x4;  // no block compression
inline constexpr uint32_t kTexAsLoaded = 0x8;      // no conversion, resize, mips or compression
inline constexpr uint32_t kTexDynamic = 0x10;      // rewritten by the CPU; has alpha
inline constexpr uint32_t kTexCpuRgba = 0x20;      // CPU image only, 8-bit RGBA
inline constexpr uint32_t kTexCpuAsLoaded = 0x40;  // CPU image only, as loaded
inline constexpr uint32_t kTexLinear = 0x80;       // not sampled as sRGB
inline constexpr uint32_t kTexNormalMap = 0x100;   // BC5
inline constexpr uint32_t kTexReload = 0x200;      // for the cache getter only: load again
inline constexpr uint32_t kTexOpaqueHint = 0x400;  // no alpha scan: opaque
inline constexpr uint32_t kTexHasAlpha = 0x800;    // BC3
inline constexpr uint32_t kTexOpaque = 0x1000;     // BC1

// The picture every failed load falls back to.
// The header words that open a texture container file (a picture with its mip levels, or an
// overlay with its embedded document): the magic number at byte 0, the version at byte 4.
inline constexpr uint32_t kTextureContainerMagic = 0x12427898;
inline constexpr uint32_t kTextureContainerVersion = 100;

inline constexpr std::string_view kDefaultTexturePath = "data\\default\\default.dds";

// What the material library says of one texture file.
struct MaterialInfo {
  std::string name;          // relative data path of the file, without suffix
  std::string detailColour;  // detail colour texture ("~p"), or empty
  std::string detailBump;    // detail bump texture ("~b"), or empty
  float sizeX = 36.0f;       // inches one repeat covers across
  float sizeY = 36.0f;
  float specular = 0.5f;
  bool sizeIsDefault = true;  // false once the file's description gave a size
};

// The material-library entries made so far, by relative path without regard to case. The
// program keeps one (MaterialInfoTableOfProgram); entries live until Clear. UI thread only.
class MaterialInfoTable {
 public:
  // Makes the entry of `path` (a relative data path) from the defaults, the "_Size",
  // "_Specular" and "_Smooth" columns of the file's description and its detail textures.
  MaterialInfo* Add(std::string_view path);
  MaterialInfo* Find(std::string_view path) const;
  void Clear();
  size_t Count() const { return entries_.size(); }

 private:
  std::vector<std::unique_ptr<MaterialInfo>> entries_;
  std::map<std::string, size_t> index_;  // case-free key -> position
};
MaterialInfoTable& MaterialInfoTableOfProgram();

// The GPU format a picture of `format` goes up in; the sRGB form when `srgb` or when the
// picture is sRGB already. kUnknown for formats the GPU does not take.
platform::gpu::Format GpuFormatOfPicture(uint32_t format, bool srgb);

// The shared, reference-counted picture resource. A texture is named by a texture name (a
// data path with an optional TextureSpec suffix: solid colour, gradient, adjusted picture);
// loading turns the name into a CPU picture, prepares it for the GPU (power-of-two size, mip
// chain, block compression, sRGB or linear) and makes the GPU texture and its view. Normally
// obtained through GetTexture. UI thread only; the GPU steps need the device (without one the
// CPU picture is kept and no view is made).
class Texture : public Resource {
 public:
  Texture(std::string_view name, uint32_t loadFlags);
  ~Texture() override;

  // (Re)loads everything from the name; keeps the load flags, serial number and material
  // entry. A missing or undecodable picture falls back to kDefaultTexturePath (flag
  // kTexFromFile cleared); a missing fallback is a fatal error.
  void Load();
  // Makes the texture from a GPU picture (a rendered image: 8-bit RGBA or half-float RGBA),
  // read back and then prepared like a loaded one; the name's look still applies.
  void LoadFromGpuTexture(const platform::gpu::View& view, uint32_t loadFlags);
  // Decodes a picture file held in memory (a picture container, DDS, TGA, or another format
  // of the window toolkit's readers) into the CPU picture. False for undecodable bytes.
  bool LoadFromMemory(std::span<const uint8_t> data);

  // The material-library entry of the texture's file, made on first use.
  const MaterialInfo* GetMaterialInfo();

  // Picture operations of the loader and of other makers of textures; each false (picture
  // unchanged) when it cannot be done.
  void SetImage(ScratchImage picture);
  bool ConvertToRGBA8();
  bool Decompress();
  bool Resize(uint32_t width, uint32_t height);
  bool PrepareForGpu();
  bool FitAndPadPow2();
  bool CreateGpuResource();
  bool ApplyAdjustments(const TextureSpec& look);

  // The fields as the texture's users read them.
  uint32_t kind = 2;   // of the last load: 0 solid colour, 1 gradient, 2 picture file
  ScratchImage image;  // empty once the GPU texture exists (unless a CPU-only flag)
  std::shared_ptr<const platform::gpu::View> view;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t logicalWidth = 0;  // size of the picture content before padding
  uint32_t logicalHeight = 0;
  float aspect = 1.0f;
  uint32_t mipLevels = 1;
  uint32_t format = pixelformat::kR8G8B8A8Unorm;
  uint32_t loadFlags = 0;
  int32_t serial = 0;
  int64_t fileTime = 0;  // change stamp of the file, kept in developer mode only

 private:
  void LoadFile(const TextureSpec& look);
  bool LoadPictureContainer(std::span<const uint8_t> data, ScratchImage* picture);
  void MakeSolidColour(uint32_t colour);
  void MakeGradient(uint32_t colour1, uint32_t colour2);
  void DecideAlpha();

  MaterialInfo* materialInfo_ = nullptr;
};

// Reads a file through the data-file manager whole; false when no layer has it.
bool ReadDataFile(std::string_view path, std::vector<uint8_t>* bytes);

// The program's texture cache (the textures registry of the resource registries): the
// texture of a data path, loaded and registered when absent; with kTexReload a cached one is
// loaded again in place. Hands out no reference: the caller holds its own. Null before the
// registries are installed.
Texture* GetTexture(std::string_view path, uint32_t loadFlags);

// The GPU view of a texture, made now when the texture was loaded before the render device
// existed (it then holds only its picture); none without a texture or a device.
std::shared_ptr<const platform::gpu::View> ReadyTextureView(Texture* texture);

// An unnamed texture of the cache made from a CPU picture: it is filed under a name of its
// own ("tmp_tex<n>") and made ready for the GPU like a loaded one (with the device; without
// one it keeps the picture). Hands out no reference, as GetTexture. Null without the
// registries.
Texture* CreateTempTexture(ScratchImage picture, uint32_t loadFlags);

// An unnamed texture of the cache ("tmp_tex<n>", as above) that shows a GPU texture its
// maker keeps writing (a video frame): `view` is used as it is, no picture is kept. Hands
// out no reference. Null without the registries or without a view.
Texture* CreateViewTexture(std::shared_ptr<const platform::gpu::View> view, uint32_t width,
                           uint32_t height, uint32_t loadFlags);

// Where a texture's picture lies in it: the texture-coordinate rectangle the picture covers
// (the centred part a picture padded onto a power-of-two canvas fills, else the whole) and the
// picture's own width / height (1 without a texture).
struct PictureArea {
  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
  float aspect = 1.0f;
};
PictureArea GetPictureArea(const Texture* texture);

// The well-known textures, loaded through GetTexture on first use and kept referenced.
inline constexpr int kDefaultTextureCount = 47;
struct DefaultTextureEntry {
  const char* path;
  uint32_t loadFlags;
};
const DefaultTextureEntry& GetDefaultTextureEntry(int index);
// Entry `index` (0..46) loaded; null outside the table or without the registries.
Texture* GetDefaultTexture(int index);
// The same when it was loaded already, else null: loads nothing, so that it may be asked on
// any thread while nothing loads textures.
Texture* FindDefaultTexture(int index);
// Entries the interface draws with: the selection outline and fill, the handles.
inline constexpr int kSelLineTexture = 16;
inline constexpr int kSelRectTexture = 17;
inline constexpr int kRotateHandleTexture = 27;
inline constexpr int kScaleHandleTexture = 28;
// Drops the references the table keeps (before the registries go).
void ReleaseDefaultTextures();

}  // namespace caldrix
