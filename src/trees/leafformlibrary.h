#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/box3.h"
#include "foundation/math/point3.h"

namespace caldrix {

// The folder of the leaf form models in the data library.
inline constexpr std::string_view kLeafFormFolder = "data\\hdplant\\form\\model\\";
// Forms whose file title starts so are the built-in ones of the form "Default".
inline constexpr std::string_view kBuiltInFormPrefix = "default_";

// One leaf form: a flat or curled card in its own axes (the leaf grows along +z from its
// attachment, faces +y), with its bounds.
struct LeafFormModel {
  std::string name;
  Box3 bounds;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;

  // Reads the form from a model file (a data path): the vertices and indices of its last
  // mesh, placed by their parts, and the bounds of all of them. False when the file cannot be
  // read or holds no mesh.
  bool LoadFromModel(std::string_view path);
};

// What the leaf forms need of a leaf picture: its data path and its width over its height.
struct LeafTexture {
  std::string path;
  float aspect = 1.0f;
};

// One ring of a tube of `sides` sides, diameter 1, closed by a repeated seam vertex.
struct TubeRing {
  std::vector<MeshVertex> vertices;
};

// The program's one library of leaf forms, their curled variants and the tube rings of the
// tree generator. Forms are read from the data library on first use. UI thread only.
class LeafFormLibrary {
 public:
  // The curl cache keeps at most this many variants.
  static constexpr size_t kMaxVariants = 1000;

  LeafFormLibrary();
  ~LeafFormLibrary();

  // Reads the form models of the data library's form folder (again).
  void Load();
  // Adds a form as the data library would give it: a title starting "default_" makes a
  // built-in form, any other a named one listed in the form names.
  void AddForm(LeafFormModel form);
  // "Default" followed by the named forms, in listing order.
  const std::vector<std::string>& GetFormNames();
  // The form of a slot: form index 0 picks the built-in card for the curl type and angle (the
  // "b" variant for pictures more than 1.5 times as wide as high), k >= 1 the named form k.
  // Null when there is none.
  const LeafFormModel* FindForm(int32_t formIndex, int32_t curlType, float curlAngle,
                                const LeafTexture* texture);
  // The slot's leaf, curled by its curl settings: the form's vertices and indices, the
  // attachment point and whether the picture has an open base. Curled variants are cached.
  // Without a form the outputs stay as they were.
  void GetLeafGeometry(int32_t formIndex, int32_t curlType, float curlAngle,
                       const LeafTexture* texture, std::vector<MeshVertex>& vertices,
                       std::vector<uint32_t>& indices, Point3* pivot = nullptr,
                       bool* openBase = nullptr);
  // Bends `vertices` (of `form`) about X and/or Z by the curl; sets the pivot and open base.
  void CurlLeaf(const LeafFormModel& form, int32_t curlType, float curlAngle,
                std::string_view texturePath, std::vector<MeshVertex>& vertices, Point3& pivot,
                bool& openBase);
  // Whether the leaf picture's bottom edge is empty (the leaf stands on its own base), tested
  // once per picture.
  bool HasOpenBase(std::string_view texturePath);

  // The ring of `sides` (3..8) sides.
  const TubeRing& GetTubeRing(int sides) const;
  size_t VariantCount() const { return variants_.size(); }

 private:
  struct Variant {
    const LeafFormModel* form = nullptr;
    std::string texturePath;
    int32_t curlType = 0;
    float curlAngle = 0.0f;
    std::vector<MeshVertex> vertices;
    uint64_t created = 0;
    Point3 pivot;
    bool openBase = false;
  };

  void BuildTubeRings();
  void LoadIfNeeded();

  std::vector<std::unique_ptr<LeafFormModel>> forms_;
  std::vector<std::unique_ptr<LeafFormModel>> builtInForms_;
  std::map<std::string, bool, std::less<>> baseTests_;
  std::vector<std::string> names_;
  std::vector<Variant> variants_;
  uint64_t variantClock_ = 0;
  std::array<TubeRing, 9> rings_;
  bool loaded_ = false;
};

// The program's library (made by the application at start-up); null before and after.
void SetLeafFormLibrary(LeafFormLibrary* library);
LeafFormLibrary* GetLeafFormLibrary();
// The form names of the program's library; just "Default" without one.
const std::vector<std::string>& LeafFormNames();
// The index of `name` (compared without case) in LeafFormNames, 0 when absent.
int32_t FindLeafFormIndex(std::string_view name);

// The built-in leaf card `name` ("default_quada" ... "default_curlxyb"): a card one unit long
// along +z from its base, one ("a") or two ("b") units wide, facing +y, divided along the axes
// its curl bends. Empty for other names. tools/makeseeds writes these into the data library.
LeafFormModel MakeBuiltInLeafForm(std::string_view name);
// The titles of the built-in cards.
const std::vector<std::string>& BuiltInLeafFormNames();

}  // namespace caldrix
