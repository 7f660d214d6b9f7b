#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "objects/resref.h"
#include "render/shaders/sky/skyshaders.h"
#include "scene/scenebackground.h"

namespace caldrix {

class Mesh;
class RenderPass;
class Settings;
class Texture;

// The photograph of the real property behind a photo design: its texture and the quad that
// shows it. The lot of a photo design is as deep as kFrameDepth and as wide as the picture's
// aspect asks (FrameWidth), so the picture covers the lot exactly in the plan view (the photo
// view); in the 3D views the picture stands upright behind the design as the view's backdrop,
// where the photo camera sees it (PhotoCamera::BackdropMatrix at kBackdropDistance), drawn with
// the sky: from the photo camera it fills the camera's view exactly, and nothing of the design
// is ever behind it. Its colour follows the photo lighting of the design's time of day
// ("PhotoTimeOfDay": 0 day, 1 night). UI thread only.
class BackPicture : public SceneBackground {
 public:
  static constexpr std::string_view kDefaultPicturePath = "data\\default\\default_backpicture.jpg";
  // Depth of the photo frame in inches; the width follows the picture's aspect.
  static constexpr float kFrameDepth = 200.0f;
  // How far in front of the photo camera the photograph stands in the 3D views (inches).
  static constexpr float kBackdropDistance = 3000.0f;

  enum class LoadResult {
    kLoaded,        // the named picture (or the default one, when none is named) was read
    kUnreadable,    // the named picture could not be read: the default picture stands in
    kNoDefault,     // not even the default picture could be read (the texture fallback shows)
    kNoRegistries,  // the program's texture cache is not there (nothing loaded)
  };

  BackPicture();
  // Takes the backdrop out of the sky it was given to.
  ~BackPicture() override;
  BackPicture(const BackPicture&) = delete;
  BackPicture& operator=(const BackPicture&) = delete;

  // Loads the picture the design names in "BackPicTex", or the default picture when it names
  // none or the named one cannot be read. With `reload` a picture already in the texture cache
  // is read from its file again (a file replaced by an import).
  LoadResult LoadCurrentPicture(const Settings& settings, bool reload = false);
  // Loads `path` (a data path; empty: the default picture).
  LoadResult LoadPicture(std::string_view path, bool reload = false);

  // Width over height of the picture's content; 1 before any picture is loaded.
  float Aspect() const { return aspect_; }
  // The lot width the picture asks for: aspect × kFrameDepth, clamped to the lot limits.
  float FrameWidth() const;
  static float FrameWidthOf(float aspect);
  Texture* GetTexture() const { return texture_.get(); }
  // The path the current picture was loaded from (empty before the first load).
  const std::string& LoadedPath() const { return loadedPath_; }

  // The colour the photograph is shown with under the design's photo lighting (packed, red in
  // the low byte): the day or night lighting colour of "PhotoTimeOfDay".
  static uint32_t LightingColour();

  // Queues the picture for the current pass: in the plan the quad with the plan view's photo
  // shader, in the 3D views the upright backdrop (the sky picture of the pass, which also
  // leaves out the horizon wall). Rebuilds the plan quad when the picture, the frame or the
  // lighting changed.
  void PlaceQuad() override;
  // The backdrop of the 3D views as the sky draws it; current after a 3D PlaceQuad.
  const SkyPicture& Backdrop() const { return backdrop_; }
  // The texture coordinates of the picture's content inside its padded texture.
  void ContentUv(float& u0, float& v0, float& u1, float& v1) const;
  // Ground (x, z) to the picture's texture coordinates (the first two columns): the frame's
  // far side (z = depth) is the picture's top.
  Matrix GroundUvMatrix() const;

 private:
  void BuildPlanMesh(uint32_t colour);
  void StandUpright(RenderPass& pass, uint32_t colour);

  ResRef<Texture> texture_;
  std::string loadedPath_;
  float aspect_ = 1.0f;
  std::unique_ptr<Mesh> planMesh_;
  float builtWidth_ = -1.0f;
  uint32_t builtColour_ = 0;
  const Texture* builtTexture_ = nullptr;
  SkyPicture backdrop_;
};

}  // namespace caldrix
