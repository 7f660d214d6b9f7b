// Writes the starter character library into the data library: two skinned people (a woman
// with long hair drawn in two passes and a man whose short hair is fur) with their standing
// idles and their walk, a seated man without clips among the posed figures, the folders'
// ".inf" files, the clip that stands in for any clip that cannot be read, and the
// walkthrough's wildlife: three birds, eight koi with a pellet of their food and six
// butterflies, with their clips. Each figure's bones hang from "root_bone", the pelvis, so that
// the clip library finds how far a clip carries the figure. Figures and birds face -z, fish and
// butterflies +z. Run it again to remake them.
// Usage: makecharacters [program folder]   (the source tree's by default)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "animation/anim.h"
#include "environment/quaternion.h"
#include "materials/material.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "mesh/meshmaterial.h"
#include "models/model.h"
#include "objects/resourceregistries.h"
#include "persist/filestream.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "render/textures/imagefiles.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;

struct Look {
  Float4 skin;
  Float4 hair;
  Float4 top;
  Float4 legs;
  Float4 shoes;
  bool skirt = false;
  float size = 1.0f;  // the man's proportions times this
};

// A plain colour material of the rigid wildlife models.
MaterialRef Paint(const Float4& color, const char* name) {
  auto material = std::make_shared<Material>(Material::FromColor(color, nullptr, 0, -1, false));
  material->name = name;
  return material;
}

// A rounded lump about `centre`: stacked frustums of a sphere stretched by (rx, ry, rz).
void AddBall(MeshBuilder& builder, const Point3& centre, float rx, float ry, float rz) {
  constexpr int kSlices = 6;
  for (int i = 0; i < kSlices; ++i) {
    const float a0 = -kPi / 2 + kPi * static_cast<float>(i) / kSlices;
    const float a1 = -kPi / 2 + kPi * static_cast<float>(i + 1) / kSlices;
    const float y0 = std::sin(a0), y1 = std::sin(a1);
    Matrix m;
    m.ScaleXYZ(rx, ry, rz);
    m.TranslateXYZ(centre.x, centre.y + y0 * ry, centre.z);
    // Heights are in the unit sphere's terms, scaled by ry in the matrix.
    builder.AddCylinder(y1 - y0, std::cos(a0), std::cos(a1), i == 0, 1.0f / 36.0f, 10, true, &m);
  }
}

void AddBlock(MeshBuilder& builder, float x0, float y0, float z0, float x1, float y1, float z1) {
  Box3 box;
  box.AddPoint({x0, y0, z0});
  box.AddPoint({x1, y1, z1});
  builder.AddBox(box, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
}

// A limb hanging from its joint: a tapered cylinder down the part's -y.
void AddLimb(MeshBuilder& builder, float length, float top, float bottom) {
  Matrix m;
  m.TranslateXYZ(0, -length, 0);
  builder.AddCylinder(length, bottom, top, true, 1.0f / 36.0f, 8, true, &m);
}

// A rigid part of a wildlife model at `at` in its parent, holding one mesh per builder.
ModelPart& AddPart(ModelPart& parent, Model& model, const std::string& name, const Point3& at,
                   const std::vector<std::pair<MeshBuilder*, MaterialRef>>& meshes) {
  auto part = std::make_unique<ModelPart>(name, &model);
  Matrix local;
  local.Translate(at);
  part->SetLocalTransform(local);
  for (const auto& [builder, material] : meshes) {
    MeshList list;
    builder->EmitMesh(list, material, true);
    for (auto& mesh : list) part->AddMesh(std::move(mesh));
  }
  return parent.AddChild(std::move(part));
}

// A skinned figure: empty bone parts placed at their joints (the clips move these), and one
// part "body" whose meshes follow them, one mesh per material. Each piece is built in its
// bone's frame; near the joint it hangs from, a piece blends into its parent bone so that the
// joint bends smoothly.
class SkinnedFigure {
 public:
  explicit SkinnedFigure(Model& model) : model_(model) {
    root_ = std::make_unique<ModelPart>("", &model);
  }

  ModelPart& Root() { return *root_; }

  // A bone named `name` at `at` in its parent's frame (null parent: under the model's root).
  void AddBone(const std::string& name, const std::string& parent, const Point3& at) {
    auto part = std::make_unique<ModelPart>(name, &model_);
    Matrix local;
    local.Translate(at);
    part->SetLocalTransform(local);
    Bone bone{name, FindBone(parent), local, nullptr};
    if (bone.parent >= 0) bone.world.Multiply(bones_[static_cast<size_t>(bone.parent)].world);
    ModelPart& host = bone.parent >= 0 ? *bones_[static_cast<size_t>(bone.parent)].part : *root_;
    bone.part = &host.AddChild(std::move(part));
    bones_.push_back(std::move(bone));
  }

  // The builder's triangles, in bone `bone`'s frame, worn in `material`; vertices less than
  // `blend` below the joint share their weight with the parent bone.
  void AddPiece(const std::string& bone, MeshBuilder& builder, const MaterialRef& material,
                float blend = 0.0f) {
    MeshList list;
    builder.EmitMesh(list, material, true);
    const int self = FindBone(bone);
    const int parent = self >= 0 ? bones_[static_cast<size_t>(self)].parent : -1;
    Batch& batch = batches_[material->name];
    batch.material = material;
    for (const auto& mesh : list) {
      const MeshGeometry& g = mesh->Geometry();
      const auto first = static_cast<uint32_t>(batch.vertices.size());
      for (MeshVertex v : g.vertices) {
        SkinWeights w;
        w.bones[0] = static_cast<uint8_t>(self + 1);
        w.weights[0] = 1.0f;
        if (blend > 0.0f && parent >= 0 && v.position.y > -blend) {
          w.weights[0] = 0.5f + 0.5f * std::clamp(-v.position.y / blend, 0.0f, 1.0f);
          w.bones[1] = static_cast<uint8_t>(parent + 1);
          w.weights[1] = 1.0f - w.weights[0];
        }
        const Matrix& world = bones_[static_cast<size_t>(self)].world;
        world.TransformPoints(&v.position, 1);
        world.TransformNormal(v.normal, true);
        batch.vertices.push_back(v);
        batch.weights.push_back(w);
      }
      for (uint32_t index : g.indices) batch.indices.push_back(first + index);
    }
  }

  // Gives each bone its offset (the inverse of its rest placement) and adds the skinned body.
  void Finish() {
    std::vector<std::string> names;
    for (Bone& bone : bones_) {
      Matrix offset = bone.world;
      offset.Invert();
      bone.part->boneOffset = std::make_unique<Matrix>(offset);
      names.push_back(bone.name);
    }
    auto body = std::make_unique<ModelPart>("body", &model_);
    body->bones = std::make_unique<BoneList>(std::move(names));
    for (auto& [name, batch] : batches_) {
      MeshArrays arrays;
      arrays.vertices = batch.vertices.data();
      arrays.vertexCount = static_cast<int>(batch.vertices.size());
      arrays.indices = batch.indices.data();
      arrays.indexCount = static_cast<int>(batch.indices.size());
      arrays.skinWeights = batch.weights.data();
      if (auto mesh = Mesh::CreateFromArrays(arrays, batch.material, false))
        body->AddMesh(std::move(mesh));
    }
    root_->AddChild(std::move(body));
    model_.SetRootPart(std::move(root_));
  }

 private:
  struct Bone {
    std::string name;
    int parent = -1;
    Matrix world;  // the rest placement in the model
    ModelPart* part = nullptr;
  };
  struct Batch {
    MaterialRef material;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SkinWeights> weights;
  };
  int FindBone(const std::string& name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
      if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
  }

  Model& model_;
  std::unique_ptr<ModelPart> root_;
  std::vector<Bone> bones_;
  std::map<std::string, Batch> batches_;
};

// The rest positions of the joints, relative to their parents.
struct Skeleton {
  float size = 1.0f;
  Point3 Hip() const { return {0, 36 * size, 0}; }
  Point3 Spine() const { return {0, 4 * size, 0}; }
  Point3 Head() const { return {0, 20 * size, 0}; }
  Point3 Shoulder(float side) const { return {side * 9.5f * size, 18.5f * size, 0}; }
  Point3 Elbow() const { return {0, -12 * size, 0}; }
  Point3 Thigh(float side) const { return {side * 4 * size, -2 * size, 0}; }
  Point3 Knee() const { return {0, -17 * size, 0}; }
};

// The materials of a figure: skin as skinned meshes draw it, hair as hair (two passes) or, for
// short hair, as fur.
struct Wardrobe {
  MaterialRef skin, hair, top, legs, shoes, pelvis;
};

MaterialRef SkinPaint(const Float4& color, const char* name, int group = kSkinnedGroup,
                      Texture* texture = nullptr) {
  auto material =
      std::make_shared<Material>(Material::FromColor(color, texture, 0, group, false));
  material->name = name;
  return material;
}

// Long hair's strands in the hair's colour (a textured material is not tinted) with soft
// edges, 128 x 128 and tiling.
// Across u each strand is solid in its middle (the cut-out pass) and fades towards its
// neighbours (the blended pass); along v the strands thin out a little, so that every strand
// has its soft ends.
constexpr const char* kHairStrandsPath = "data\\character\\texture\\Hair_Strands.dds";

bool WriteHairStrands(const Float4& colour) {
  constexpr uint32_t kSide = 128;
  constexpr float kStrands = 16.0f;
  ScratchImage picture;
  if (!picture.Initialize(pixelformat::kR8G8B8A8Unorm, kSide, kSide)) return false;
  std::span<uint8_t> pixels = picture.Level(0);
  for (uint32_t y = 0; y < kSide; ++y) {
    const float along = 0.85f + 0.15f * std::cos(2.0f * kPi * static_cast<float>(y) / kSide);
    for (uint32_t x = 0; x < kSide; ++x) {
      // 1 in a strand's middle, 0 halfway to the next.
      const float phase = static_cast<float>(x) * kStrands / kSide;
      const float across = std::fabs(std::cos(kPi * phase));
      const float alpha = std::clamp(0.12f + 0.88f * across * along, 0.0f, 1.0f);
      uint8_t* p = &pixels[(y * kSide + x) * 4];
      const float rgb[3] = {colour.x, colour.y, colour.z};
      for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>(std::lround(std::clamp(rgb[c], 0.0f, 1.0f) * 255.0f));
      p[3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
    }
  }
  return SaveImageByExtension(kHairStrandsPath, picture);
}

Wardrobe Dress(const Look& look) {
  Wardrobe w;
  w.skin = SkinPaint(look.skin, "skin");
  // The material's name carries its shader through the model file.
  w.hair = look.skirt ? SkinPaint(look.hair, "hair_shader_hair", kHairShader,
                                  GetTexture(kHairStrandsPath, 0))
                      : SkinPaint(look.hair, "hair_shader_fur", kFurShader);
  w.top = SkinPaint(look.top, "top");
  w.legs = SkinPaint(look.skirt ? look.skin : look.legs, "legs");
  w.shoes = SkinPaint(look.shoes, "shoes");
  w.pelvis = look.skirt ? w.top : SkinPaint(look.legs, "pelvis");
  return w;
}

void AddArm(SkinnedFigure& figure, const Wardrobe& w, const Look& look, float side,
            const char* upper, const char* lower) {
  const Skeleton bones{look.size};
  const float s = look.size;
  figure.AddBone(upper, "spine", bones.Shoulder(side));
  figure.AddBone(lower, upper, bones.Elbow());
  MeshBuilder sleeve(true), forearm(true);
  AddLimb(sleeve, 12 * s, 2.0f * s, 1.7f * s);
  AddLimb(forearm, 11 * s, 1.5f * s, 1.2f * s);
  AddBall(forearm, {0, -12 * s, 0}, 1.5f * s, 2.0f * s, 1.0f * s);
  figure.AddPiece(upper, sleeve, w.top, 3.0f * s);
  figure.AddPiece(lower, forearm, w.skin, 2.5f * s);
}

void AddLeg(SkinnedFigure& figure, const Wardrobe& w, const Look& look, float side,
            const char* upper, const char* lower) {
  const Skeleton bones{look.size};
  const float s = look.size;
  figure.AddBone(upper, "root_bone", bones.Thigh(side));
  figure.AddBone(lower, upper, bones.Knee());
  MeshBuilder thigh(true), shin(true), shoe(true);
  AddLimb(thigh, 17 * s, 3.0f * s, 2.3f * s);
  AddLimb(shin, 16 * s, 2.2f * s, 1.6f * s);
  AddBlock(shoe, -1.9f * s, -19 * s, -7 * s, 1.9f * s, -16 * s, 2 * s);
  figure.AddPiece(upper, thigh, w.legs, 3.0f * s);
  figure.AddPiece(lower, shin, w.legs, 3.0f * s);
  figure.AddPiece(lower, shoe, w.shoes);
}

bool WriteFigure(const std::string& path, const Look& look) {
  Model model(path);
  SkinnedFigure figure(model);
  const Skeleton bones{look.size};
  const Wardrobe w = Dress(look);
  const float s = look.size;
  figure.AddBone("root_bone", "", bones.Hip());
  figure.AddBone("spine", "root_bone", bones.Spine());
  figure.AddBone("head", "spine", bones.Head());
  MeshBuilder pelvis(true), skirt(true), torso(true), head(true), hair(true);
  AddBlock(pelvis, -7 * s, -3 * s, -4 * s, 7 * s, 4 * s, 4 * s);
  if (look.skirt) {
    Matrix m;
    m.TranslateXYZ(0, -14 * s, 0);
    skirt.AddCylinder(17 * s, 10 * s, 7 * s, true, 1.0f / 36.0f, 12, true, &m);
  }
  Matrix chest;
  chest.ScaleXYZ(1.0f, 1.0f, 0.55f);
  torso.AddCylinder(19 * s, 7 * s, 8.5f * s, true, 1.0f / 36.0f, 12, true, &chest);
  Matrix neck;
  neck.TranslateXYZ(0, -1 * s, 0);
  head.AddCylinder(3 * s, 1.8f * s, 1.8f * s, false, 1.0f / 36.0f, 8, true, &neck);
  AddBall(head, {0, 6 * s, 0}, 3.6f * s, 4.6f * s, 4.0f * s);
  AddBall(hair, {0, 7.5f * s, 0.6f * s}, 3.9f * s, 3.6f * s, 4.1f * s);
  if (look.skirt) AddBall(hair, {0, 3.5f * s, 2.2f * s}, 3.5f * s, 4.5f * s, 2.2f * s);
  figure.AddPiece("root_bone", pelvis, w.pelvis);
  if (look.skirt) figure.AddPiece("root_bone", skirt, w.top);
  figure.AddPiece("spine", torso, w.top);
  figure.AddPiece("head", head, w.skin, 1.5f * s);
  figure.AddPiece("head", hair, w.hair);
  AddArm(figure, w, look, -1, "l_upperarm", "l_forearm");
  AddArm(figure, w, look, 1, "r_upperarm", "r_forearm");
  AddLeg(figure, w, look, -1, "l_thigh", "l_shin");
  AddLeg(figure, w, look, 1, "r_thigh", "r_shin");
  figure.Finish();
  return model.SaveToFile(path, nullptr);
}

// A seated man: the same parts, posed once into the model itself.
bool WriteSeatedFigure(const std::string& path, const Look& look) {
  if (!WriteFigure(path, look)) return false;
  Model model(path);
  model.Load();
  ModelPart* root = model.Root();
  if (!root) return false;
  auto bend = [&](const char* name, float angleX) {
    ModelPart* part = root->FindByName(name);
    if (!part) return;
    Matrix m;
    m.RotateX(angleX);
    m.Multiply(part->local);
    part->SetLocalTransform(m);
  };
  // Thighs forward, shins down again, forearms onto the lap.
  bend("l_thigh", 85 * kDeg);
  bend("r_thigh", 85 * kDeg);
  bend("l_shin", -85 * kDeg);
  bend("r_shin", -85 * kDeg);
  bend("l_forearm", 60 * kDeg);
  bend("r_forearm", 60 * kDeg);
  if (ModelPart* hips = root->FindByName("root_bone")) {
    Matrix m;
    m.TranslateXYZ(0, 18 * look.size, 0);
    hips->SetLocalTransform(m);
  }
  return model.SaveToFile(path, nullptr);
}

// ---- Clips ----------------------------------------------------------------------------------

// The turn of `angle` radians about an axis (unit length).
Quaternion Turn(const Point3& axis, float angle) {
  const float s = std::sin(angle * 0.5f);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

// The sign of a turn about x that swings a hanging limb forward (towards -z).
float ForwardSign() {
  const Matrix m = QuaternionToMatrix(Turn({1, 0, 0}, 0.5f));
  Point3 foot;
  m.TransformCoord(foot, {0, -1, 0});
  return foot.z < 0 ? 1.0f : -1.0f;
}

// One joint's pose at a phase of the clip: its rotation and position.
struct JointPose {
  Quaternion rotation{0, 0, 0, 1};
  Point3 position;
};
using PoseAt = std::function<JointPose(float phase)>;

struct TrackMotion {
  const char* part;
  PoseAt pose;
};

bool WriteClip(const std::string& path, float duration,
               const std::vector<TrackMotion>& motions) {
  Anim clip(path);
  clip.duration = duration;
  constexpr float kStep = 0.1f;
  const int steps = std::max(1, static_cast<int>(std::lround(duration / kStep)));
  for (const TrackMotion& motion : motions) {
    AnimTrack track;
    track.partName = motion.part;
    for (int i = 0; i <= steps; ++i) {
      const float phase = static_cast<float>(i) / static_cast<float>(steps);
      const JointPose pose = motion.pose(phase);
      AnimKey key;
      key.time = phase * duration;
      key.position = pose.position;
      key.rotation = pose.rotation;
      key.scale = {1, 1, 1};
      track.keys.push_back(key);
    }
    clip.tracks.push_back(std::move(track));
  }
  FileStream file;
  if (!file.Open(path, FileStream::kCreate, TextMode::kAnsi)) return false;
  const bool written = clip.Write(file);
  file.Close();
  return written;
}

JointPose Still(const Point3& at) { return {{0, 0, 0, 1}, at}; }

// Every joint of a figure at rest, with `moves` replacing some of them.
std::vector<TrackMotion> FigureTracks(const Skeleton& bones,
                                    const std::vector<TrackMotion>& moves) {
  std::vector<TrackMotion> tracks = {
      {"root_bone", [=](float) { return Still(bones.Hip()); }},
      {"spine", [=](float) { return Still(bones.Spine()); }},
      {"head", [=](float) { return Still(bones.Head()); }},
      {"l_upperarm", [=](float) { return Still(bones.Shoulder(-1)); }},
      {"l_forearm", [=](float) { return Still(bones.Elbow()); }},
      {"r_upperarm", [=](float) { return Still(bones.Shoulder(1)); }},
      {"r_forearm", [=](float) { return Still(bones.Elbow()); }},
      {"l_thigh", [=](float) { return Still(bones.Thigh(-1)); }},
      {"l_shin", [=](float) { return Still(bones.Knee()); }},
      {"r_thigh", [=](float) { return Still(bones.Thigh(1)); }},
      {"r_shin", [=](float) { return Still(bones.Knee()); }},
  };
  for (const TrackMotion& move : moves)
    for (TrackMotion& track : tracks)
      if (std::string(track.part) == move.part) track.pose = move.pose;
  return tracks;
}

std::vector<TrackMotion> WalkTracks(const Skeleton& b, float stride) {
  const float f = ForwardSign();
  const float w = 2 * kPi;
  auto leg = [=](float side) {
    return [=](float t) {
      return JointPose{Turn({1, 0, 0}, f * side * 24 * kDeg * std::sin(w * t)), b.Thigh(side)};
    };
  };
  auto knee = [=](float side) {
    return [=](float t) {
      const float bend = 8 + 32 * std::max(0.0f, std::sin(w * t * side + 0.9f * side));
      return JointPose{Turn({1, 0, 0}, -f * bend * kDeg), b.Knee()};
    };
  };
  auto arm = [=](float side) {
    return [=](float t) {
      return JointPose{Turn({1, 0, 0}, -f * side * 18 * kDeg * std::sin(w * t)),
                       b.Shoulder(side)};
    };
  };
  auto elbow = [=](float) {
    return [=](float) { return JointPose{Turn({1, 0, 0}, f * 15 * kDeg), b.Elbow()}; };
  };
  return FigureTracks(
      b, {{"root_bone",
           [=](float t) {
             const Point3 hip = b.Hip();
             // Two steps a cycle: the hips rise over each planted foot and carry the figure.
             return JointPose{Turn({0, 1, 0}, 4 * kDeg * std::sin(w * t)),
                              {hip.x, hip.y - 0.8f + 0.8f * std::cos(2 * w * t), -stride * t}};
           }},
          {"spine", [=](float t) {
             return JointPose{Turn({0, 1, 0}, -7 * kDeg * std::sin(w * t)), b.Spine()};
           }},
          {"l_thigh", leg(-1)}, {"r_thigh", leg(1)}, {"l_shin", knee(1)}, {"r_shin", knee(-1)},
          {"l_upperarm", arm(-1)}, {"r_upperarm", arm(1)}, {"l_forearm", elbow(-1)},
          {"r_forearm", elbow(1)}});
}

// Breathing, with the arms hanging a little away from the body.
std::vector<TrackMotion> BreatheTracks(const Skeleton& b) {
  const float w = 2 * kPi;
  auto arm = [=](float side) {
    return [=](float t) {
      return JointPose{Turn({0, 0, 1}, side * (5 + 1.5f * std::sin(w * t)) * kDeg),
                       b.Shoulder(side)};
    };
  };
  return FigureTracks(
      b, {{"spine",
           [=](float t) {
             return JointPose{Turn({1, 0, 0}, 1.5f * kDeg * std::sin(w * t)), b.Spine()};
           }},
          {"l_upperarm", arm(-1)}, {"r_upperarm", arm(1)}});
}

// Looks to one side and back.
std::vector<TrackMotion> LookTracks(const Skeleton& b) {
  std::vector<TrackMotion> tracks = BreatheTracks(b);
  for (TrackMotion& track : tracks)
    if (std::string(track.part) == "head")
      track.pose = [=](float t) {
        return JointPose{Turn({0, 1, 0}, 40 * kDeg * std::sin(kPi * t)), b.Head()};
      };
  return tracks;
}

// Shifts the weight onto one leg and back.
std::vector<TrackMotion> ShiftTracks(const Skeleton& b) {
  std::vector<TrackMotion> tracks = BreatheTracks(b);
  for (TrackMotion& track : tracks) {
    const std::string part = track.part;
    if (part == "root_bone") {
      track.pose = [=](float t) {
        const Point3 hip = b.Hip();
        return JointPose{Turn({0, 0, 1}, 3 * kDeg * std::sin(kPi * t)),
                         {hip.x + 1.5f * std::sin(kPi * t), hip.y, hip.z}};
      };
    } else if (part == "spine") {
      track.pose = [=](float t) {
        return JointPose{Turn({0, 0, 1}, -5 * kDeg * std::sin(kPi * t)), b.Spine()};
      };
    }
  }
  return tracks;
}

struct Person {
  const char* file;
  const char* displayName;
  Look look;
};

int WritePerson(const Person& person) {
  int failures = 0;
  const std::string model = std::string("data\\character\\") + person.file + ".cxm";
  if (!WriteFigure(model, person.look)) {
    std::fprintf(stderr, "error: %s could not be written\n", model.c_str());
    ++failures;
  }
  const Skeleton bones{person.look.size};
  const std::string prefix = std::string("data\\character\\anim\\") + person.file + "_";
  struct ClipRecipe {
    std::string name;
    float duration;
    std::vector<TrackMotion> tracks;
  };
  const std::vector<ClipRecipe> clips = {
      {"Standing0", 3.0f, BreatheTracks(bones)},
      {"Standing1", 3.0f, LookTracks(bones)},
      {"Standing2", 2.5f, ShiftTracks(bones)},
      {"Walk", 1.2f, WalkTracks(bones, 50.0f * person.look.size)},
  };
  for (const ClipRecipe& clip : clips) {
    if (WriteClip(prefix + clip.name + ".cxa", clip.duration, clip.tracks)) continue;
    std::fprintf(stderr, "error: the clip %s of %s could not be written\n", clip.name.c_str(),
                 person.file);
    ++failures;
  }
  return failures;
}

// A library folder's description file, in the program's own UTF-16 lines.
bool WriteInf(const std::string& path, const std::vector<std::string>& lines) {
  FileStream file;
  if (!file.Open(path, FileStream::kCreate, TextMode::kDetect)) return false;
  for (const std::string& line : lines) file.WriteLine(line);
  file.Close();
  return true;
}


// ---- Wildlife of the walkthrough --------------------------------------------------------------

// A flat plate, seen from both sides: the quad a, b, c, d.
void AddPlate(MeshBuilder& builder, const Point3& a, const Point3& b, const Point3& c,
              const Point3& d) {
  const Point3 up{0, 1, 0}, down{0, -1, 0};
  builder.AddTriangle({a, up}, {b, up}, {c, up});
  builder.AddTriangle({a, up}, {c, up}, {d, up});
  builder.AddTriangle({a, down}, {c, down}, {b, down});
  builder.AddTriangle({a, down}, {d, down}, {c, down});
}

// The turn `b` followed by the turn `a` (the Hamilton product a b).
Quaternion Compose(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// The sign of a turn about z that lowers a wing reaching out along -x.
float WingDownSign() {
  const Matrix m = QuaternionToMatrix(Turn({0, 0, 1}, 0.5f));
  Point3 tip;
  m.TransformCoord(tip, {-1, 0, 0});
  return tip.y < 0 ? 1.0f : -1.0f;
}

// A wing joint's pose: raised by `lift` radians (the right wing mirrored), at `at`.
JointPose WingPose(float side, float lift, const Point3& at) {
  return {Turn({0, 0, 1}, side * WingDownSign() * lift), at};
}

// Birds are built 200 units long facing -z, standing on the origin; the flock scales each
// species down to its size. Every species has the same joints, so clips fit them all.
struct BirdJoints {
  static Point3 Head() { return {0, 112, -52}; }
  static Point3 Wing(float side) { return {side * 26, 100, -12}; }
  static Point3 Tail() { return {0, 84, 44}; }
};

struct BirdLook {
  const char* name;
  Float4 body;
  Float4 wings;
  Float4 breast;
};

bool WriteBirdModel(const std::string& path, const BirdLook& look) {
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  MeshBuilder body(true), breast(true), head(true), beak(true), wing(true), tail(true), legs(true);
  AddBall(body, {0, 90, 0}, 30, 30, 52);
  AddBall(breast, {0, 82, -26}, 24, 24, 22);
  AddBall(head, {0, 0, 0}, 22, 22, 22);
  AddBlock(beak, -4, -4, -38, 4, 3, -18);
  AddBlock(legs, -12, 0, -4, -8, 62, 0);
  AddBlock(legs, 8, 0, -4, 12, 62, 0);
  AddBlock(legs, -14, 0, -16, -6, 2, 2);
  AddBlock(legs, 6, 0, -16, 14, 2, 2);
  AddPlate(wing, {0, 0, -26}, {-110, 0, -10}, {-100, 0, 30}, {0, 0, 40});
  AddPlate(tail, {-14, 0, 0}, {14, 0, 0}, {22, -6, 72}, {-22, -6, 72});
  ModelPart& trunk = AddPart(*root, model, "body", {0, 0, 0},
                             {{&body, Paint(look.body, "feathers")},
                              {&breast, Paint(look.breast, "breast")},
                              {&legs, Paint({0.35f, 0.3f, 0.25f, 1}, "legs")}});
  AddPart(trunk, model, "head", BirdJoints::Head(),
          {{&head, Paint(look.body, "feathers")}, {&beak, Paint({0.2f, 0.18f, 0.12f, 1}, "beak")}});
  AddPart(trunk, model, "tail", BirdJoints::Tail(), {{&tail, Paint(look.wings, "tail")}});
  for (float side : {-1.0f, 1.0f}) {
    MeshBuilder own(true);
    if (side < 0) {
      own = std::move(wing);
    } else {
      AddPlate(own, {0, 0, -26}, {0, 0, 40}, {100, 0, 30}, {110, 0, -10});
    }
    ModelPart& joint = AddPart(trunk, model, side < 0 ? "l_wing" : "r_wing",
                               BirdJoints::Wing(side), {{&own, Paint(look.wings, "wings")}});
    // Folded along the body at rest.
    joint.SetLocalTransform(QuaternionToMatrix(WingPose(side, -1.35f, {}).rotation));
    Matrix local = joint.local;
    local.Translate(BirdJoints::Wing(side));
    joint.SetLocalTransform(local);
  }
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

// The bird's joints with the wings at `lift(phase)` (radians up from level), the head turned
// by `turn` and nodded by `nod`, the tail raised by `tailLift`.
std::vector<TrackMotion> BirdTracks(std::function<float(float)> lift,
                                    std::function<float(float)> turn = {},
                                    std::function<float(float)> nod = {},
                                    std::function<float(float)> tailLift = {}) {
  auto zero = [](float) { return 0.0f; };
  if (!turn) turn = zero;
  if (!nod) nod = zero;
  if (!tailLift) tailLift = zero;
  const float f = ForwardSign();
  return {
      {"head",
       [=](float t) {
         return JointPose{Compose(Turn({1, 0, 0}, f * nod(t)), Turn({0, 1, 0}, turn(t))),
                          BirdJoints::Head()};
       }},
      {"tail", [=](float t) { return JointPose{Turn({1, 0, 0}, -f * tailLift(t)), BirdJoints::Tail()}; }},
      {"l_wing", [=](float t) { return WingPose(-1, lift(t), BirdJoints::Wing(-1)); }},
      {"r_wing", [=](float t) { return WingPose(1, lift(t), BirdJoints::Wing(1)); }},
  };
}

int WriteBirds() {
  int failures = 0;
  const std::string folder = "data\\wildlife\\bird\\";
  const std::vector<BirdLook> species = {
      {"jay", {0.62f, 0.5f, 0.45f, 1}, {0.2f, 0.35f, 0.75f, 1}, {0.78f, 0.68f, 0.62f, 1}},
      {"robin", {0.45f, 0.38f, 0.3f, 1}, {0.38f, 0.32f, 0.26f, 1}, {0.9f, 0.42f, 0.15f, 1}},
      {"sparrow", {0.55f, 0.42f, 0.28f, 1}, {0.42f, 0.3f, 0.2f, 1}, {0.8f, 0.75f, 0.66f, 1}},
  };
  const float w = 2 * kPi;
  const float folded = -1.35f;
  auto still = [=](float) { return folded; };
  for (const BirdLook& look : species) {
    if (!WriteBirdModel(folder + look.name + ".cxm", look)) ++failures;
    const float beat = std::string(look.name) == "jay" ? 0.9f : 1.1f;
    if (!WriteClip(folder + look.name + "_fly.cxa", 0.25f,
                   BirdTracks([=](float t) { return beat * std::sin(w * t); })))
      ++failures;
    if (!WriteClip(folder + look.name + "_glide.cxa", 1.0f,
                   BirdTracks([=](float t) { return 0.1f + 0.05f * std::sin(w * t); })))
      ++failures;
  }
  struct Shared {
    const char* name;
    float duration;
    std::vector<TrackMotion> tracks;
  };
  const std::vector<Shared> shared = {
      {"bird_idle0", 2.0f, BirdTracks(still, {}, {}, [=](float t) { return 0.15f * std::sin(w * t); })},
      {"bird_idle1", 2.0f, BirdTracks(still, [=](float t) { return 0.8f * std::sin(w * t); })},
      {"bird_idle2", 1.5f, BirdTracks(still, {}, [=](float t) { return 0.9f * std::sin(kPi * t); })},
      {"bird_idle3", 1.0f, BirdTracks([=](float t) { return folded + 0.5f * std::sin(kPi * t); })},
      {"bird_idle4", 1.0f, BirdTracks(still, {}, {}, [=](float t) { return 0.5f * std::sin(kPi * t); })},
      {"bird_idle5", 2.0f, BirdTracks(still, [=](float t) { return -0.6f * std::sin(kPi * t); },
                                      [=](float t) { return 0.3f * std::sin(kPi * t); })},
      {"bird_takeoff", 0.6f, BirdTracks([=](float t) { return std::sin(2 * w * t) * (0.4f + t); })},
      {"bird_prepland", 0.5f, BirdTracks([=](float t) { return 0.6f + 0.4f * std::sin(2 * w * t); })},
      {"bird_land", 0.6f, BirdTracks([=](float t) { return (1 - t) * std::sin(2 * w * t) + t * folded; })},
  };
  for (const Shared& clip : shared)
    if (!WriteClip(folder + clip.name + ".cxa", clip.duration, clip.tracks)) ++failures;
  return failures;
}

struct FishLook {
  const char* file;
  Float4 body;
  Float4 patch;  // the head's colour
  Float4 fins;
};

// A koi about 14 inches long facing +z, its back 2 inches above the origin; a hidden box
// "nocol_BoundBox" is what the other fish feel.
bool WriteFishModel(const std::string& path, const FishLook& look) {
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  MeshBuilder body(true), head(true), fins(true), bound(true);
  AddBall(body, {0, 0, -1}, 1.8f, 2.0f, 5.5f);
  AddBall(head, {0, 0.1f, 4}, 1.6f, 1.7f, 2.4f);
  AddPlate(fins, {-1.4f, -1, 2}, {-4, -1.6f, 0.5f}, {-3.5f, -1.6f, -0.5f}, {-1.4f, -1, 0.5f});
  AddPlate(fins, {1.4f, -1, 2}, {1.4f, -1, 0.5f}, {3.5f, -1.6f, -0.5f}, {4, -1.6f, 0.5f});
  MeshBuilder tailUp(true);
  AddBlock(tailUp, -0.15f, -2.2f, -4.8f, 0.15f, 2.2f, -0.2f);
  AddBlock(bound, -2, -2, -7, 2, 2, 7);
  ModelPart& trunk = AddPart(*root, model, "body", {0, 0, 0},
                             {{&body, Paint(look.body, "scales")}, {&head, Paint(look.patch, "head")},
                              {&fins, Paint(look.fins, "fins")}});
  AddPart(trunk, model, "tail", {0, 0, -6.5f}, {{&tailUp, Paint(look.fins, "fins")}});
  ModelPart& box = AddPart(*root, model, "nocol_BoundBox", {0, 0, 0},
                           {{&bound, Paint(look.body, "bound")}});
  box.SetVisible(false);
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

int WriteFish() {
  int failures = 0;
  const std::string folder = "data\\wildlife\\fish\\";
  const Float4 white{0.93f, 0.92f, 0.88f, 1}, red{0.82f, 0.22f, 0.1f, 1},
      orange{0.95f, 0.55f, 0.12f, 1}, yellow{0.95f, 0.82f, 0.3f, 1}, black{0.12f, 0.12f, 0.12f, 1};
  const std::vector<FishLook> koi = {
      {"fish_gold", orange, orange, yellow},  {"fish_hi", red, red, orange},
      {"fish_ki", yellow, yellow, white},     {"fish_kohaku", white, red, white},
      {"fish_shiro", white, black, black},    {"fish_taisho", red, black, white},
      {"fish_tancho", white, red, white},     {"fish_white", white, white, white},
  };
  for (const FishLook& look : koi)
    if (!WriteFishModel(folder + look.file + ".cxm", look)) ++failures;
  const float w = 2 * kPi;
  auto swim = [=](float sway, float body) {
    return std::vector<TrackMotion>{
        {"tail", [=](float t) { return JointPose{Turn({0, 1, 0}, sway * std::sin(w * t)), {0, 0, -6.5f}}; }},
        {"body", [=](float t) { return JointPose{Turn({0, 1, 0}, -body * std::sin(w * t)), {}}; }},
    };
  };
  struct FishClip {
    const char* name;
    float duration;
    std::vector<TrackMotion> tracks;
  };
  const std::vector<FishClip> clips = {
      {"fish_idle", 2.0f, swim(0.15f, 0.02f)},
      {"fish_swim_slow", 1.0f, swim(0.35f, 0.06f)},
      {"fish_swim_fast", 0.5f, swim(0.5f, 0.1f)},
      {"fish_eat", 0.8f,
       {{"body", [=](float t) { return JointPose{Turn({1, 0, 0}, 0.25f * std::sin(kPi * t)), {}}; }},
        {"tail", [=](float t) { return JointPose{Turn({0, 1, 0}, 0.2f * std::sin(w * t)), {0, 0, -6.5f}}; }}}},
  };
  for (const FishClip& clip : clips)
    if (!WriteClip(folder + "anim\\" + clip.name + ".cxa", clip.duration, clip.tracks)) ++failures;
  Model pellet(folder + "fish_food.cxm");
  auto root = std::make_unique<ModelPart>("", &pellet);
  MeshBuilder ball(true);
  AddBall(ball, {0, 0, 0}, 0.35f, 0.25f, 0.35f);
  AddPart(*root, pellet, "pellet", {}, {{&ball, Paint({0.55f, 0.35f, 0.18f, 1}, "pellet")}});
  pellet.SetRootPart(std::move(root));
  if (!pellet.SaveToFile(folder + "fish_food.cxm", nullptr)) ++failures;
  return failures;
}

struct ButterflyLook {
  const char* file;
  Float4 wings;
  Float4 edge;
  float span;  // inches, wing tip to wing tip
};

// A butterfly facing +z: a slim body and two wings hinged along it.
bool WriteButterflyModel(const std::string& path, const ButterflyLook& look) {
  Model model(path);
  auto root = std::make_unique<ModelPart>("", &model);
  MeshBuilder body(true);
  AddBall(body, {0, 0, 0}, 0.15f, 0.15f, 0.7f);
  ModelPart& trunk = AddPart(*root, model, "body", {}, {{&body, Paint({0.1f, 0.08f, 0.06f, 1}, "body")}});
  const float h = look.span / 2;
  for (float side : {-1.0f, 1.0f}) {
    MeshBuilder fore(true), hind(true);
    const float x = side;
    AddPlate(fore, {0, 0, 0.6f}, {x * 0.9f * h, 0, 0.9f * h}, {x * h, 0, 0.1f}, {0, 0, -0.1f});
    AddPlate(hind, {0, 0, -0.1f}, {x * 0.75f * h, 0, -0.15f}, {x * 0.55f * h, 0, -0.7f * h}, {0, 0, -0.6f});
    AddPart(trunk, model, side < 0 ? "r_wing" : "l_wing", {},
            {{&fore, Paint(look.wings, "wing")}, {&hind, Paint(look.edge, "hind wing")}});
  }
  model.SetRootPart(std::move(root));
  return model.SaveToFile(path, nullptr);
}

int WriteButterflies() {
  int failures = 0;
  const std::string folder = "data\\wildlife\\butterfly\\";
  const std::vector<ButterflyLook> kinds = {
      {"charaxes", {0.72f, 0.38f, 0.12f, 1}, {0.35f, 0.2f, 0.1f, 1}, 3.2f},
      {"ideopsis", {0.85f, 0.88f, 0.92f, 1}, {0.2f, 0.25f, 0.3f, 1}, 3.4f},
      {"loxolomia", {0.5f, 0.38f, 0.28f, 1}, {0.62f, 0.5f, 0.38f, 1}, 4.0f},
      {"monarch", {0.95f, 0.5f, 0.08f, 1}, {0.12f, 0.1f, 0.08f, 1}, 3.8f},
      {"morpho", {0.15f, 0.42f, 0.95f, 1}, {0.1f, 0.2f, 0.55f, 1}, 4.2f},
      {"tiger", {0.98f, 0.85f, 0.2f, 1}, {0.15f, 0.12f, 0.08f, 1}, 3.6f},
  };
  for (const ButterflyLook& look : kinds)
    if (!WriteButterflyModel(folder + look.file + ".cxm", look)) ++failures;
  const float w = 2 * kPi;
  // The hinge lies along z: a turn about z lifts one wing and, mirrored, the other.
  const float up = WingDownSign();
  const std::vector<TrackMotion> flap = {
      {"l_wing", [=](float t) { return JointPose{Turn({0, 0, 1}, up * (0.2f + 0.9f * std::sin(w * t))), {}}; }},
      {"r_wing", [=](float t) { return JointPose{Turn({0, 0, 1}, -up * (0.2f + 0.9f * std::sin(w * t))), {}}; }},
  };
  if (!WriteClip(folder + "butterfly_flying.cxa", 0.3f, flap)) ++failures;
  return failures;
}
}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  const std::filesystem::path folder = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  platform::SetProgramFolder(folder);
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  ResourceRegistries registries;
  SetResourceRegistries(&registries);
  RegisterMaterials();
  for (const char* sub : {"character/anim", "character/posed", "character/texture", "default", "wildlife/bird",
                          "wildlife/fish/anim", "wildlife/butterfly"})
    std::filesystem::create_directories(folder / "data" / sub);
  int failures = 0;
  // Nothing to play: every figure keeps its own pose.
  if (!WriteClip(std::string(kDefaultAnimPath), 1.0f, {})) {
    std::fprintf(stderr, "error: the default clip could not be written\n");
    ++failures;
  }
  const Look woman{{0.87f, 0.70f, 0.58f, 1}, {0.35f, 0.22f, 0.12f, 1}, {0.62f, 0.16f, 0.20f, 1},
                   {0.20f, 0.22f, 0.35f, 1}, {0.15f, 0.12f, 0.10f, 1}, true, 0.94f};
  const Look man{{0.76f, 0.57f, 0.44f, 1}, {0.12f, 0.10f, 0.08f, 1}, {0.25f, 0.45f, 0.62f, 1},
                 {0.30f, 0.28f, 0.24f, 1}, {0.10f, 0.10f, 0.10f, 1}, false, 1.0f};
  if (!WriteHairStrands(woman.hair)) {
    std::fprintf(stderr, "error: the hair's strands could not be written\n");
    ++failures;
  }
  const std::vector<Person> people = {{"Woman12", "Žena", woman}, {"Man01", "Muž", man}};
  std::vector<std::string> inf = {"Filename\tCategory\tDisplayName"};
  for (const Person& person : people) {
    failures += WritePerson(person);
    inf.push_back(std::string(person.file) + ".cxm\tLidé\t" + person.displayName);
  }
  if (!WriteInf("data\\character\\models.inf", inf)) ++failures;
  const std::string seated = "data\\character\\posed\\Man01_Seated.cxm";
  if (!WriteSeatedFigure(seated, man)) {
    std::fprintf(stderr, "error: %s could not be written\n", seated.c_str());
    ++failures;
  }
  if (!WriteInf("data\\character\\posed\\models.inf",
                {"Filename\tCategory\tDisplayName", "Man01_Seated.cxm\tLidé\tSedící muž"}))
    ++failures;
  failures += WriteBirds();
  failures += WriteFish();
  failures += WriteButterflies();
  return failures == 0 ? 0 : 1;
}
