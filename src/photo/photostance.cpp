/*
 * Ties a place in the photo frame to a ground point, and draws, shades and picks the camera's
 * picture of whatever stands there. FindGround comes first, since it decides whether there is
 * ground at all; SetGroundBox then projects the drawing's bounds into the frame. Refresh renders
 * the picture when needed, and the plan drawing uses it, stretched while it is out of date. A
 * revision counter, raised by Touch, tells whether the picture still matches the drawing.
 */
#include "photo/photostance.h"

#include <algorithm>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "foundation/text/stringtable.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "objects/object.h"
#include "objects/prop.h"
#include "objects/sceneservices.h"
#include "persist/settings.h"
#include "photo/photostrings.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// The page row of the note.
constexpr int32_t kHorizonNoteProp = 90;
// Picks of the photo view meet the frame plane; a picture is a little above it, in front of
// an embedded design's ground pick (0.03), and one standing lower in the frame in front of
// those behind it.
constexpr float kPickLiftBase = 0.05f;
// Over the 200 inches that count, this adds at most 0.02 to the base lift.
constexpr float kPickLiftPerInch = 1.0e-4f;
// The plan view's shader of photo objects' shadows (the colour at the texture's coverage), the
// soft round picture it is shaped by, and how far the shadow reaches beyond the footprint.
constexpr int32_t kGroundShadowShader = 99;
constexpr const char* kGroundShadowTexture = "data\\effect\\photolightglow.dds";
constexpr float kGroundShadowReach = 0.35f;
constexpr int kGroundShadowCells = 6;

// Drops the heights so the box lies in the frame plane; an empty box is left alone, as setting its
// heights could make it look filled.
Box3 FlatBox(const Box3& box) {
  Box3 flat = box;
  if (!flat.IsEmpty()) {
    flat.minY = 0.0f;
    flat.maxY = 0.0f;
  }
  return flat;
}

}  // namespace

// Both are defined here because the header only declares Mesh, and destroying the owned shadow
// mesh needs the full type.
PhotoStance::PhotoStance() = default;
PhotoStance::~PhotoStance() = default;

bool InPhotoView() {
  const RenderPass* pass = CurrentPass();
  return pass && pass->kind == kPassPlan;
}

bool PhotoStance::FindGround(const Point3& place) {
  const PhotoCamera camera = PhotoCamera::OfDesign();
  // Camera, frame width and place are remembered even when no ground is found, so IsCurrentFor can
  // also confirm a place above the horizon.
  camera_ = camera.values();
  frameWidth_ = camera.frameWidth();
  place_ = place;
  above_ = !camera.GroundPoint(place.x, place.z, ground_);
  // Without ground the point falls back to the place itself at height 0, so Ground() still returns
  // something defined.
  if (above_) ground_ = {place.x, 0.0f, place.z};
  return !above_;
}

bool PhotoStance::IsCurrentFor(const Point3& place) const {
  const PhotoCamera camera = PhotoCamera::OfDesign();
  // The height of the place is not compared, since only x and z go into the search for the ground
  // point.
  return camera.values() == camera_ && camera.frameWidth() == frameWidth_ && place.x == place_.x &&
         place.z == place_.z;
}

void PhotoStance::SetGroundBox(const Box3& box, const Point3& place) {
  groundBox_ = box;
  frameBox_ = above_ ? Box3{} : FlatBox(PhotoCamera::OfDesign().FrameBoxOf(box));
  // Also reached when the camera sees none of the bounds. With a size of 12, a place at x 100, z
  // 40 gets a square from 94 to 106 and 34 to 46.
  if (frameBox_.IsEmpty()) {
    const float h = 0.5f * kMarkerSize;
    frameBox_.AddPoint({place.x - h, 0.0f, place.z - h});
    frameBox_.AddPoint({place.x + h, 0.0f, place.z + h});
  }
}

Box3 PhotoStance::FrameBox() const {
  // A picture made for the bounds as they are now shows exactly what is drawn.
  if (picture_.HasPicture() && renderedRevision_ == revision_ && !picture_.DrawnBox().IsEmpty())
    return picture_.DrawnBox();
  // Used before the first render and after each Touch until the next one, so the box follows the
  // drawing while its picture lags behind.
  return frameBox_;
}

void PhotoStance::Refresh(Object& owner, const std::function<void()>& queue) {
  const PhotoCamera camera = PhotoCamera::OfDesign();
  // The ground box was placed for the old camera, so rendering now would show the drawing in the
  // wrong spot. The owner's update has to run first.
  if (!(camera.values() == camera_) || camera.frameWidth() != frameWidth_) {
    owner.MarkDirty(Object::kDirtyFull);
    return;
  }
  if (above_ || !(owner.flags & Object::kInScene)) {
    // Asked before the reset, because afterwards nothing tells whether a picture was on view and
    // has to disappear.
    if (picture_.HasPicture() && (owner.flags & Object::kInScene))
      GetSceneServices().RequestRedraw();
    picture_.Reset();
    return;
  }
  if (picture_.Refresh(camera, groundBox_, revision_, &owner, queue)) {
    // Revision and frame box are stored together: DrawInPlan uses the box as the reference for
    // moving the picture once the revision has gone on.
    renderedRevision_ = revision_;
    renderedFrameBox_ = frameBox_;
    // Made between frames: the view shows it at its next one.
    GetSceneServices().RequestRedraw();
  }
}

void PhotoStance::DrawInPlan(const Point3& /*place*/) {
  if (above_ || !picture_.HasPicture()) return;
  Box3 at = picture_.FrameRect();
  // A picture made for other bounds (the drawing moves, waiting for its next picture) moves
  // and scales as the bounds' frame box does.
  if (renderedRevision_ != revision_ && !renderedFrameBox_.IsEmpty() && !frameBox_.IsEmpty()) {
    // The lower limit keeps a box without width from dividing by zero.
    const float sx = (frameBox_.maxX - frameBox_.minX) /
                     std::max(renderedFrameBox_.maxX - renderedFrameBox_.minX, 1e-3f);
    const float sz = (frameBox_.maxZ - frameBox_.minZ) /
                     std::max(renderedFrameBox_.maxZ - renderedFrameBox_.minZ, 1e-3f);
    Box3 moved;
    // Offsets from the old box's corner are scaled and set on the new corner. If the box went from
    // x 0..10 to 20..40, the scale is 2, and a picture edge at x 12 lands at 20 + 12 * 2 = 44.
    moved.AddPoint({frameBox_.minX + (at.minX - renderedFrameBox_.minX) * sx, 0.0f,
                    frameBox_.minZ + (at.minZ - renderedFrameBox_.minZ) * sz});
    moved.AddPoint({frameBox_.minX + (at.maxX - renderedFrameBox_.minX) * sx, 0.0f,
                    frameBox_.minZ + (at.maxZ - renderedFrameBox_.minZ) * sz});
    at = moved;
  }
  const Box3 box = FrameBox();
  const float foot = box.IsEmpty() ? 0.0f : box.minZ;
  // A larger depth is drawn earlier, so a foot at z 100 is drawn before, and thus beneath, one at
  // z 20. The clamp keeps depths between -140000 and -60000.
  picture_.Draw(at, kPlanSortBase + std::clamp(foot, -4.0e4f, 4.0e4f));
}

void PhotoStance::DrawGroundShadow(Object& owner) {
  const Settings* settings = Settings::Global();
  if (above_ || !picture_.HasPicture() || groundBox_.IsEmpty() || !settings) return;
  const bool night = settings->PhotoTimeOfDay == 1;
  // Day and night have separate switches and intensities; the time of day picks the pair.
  if (!(night ? settings->PhotoShadows1 : settings->PhotoShadows0)) return;
  const float alpha = std::clamp(
      night ? settings->PhotoShadowIntensity1 : settings->PhotoShadowIntensity0, 0.0f, 1.0f);
  if (alpha <= 0.0f) return;
  const PhotoCamera camera = PhotoCamera::OfDesign();
  // The mesh is kept between frames and rebuilt when footprint, camera or darkness changes, since
  // the vertices hold projected points and the material holds the alpha.
  if (!shadow_ || !(shadowBox_ == groundBox_) || !(shadowCamera_ == camera.values()) ||
      shadowAlpha_ != alpha) {
    shadow_.reset();
    shadowBox_ = groundBox_;
    shadowCamera_ = camera.values();
    shadowAlpha_ = alpha;
    // The footprint grown on every side, the round picture stretched over it.
    const float grow = kGroundShadowReach * std::max(groundBox_.maxX - groundBox_.minX,
                                                     groundBox_.maxZ - groundBox_.minZ);
    const float x0 = groundBox_.minX - grow, x1 = groundBox_.maxX + grow;
    const float z0 = groundBox_.minZ - grow, z1 = groundBox_.maxZ + grow;
    std::vector<MeshVertex> vertices;
    // One slot for each of the 7 by 7 grid points, holding its vertex number, or -1 where the
    // camera gives no frame point. Projecting a grid rather than four corners lets the round
    // picture follow the perspective.
    std::vector<int32_t> index((kGroundShadowCells + 1) * (kGroundShadowCells + 1), -1);
    for (int j = 0; j <= kGroundShadowCells; ++j) {
      for (int i = 0; i <= kGroundShadowCells; ++i) {
        const float u = static_cast<float>(i) / kGroundShadowCells;
        const float v = static_cast<float>(j) / kGroundShadowCells;
        Point3 frame;
        // v runs from the largest z down to the smallest, so the top row of the texture lies at
        // z1.
        if (!camera.FramePoint({x0 + (x1 - x0) * u, 0.0f, z1 - (z1 - z0) * v}, frame)) continue;
        index[static_cast<size_t>(j * (kGroundShadowCells + 1) + i)] =
            static_cast<int32_t>(vertices.size());
        vertices.push_back({frame, {0.0f, 1.0f, 0.0f}, u, v});
      }
    }
    std::vector<int32_t> indices;
    for (int j = 0; j < kGroundShadowCells; ++j) {
      for (int i = 0; i < kGroundShadowCells; ++i) {
        const auto at = [&](int di, int dj) {
          return index[static_cast<size_t>((j + dj) * (kGroundShadowCells + 1) + i + di)];
        };
        const int32_t a = at(0, 0), b = at(1, 0), c = at(1, 1), d = at(0, 1);
        // A cell lacking any corner is left out, so a footprint partly out of the camera's reach
        // still gets the rest of its shadow.
        if (a >= 0 && b >= 0 && c >= 0 && d >= 0) indices.insert(indices.end(), {a, c, b, a, d, c});
      }
    }
    // No mesh is stored here, so the next call tries again.
    if (indices.empty()) return;
    Texture* texture = GetTexture(kGroundShadowTexture, 0);
    ReadyTextureView(texture);
    auto material = std::make_shared<Material>(
        Material::FromColor({0.0f, 0.0f, 0.0f, alpha}, texture, 0, kGroundShadowShader, false));
    // The projected triangles are drawn whichever way they wind.
    material->cull = false;
    material->clamp = true;
    shadow_ = Mesh::Create(std::move(material), indices, vertices);
  }
  if (!shadow_) return;
  // Just before the picture: larger sort depths draw first.
  const Box3 box = FrameBox();
  const float foot = box.IsEmpty() ? 0.0f : box.minZ;
  // Half a unit above the picture's own depth, which puts the shadow directly beneath it.
  DrawMesh(*shadow_, &owner, nullptr, nullptr, Matrix::Identity,
           kPlanSortBase + std::clamp(foot, -4.0e4f, 4.0e4f) + 0.5f);
}

bool PhotoStance::PickInPlan(Object& owner, PickRecord& pick, const Point3& place) {
  // Where the ray meets the frame plane.
  if (!(pick.direction.y < 0.0f)) return false;
  // The plane is at height 0: a ray starting at height 100 and falling 1 per step meets it at t =
  // 100.
  const float t = -pick.start.y / pick.direction.y;
  const Point3 at = pick.start + pick.direction * t;
  bool hit = false;
  // With no picture there are no pixels to test, so the whole box takes the pick.
  if (above_ || !picture_.HasPicture()) {
    const Box3 box = FrameBox();
    hit = at.x >= box.minX && at.x <= box.maxX && at.z >= box.minZ && at.z <= box.maxZ;
  } else {
    // Clear parts of the picture let the pick through to whatever lies behind.
    hit = picture_.Covers(at.x, at.z);
  }
  if (!hit) return false;
  // At z 200 or more the lift is 0.05, at z 100 it is 0.06, and at z 0 or less 0.07, so of two
  // overlapping pictures the one lower in the frame is nearer to the ray.
  const float lift = kPickLiftBase + kPickLiftPerInch * std::clamp(200.0f - place.z, 0.0f, 200.0f);
  return pick.AddHit(&owner, at, {0.0f, 1.0f, 0.0f}, t - lift);
}

Box2 PhotoStance::PlanBounds(RenderPass& pass) const {
  const ScreenView view = ScreenViewOf(pass);
  Box2 out;
  return GetScreenBoundsOfBox(out, FrameBox(), view);
}

void PhotoStance::AddHorizonNote(std::vector<Prop>& props) const {
  // Props are left untouched for a place that has ground.
  if (!above_) return;
  PutProp(props, Prop(kHorizonNoteProp, GetResString(kAboveHorizonText), Prop::kStatic,
                      GetResString(kNotDrawnText)));
}

}  // namespace caldrix
