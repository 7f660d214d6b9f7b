/*
 * Answers the renderer's shadow, snow and mirror passes from the scene's grid and render order,
 * once the constructor has installed this object as their source. Each query first settles which
 * view's visibility counts, then passes on the objects shown in it. Snow and mirrors walk the
 * render order themselves, while shadow casters come from the grid.
 */
#include "scene/scenesubpasses.h"

#include "render/device/renderpass.h"
#include "scene/scene.h"
#include "scene/spatialgrid.h"

namespace caldrix {

SceneSubPasses::SceneSubPasses(Scene& scene) : scene_(scene) { SetSubPassScene(this); }

SceneSubPasses::~SceneSubPasses() {
  // Another instance may have been installed since; only this one's own registration is taken
  // back.
  if (GetSubPassScene() == this) SetSubPassScene(nullptr);
}

void SceneSubPasses::QueryShadowCasters(std::vector<Object*>& casters, const Matrix& lightView,
                                        const Box3& lightBox, float& zMin, float& zMax,
                                        bool testDepth) {
  RenderPass* pass = CurrentPass();
  // Casters are those drawn in the view the shadows are made for, not in the depth pass.
  const RenderPass* root = pass ? pass->GetRoot() : nullptr;
  // Outside a pass the interactive view decides which objects cast.
  const uint32_t renderMode = root ? root->mask : kRenderInteractive;
  scene_.Grid().CollectShadowCasters(casters, lightView, lightBox, zMin, zMax, testDepth,
                                     renderMode);
}

void SceneSubPasses::QueueSnowDepth() {
  RenderPass* pass = CurrentPass();
  // Blockers are the objects shown in the view the snow is drawn for, and only within the map.
  const RenderPass* root = pass ? pass->GetRoot() : nullptr;
  // A root that is itself a sub-pass names no view to test objects against, so the interactive one
  // is used then too.
  const uint32_t renderMode =
      root && !(root->mask & kRenderSubPassMask) ? root->mask : kRenderInteractive;
  for (Object* object : scene_.Objects().RenderOrder()) {
    if (!(object->advFlags & Object::kAdvBlockSnow) ||
        (object->flags & (Object::kRemovedFromScene | Object::kHidden)) ||
        !object->IsVisibleInPass(renderMode))
      continue;
    // The view comes from the root pass but the frustum from the current one, whose map is being
    // filled.
    if (pass && !pass->frustum.IntersectsBox(object->GetRenderBox())) continue;
    object->QueueSnowBlocker();
  }
}

void SceneSubPasses::QueueMirrors() {
  RenderPass* pass = CurrentPass();
  // Unlike the shadow and snow queries, this takes the current pass's own mask, not its root's.
  const uint32_t renderMode = pass ? pass->mask : kRenderInteractive;
  for (Object* object : scene_.Objects().RenderOrder()) {
    if ((object->flags & (Object::kRemovedFromScene | Object::kHidden)) ||
        !object->IsVisibleInPass(renderMode) || !object->HasWaterReflection())
      continue;
    if (pass && !pass->frustum.IntersectsBox(object->GetRenderBox())) continue;
    object->DrawReflectionMasks();
  }
}

bool SceneSubPasses::RebuiltInLastUpdate() { return scene_.LastChangeFrame() != 0; }

}  // namespace caldrix
