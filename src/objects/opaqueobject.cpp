#include "objects/opaqueobject.h"

#include <atomic>
#include <string_view>
#include <utility>

#include "foundation/text/numbertext.h"
#include "persist/datapaths.h"
#include "persist/datastream.h"
#include "persist/persiststream.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr std::string_view kClassKey = "[Class]";
constexpr std::string_view kPackagedPrefix = "Custom Data\\scene\\custom";
constexpr std::string_view kCustomPrefix = "Custom Data\\";

// The heads of the blocks around the objects: a kept block never runs into them (the
// objects block of a damaged file may have lost its end).
constexpr std::string_view kBlockHeads[] = {"[SceneObjects]=", "[Settings]=",    "[Layers]=",
                                            "[DefaultProps]=", "[ViewSettings ", "[PriceList]="};

// The head of the next object, also when one character of it is damaged, or of a block.
bool EndsBlock(std::string_view line) {
  if (line.empty() || line.front() != '[') return false;
  const size_t equals = line.find('=');
  if (equals != std::string_view::npos) {
    const std::string_view key = line.substr(0, equals);
    if (platform::EqualsNoCase(key, kClassKey) || detail::KeysOneCharacterApart(key, kClassKey))
      return true;
  }
  for (std::string_view head : kBlockHeads) {
    if (StartsWithNoCase(line, head)) return true;
  }
  return false;
}

// Where the key and the value of an entry line begin (the value after the first "=");
// npos when the line is no entry.
size_t ValueStart(std::string_view line) {
  const size_t equals = line.find('=');
  return equals == std::string_view::npos ? equals : equals + 1;
}

// The incomplete ones that exist.
std::atomic<int> incompleteCount{0};

}  // namespace

OpaqueObject::OpaqueObject(const ObjectRef& handle, std::string typeName, int32_t typeId)
    : Object(handle), typeName_(std::move(typeName)), typeId_(typeId) {}

OpaqueObject::~OpaqueObject() {
  if (incomplete_) --incompleteCount;
}

bool OpaqueObject::AnyIncomplete() { return incompleteCount.load() > 0; }

bool OpaqueObject::IsKindOf(int32_t typeId) const {
  return typeId == kObjectTypeId || typeId == kControlTypeId;
}

void OpaqueObject::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name = typeName_;
  textId = 0;
}

void OpaqueObject::Load(PersistStream& stream) {
  DataStream& data = *stream.stream();
  const uint64_t start = data.Tell();
  Object::Load(stream);
  loadedGroup_ = group;
  loadedLayer_ = layer;
  loadedAdvFlags_ = advFlags;
  loadedPlanShadowOffset_ = planShadowOffset;
  data.Seek(start);

  lines_.clear();
  std::string line;
  for (;;) {
    const uint64_t at = data.Tell();
    bool cut = false;
    if (!stream.ReadRawLine(line, &cut)) break;
    if (EndsBlock(line)) {
      data.Seek(at);
      break;
    }
    if (line.empty()) continue;
    if (cut && !incomplete_) {
      incomplete_ = true;
      ++incompleteCount;
    }
    const size_t value = ValueStart(line);
    if (value != std::string_view::npos &&
        StartsWithNoCase(std::string_view(line).substr(value), kPackagedPrefix))
      stream.MountCustomData(std::string_view(line).substr(value));
    lines_.push_back(line);
  }

  // The lines Object::Load took, found the way it found them: in order, at level 0, passing
  // over lines of a higher level only.
  size_t from = 0;
  auto find = [&](std::string_view key) -> int32_t {
    for (size_t i = from; i < lines_.size(); ++i) {
      uint32_t level = 0;
      if (detail::LineValue(lines_[i], key, &level)) {
        from = i + 1;
        return static_cast<int32_t>(i);
      }
      if (level == 0) break;
    }
    return -1;
  };
  baseLines_.groupIndex = find("Index");
  baseLines_.groupMagic = find("Magic");
  baseLines_.layer = find("Layer");
  baseLines_.advFlags = find("AdvFlags");
  baseLines_.planShadowOffset = find("PlanShadowOffset");
}

void OpaqueObject::Save(PersistStream& stream) {
  std::string line;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const int32_t at = static_cast<int32_t>(i);
    line = lines_[i];
    if (at == baseLines_.groupIndex && group.Index != loadedGroup_.Index) {
      line = "Index=" + std::to_string(group.Index);
    } else if (at == baseLines_.groupMagic && group.Magic != loadedGroup_.Magic) {
      line = "Magic=" + std::to_string(group.Magic);
    } else if (at == baseLines_.layer && layer != loadedLayer_) {
      line = "Layer=" + std::to_string(layer);
    } else if (at == baseLines_.advFlags && advFlags != loadedAdvFlags_) {
      line = "AdvFlags=" + std::to_string(advFlags);
    } else if (at == baseLines_.planShadowOffset && planShadowOffset != loadedPlanShadowOffset_) {
      line = "PlanShadowOffset=";
      AppendFloatShort(line, planShadowOffset);
    } else if (stream.collectCustomData()) {
      const size_t value = ValueStart(line);
      if (value != std::string_view::npos &&
          StartsWithNoCase(std::string_view(line).substr(value), kCustomPrefix)) {
        const std::string mapped = stream.MapCustomDataPath(std::string_view(line).substr(value));
        line.replace(value, std::string::npos, mapped);
      }
    }
    stream.WriteRawLine(line);
  }
}

}  // namespace caldrix
