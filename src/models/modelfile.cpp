// The model file (".cxm"): a 12-byte header, then the root part record tree, each part
// followed by its bone text, its mesh records and its child parts. Versions 102 to 108 are
// read, 108 written. Every count and size is checked against the bytes left in the stream
// before anything is allocated, so a damaged or hostile file fails its read instead of
// exhausting memory or the stack.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/textutils.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "persist/datastream.h"
#include "persist/filestream.h"
#include "persist/textcodec.h"
#include "platform/text.h"

namespace caldrix {

static_assert(std::endian::native == std::endian::little, "records are read as they lie");

namespace {

constexpr uint32_t kPartTag = 0x22222222;
constexpr size_t kPartNameBytes = 256;
constexpr size_t kOldPartRecordSize = 336;
constexpr size_t kPartRecordSize = 340;
constexpr size_t kMinMeshRecordSize = 16;
// Old files nest a few levels; anything deeper is damage, and would exhaust the stack.
constexpr int kMaxPartDepth = 100;
// What linked placeholders of old files may add by copying (far above any real model).
constexpr int64_t kMaxResolvedParts = 1 << 16;
constexpr int64_t kMaxResolvedVertices = 1 << 24;

constexpr uint32_t kRecordLinked = 0x20;
constexpr uint32_t kRecordBoneOffset = 0x40;
constexpr uint32_t kRecordLod0 = 0x80;
constexpr uint32_t kRecordLod1 = 0x100;
constexpr uint32_t kRecordLod2 = 0x200;

#pragma pack(push, 1)
struct PartRecord {
  uint32_t tag = kPartTag;
  char name[kPartNameBytes] = {};
  float local[16] = {};
  uint32_t boneTextSize = 0;
  uint32_t meshCount = 0;
  uint32_t childCount = 0;
  uint32_t flags = 0;
};
#pragma pack(pop)
static_assert(sizeof(PartRecord) == kPartRecordSize);

// The first failure of one file read, said in one log line by the model.
thread_local std::string* g_readError = nullptr;

bool Fail(const std::string& reason) {
  if (g_readError && g_readError->empty()) *g_readError = reason;
  return false;
}

bool ReadBytes(DataStream& stream, void* out, size_t count, const char* what) {
  if (stream.Read(out, count) != count) return Fail(std::string("short read in ") + what);
  return true;
}

std::vector<std::string> SplitBoneText(const std::string& bytes) {
  std::string text;
  const size_t end = std::min(bytes.find('\0'), bytes.size());
  detail::AppendAnsiAsUtf8(text, reinterpret_cast<const uint8_t*>(bytes.data()), end);
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= text.size()) {
    size_t cr = text.find('\r', start);
    if (cr == std::string::npos) cr = text.size();
    std::string_view line(text.data() + start, cr - start);
    const size_t first = line.find_first_not_of(" \t\n");
    const size_t last = line.find_last_not_of(" \t\n");
    const bool atEnd = cr == text.size();
    if (first == std::string_view::npos) {
      // A trailing line break leaves no bone behind it.
      if (!atEnd) names.emplace_back();
    } else {
      names.emplace_back(line.substr(first, last - first + 1));
    }
    start = cr + 1;
  }
  return names;
}

bool MatrixFinite(const Matrix& m) {
  for (const auto& row : m.m) {
    for (float value : row) {
      if (!std::isfinite(value)) return false;
    }
  }
  return true;
}

bool VerticesFinite(const Mesh& mesh) {
  for (const MeshVertex& v : mesh.Geometry().vertices) {
    const float values[8] = {v.position.x, v.position.y, v.position.z, v.normal.x,
                             v.normal.y,   v.normal.z,   v.u,          v.v};
    for (float value : values) {
      if (!std::isfinite(value)) return false;
    }
  }
  return true;
}

}  // namespace

bool ModelPart::Read(const Matrix& parentWorld, DataStream& stream, int version,
                     PersistStream* persist, bool optimise, int depth) {
  if (depth > kMaxPartDepth) return Fail("parts nested too deeply");
  PartRecord record;
  const size_t size = version < 104 ? kOldPartRecordSize : kPartRecordSize;
  if (!ReadBytes(stream, &record, size, "part record")) return false;
  if (record.tag != kPartTag) return Fail("wrong part tag");
  if (version < 104) record.flags = 0;
  if (version >= 104 && version <= 106 && (record.flags & kRecordLinked)) flags |= kPartLinked;
  if (record.flags & kRecordLod0)
    flags |= kPartLod0;
  else if (record.flags & kRecordLod1)
    flags |= kPartLod1;
  else if (record.flags & kRecordLod2)
    flags |= kPartLod2;

  name.clear();
  const size_t nameLength = strnlen(record.name, kPartNameBytes);
  detail::AppendAnsiAsUtf8(name, reinterpret_cast<const uint8_t*>(record.name), nameLength);
  if (FindSubstringNoCase(name, "fx_glass") != std::string::npos) name = "glass";
  if (NameHasPrefix(name, "fx_")) flags &= ~kPartVisible;

  std::memcpy(local.m, record.local, sizeof(record.local));
  if (!MatrixFinite(local)) return Fail("matrix value that is not a number");
  if (record.flags & kRecordBoneOffset) {
    Matrix offset;
    if (!ReadBytes(stream, offset.m, sizeof(offset.m), "bone offset")) return false;
    if (!MatrixFinite(offset)) return Fail("matrix value that is not a number");
    boneOffset = std::make_unique<Matrix>(offset);
  }
  if (record.boneTextSize > 0) {
    if (record.boneTextSize > stream.Remaining()) return Fail("bone text exceeds the file");
    std::string text(record.boneTextSize, '\0');
    if (!ReadBytes(stream, text.data(), text.size(), "bone text")) return false;
    std::vector<std::string> names = SplitBoneText(text);
    // The skinning shaders hold at most this many palette entries.
    if (names.size() + 1 > static_cast<size_t>(kMaxBonePalette)) {
      return Fail(StringPrintf("%d bones exceeds max of %d", static_cast<int>(names.size() + 1),
                               kMaxBonePalette));
    }
    bones = std::make_unique<BoneList>(std::move(names));
  }

  Matrix partWorld = local;
  partWorld.Multiply(parentWorld);
  if (optimise && !IsMergeable()) optimise = false;
  if (flags & kPartLinked) return true;

  if (uint64_t{record.meshCount} * kMinMeshRecordSize > stream.Remaining()) {
    return Fail("mesh count exceeds the file");
  }
  if (uint64_t{record.childCount} * kOldPartRecordSize > stream.Remaining()) {
    return Fail("child count exceeds the file");
  }
  const bool mirrored = partWorld.IsMirrored();
  for (uint32_t i = 0; i < record.meshCount; ++i) {
    auto mesh = std::make_unique<Mesh>();
    if (!LoadMeshGeometry(*mesh, stream, version, mirrored, persist, false)) {
      return Fail("mesh record rejected");
    }
    if (!VerticesFinite(*mesh)) return Fail("vertex that is not a number");
    meshes_.push_back(std::move(mesh));
  }
  for (uint32_t i = 0; i < record.childCount; ++i) {
    auto child = std::make_unique<ModelPart>("", owner_);
    ModelPart& added = *child;
    children_.push_back(std::move(child));
    if (!added.Read(partWorld, stream, version, persist, optimise, depth + 1)) return false;
  }
  return true;
}

bool ModelPart::Write(DataStream& stream, PersistStream* persist) const {
  PartRecord record;
  std::string encoded;
  detail::AppendUtf8AsAnsi(encoded, name);
  std::memcpy(record.name, encoded.data(), std::min(encoded.size(), kPartNameBytes - 1));
  std::memcpy(record.local, local.m, sizeof(record.local));
  record.meshCount = static_cast<uint32_t>(meshes_.size());
  record.childCount = static_cast<uint32_t>(children_.size());
  if (flags & kPartLod0)
    record.flags = kRecordLod0;
  else if (flags & kPartLod1)
    record.flags = kRecordLod1;
  else if (flags & kPartLod2)
    record.flags = kRecordLod2;
  // A skinned figure's bones: the offset of a bone part and the bone names of a skinned part,
  // read back in this order.
  if (boneOffset) record.flags |= kRecordBoneOffset;
  std::string boneText;
  if (bones) {
    for (size_t i = 0; i < bones->bones.size(); ++i) {
      if (i > 0) boneText += "\r\n";
      detail::AppendUtf8AsAnsi(boneText, bones->bones[i].name);
    }
    boneText += '\0';
    record.boneTextSize = static_cast<uint32_t>(boneText.size());
  }
  if (stream.Write(&record, sizeof(record)) != sizeof(record)) return false;
  if (boneOffset && stream.Write(boneOffset->m, sizeof(boneOffset->m)) != sizeof(boneOffset->m))
    return false;
  if (!boneText.empty() && stream.Write(boneText.data(), boneText.size()) != boneText.size())
    return false;
  for (const auto& mesh : meshes_) {
    if (!mesh->Save(stream, persist)) return false;
  }
  for (const auto& child : children_) {
    if (!child->Write(stream, persist)) return false;
  }
  return true;
}

bool Model::ReadStream(DataStream& stream, PersistStream* persist) {
  uint32_t header[2] = {0, 0};
  const bool headerRead = stream.Read(header, sizeof(header)) == sizeof(header);
  const int version = static_cast<int>(header[1]);
  uint32_t reserved = 0;
  // Versions after the newest are refused here: their records are not known.
  bool valid = headerRead && header[0] == kModelMagic && version >= kModelOldestVersion &&
               version <= kModelVersion;
  if (valid && version >= 103) valid = stream.Read(&reserved, sizeof(reserved)) == 4;
  if (!valid) {
    LogMessage("%s is not a valid model", name().c_str());
    ResetRoot();
    return false;
  }

  std::string error;
  g_readError = &error;
  auto root = std::make_unique<ModelPart>("", this);
  const bool optimise = version < 105;
  const bool read = root->Read(Matrix::Identity, stream, version, persist, optimise, 0);
  g_readError = nullptr;
  if (!read) {
    LogMessage("Model %s could not be read: %s", name().c_str(), error.c_str());
    ResetRoot();
    lodSet_.reset();
    return false;
  }
  SetRootPart(std::move(root));
  flags &= ~kModelSkinned;
  std::vector<Mesh*> meshes;
  root_->CollectMeshes(meshes, true, PartFilter::kAll);
  for (const Mesh* mesh : meshes) {
    if (mesh->Geometry().IsSkinned()) flags |= kModelSkinned;
  }
  if (flags & kModelSkinned) {
    RefreshTransforms();
    root_->ResolveBones();
    root_->HideEmptyBoneParts();
  } else if (version < 105) {
    Optimize();
    // Folding parts into their parents places their meshes by the parts' matrices: values
    // that overflow there make the model as unusable as a damaged vertex.
    meshes.clear();
    root_->CollectMeshes(meshes, true, PartFilter::kAll);
    for (const Mesh* mesh : meshes) {
      if (VerticesFinite(*mesh)) continue;
      LogMessage("Model %s could not be read: vertex that is not a number once placed",
                 name().c_str());
      ResetRoot();
      return false;
    }
  }
  BuildLodSet();
  return true;
}

void Model::Optimize() {
  ResolveLinkedParts();
  const int meshesBefore = root_->CountMeshes();
  LogMessage("Optimizing %s (meshes=%d, tris=%d, vertices=%d)", name().c_str(), meshesBefore,
             root_->CountTriangles(), root_->CountVertices());
  root_->MergeChildMeshes();
  root_->OptimizeMeshes();
  const int meshesAfter = root_->CountMeshes();
  if (meshesAfter < meshesBefore)
    LogMessage("Done optimizing (old meshes=%d, new meshes=%d)", meshesBefore, meshesAfter);
  else
    LogMessage("Done optimizing (no change)");
  MarkDirty();
}

void Model::ResolveLinkedParts() {
  if (!root_) return;
  std::vector<ModelPart*> parts{root_.get()};
  root_->CollectParts(parts);
  // Copies can hold earlier copies, so a crafted file could grow without end: the copies
  // stop once they would pass what any real model holds.
  int64_t partsLeft = kMaxResolvedParts - root_->CountParts();
  int64_t verticesLeft = kMaxResolvedVertices - root_->CountVertices();
  bool warned = false;
  for (ModelPart* part : parts) {
    if (!(part->flags & kPartLinked)) continue;
    part->flags &= ~kPartLinked;
    for (ModelPart* candidate : parts) {
      if (candidate == part || (candidate->flags & kPartLinked)) continue;
      if (!platform::EqualsNoCase(candidate->name, part->name)) continue;
      // A part cannot take a copy of a subtree that holds it.
      if (candidate->FindParent(part)) break;
      const int64_t partCost = candidate->CountParts();
      const int64_t vertexCost = candidate->CountVertices();
      if (partCost > partsLeft || vertexCost > verticesLeft) {
        if (!warned) LogWarning("Model %s: linked parts left empty (too large)", name().c_str());
        warned = true;
        break;
      }
      partsLeft -= partCost;
      verticesLeft -= vertexCost;
      part->DeepCopyFrom(*candidate);
      break;
    }
  }
  MarkDirty();
}

bool Model::WriteStream(DataStream& stream, PersistStream* persist) const {
  const uint32_t header[3] = {kModelMagic, static_cast<uint32_t>(kModelVersion), 0};
  if (stream.Write(header, sizeof(header)) != sizeof(header)) return false;
  if (!root_) {
    ModelPart empty("", nullptr);
    return empty.Write(stream, persist);
  }
  return root_->Write(stream, persist);
}

bool Model::SaveToFile(std::string_view dataPath, PersistStream* persist) const {
  // A library model is shared by every design that places it: a write that fails half-way
  // must leave the old file whole, so the model goes into a new file that replaces it.
  FileStream file;
  if (!file.OpenReplacement(dataPath, TextMode::kUtf16).ok()) {
    LogError("Model %s could not be written", std::string(dataPath).c_str());
    return false;
  }
  if (!WriteStream(file, persist)) {
    file.Close();
    LogError("Model %s could not be written", std::string(dataPath).c_str());
    return false;
  }
  if (!file.Commit().ok()) {
    LogError("Model %s could not be written", std::string(dataPath).c_str());
    return false;
  }
  return true;
}

}  // namespace caldrix
