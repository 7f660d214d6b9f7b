/*
 * Fills the queues of the spot light, strip light and tile region shaders and makes the shader
 * object for an index. The AddItem methods share one path: take an item, return quietly if there
 * is none, fill it, and append it last, so that a queued item is complete. LightVolumeShader::Draw
 * reads nothing from its items and only logs.
 */
#include "render/lightshaders.h"

#include <algorithm>
#include <cstring>

#include "foundation/log.h"
#include "render/renderpass.h"

namespace caldrix {

LightVolumeShader::LightVolumeShader(int index, std::string sourceFile)
    : Shader(std::move(sourceFile)), index_(index) {}

void LightVolumeShader::Draw() {
  // `said_` is never cleared here, so each shader object logs once, at its first draw with a
  // filled queue.
  if (Queue().Empty() || said_) return;
  said_ = true;
  LogMessage("Shader %d draws no light volumes in this build", index_);
}

void SpotLightShaderBase::AddItem(const LightEmitterRecord& emitter, bool shadow) {
  auto* item = static_cast<SpotLightItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  SpotLightConstants& c = item->constants;
  StoreTransposed(c.firstMatrix, emitter.firstMatrix);
  StoreTransposed(c.secondMatrix, emitter.secondMatrix);
  c.position[0] = emitter.position.x;
  c.position[1] = emitter.position.y;
  c.position[2] = emitter.position.z;
  // A shadow map of size 1024 gives 1/1024; without a map, or with size 0, the value is 1, which
  // avoids dividing by zero.
  c.inverseShadowSize = emitter.shadowMap && emitter.shadowMap->size > 0
                            ? 1.0f / static_cast<float>(emitter.shadowMap->size)
                            : 1.0f;
  c.negatedDirection[0] = -emitter.direction.x;
  c.negatedDirection[1] = -emitter.direction.y;
  c.negatedDirection[2] = -emitter.direction.z;
  // The range is in inches: 100 becomes 2.54 metres, and the inverse square is about 0.155.
  const float metres = emitter.range * 25.4f / 1000.0f;
  c.inverseRangeSquared = 1.0f / (metres * metres);
  std::copy(emitter.colour, emitter.colour + 3, c.colour);
  c.value172 = emitter.value172;
  c.values176[0] = emitter.values176[0];
  c.values176[1] = emitter.values176[1];
  c.values184[0] = emitter.values184[0];
  c.values184[1] = emitter.values184[1];
  // Only the address is kept, so the emitter has to outlive the queued item, while the constants
  // above are copies.
  item->emitter = &emitter;
  item->shadow = shadow;
  Append(item);
}

void StripLightShaderBase::AddItem(const StripLightRecord& strip) {
  // Runs of at most the item's room, so a long strand never writes past an item.
  size_t first = 0;
  // The body runs at least once, so a strip without segments still queues one item with a count of
  // 0. A strip one segment longer than the room makes two items, the second holding one segment.
  // If items run out midway, those already appended stay queued.
  do {
    auto* item = static_cast<StripLightItem*>(TakeItem());
    if (!item) return;
    item->kind = 4;
    StripLightConstants& c = item->constants;
    const size_t count =
        std::min(strip.segments.size() - first, static_cast<size_t>(kStripLightMaxSegments));
    StoreTransposed(c.matrix, strip.matrix);
    std::copy(strip.colour, strip.colour + 3, c.colour);
    c.values80[0] = strip.values80[0];
    c.values80[1] = strip.values80[1];
    c.segmentCount = static_cast<int32_t>(count);
    std::copy(strip.values96, strip.values96 + 3, c.values96);
    if (count > 0)
      std::memcpy(c.segments, strip.segments.data() + first, count * sizeof(StripLightSegment));
    Append(item);
    first += count;
  } while (first < strip.segments.size());
}

void TileRegionParms::Reset() {
  for (TextureRef& texture : textures) texture.reset();
}

// Drops the item's shared references, so that an item waiting for reuse does not keep resources or
// textures alive.
void TileRegionItem::Reset() {
  for (std::shared_ptr<const void>& resource : resources) resource.reset();
  parms.Reset();
}

TileRegionShader::TileRegionShader(int index, std::string sourceFile)
    : ChildShader(std::move(sourceFile)), index_(index) {}

void TileRegionShader::AddItem(const std::function<void(TileRegionItem&)>& fill, int slot) {
  auto* item = static_cast<TileRegionItem*>(TakeItem());
  if (!item) return;
  fill(*item);
  // Set after `fill` has run, so the `slot` argument wins over anything `fill` stored there.
  item->slot = slot;
  Append(item);
}

// One class serves several indexes and is told its own through the constructor. An index not
// listed gives null, which callers have to expect.
std::unique_ptr<Shader> MakeLightShader(int index) {
  switch (index) {
    case 34:
    case 35:
    case 36:
    case 37:
      return std::make_unique<SpotLightShaderBase>(index, "data\\shaders\\placeholder.glsl");
    case 38:
    case 39:
      return std::make_unique<StripLightShaderBase>(index, "data\\shaders\\placeholder.glsl");
    case 120:
    case 122:
    case 124:
      return std::make_unique<TileRegionShader>(index, "data\\shaders\\placeholder.glsl");
    default:
      return nullptr;
  }
}

}  // namespace caldrix
