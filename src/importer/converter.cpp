#include "importer/converter.h"

#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "models/importexitcodes.h"
#include "models/model.h"
#include "persist/dynmemstream.h"
#include "persist/nativepath.h"
#include "platform/files.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// Everything the converter says goes to its log, one line at a time.
class ImportLog {
 public:
  explicit ImportLog(const ConverterLog& sink) : sink_(sink) {}
  void Line(const std::string& text) {
    if (sink_) sink_(text);
  }

 private:
  const ConverterLog& sink_;
};

struct Triangle {
  MeshVertex corners[3];
};

// The triangles of one source mesh placed by its node, in the program's frame.
struct PlacedMesh {
  std::string partName;
  unsigned material = 0;
  std::vector<Triangle> triangles;
};

// Assimp's frame is right-handed with Y up, ours left-handed with Y up: mirroring Z turns the
// one into the other, and the mirror reverses the corners' turn, so faces are read backwards.
Point3 ToProgram(const aiVector3D& p) { return {p.x, p.y, -p.z}; }

void CollectNode(const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent,
                 std::vector<PlacedMesh>& out) {
  const aiMatrix4x4 world = parent * node.mTransformation;
  aiMatrix3x3 normalMatrix(world);
  normalMatrix.Inverse().Transpose();
  for (unsigned m = 0; m < node.mNumMeshes; ++m) {
    if (node.mMeshes[m] >= scene.mNumMeshes) continue;
    const aiMesh& mesh = *scene.mMeshes[node.mMeshes[m]];
    PlacedMesh placed;
    placed.partName = node.mName.C_Str();
    placed.material = mesh.mMaterialIndex;
    const aiVector3D* uvs = mesh.HasTextureCoords(0) ? mesh.mTextureCoords[0] : nullptr;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      if (face.mNumIndices != 3) continue;
      const unsigned order[3] = {face.mIndices[0], face.mIndices[2], face.mIndices[1]};
      if (order[0] >= mesh.mNumVertices || order[1] >= mesh.mNumVertices ||
          order[2] >= mesh.mNumVertices)
        continue;
      Triangle triangle;
      for (int c = 0; c < 3; ++c) {
        const unsigned i = order[c];
        MeshVertex& v = triangle.corners[c];
        v.position = ToProgram(world * mesh.mVertices[i]);
        aiVector3D n = mesh.mNormals ? normalMatrix * mesh.mNormals[i] : aiVector3D(0, 1, 0);
        n.NormalizeSafe();
        v.normal = ToProgram(n);
        // Our texture rows run from the top of the picture.
        if (uvs) v.u = uvs[i].x, v.v = 1.0f - uvs[i].y;
      }
      placed.triangles.push_back(triangle);
    }
    if (!placed.triangles.empty()) out.push_back(std::move(placed));
  }
  for (unsigned c = 0; c < node.mNumChildren; ++c)
    CollectNode(scene, *node.mChildren[c], world, out);
}

class Converter {
 public:
  Converter(const fs::path& source, const fs::path& destination, ImportLog& log)
      : source_(source), destination_(destination), log_(log) {}

  int Run() {
    std::error_code error;
    if (!fs::is_regular_file(source_, error)) {
      log_.Line("Source " + source_.string() + " cannot be read");
      return kImportExitSourceUnreadable;
    }
    Assimp::Importer importer;
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                                aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    // Normals made for files without them keep hard edges where faces meet at a sharp angle.
    importer.SetPropertyFloat(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, 60.0f);
    const aiScene* scene = importer.ReadFile(
        source_.string(), aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                              aiProcess_GenSmoothNormals | aiProcess_SortByPType |
                              aiProcess_ValidateDataStructure | aiProcess_FindInvalidData);
    if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
      log_.Line("Source " + source_.string() +
                " is not a model this converter reads: " + importer.GetErrorString());
      return kImportExitSourceInvalid;
    }
    std::vector<PlacedMesh> meshes;
    CollectNode(*scene, *scene->mRootNode, aiMatrix4x4(), meshes);
    if (meshes.empty()) {
      log_.Line("Source " + source_.string() + " holds no triangles");
      return kImportExitEmptyModel;
    }
    if (!fs::is_directory(destination_.parent_path(), error) &&
        !fs::create_directories(destination_.parent_path(), error)) {
      log_.Line("Folder " + destination_.parent_path().string() + " cannot be made");
      return kImportExitFolderNotWritable;
    }
    std::vector<MaterialRef> materials;
    for (unsigned m = 0; m < scene->mNumMaterials; ++m)
      materials.push_back(MakeMaterial(*scene, *scene->mMaterials[m]));
    Model model(PortableFromNative(destination_));
    BuildModel(model, meshes, materials);
    return Write(model);
  }

 private:
  MaterialRef MakeMaterial(const aiScene& scene, const aiMaterial& source) {
    aiColor4D diffuse(1, 1, 1, 1);
    source.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
    float opacity = 1.0f;
    if (source.Get(AI_MATKEY_OPACITY, opacity) != AI_SUCCESS) opacity = 1.0f;
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    Texture* texture = nullptr;
    aiString file;
    if (source.GetTexture(aiTextureType_DIFFUSE, 0, &file) == AI_SUCCESS) {
      const std::string copy = CopyTexture(scene, file.C_Str());
      if (!copy.empty()) texture = GetTexture(copy, 0);
    }
    // A texture carries the colour itself; the diffuse colour only tints plain surfaces.
    const Float4 color =
        texture ? Float4{1, 1, 1, opacity} : Float4{diffuse.r, diffuse.g, diffuse.b, opacity};
    auto material = std::make_shared<Material>(
        Material::FromColor(color, texture, 0, opacity < 0.99999f ? 125 : -1, texture != nullptr));
    material->name = source.GetName().C_Str();
    return material;
  }

  // Copies the texture a material names into the destination's folder; the portable path of
  // the copy, or empty when the texture cannot be found or written (the surface stays plain).
  std::string CopyTexture(const aiScene& scene, const std::string& name) {
    if (name.empty()) return {};
    const auto done = copies_.find(name);
    if (done != copies_.end()) return done->second;
    std::string& result = copies_[name];
    const fs::path folder = destination_.parent_path();
    const std::string prefix = destination_.stem().string() + "_";
    std::error_code error;
    if (const aiTexture* embedded = scene.GetEmbeddedTexture(name.c_str())) {
      // Only embedded files (PNG, JPEG ...) are kept; raw pixel arrays are not.
      if (embedded->mHeight != 0) return result;
      std::string hint = embedded->achFormatHint;
      if (hint.empty() || hint.find_first_of("/\\.") != std::string::npos) hint = "png";
      const fs::path target =
          folder / (prefix + "embedded" + std::to_string(copies_.size()) + "." + hint);
      std::ofstream out(target, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(embedded->pcData), embedded->mWidth);
      if (!out.good()) {
        log_.Line("Texture " + target.string() + " cannot be written");
        return result;
      }
      result = PortableFromNative(target);
      return result;
    }
    std::string relative = name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    fs::path found = source_.parent_path() / relative;
    // Files often name textures by a path of the machine they were made on: the file name
    // beside the source is the one that is there.
    if (!fs::is_regular_file(found, error))
      found = source_.parent_path() / fs::path(relative).filename();
    if (!fs::is_regular_file(found, error)) {
      log_.Line("Texture " + name + " not found");
      return result;
    }
    // A model names its textures; it does not choose which of the user's files are copied.
    // Only files in the model's own folder and below it are taken, judged after ".." and
    // links are resolved.
    if (!IsInsideFolder(found, source_.parent_path())) {
      log_.Line(std::string(kLeftOutMark) + name);
      return result;
    }
    const fs::path target = folder / (prefix + found.filename().string());
    if (!fs::equivalent(found, target, error))
      fs::copy_file(found, target, fs::copy_options::overwrite_existing, error);
    if (error) {
      log_.Line("Texture " + found.string() + " cannot be copied to " + target.string());
      return result;
    }
    result = PortableFromNative(target);
    return result;
  }

  void BuildModel(Model& model, const std::vector<PlacedMesh>& meshes,
                  const std::vector<MaterialRef>& materials) {
    Box3 box;
    for (const PlacedMesh& placed : meshes)
      for (const Triangle& t : placed.triangles)
        for (const MeshVertex& v : t.corners) box.AddPoint(v.position);
    const Point3 shift{-(box.minX + box.maxX) / 2, -box.minY, -(box.minZ + box.maxZ) / 2};
    auto root = std::make_unique<ModelPart>("", &model);
    const MaterialRef plain =
        std::make_shared<Material>(Material::FromColor({1, 1, 1, 1}, nullptr, 0, -1, false));
    int triangles = 0;
    for (const PlacedMesh& placed : meshes) {
      MeshBuilder builder(true);
      for (const Triangle& t : placed.triangles) {
        MeshVertex c[3] = {t.corners[0], t.corners[1], t.corners[2]};
        for (MeshVertex& v : c) v.position = v.position + shift;
        builder.AddTriangle(c[0], c[1], c[2]);
      }
      MeshList list;
      builder.EmitMesh(
          list, placed.material < materials.size() ? materials[placed.material] : plain, true);
      if (list.empty()) continue;
      auto part = std::make_unique<ModelPart>(placed.partName, &model);
      part->AppendMeshes(std::move(list));
      triangles += part->CountTriangles();
      root->AddChild(std::move(part));
    }
    model.SetRootPart(std::move(root));
    log_.Line("Converted " + std::to_string(triangles) + " triangles");
  }

  int Write(const Model& model) {
    DynMemStream stream;
    if (!model.WriteStream(stream, nullptr)) {
      log_.Line("Model " + destination_.string() + " cannot be written");
      return kImportExitFileNotWritable;
    }
    // Replaced in one piece: a failure leaves no half file.
    const std::vector<uint8_t>& bytes = stream.bytes();
    const platform::FileStatus status = platform::WriteFileAtomic(
        destination_, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!status.ok()) {
      log_.Line("Model " + destination_.string() + " cannot be written");
      return kImportExitFileNotWritable;
    }
    log_.Line("Model " + destination_.string() + " written");
    return kImportExitSuccess;
  }

  fs::path source_;
  fs::path destination_;
  ImportLog& log_;
  std::map<std::string, std::string> copies_;
};

}  // namespace

int ConvertModelFile(const std::filesystem::path& source, const std::filesystem::path& destination,
                     const ConverterLog& log) {
  ImportLog lines(log);
  Converter converter(source, destination, lines);
  return converter.Run();
}

}  // namespace caldrix
