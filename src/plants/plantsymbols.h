#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "render/textures/scratchimage.h"

namespace caldrix {

class CustomMaterialList;
struct Matrix;
class Model;
class PlantModelRef;
class RenderTargetSet;
class Texture;

// The plan symbols the system makes of plants: each plant file, season, variation and set of
// custom materials is rendered once straight from above at its mature age, cut out,
// sharpened and kept as a compressed DDS file in the user's symbol cache, which later runs
// use again. UI thread only: symbols render through the one render device.
namespace plantsymbols {

// The side of the picture the model is rendered into and of the stored symbol.
inline constexpr uint32_t kRenderSize = 2048;
inline constexpr uint32_t kSymbolSize = 1024;

// The cache file of a symbol: the custom data folder's "symbol\cache\", then the plant file's
// data folder (without "Custom Data\" and "data\"), its title, the seasons, the variation, the
// format 3, the custom material hash and the file's change time. A folder that is not a data
// folder (an absolute path) is made into a plain name, so the key is always a valid path.
std::string CachePath(std::string_view customDataFolder, std::string_view modelPath,
                      uint32_t seasons, uint32_t variation, uint64_t materialHash,
                      int64_t fileTime);
// 0 without changed materials, else the FNV-1a hash of the changed pairs in their order.
uint64_t MaterialHash(const CustomMaterialList& materials);

// The symbol picture made of a rendered top view (8-bit RGBA, black where nothing is): every
// drawn pixel opaque, the edge softened, cropped to what is drawn and centred in a square,
// resized to `size` and sharpened. Empty when nothing is drawn.
ScratchImage MakeSymbolImage(const ScratchImage& rendered, uint32_t size);
// Writes the symbol compressed (BC3) to `portablePath`, replacing the file whole; false, with
// "Error writing %s" logged, when it cannot.
bool SaveSymbol(const ScratchImage& symbol, const std::string& portablePath);

// Renders `model` at its own placement with the plant-picture mask through `view` and the
// orthographic `projection` into `targets` and reads the colour back (the pass's format).
// Empty without a render device, or outside a frame's pass (whose options it takes).
ScratchImage RenderModelPicture(Model& model, const Matrix& view, const Matrix& projection,
                                float nearPlane, float farPlane, RenderTargetSet& targets);
// The 8-bit RGBA picture of a read-back render: drawn pixels opaque, the black background
// transparent. Empty for an empty render.
ScratchImage CutOutPicture(const ScratchImage& rendered);

// The symbol texture of a plant at its mature age: the cached file, or a new render of the
// model. Null (the caller shows the default symbol) without a render device or when nothing
// was drawn. While symbols are deferred, a symbol not in the cache yet is queued instead of
// rendered, and the texture answered now (under the cache file's name) shows the default
// symbol until MakePendingSymbol has made it and loaded it in place.
Texture* GetSymbolTexture(PlantModelRef& mature, uint32_t seasons,
                          const CustomMaterialList& materials);
// The running program defers symbols it has to render (about a second each on the software
// device), so that a design opens and shows its first frame at once and the symbols come in
// one by one after it. Off by default: tools and tests get each symbol when they ask.
void SetSymbolsDeferred(bool deferred);
// Renders the oldest queued symbol, writes its cache file and loads it into the texture its
// plants already draw; answers that texture's name (the plants showing it rebuild what they
// made of the stand-in). Empty when nothing was queued or no render device can draw it (the
// symbol stays queued then).
std::string MakePendingSymbol();
// Makes every queued symbol now: before a picture that is kept (an exported or printed plan)
// is drawn.
void MakeAllPendingSymbols();
size_t PendingSymbolCount();
// Releases the render targets kept for symbols (at exit).
void ReleaseSymbolRenderer();

}  // namespace plantsymbols
}  // namespace caldrix
