/*
 * Turns DDS cube maps into GPU cubes shared by data path. GetCubeTexture looks the path up in the
 * registry and, on a miss, runs LoadFromMemory and then CreateView on a new object before
 * registering it. The decoded picture is the hand-over between the two steps: CreateView consumes
 * it and empties it once the view exists. CubeFaceCentreColour bypasses the cache and works on the
 * file's texels on the CPU, so it needs no device.
 */
#include "render/textures/cubetex.h"

#include "foundation/log.h"
#include "objects/resmgr.h"
#include "objects/resourceregistries.h"
#include "persist/datapaths.h"
#include "render/device/device.h"
#include "render/textures/ddsfile.h"
#include "render/textures/pictureops.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace gpu = platform::gpu;
namespace pf = pixelformat;

CubeTexture::CubeTexture(std::string_view name, uint32_t cubeFlags)
    : Resource(name), flags(cubeFlags) {}

CubeTexture::~CubeTexture() = default;

bool CubeTexture::LoadFromMemory(std::span<const uint8_t> bytes) {
  // Decoding into a local keeps the members as they were when the bytes are refused.
  ScratchImage decoded;
  // A plain picture would make a texture that no cube view can show.
  if (!ReadDds(bytes, &decoded, true) || !decoded.isCube()) return false;
  image = std::move(decoded);
  width = image.width();
  height = image.height();
  mipCount = image.mipLevels();
  format = image.format();
  return true;
}

bool CubeTexture::CreateView() {
  if (image.IsEmpty()) return false;
  // A conversion that fails is not an error: the picture keeps its format and is uploaded in that
  // one, which is why `format` is read back from the image afterwards.
  if ((flags & kCubeToFloat) && image.format() != pf::kR11G11B10Float) {
    if (IsBlockCompressedFormat(image.format())) {
      ScratchImage decoded;
      if (DecompressPicture(image, &decoded)) {
        decoded.SetFormat(pf::kR8G8B8A8Unorm);
        image = std::move(decoded);
      }
    }
    ScratchImage converted;
    if (ConvertPicture(image, pf::kR11G11B10Float, &converted, true)) image = std::move(converted);
    format = image.format();
  }
  RenderDevice* device = Device();
  if (!device || !device->IsCreated()) return false;
  // Cube maps are colour: always sampled as sRGB where the format has such a form.
  const gpu::Format gpuFormat = GpuFormatOfPicture(LinearPixelFormat(image.format()), true);
  if (gpuFormat == gpu::Format::kUnknown) return false;
  gpu::TextureDesc desc;
  desc.format = gpuFormat;
  desc.width = image.width();
  desc.height = image.height();
  desc.mipLevels = image.mipLevels();
  desc.arraySize = 6;
  desc.cube = true;
  desc.bindings = gpu::kBindShaderResource;
  gpu::Status status = gpu::Status::kOk;
  gpu::Texture texture = gpu::CreateTexture(desc, &status);
  if (status != gpu::Status::kOk) return false;
  // Six faces times the mip count must be written; a face left out would have undefined texels.
  for (uint32_t face = 0; face < 6; ++face)
    for (uint32_t level = 0; level < image.mipLevels(); ++level)
      gpu::WriteLevel(texture, level, face, std::as_bytes(image.Level(level, face)));
  gpu::View made = gpu::View::Create(texture, gpu::ViewKind::kShaderResource, gpuFormat, &status);
  if (!CheckGpuResult(status, "cubetex", __LINE__)) return false;
  view = std::make_shared<const gpu::View>(std::move(made));
  // Freed last, so that the early returns above leave the picture in place for another call. After
  // a success a second call finds it empty and returns false, with the view untouched.
  image.Clear();
  return true;
}

CubeTexture* GetCubeTexture(std::string_view path, uint32_t cubeFlags) {
  ResourceRegistries* registries = GetResourceRegistries();
  if (!registries) return nullptr;
  ResMgr& cubes = registries->cubeTextures();
  const std::string key = MakeRelativeDataPath(path);
  // A cube that is already registered comes back with the flags of its first request; `cubeFlags`
  // counts just when the cube is made here.
  if (Resource* found = cubes.Find(key)) return static_cast<CubeTexture*>(found);
  auto* cube = new CubeTexture(key, cubeFlags);
  std::vector<uint8_t> bytes;
  if (!ReadDataFile(key, &bytes) || !cube->LoadFromMemory(bytes)) {
    LogMessage("%s not found, loading %s", key.c_str(), std::string(kDefaultCubePath).c_str());
    // The fallback's pixels go into the object that carries the requested key, so later requests
    // for that path find this entry and do not read the file again.
    if (!ReadDataFile(kDefaultCubePath, &bytes) || !cube->LoadFromMemory(bytes))
      ReportFatalError("Error opening %s", std::string(kDefaultCubePath).c_str());
  }
  cube->flags |= kCubeLoaded;
  cube->CreateView();
  cubes.Add(cube);
  return cube;
}

bool CubeFaceCentreColour(std::string_view path, uint32_t face, float out[3]) {
  std::vector<uint8_t> bytes;
  ScratchImage cube;
  if (face >= 6 || !ReadDataFile(MakeRelativeDataPath(path), &bytes) ||
      !ReadDds(bytes, &cube, true) || !cube.isCube())
    return false;
  // Dropping the sRGB label lets both 8-bit RGBA forms through; BGRA files were already reordered
  // by ReadDds.
  const uint32_t format = LinearPixelFormat(cube.format());
  if (format != pf::kR8G8B8A8Unorm) return false;
  const std::span<const uint8_t> texels = cube.Level(0, face);
  const uint32_t w = cube.width();
  const uint32_t h = cube.height();
  if (w == 0 || h == 0 || texels.size() < static_cast<size_t>(w) * h * 4) return false;
  // A direction through the face's centre samples between its middle texels (the middle one
  // of an odd size), each with the same weight.
  const uint32_t x0 = (w - 1) / 2;
  const uint32_t y0 = (h - 1) / 2;
  // With a width of 4 the columns are 1 and 2; with 5 both are 2, and the same texel is then
  // counted more than once, so dividing by 4 holds for either parity.
  const uint32_t x1 = w / 2;
  const uint32_t y1 = h / 2;
  float sum[3] = {0.0f, 0.0f, 0.0f};
  for (uint32_t y : {y0, y1})
    for (uint32_t x : {x0, x1}) {
      const uint8_t* t = &texels[(static_cast<size_t>(y) * w + x) * 4];
      // Decoded before summing, because averaging must happen on linear light: black and white
      // give 0.5 here, while averaging the stored values first would give about 0.21.
      for (int c = 0; c < 3; ++c) sum[c] += SrgbToLinear(static_cast<float>(t[c]) / 255.0f);
    }
  for (int c = 0; c < 3; ++c) out[c] = sum[c] / 4.0f;
  return true;
}

}  // namespace caldrix
