#pragma once

#include <vector>

#include "decks/deckstairsparts.h"
#include "foundation/math/point3.h"
#include "mesh/meshbuilder.h"

namespace caldrix {

class Deck;
class DeckStairs;
class ModelPart;

// Turns stairs whose AddCurved is off into a straight flight that starts at their top edge
// (the piece of deck outline they occupy) and steps down and outward, square to that edge,
// to the ground: a header board under the deck edge, treads, risers, two stringers (sawtooth
// or solid) with skirting below them, sloped side railings and the plan step lines. Every step
// line is an offset of the top edge, so the flight follows a bent edge. Lengths are inches.
// One builder per rebuild, on the stack; it keeps nothing afterwards.
class StraightDeckStairsBuilder {
 public:
  StraightDeckStairsBuilder(DeckStairs& stairs, Deck& deck);
  ~StraightDeckStairsBuilder();
  StraightDeckStairsBuilder(const StraightDeckStairsBuilder&) = delete;
  StraightDeckStairsBuilder& operator=(const StraightDeckStairsBuilder&) = delete;

  // Rebuilds the stairs' models and writes UsedHeight, StepCount, ActualRise, StepLines,
  // RailingLength and SkirtingArea into them.
  void Build();

 private:
  float ComputeAutoHeight();
  void LimitRunToConvergingSides();
  void BuildSteps();
  void BuildHeaderBoard(const std::vector<Point3>& edge, const std::vector<Point3>& normals);
  void BuildStringer(std::vector<Point3> profile, bool left);
  float BuildSideRailing(const Point3& bottom, const Point3& top, bool left);
  // The edge moved `distance` outward (mitred at each point), at height `y`.
  std::vector<Point3> Offset(float distance, float y) const;

  DeckStairs& stairs_;
  Deck& deck_;
  DeckStairsMaterials materials_;
  DeckStairsParts parts_;
  MeshBuilder header_{true};
  MeshBuilder tread_{true};
  MeshBuilder riser_{true};
  MeshBuilder stringer_{true};
  MeshBuilder skirting_{true};
  std::vector<Point3> edge_;
  std::vector<Point3> directions_;  // per edge point: outward, mitred (longer at bends)
  bool closed_ = false;
  float rise_ = 0.0f;
  float totalRun_ = 0.0f;
  Point3 leftBottom_;
  Point3 leftTop_;
  Point3 rightBottom_;
  Point3 rightTop_;
};

}  // namespace caldrix
