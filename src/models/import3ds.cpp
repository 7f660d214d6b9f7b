/*
 * Reads a 3DS chunk stream into objects, materials and group names, then builds a model from them.
 * Import3ds sets the folders and the texture prefix before parsing, because map files are copied
 * as soon as their chunk is met. ReadChunk, HandleChunk and ReadChildChunks call one another down
 * the chunk tree, and a chunk's data goes to the newest object or material. Only after the whole
 * tree is read does Import3dsFromStream check face indices, match groups to materials, compute
 * normals and emit meshes. A failed read anywhere gives up the whole import.
 */
#include "models/import3ds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/littleendian.h"
#include "foundation/log.h"
#include "foundation/math/plane.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "models/importexitcodes.h"
#include "models/model.h"
#include "models/modelimport.h"
#include "persist/datapaths.h"
#include "persist/datastream.h"
#include "persist/filekinds.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "platform/codepage.h"
#include "platform/text.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

constexpr uint32_t kChunkHeader = 6;
// Real files nest chunks a handful of levels deep; a damaged one must not exhaust the stack.
constexpr int kMaxChunkDepth = 32;
constexpr size_t kMaxStringBytes = 4095;
// No real model reaches this far (some 2500 km in inches); numbers beyond it are damage, and
// products of them would overflow into infinities that no model file may hold.
constexpr float kMaxCoordinate = 1e8f;

bool ReadU16(DataStream& stream, uint16_t& value) {
  uint8_t b[2];
  if (stream.Read(b, 2) != 2) return false;
  value = ReadLe16(b);
  return true;
}

bool ReadU32(DataStream& stream, uint32_t& value) {
  uint8_t b[4];
  if (stream.Read(b, 4) != 4) return false;
  value = ReadLe32(b);
  return true;
}

// Used for positions, matrices and texture coordinates alike. It fails for a short read as well as
// for a number that is not finite or out of range, and callers then abandon the import.
bool ReadFloat(DataStream& stream, float& value) {
  uint32_t bits;
  if (!ReadU32(stream, bits)) return false;
  std::memcpy(&value, &bits, sizeof value);
  return std::isfinite(value) && std::fabs(value) <= kMaxCoordinate;
}

// Whether `count` records of `size` bytes fit before the chunk's end: a list that claims more
// than its chunk holds is damage, refused before anything is allocated for it.
bool Fits(DataStream& stream, uint64_t end, uint32_t count, uint32_t size) {
  // `at <= end` is tested first, so the unsigned subtraction cannot wrap. The product is taken in
  // 64 bits for the same reason.
  const uint64_t at = stream.Tell();
  return at <= end && static_cast<uint64_t>(count) * size <= end - at;
}

// A zero-ended string of the system's 8-bit code page.
bool ReadString(DataStream& stream, std::string& out) {
  std::string bytes;
  for (;;) {
    char c;
    if (stream.Read(&c, 1) != 1) return false;
    if (c == '\0') break;
    bytes.push_back(c);
    // A string that reaches the limit is accepted as it is, with the rest of its bytes left
    // unread.
    if (bytes.size() >= kMaxStringBytes) break;
  }
  out = platform::DecodeCodePage(bytes, platform::SystemAnsiCodePage());
  return true;
}

// A map file named by the model, copied beside the destination under `prefix`; the data path
// of the copy, or empty when the name is no picture or the file is not found.
std::string CopyImportedTexture(const std::string& name, const std::string& sourceFolder,
                                const std::string& destFolder, const std::string& prefix,
                                std::vector<std::string>* leftOut) {
  if (name.empty() || destFolder.empty() || GetFileKind(name) != kFileKindPicture) return {};
  // The name is tried as given first. Without a folder, or when no such file exists, the bare file
  // name is looked up beside the model: a missing maps/oak.png becomes oak.png in `sourceFolder`.
  std::string file = GetFullDataPath(name);
  const PathParts parts = SplitPath(name);
  if (parts.folder.empty() || PortablePathKind(file) != platform::PathKind::kFile)
    file = GetFullDataPath(sourceFolder + parts.name + parts.extension);
  if (PortablePathKind(file) != platform::PathKind::kFile) return {};
  const std::string copy = destFolder + prefix + parts.name + parts.extension;
  const auto from = NativeFromPortable(file);
  const auto to = NativeFromPortable(copy);
  const auto source = NativeFromPortable(GetFullDataPath(sourceFolder));
  if (!from || !to || !source) return {};
  // A model names its textures; it does not choose which of the user's files are copied.
  if (!IsInsideFolder(*from, *source)) {
    LogWarning("%s%s", kLeftOutMark, name.c_str());
    if (leftOut) leftOut->push_back(name);
    return {};
  }
  CreateFolderPath(destFolder);
  std::error_code error;
  // The error_code form reports failure without throwing. An existing copy is overwritten, so
  // importing again to the same destination refreshes it, and the texture is then requested with
  // kTexReload.
  std::filesystem::copy_file(*from, *to, std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    LogWarning("Texture %s could not be copied to %s", file.c_str(), copy.c_str());
    return {};
  }
  Texture* texture = GetTexture(copy, kTexReload);
  return texture ? copy : std::string();
}

// The lowest byte of `colour` is the first component and the highest the last. 0xFF0080FF gives 1,
// 128/255, 0 and 1.
MaterialRef MakeMaterial(const std::string& textureName, uint32_t colour) {
  Texture* texture = textureName.empty() ? nullptr : GetTexture(textureName, 0);
  const Float4 color{static_cast<float>(colour & 0xFF) / 255.0f,
                     static_cast<float>(colour >> 8 & 0xFF) / 255.0f,
                     static_cast<float>(colour >> 16 & 0xFF) / 255.0f,
                     static_cast<float>(colour >> 24 & 0xFF) / 255.0f};
  // No texture: the white default stands in.
  return std::make_shared<Material>(Material::FromColor(color, texture, 0, -1, true));
}

}  // namespace

bool Import3dsReader::ReadChunk(DataStream& stream, uint64_t limit) {
  const uint64_t start = stream.Tell();
  uint16_t id;
  uint32_t length;
  if (!ReadU16(stream, id) || !ReadU32(stream, length)) return false;
  // Taken in 64 bits, so a huge length cannot wrap round and pass the limit test.
  const uint64_t end = start + length;
  // The length includes the 6-byte header. A smaller one would put the end at or before the data
  // just read, and the seek below could return to the same chunk for ever. A chunk must also end
  // inside its parent.
  if (length < kChunkHeader || end > limit) return false;
  if (depth_ >= kMaxChunkDepth) return false;
  ++depth_;
  // The result is kept until the depth is lowered again, so the counter stays balanced on failure
  // too.
  const bool ok = HandleChunk(stream, id, end);
  --depth_;
  if (!ok) return false;
  // Handlers may stop early, as for unknown chunks or a second vertex list, so the position is set
  // to the chunk's end whatever they consumed.
  stream.Seek(end);
  return true;
}

// Ends because a successful ReadChunk moves the stream forward by at least the header size.
bool Import3dsReader::ReadChildChunks(DataStream& stream, uint64_t end) {
  while (stream.Tell() < end)
    if (!ReadChunk(stream, end)) return false;
  return true;
}

bool Import3dsReader::HandleChunk(DataStream& stream, uint16_t id, uint64_t end) {
  // Sub-chunks do not say what they belong to; they apply to the object or material added last.
  // Those that need one fail when there is none yet.
  Import3dsObject* object = objects.empty() ? nullptr : objects.back().get();
  Import3dsMaterial* material = materials.empty() ? nullptr : materials.back().get();
  switch (id) {
    case 0x4D4D:  // main
    case 0x3D3D:  // mesh data
    case 0x4100:  // triangle mesh
    case 0xA200:  // texture map 1
      return ReadChildChunks(stream, end);
    case 0x4000: {  // named object
      // Added before its children are read, so that their handlers find it at the back of the
      // list.
      objects.push_back(std::make_unique<Import3dsObject>());
      if (!ReadString(stream, objects.back()->name)) return false;
      return ReadChildChunks(stream, end);
    }
    case 0x4110: {  // vertex list
      if (!object) return false;
      // The first list that is not empty counts; later ones are skipped, not treated as damage.
      if (!object->vertices.empty()) return true;
      uint16_t count;
      if (!ReadU16(stream, count) || !Fits(stream, end, count, 12)) return false;
      std::vector<MeshVertex> vertices(count);
      for (MeshVertex& v : vertices) {
        float x, y, z;
        if (!ReadFloat(stream, x) || !ReadFloat(stream, y) || !ReadFloat(stream, z)) return false;
        // Swaps the file's y and z so that y points up: (1, 2, 3) becomes (1, 3, 2). The normal is
        // a placeholder until the faces are known.
        v.position = {x, z, y};
        v.normal = {0, 1, 0};
      }
      object->vertices = std::move(vertices);
      return true;
    }
    case 0x4120: {  // face list
      if (!object) return false;
      if (!object->faces.empty()) return true;
      uint16_t count;
      if (!ReadU16(stream, count) || !Fits(stream, end, count, 8)) return false;
      std::vector<Import3dsObject::Face> faces(count);
      for (Import3dsObject::Face& face : faces) {
        uint16_t a, b, c, flags;
        if (!ReadU16(stream, a) || !ReadU16(stream, b) || !ReadU16(stream, c) ||
            !ReadU16(stream, flags))
          return false;
        // Swapping two axes mirrors the model, so the corner order is reversed to keep faces
        // pointing outward. The flags are read only to move past them. Group 0 stays for faces
        // that no material group lists.
        face = {c, b, a, 0};
      }
      // The faces must be stored before the children are read, since material groups inside this
      // chunk write into them.
      object->faces = std::move(faces);
      return ReadChildChunks(stream, end);
    }
    case 0x4130: {  // face material group
      if (!object) return false;
      std::string name;
      if (!ReadString(stream, name)) return false;
      auto found = std::find_if(groupNames.begin(), groupNames.end(), [&](const std::string& g) {
        return platform::EqualsNoCase(g, name);
      });
      // The index is taken before push_back, which invalidates `found`. For a new name it equals
      // the old size, which is where the name then goes. Names are shared by the objects of the
      // file.
      const int group = static_cast<int>(found - groupNames.begin());
      if (found == groupNames.end()) groupNames.push_back(name);
      uint16_t count;
      if (!ReadU16(stream, count)) return false;
      for (uint16_t i = 0; i < count; ++i) {
        uint16_t face;
        if (!ReadU16(stream, face)) return false;
        if (face < object->faces.size()) object->faces[face].group = group;
      }
      return true;
    }
    case 0x4140: {  // texture coordinates
      if (!object) return false;
      uint16_t count;
      if (!ReadU16(stream, count)) return false;
      // Coordinates are matched to vertices by position, so a count that differs is ignored. This
      // also means the vertex list has to come before this chunk.
      if (count == 0 || count != object->vertices.size()) return true;
      for (MeshVertex& v : object->vertices) {
        float u, w;
        if (!ReadFloat(stream, u) || !ReadFloat(stream, w)) return false;
        v.u = u;
        // Turns the vertical texture direction round: 0.25 in the file becomes 0.75.
        v.v = 1.0f - w;
      }
      return true;
    }
    case 0x4160: {  // mesh matrix
      if (!object) return false;
      float f[12];
      for (float& value : f)
        if (!ReadFloat(stream, value)) return false;
      Matrix& m = object->matrix;
      // The file holds three axis rows and then the origin. Both the columns and the axis rows are
      // swapped to match the y/z swap of the vertices: row 1 comes from the file's third row, and
      // an origin (f9, f10, f11) becomes (f9, f11, f10).
      const int rows[4][3] = {{0, 2, 1}, {6, 8, 7}, {3, 5, 4}, {9, 11, 10}};
      for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) m.m[r][c] = f[rows[r][c]];
        m.m[r][3] = r == 3 ? 1.0f : 0.0f;
      }
      return true;
    }
    case 0xAFFF:  // material entry
      materials.push_back(std::make_unique<Import3dsMaterial>());
      return ReadChildChunks(stream, end);
    case 0xA000:  // material name
      if (!material) return false;
      return ReadString(stream, material->name);
    case 0xA020: {  // diffuse colour
      if (!material) return false;
      // Colour chunks met while this is off are ignored. The flag is cleared again whether or not
      // the children could be read.
      inDiffuse = true;
      const bool ok = ReadChildChunks(stream, end);
      inDiffuse = false;
      return ok;
    }
    case 0x0011: {  // 24-bit colour
      if (!inDiffuse || !material) return true;
      uint8_t rgb[3];
      if (stream.Read(rgb, 3) != 3) return false;
      // Packs red lowest and sets the top byte to full: 255, 128, 0 gives 0xFF0080FF, the order
      // MakeMaterial unpacks.
      material->colour = 0xFF000000u + (static_cast<uint32_t>(rgb[2]) << 16) +
                         (static_cast<uint32_t>(rgb[1]) << 8) + rgb[0];
      return true;
    }
    case 0xA300: {  // map file name
      if (!material) return false;
      if (!ReadString(stream, material->textureName)) return false;
      const std::string copy = CopyImportedTexture(material->textureName, sourceFolder, destFolder,
                                                   texturePrefix, &leftOutTextures);
      // Without a copy the name from the file stays, and MakeMaterial later asks for the texture
      // under that name.
      if (!copy.empty()) material->textureName = copy;
      return true;
    }
    default:
      return true;
  }
}

std::unique_ptr<Model> Import3dsFromStream(Import3dsReader& reader, DataStream& stream) {
  if (!reader.ReadChunk(stream, stream.Size())) {
    LogError("3DS Import failed - error reading file");
    return nullptr;
  }
  for (auto& object : reader.objects) {
    const size_t count = object->vertices.size();
    // Done after reading because faces may precede their vertices in the file. The unsigned cast
    // turns a negative index into a large one, so a single comparison covers both ends. The
    // indexing below relies on this.
    std::erase_if(object->faces, [count](const Import3dsObject::Face& f) {
      return static_cast<unsigned>(f.a) >= count || static_cast<unsigned>(f.b) >= count ||
             static_cast<unsigned>(f.c) >= count;
    });
  }
  // Guarantees at least one material, so that index 0, the fallback for unmatched groups, exists.
  if (reader.materials.empty()) {
    reader.materials.push_back(std::make_unique<Import3dsMaterial>());
    reader.groupNames.resize(1);
  }
  // Puts materials that look the same next to one another, so their faces can end up in one mesh.
  // It must precede the table below, which stores positions in the sorted list.
  std::stable_sort(reader.materials.begin(), reader.materials.end(),
                   [](const auto& a, const auto& b) {
                     if (a->colour != b->colour) return a->colour < b->colour;
                     return platform::CompareNoCase(a->textureName, b->textureName) < 0;
                   });
  auto model = std::make_unique<Model>("Import3DS" + std::to_string(NextImportNumber()));
  model->Clear();
  // Maps a group name's index to a material's index. Names match without regard to case, the first
  // match wins, and a name without a material keeps 0.
  std::vector<int> table(reader.groupNames.size(), 0);
  for (size_t j = 0; j < table.size(); ++j)
    for (size_t k = 0; k < reader.materials.size(); ++k)
      if (platform::EqualsNoCase(reader.materials[k]->name, reader.groupNames[j])) {
        table[j] = static_cast<int>(k);
        break;
      }
  for (auto& object : reader.objects) {
    if (object->vertices.empty() || object->faces.empty()) continue;
    auto part = std::make_unique<ModelPart>(object->name, model.get());
    part->SetLocalTransform(object->matrix);
    // The vertices are moved by the inverse of the part's own transform, so applying that
    // transform puts them back where the file had them.
    Matrix inverse = object->matrix;
    inverse.Invert();
    for (MeshVertex& v : object->vertices) {
      inverse.TransformPoints(&v.position, 1);
      // A nearly singular matrix throws the points out of any sane range.
      if (!(std::fabs(v.position.x) <= kMaxCoordinate &&
            std::fabs(v.position.y) <= kMaxCoordinate &&
            std::fabs(v.position.z) <= kMaxCoordinate)) {
        LogError("3DS Import failed - error reading file");
        return nullptr;
      }
    }
    // From here on `group` is an index into the materials, no longer into the group names. Without
    // any group names the table is empty and faces fall to material 0.
    for (auto& face : object->faces)
      face.group = face.group >= 0 && static_cast<size_t>(face.group) < table.size()
                       ? table[static_cast<size_t>(face.group)]
                       : 0;
    std::stable_sort(object->faces.begin(), object->faces.end(),
                     [](const auto& a, const auto& b) { return a.group < b.group; });
    std::vector<MeshVertex>& vertices = object->vertices;
    // Clears the placeholders, then sums the face normals at each vertex. Faces that share a
    // vertex are therefore shaded smoothly across it.
    for (MeshVertex& v : vertices) v.normal = {0, 0, 0};
    for (const auto& f : object->faces) {
      const Plane plane = Plane::FromPoints(vertices[static_cast<size_t>(f.a)].position,
                                            vertices[static_cast<size_t>(f.b)].position,
                                            vertices[static_cast<size_t>(f.c)].position);
      const Point3 n{plane.a, plane.b, plane.c};
      for (int i : {f.a, f.b, f.c})
        vertices[static_cast<size_t>(i)].normal = vertices[static_cast<size_t>(i)].normal + n;
    }
    for (MeshVertex& v : vertices) {
      const float length = v.normal.Normalize();
      // Written as a negated test so that NaN is caught too. A vertex used by no face, or whose
      // face normals cancel out, gets an upward normal.
      if (!(length >= 1e-5f) || !std::isfinite(length)) v.normal = {0, 1, 0};
    }
    MeshBuilder builder(true);
    const Import3dsMaterial* current =
        reader.materials[static_cast<size_t>(object->faces.front().group)].get();
    std::string textureName = current->textureName;
    uint32_t colour = current->colour;
    MeshList meshes;
    // Emits what has gathered under the current texture and colour, which are captured by
    // reference. It therefore has to run before those two are changed.
    auto flush = [&] {
      if (!builder.indices.empty() && builder.ActiveList().size() > 2)
        builder.EmitMesh(meshes, MakeMaterial(textureName, colour), true);
      builder.Clear();
    };
    for (const auto& f : object->faces) {
      if (f.a == f.b && f.b == f.c) continue;
      const Import3dsMaterial& m = *reader.materials[static_cast<size_t>(f.group)];
      // Compares looks, not material indices, so neighbouring materials with equal texture and
      // colour go on filling the same mesh.
      if (!platform::EqualsNoCase(m.textureName, textureName) || m.colour != colour) {
        flush();
        textureName = m.textureName;
        colour = m.colour;
      }
      builder.AddTriangle(vertices[static_cast<size_t>(f.a)], vertices[static_cast<size_t>(f.b)],
                          vertices[static_cast<size_t>(f.c)]);
    }
    // The last run of faces is followed by no change of material, so it would be lost without this
    // call.
    flush();
    if (meshes.empty()) continue;
    part->AppendMeshes(std::move(meshes));
    model->Root()->AddChild(std::move(part));
  }
  if (model->Root()->CountMeshes() == 0) {
    LogError("3DS Import failed - model is empty");
    return nullptr;
  }
  // Measured once the parts are attached. The shift centres x and z and sets the lowest point at y
  // = 0: a box of x 10 to 30, y 4 to 9, z -6 to 2 moves by (-20, -4, 2).
  const Box3 box = model->GetBounds();
  Matrix centre;
  centre.TranslateXYZ(-(box.minX + box.maxX) / 2, -box.minY, -(box.minZ + box.maxZ) / 2);
  model->Root()->SetLocalTransform(centre);
  model->MakeUnique(false);
  LogMessage("3DS Import successful");
  return model;
}

std::unique_ptr<Model> Import3ds(Import3dsReader& reader, std::string_view sourcePath,
                                 std::string_view destPath) {
  const std::string source = GetFullDataPath(sourcePath);
  const std::string dest = GetFullDataPath(destPath);
  reader.sourceFolder = GetFullFolderOfPath(source);
  reader.destFolder = GetFullFolderOfPath(dest);
  reader.texturePrefix = GetFileTitle(dest) + "_";
  LogMessage("Importing %s to %s", source.c_str(), dest.c_str());
  CreateFolderPath(reader.destFolder);
  SuperFileMgr* files = GetSuperFileMgr();
  // A missing file manager and a file that cannot be opened both leave the stream null and end the
  // import the same way.
  std::unique_ptr<DataStream> stream = files ? files->Open(source, TextMode::kAnsi) : nullptr;
  if (!stream) {
    LogError("3DS Import failed - error reading file");
    return nullptr;
  }
  return Import3dsFromStream(reader, *stream);
}

}  // namespace caldrix
