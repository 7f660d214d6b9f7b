// A command-line tool for people who make library models:
//   cxmtool info <file.cxm>            the part tree, materials, triangle counts and levels
//   cxmtool check <file.cxm>           reads the file and says whether it is sound
//   cxmtool convert <in.cxm> <out.cxm> reads any version and writes the current one
// A file that cannot be read ends the tool with one "error:" line and exit code 1; wrong
// usage with exit code 2. Texture names are resolved in the program's data library.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "materials/material.h"
#include "materials/registertypes.h"
#include "models/model.h"
#include "models/modellodset.h"
#include "objects/resourceregistries.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/superfilemgr.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

// Runs one command: the model file is read into memory, parsed into a Model, then printed, checked
// or written back in the current form. Run picks the command, Load does the reading, and Info or
// Convert work only on a model that Load accepted. The text of a failure travels through this
// global: the log sink set in main and Load fill it, and Run hands it to Fail.
std::string g_lastProblem;

// Returns false only when the file cannot be opened; an empty file gives true with no bytes and is
// left for the model reader to judge.
bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Returns the exit code 1, so a caller can print the line and leave in one statement.
int Fail(const std::string& message) {
  std::printf("error: %s\n", message.c_str());
  return 1;
}

bool Load(const std::string& path, Model& model) {
  std::string bytes;
  if (!ReadFile(path, bytes)) {
    g_lastProblem = path + " cannot be opened";
    return false;
  }
  MemStream stream;
  stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
  // Drops whatever was logged during setup, so that text found after the read belongs to this file
  // and an empty string means the reader gave no reason.
  g_lastProblem.clear();
  if (model.ReadStream(stream, nullptr)) return true;
  if (g_lastProblem.empty()) g_lastProblem = path + " is not a valid model";
  return false;
}

// Each word brings its own leading space because PrintPart appends the text directly after the
// triangle count; a part with nothing to report gives an empty string.
std::string FlagText(const ModelPart& part) {
  std::string text;
  if (!part.IsVisible()) text += " hidden";
  if (part.flags & kPartLod0) text += " lod0";
  if (part.flags & kPartLod1) text += " lod1";
  if (part.flags & kPartLod2) text += " lod2";
  if (part.bones) text += " bones=" + std::to_string(part.bones->bones.size());
  return text;
}

void PrintPart(const ModelPart& part, int depth) {
  // The empty string padded to depth * 2 makes the indent: none for the root, four spaces at depth
  // 2.
  std::printf("%*s\"%s\" meshes=%d tris=%d%s\n", depth * 2, "", part.name.c_str(),
              static_cast<int>(part.Meshes().size()), part.CountTriangles(),
              FlagText(part).c_str());
  for (const auto& child : part.Children()) PrintPart(*child, depth + 1);
}

int Info(Model& model) {
  const ModelPart& root = *model.Root();
  std::printf("parts=%d meshes=%d triangles=%d vertices=%d\n", root.CountParts(),
              root.CountMeshes(), root.CountTriangles(), root.CountVertices());
  PrintPart(root, 0);
  std::vector<Mesh*> meshes;
  model.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  std::map<std::string, int> triangles;
  std::map<std::string, std::string> textures;
  for (const Mesh* mesh : meshes) {
    const Material& material = *mesh->GetMaterial();
    // Meshes are summed by material name, so two meshes of "oak" with 300 and 600 indices give 100
    // + 200 = 300 triangles. Different materials sharing a name count as one, and the last one's
    // texture is shown.
    triangles[material.name] += mesh->IndexCount() / 3;
    textures[material.name] = material.colorTex ? material.colorTex->name() : std::string();
  }
  std::printf("materials=%d\n", static_cast<int>(triangles.size()));
  for (const auto& [name, count] : triangles) {
    std::printf("  \"%s\" tris=%d texture=\"%s\"\n", name.c_str(), count, textures[name].c_str());
  }
  if (const ModelLodSet* set = model.LodSet()) {
    std::printf("levels of detail: %d / %d / %d triangles\n", set->level(0)->CountTriangles(),
                set->level(1)->CountTriangles(), set->level(2)->CountTriangles());
  } else {
    std::printf("levels of detail: none\n");
  }
  const Box3& box = model.GetBounds();
  if (!box.IsEmpty()) {
    std::printf("size: %.1f x %.1f x %.1f\n", box.maxX - box.minX, box.maxY - box.minY,
                box.maxZ - box.minZ);
  }
  return 0;
}

int Convert(const Model& model, const std::string& out) {
  DynMemStream stream;
  // The whole model is serialized in memory first, so a failure here has not touched the disk.
  if (!model.WriteStream(stream, nullptr)) return Fail(out + " could not be written");
  // Written beside the target and renamed into place, so a failure never leaves half a file.
  const std::filesystem::path target(out);
  std::filesystem::path temp = target;
  // Appends to the full name, "rose.cxm" becoming "rose.cxm.tmp", which keeps both in one folder
  // for the rename. The inner block then closes the file before it is renamed.
  temp += ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(stream.bytes().data()),
               static_cast<std::streamsize>(stream.bytes().size()));
    // Also catches a file that could not be opened, since writing to such a stream leaves it
    // failed.
    if (!file.good()) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return Fail(out + " could not be written");
    }
  }
  std::error_code error;
  std::filesystem::rename(temp, target, error);
  if (error) {
    std::filesystem::remove(temp, error);
    return Fail(out + " could not be written");
  }
  return 0;
}

int Run(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  // argc counts the program name, so info and check need exactly 3 and convert 4; the uses of
  // argv[2] and argv[3] below rely on this test.
  const bool known = (command == "info" || command == "check") ? argc == 3
                     : command == "convert"                    ? argc == 4
                                                               : false;
  if (!known) {
    std::fprintf(stderr,
                 "usage: cxmtool info <file.cxm>\n"
                 "       cxmtool check <file.cxm>\n"
                 "       cxmtool convert <in.cxm> <out.cxm>\n");
    return 2;
  }
  Model model(argv[2]);
  if (!Load(argv[2], model)) return Fail(g_lastProblem);
  if (command == "info") return Info(model);
  if (command == "convert") return Convert(model, argv[3]);
  std::printf("ok: %d parts, %d meshes, %d triangles\n", model.Root()->CountParts(),
              model.Root()->CountMeshes(), model.Root()->CountTriangles());
  return 0;
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  // The reader's own account of a bad file becomes the error line; nothing else is shown.
  SetLogSink([](LogLevel, std::string_view text) {
    // The first message is kept, but a later one containing "could not be read" replaces it.
    if (g_lastProblem.empty() || text.find("could not be read") != std::string_view::npos)
      g_lastProblem = std::string(text);
  });
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  ResourceRegistries registries;
  SetResourceRegistries(&registries);
  RegisterMaterials();
  const int result = Run(argc, argv);
  // Teardown reverses the setup. The Model is local to Run, so it is already destroyed when the
  // materials and registries go.
  UnregisterMaterials();
  SetResourceRegistries(nullptr);
  SetSuperFileMgr(nullptr);
  return result;
}
