// The mesh record of the model file, in both directions. All integers are little-endian.

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "mesh/mesh.h"
#include "persist/datastream.h"

namespace caldrix {

static_assert(std::endian::native == std::endian::little,
              "the record's arrays are read and written as they lie in memory");

namespace {

constexpr uint32_t kRecordMagic = 0x42424242;
constexpr uint32_t kLegacyRecordMagic = 0x44444444;
constexpr uint32_t kMorphMagic = 0x15824374;
// Stands where a node's item count would be and means that the child slot is empty, so no further
// bytes of that node follow.
constexpr uint32_t kTreeAbsent = 0xFFFFFFFF;
constexpr uint32_t kTreeEndMarker = 0xFFFFFFFF;

// Bytes of a legacy tree node after its first word: 24 unknown bytes, the split value, the axis.
constexpr uint64_t kTreeNodeRest = 24 + 4 + 1;
constexpr uint64_t kTreeItemSize = 28;
// A tree over any mesh the format can hold is far shallower; deeper input is damaged.
constexpr size_t kTreeDepthLimit = 128;
constexpr float kTreeSplitLimit = 9999999.0f;

// Six 32-bit words, of which the loader checks only the first, the magic.
constexpr size_t kMorphHeaderSize = 24;
// Further targets in a record are stepped over, not kept.
constexpr size_t kMaxMorphTargets = 4;

// Thirteen 32-bit words without padding, read and written as one block, so the order of the fields
// is the file format. The loader only asks whether a flag is non-zero.
struct RecordHeader {
  uint32_t magic = kRecordMagic;
  uint32_t vertexCount = 0;
  uint32_t triangleCount = 0;
  uint32_t skinFlag = 0;
  uint32_t treeFlag = 0;
  uint32_t hullCount = 0;
  uint32_t morphCount = 0;
  uint32_t pointDataFlag = 0;
  uint32_t vertexDataFlag = 0;
  uint32_t zero[4] = {0, 0, 0, 0};
};
static_assert(sizeof(RecordHeader) == 52);

// The older header has no counts for hulls, morph targets or extra vertex data; a legacy record
// ends after its skin weights.
struct LegacyHeader {
  uint32_t magic = 0;
  uint32_t vertexCount = 0;
  uint32_t triangleCount = 0;
  uint32_t skinFlag = 0;
};
static_assert(sizeof(LegacyHeader) == 16);

// Reads the record with bounds checks; the first failure is kept for the one log line.
class RecordReader {
 public:
  explicit RecordReader(DataStream& stream) : stream_(stream) {}

  // Returns false so that a caller can record the reason and leave in one statement. Later
  // failures don't replace the first reason.
  bool Fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
    return false;
  }
  const std::string& Error() const { return error_; }

  // A count of zero succeeds without touching the stream, since `out` may then be the null data
  // pointer of an empty vector.
  bool Bytes(void* out, uint64_t count, const char* what) {
    if (count == 0) return true;
    if (stream_.Read(out, count) != count) return Fail(std::string("short read in ") + what);
    return true;
  }

  // Copies raw bytes over `out`, so T has to be a plain type laid out as in the file; a whole
  // array works too, as with the morph header.
  template <class T>
  bool Value(T& out, const char* what) {
    return Bytes(&out, sizeof(T), what);
  }

  // Reads `count` records of T into `out`, refusing counts that the stream cannot hold before
  // anything is allocated.
  template <class T>
  bool Array(std::vector<T>& out, uint64_t count, const char* what) {
    if (!Fits(count, sizeof(T), what)) return false;
    out.resize(count);
    return Bytes(out.data(), count * sizeof(T), what);
  }

  // Divides instead of multiplying, so a huge count can't overflow: with 100 bytes left and
  // records of 12, 100 / 12 gives 8 and a count of 9 is refused. `size` must not be zero.
  bool Fits(uint64_t count, uint64_t size, const char* what) {
    if (count > stream_.Remaining() / size) {
      return Fail(std::string("count of ") + what + " exceeds the record");
    }
    return true;
  }

  bool Skip(uint64_t count, const char* what) {
    if (!Fits(count, 1, what)) return false;
    stream_.Seek(stream_.Tell() + count);
    return true;
  }

  // Walks the legacy tree pre-order without recursion. `pending` holds, per open level, how
  // many child slots are still to be read.
  bool WalkStoredTree() {
    // The single slot is the root. A root without children takes the stack from {1} to {0, 2}; two
    // absent markers make it {0, 0}, and both levels are popped.
    std::vector<uint8_t> pending{1};
    while (!pending.empty()) {
      if (pending.back() == 0) {
        pending.pop_back();
        continue;
      }
      // The slot is used up before the node is read, so an absent child needs no more than moving
      // on.
      --pending.back();
      uint32_t itemCount = 0;
      if (!Value(itemCount, "legacy tree")) return false;
      if (itemCount == kTreeAbsent) continue;
      // The stack size is the level of this node, with the root at 1, so nodes down to level 128
      // pass. Absent markers one level deeper are still accepted, as they are handled above.
      if (pending.size() > kTreeDepthLimit) return Fail("legacy tree too deep");
      uint8_t rest[kTreeNodeRest];
      if (!Bytes(rest, sizeof(rest), "legacy tree")) return false;
      float split;
      std::memcpy(&split, rest + 24, sizeof(split));
      const uint8_t axis = rest[28];
      // Written as a negated comparison so that a NaN split fails as well.
      if (!(std::fabs(split) <= kTreeSplitLimit) || axis > 2) {
        return Fail("bad legacy tree node");
      }
      if (!Fits(itemCount, kTreeItemSize, "legacy tree items")) return false;
      // Widened to 64 bits before multiplying: 200,000,000 items of 28 bytes would not fit in 32
      // bits.
      if (!Skip(uint64_t{itemCount} * kTreeItemSize, "legacy tree items")) return false;
      // The children follow the node's items, so their two slots are opened only now.
      pending.push_back(2);
    }
    return true;
  }

  // The tree and the end marker after it.
  bool SkipLegacyTree() {
    if (!WalkStoredTree()) return false;
    uint32_t marker = 0;
    if (!Value(marker, "legacy tree end")) return false;
    if (marker != kTreeEndMarker) return Fail("missing legacy tree end marker");
    return true;
  }

 private:
  DataStream& stream_;
  std::string error_;
};

}  // namespace

// Walks the nodes alone and leaves the end marker unread in the stream. The reader is a temporary,
// so only success or failure comes back, not the reason.
bool SkipStoredMeshTree(DataStream& stream) { return RecordReader(stream).WalkStoredTree(); }

namespace {

// An empty list passes for any limit, while a limit of 0 refuses every index; a mesh without
// vertices can therefore have no triangles.
bool IndicesBelow(const std::vector<uint32_t>& indices, uint32_t limit) {
  for (uint32_t index : indices) {
    if (index >= limit) return false;
  }
  return true;
}

// Nothing is written for a zero count, whose `data` may be null.
bool WriteBytes(DataStream& stream, const void* data, size_t count) {
  return count == 0 || stream.Write(data, count) == count;
}

template <class T>
bool WriteArray(DataStream& stream, const std::vector<T>& values) {
  return WriteBytes(stream, values.data(), values.size() * sizeof(T));
}

}  // namespace

// Everything is read into a fresh geometry and material, and `mesh` is changed only once the whole
// record has been accepted, so a rejected record leaves it as it was. The stream has moved on by
// then in either case.
bool LoadMeshGeometry(Mesh& mesh, DataStream& stream, int version, bool flipWinding,
                      PersistStream* persist, bool dynamic) {
  RecordReader reader(stream);
  auto geometry = std::make_shared<MeshGeometry>();
  std::shared_ptr<Material> material;

  // Collected in one lambda so that every failure ends at the single log line below.
  auto read = [&]() -> bool {
    const MeshMaterialServices* services = GetMeshMaterialServices();
    if (!services) return reader.Fail("no material reader is registered");
    const bool legacy = version <= kMeshRecordLegacyVersion;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    RecordHeader header;
    if (legacy) {
      LegacyHeader old;
      if (!reader.Value(old, "header")) return false;
      if (old.magic != kLegacyRecordMagic) return reader.Fail("wrong magic");
      vertexCount = old.vertexCount;
      triangleCount = old.triangleCount;
      // The other flags and counts keep their zeros, as the legacy record has nothing to fill
      // them.
      header.skinFlag = old.skinFlag;
    } else {
      if (!reader.Value(header, "header")) return false;
      if (header.magic != kRecordMagic) return reader.Fail("wrong magic");
      vertexCount = header.vertexCount;
      triangleCount = header.triangleCount;
    }
    // The index count must stay a 32-bit quantity, as every user of the arrays takes it.
    if (triangleCount > 0x7FFFFFFFu / 3 || vertexCount > 0x7FFFFFFFu) {
      return reader.Fail("counts out of range");
    }
    const uint64_t indexCount = uint64_t{triangleCount} * 3;

    // The material lies between the header and the arrays, so it must be read before the space
    // left for the arrays is measured.
    material = services->Read(stream, version, persist);
    if (!material) return reader.Fail("material could not be read");

    // The fixed-size arrays must fit before any of them is allocated.
    const uint64_t perVertex = sizeof(MeshVertex) + (legacy ? 0 : sizeof(uint32_t));
    const uint64_t perIndex = legacy ? sizeof(uint16_t) : sizeof(uint32_t);
    // The first test has to come first: it ensures that the vertex bytes fit, so the subtraction
    // in the second can't wrap below zero.
    if (vertexCount > stream.Remaining() / perVertex ||
        indexCount > (stream.Remaining() - uint64_t{vertexCount} * perVertex) / perIndex) {
      return reader.Fail("counts exceed the record");
    }

    if (!reader.Array(geometry->vertices, vertexCount, "vertices")) return false;
    if (legacy) {
      // Legacy indices are 16 bits wide and are widened after reading, so the rest of the code
      // deals with one index type.
      std::vector<uint16_t> narrow;
      if (!reader.Array(narrow, indexCount, "indices")) return false;
      geometry->indices.assign(narrow.begin(), narrow.end());
    } else {
      if (!reader.Array(geometry->tangents, vertexCount, "tangents")) return false;
      if (!reader.Array(geometry->indices, indexCount, "indices")) return false;
    }
    // Checked before the tangent computation or any other user follows the indices into the vertex
    // array.
    if (!IndicesBelow(geometry->indices, vertexCount)) return reader.Fail("index out of range");
    if (header.skinFlag && !reader.Array(geometry->skinWeights, vertexCount, "skin weights")) {
      return false;
    }
    if (legacy) return true;

    // The stored tree is not kept, but its bytes must be consumed for the hull indices to start at
    // the right place.
    if (header.treeFlag && !reader.SkipLegacyTree()) return false;
    if (header.hullCount > 0) {
      if (!reader.Array(geometry->hullIndices, header.hullCount, "hull indices")) return false;
      if (!IndicesBelow(geometry->hullIndices, vertexCount)) {
        return reader.Fail("hull index out of range");
      }
    }
    for (uint32_t m = 0; m < header.morphCount; ++m) {
      uint32_t morphHeader[kMorphHeaderSize / sizeof(uint32_t)];
      if (!reader.Value(morphHeader, "morph target")) return false;
      if (morphHeader[0] != kMorphMagic) return reader.Fail("wrong morph target magic");
      if (m < kMaxMorphTargets) {
        std::vector<Point3> positions;
        if (!reader.Array(positions, vertexCount, "morph target")) return false;
        geometry->morphTargets.push_back(std::move(positions));
      } else if (!reader.Fits(vertexCount, sizeof(Point3), "morph target") ||
                 !reader.Skip(uint64_t{vertexCount} * sizeof(Point3), "morph target")) {
        return false;
      }
    }
    if (header.pointDataFlag && !reader.Array(geometry->pointData, vertexCount, "point data")) {
      return false;
    }
    if (header.vertexDataFlag && !reader.Array(geometry->vertexData, vertexCount, "vertex data")) {
      return false;
    }
    return true;
  };

  if (!read()) {
    LogError("Mesh record rejected: %s", reader.Error().c_str());
    return false;
  }

  // Swapping the first and third corner reverses a triangle: (0, 1, 2) becomes (2, 1, 0). This has
  // to precede the tangents and the build, which both take the final order.
  if (flipWinding) {
    for (size_t t = 0; t + 2 < geometry->indices.size(); t += 3) {
      std::swap(geometry->indices[t], geometry->indices[t + 2]);
    }
  }
  // Can't be null here, as `read` fails without registered services.
  const MeshMaterialServices* services = GetMeshMaterialServices();
  if (version <= kMeshRecordLegacyVersion) {
    Float4 rows[2];
    services->GetUvTransform(*material, rows);
    // Legacy records carry no tangents, so they are computed from the vertices, indices and the
    // material's UV transform.
    geometry->tangents.assign(geometry->vertices.size(), 0);
    ComputeTangents(geometry->tangents.data(), geometry->vertices.data(), geometry->indices.data(),
                    geometry->VertexCount(), geometry->IndexCount(), rows);
  }
  services->ApplyLoadFixUp(
      *material, DecideLoadedMaterialFixUp(services->GetRenderGroup(*material),
                                           geometry->IsSkinned(), !geometry->pointData.empty()));
  // The geometry goes in first because `BuildGeometry` isn't handed it as an argument. The local
  // pointer is empty from here on.
  mesh.geometry_ = std::move(geometry);
  mesh.BuildGeometry(std::move(material), dynamic);
  return true;
}

// Writes the current layout only, in the order in which `LoadMeshGeometry` reads it; a change to
// one needs the same change in the other. `treeFlag` stays 0, so no tree is written.
bool Mesh::Save(DataStream& stream, PersistStream* persist) const {
  const MeshMaterialServices* services = GetMeshMaterialServices();
  if (!services) {
    LogError("Mesh record not written: no material writer is registered");
    return false;
  }
  const MeshGeometry& geometry = *geometry_;
  const uint32_t vertexCount = static_cast<uint32_t>(geometry.vertices.size());
  RecordHeader header;
  header.vertexCount = vertexCount;
  // Whole triangles only: 8 indices count as 2 triangles, and just 6 indices are written below.
  header.triangleCount = static_cast<uint32_t>(geometry.indices.size() / 3);
  header.skinFlag = geometry.IsSkinned() ? 1 : 0;
  header.hullCount = static_cast<uint32_t>(geometry.hullIndices.size());
  header.morphCount = static_cast<uint32_t>(geometry.morphTargets.size());
  header.pointDataFlag = geometry.pointData.empty() ? 0 : vertexCount;
  header.vertexDataFlag = geometry.vertexData.empty() ? 0 : vertexCount;
  if (!WriteBytes(stream, &header, sizeof(header))) return false;

  std::shared_ptr<const Material> material = material_;
  // The record must contain a material, because the loader rejects one without it.
  if (!material) material = services->CreateDefault();
  if (!material || !services->Write(stream, *material, persist)) return false;

  std::vector<uint32_t> tangents = geometry.tangents;
  // The loader reads exactly one tangent per vertex and the record has no count for them, so a
  // missing or short array is filled up with zeros.
  tangents.resize(vertexCount, 0);
  if (!WriteArray(stream, geometry.vertices) || !WriteArray(stream, tangents) ||
      !WriteBytes(stream, geometry.indices.data(), header.triangleCount * 3 * sizeof(uint32_t)) ||
      !WriteArray(stream, geometry.skinWeights) || !WriteArray(stream, geometry.hullIndices)) {
    return false;
  }
  for (const std::vector<Point3>& target : geometry.morphTargets) {
    // The remaining five words are zero.
    const uint32_t morphHeader[kMorphHeaderSize / sizeof(uint32_t)] = {kMorphMagic};
    if (!WriteBytes(stream, morphHeader, sizeof(morphHeader)) || !WriteArray(stream, target)) {
      return false;
    }
  }
  // Empty arrays write nothing, which agrees with their zero flags in the header.
  return WriteArray(stream, geometry.pointData) && WriteArray(stream, geometry.vertexData);
}

}  // namespace caldrix
