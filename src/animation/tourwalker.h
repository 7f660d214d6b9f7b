#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/math/point3.h"

namespace caldrix {

class TervaloCam;
class TourWalker;

// One segment of a tour as the camera travels it: the eye path and the target path (ten
// inches ahead along each stop's view), sampled, with their lengths (at least 1).
struct TourSegment {
  std::vector<Point3> eyeSamples;
  std::vector<Point3> targetSamples;
  float eyeLength = 1.0f;
  float targetLength = 1.0f;
};

// Depth of field as the frames carry it: focus start, focus range, blur (0 to 1).
struct TourFocus {
  float start = 0.0f;
  float range = 0.0f;
  float blur = 0.0f;
};

// The camera's state at one instant of the tour; Advance moves it on.
struct TourCursor {
  // Moves on by `dt` seconds (0 only places the cursor) and returns the transition type of a
  // cut taken in this step, 0 for none.
  int32_t Advance(float dt);

  const TourWalker* walker = nullptr;
  float clock = 0.0f;
  int32_t segment = 0;
  float arrival = 0.0f;
  float speed = 0.0f;
  float distance = 0.0f;
  int eyeCursor = 0;
  float eyeCursorDistance = 0.0f;
  int targetCursor = 0;
  float targetCursorDistance = 0.0f;
  float hour = 0.0f;
  float hourFrom = 0.0f;
  float hourTo = -1.0f;
  float hourBlendStart = 0.0f;
  Point3 eye;
  Point3 target{0.0f, 0.0f, 1.0f};
  TourFocus focus{-1.0f, -1.0f, -1.0f};
  TourFocus focusFrom;
  TourFocus focusTo;
  float focusBlendStart = 0.0f;
  bool finished = false;
  int32_t cuts = 1;

 private:
  void Place(float fraction);
  void BlendFocusAndHour(const CurvePoint& start);
  bool Travel(float dt, float target, const CurvePoint& start, const CurvePoint& end, bool endsPath);
  void EnterSegment(int32_t next, const CurvePoint& end, bool cut);
  void Finish();
  void Smooth(const Point3& oldEye, const Point3& oldTarget);
};

// The tour's path prepared for travel: its placed points, its sampled segments and the two
// cursors, the main one and a look-ahead running a second in front to announce cuts. Lives
// only while a frame list is built.
class TourWalker {
 public:
  static constexpr int kSamplesPerSegment = 64;
  static constexpr int kLookAheadSteps = 60;
  static constexpr float kLookAheadStep = 1.0f / 59.0f;

  explicit TourWalker(const TervaloCam& tour);

  // Tessellates `curve` into eye samples, then the same curve with every point moved ten
  // inches along its view into target samples.
  static void SampleSegments(const Curve& curve, std::vector<Point3>& eye,
                             std::vector<Point3>& target);
  void RunLookAhead();

  CurvePointList points;
  std::vector<std::unique_ptr<TourSegment>> segments;
  bool closed = false;
  TourCursor main;
  TourCursor lookAhead;
  int32_t transitionType = 0;
  float transitionStart = 0.0f;
  float transitionTime = 0.0f;
  float transitionDuration = 0.0f;
  int32_t lastCutMark = 0;
};

}  // namespace caldrix
