#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace caldrix {

class Model;
class PlantModelRef;
class RenderPass;

// Far plants on the screen stand as cards: an upright square turned to the camera that shows
// a picture of the plant's own model from the side, rendered once per model of a plant file
// (its age, seasons and variation) and kept for the run. A card costs two triangles in each
// pass where a grown tree costs thousands, and that far away it covers a few dozen pixels
// whatever it shows. Only the screen's perspective and depth passes use cards: kept pictures
// (exports, prints, the path tracer) and the plan always draw the plants themselves. UI thread.
class PlantCards {
 public:
  // A plant this many of its radii or more from the eye of a screen pass stands as its card
  // (beyond the models' coarsest level of detail, which begins at ten radii).
  static constexpr float kCardDistance = 12.0f;
  // In the coarse picture of a moving camera, from this many radii (the full picture that
  // follows when the camera rests draws them from kCardDistance again).
  static constexpr float kMovingCardDistance = 8.0f;
  // The side of a card's picture in pixels.
  static constexpr uint32_t kPictureSize = 256;
  // Cards stand upright: a plant seen more steeply than this from above (the tangent of the
  // eye's elevation over the plant) draws its model, as a card would be seen edge-on.
  static constexpr float kSteepestView = 0.7f;

  // Cards are on unless switched off (a test's reference picture, a user's setting later).
  static void SetEnabled(bool enabled);

  // Whether the plant of `ref` stands as its card in `pass`.
  static bool UseCard(const RenderPass& pass, const PlantModelRef& ref);
  // Puts the plant's card at its model's place, facing the pass's view, into `card` (a copy of
  // its model's card). False while its model's card is not made yet (it is queued then for
  // MakePendingCards) or cannot be made (no render device, an empty model): the plant draws
  // its model then.
  static bool PlaceCard(const RenderPass& pass, PlantModelRef& ref, std::unique_ptr<Model>& card);
  // Renders the cards queued by the frames before (a few milliseconds each); between frames,
  // never while one is queued. Answers how many were made.
  static size_t MakePendingCards();
  // Forgets every card picture (at exit, before the device goes).
  static void Release();
};

}  // namespace caldrix
