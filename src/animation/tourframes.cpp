// The motion model of a camera tour: the camera travels the path from stop to stop, holds,
// speeds up and slows down, turns its view smoothly, blends the hour and the depth of field,
// and cuts or blends to the next stop. BuildFrames runs it once per frame rate.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "animation/tervalocam.h"
#include "animation/tourwalker.h"
#include "foundation/log.h"
#include "foundation/polylines/polylinemeasure.h"
#include "persist/settings.h"

namespace caldrix {

namespace {

// Slot values at or below this count as not set, so switches stored as floats are not compared
// with exact zero.
constexpr float kSet = 0.00001f;
constexpr float kBrakingZone = 24.0f;
constexpr float kMinSpeed = 1.0f;
constexpr float kFocusBlend = 2.0f;
constexpr float kHourBlend = 3.0f;
constexpr float kLastHour = 23.999f;
// Share of the remaining turn that the view takes in one Advance call.
constexpr float kSmoothing = 0.1f;
constexpr float kTargetOffset = 10.0f;
constexpr float kTransitionLength = 1.0f;
// A frame list never holds more than two hours of frames: a stop held for days would
// otherwise fill the memory.
constexpr float kLongestTour = 7200.0f;

// Quintic ease with zero slope at both ends: 0.25 gives about 0.10 and 0.5 gives 0.5. The clamp
// lets callers pass elapsed time over duration without checking whether the blend is already over.
float SmoothStep(float p) {
  p = std::clamp(p, 0.0f, 1.0f);
  return p * p * p * (p * (6.0f * p - 15.0f) + 10.0f);
}

TourFocus FocusOf(const CurvePoint& point) {
  if (point.data[TervaloCam::kDepthSlot] <= kSet) return {};
  return {point.data[TervaloCam::kFocusStartSlot], point.data[TervaloCam::kFocusRangeSlot],
          point.data[TervaloCam::kBlurSlot] / 100.0f};
}

// The vector is taken by value, so the caller's copy keeps its length; that length is handed back
// through the optional pointer.
Point3 Normalized(Point3 v, float* length = nullptr) {
  const float l = v.Normalize();
  if (length) *length = l;
  return v;
}

}  // namespace

// ---- Walker --------------------------------------------------------------------------------

void TourWalker::SampleSegments(const Curve& curve, std::vector<Point3>& eye,
                                std::vector<Point3>& target) {
  curve.Tessellate(eye, false, nullptr, Curve::kNoValue, 0, kSamplesPerSegment);
  // The look-at path is a copy of the camera path with each point pushed ten units along its view
  // direction. Both curves have the same points and sample count per segment, so sample i of one
  // belongs to sample i of the other.
  Curve ahead = curve;
  for (CurvePoint& point : ahead.points) {
    // A heading of 90 becomes three quarters of a turn after wrapping, which at pitch 0 gives an
    // offset of about (-10, 0, 0). A pitch of 30 lowers the target by 5.
    float a = -point.data[TervaloCam::kHeadingSlot] * std::numbers::pi_v<float> / 180.0f;
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    while (a < 0.0f) a += twoPi;
    while (a > twoPi) a -= twoPi;
    const float e = point.data[TervaloCam::kPitchSlot] * std::numbers::pi_v<float> / 180.0f;
    // The third row of a turn about X by the pitch followed by one about Y by the heading.
    const Point3 offset =
        Point3{std::cos(e) * std::sin(a), -std::sin(e), std::cos(e) * std::cos(a)} * kTargetOffset;
    point.position = point.position + offset;
    // The handles move with their point, so the tangents of the look-at path stay those of the
    // camera path.
    point.handleIn = point.handleIn + offset;
    point.handleOut = point.handleOut + offset;
  }
  ahead.Tessellate(target, false, nullptr, Curve::kNoValue, 0, kSamplesPerSegment);
}

TourWalker::TourWalker(const TervaloCam& tour) {
  // Both cursors point back to this walker, which is why one can be assigned to the other. A
  // copied walker would have cursors that still point at the first one.
  main.walker = lookAhead.walker = this;
  if (tour.path.curves.empty()) return;
  Curve placed = *tour.path.curves[0];
  placed.Transform(tour.path.matrix);
  points = placed.points;
  closed = placed.closed;
  // Leaving here keeps the segment list empty, which BuildFrames takes as a tour without frames.
  if (points.size() < 2) return;
  std::vector<Point3> eye;
  std::vector<Point3> target;
  SampleSegments(placed, eye, target);
  // The slot stores the hour plus one, so 0 means that no hour is set. The first point must have
  // one, as the later hours blend from it; without settings it gets noon, stored as 13.
  if (std::fabs(points[0].data[TervaloCam::kHourSlot]) < kSet) {
    const Settings* settings = Settings::Global();
    points[0].data[TervaloCam::kHourSlot] = (settings ? settings->HourOfDay : 12.0f) + 1.0f;
  }
  // A closed path has one segment more than an open one, leading from the last point back to the
  // first.
  const size_t count = closed ? points.size() : points.size() - 1;
  const size_t n = kSamplesPerSegment;
  for (size_t j = 0; j < count; ++j) {
    auto segment = std::make_unique<TourSegment>();
    // Index of the sample that ends the segment. With three points on a closed path the last
    // segment takes samples 2n to 3n-1 and then sample 0.
    const size_t k = (j + 1 == count && closed) ? 0 : (j + 1) * n;
    for (size_t i = j * n; i < (j + 1) * n && i < eye.size(); ++i) {
      segment->eyeSamples.push_back(eye[i]);
      if (i < target.size()) segment->targetSamples.push_back(target[i]);
    }
    // The segment runs on to the first sample of the next one; an open path's last segment
    // runs to the path's end.
    if (k < eye.size()) segment->eyeSamples.push_back(eye[k]);
    if (k < target.size()) segment->targetSamples.push_back(target[k]);
    // The minimum of 1 keeps the divisions by segment length valid when two stops lie on the same
    // spot.
    segment->eyeLength = std::max(GetPolylineLength(segment->eyeSamples, false), 1.0f);
    segment->targetLength = std::max(GetPolylineLength(segment->targetSamples, false), 1.0f);
    segments.push_back(std::move(segment));
  }
  if (!closed && points.back().data[TervaloCam::kHoldSlot] > 0.0f && !eye.empty() &&
      !target.empty()) {
    // The hold at the end of an open path is a segment of its own that goes nowhere.
    auto hold = std::make_unique<TourSegment>();
    // This segment's index equals that of the last point, so Advance reads the last point as its
    // start and applies that point's hold time.
    hold->eyeSamples = {eye.back(), eye.back()};
    hold->targetSamples = {target.back(), target.back()};
    segments.push_back(std::move(hold));
  }
  // A step of zero only places the cursors at the first stop. The second cursor then runs ahead,
  // so that it meets a cut before the main one does.
  main.Advance(0.0f);
  lookAhead.Advance(0.0f);
  RunLookAhead();
}

void TourWalker::RunLookAhead() {
  for (int i = 0; i < kLookAheadSteps; ++i) lookAhead.Advance(kLookAheadStep);
}

// ---- Cursor --------------------------------------------------------------------------------

void TourCursor::Place(float fraction) {
  const TourSegment& s = *walker->segments[static_cast<size_t>(segment)];
  // Eye and target cover the same fraction of their own lengths, so they reach the next stop
  // together although the two paths differ in length.
  GetPolylinePointAtDistance(s.eyeSamples, fraction * s.eyeLength, eye, eyeCursor,
                             eyeCursorDistance, false);
  GetPolylinePointAtDistance(s.targetSamples, fraction * s.targetLength, target, targetCursor,
                             targetCursorDistance, false);
}

void TourCursor::BlendFocusAndHour(const CurvePoint& start) {
  // A start of -1 marks a focus that is not set yet: the point's values are then taken over
  // without a blend.
  if (focus.start == -1.0f) {
    focus = focusFrom = focusTo = FocusOf(start);
    focusBlendStart = clock;
  }
  const float p = SmoothStep((clock - focusBlendStart) / kFocusBlend);
  focus.start = focusFrom.start + (focusTo.start - focusFrom.start) * p;
  focus.range = focusFrom.range + (focusTo.range - focusFrom.range) * p;
  focus.blur = focusFrom.blur + (focusTo.blur - focusFrom.blur) * p;
  // An unset slot gives -1 here and leaves the previous goal in force, so the hour carries on
  // across stops that name none.
  const float h = start.data[TervaloCam::kHourSlot] - 1.0f;
  if (h > -kSet) {
    if (hourTo == -1.0f) hourFrom = h;
    hourTo = h;
    // The hour always runs forward, through midnight when it must.
    if (h < hourFrom) hourFrom -= 24.0f;
  }
  const float q = SmoothStep((clock - hourBlendStart) / kHourBlend);
  hour = hourFrom + (hourTo - hourFrom) * q;
  // From 22 to 6 the blend starts at -2: an eighth of the way gives -1, shown as 23, and a quarter
  // gives 0.
  if (hour < 0.0f) hour += 24.0f;
  hour = std::clamp(hour, 0.0f, kLastHour);
}

// Moves along the segment; true when the cursor passed its end (the distance then holds
// what it carries into the next one).
bool TourCursor::Travel(float dt, float target, const CurvePoint& start, const CurvePoint& end,
                        bool endsPath) {
  const TourSegment& s = *walker->segments[static_cast<size_t>(segment)];
  const float remaining = s.eyeLength - distance;
  float v = 0.0f;
  // Braking applies only ahead of a stop that holds or ends the path; the camera runs through
  // other stops at full speed.
  if (end.data[TervaloCam::kDecelerateSlot] > kSet &&
      (end.data[TervaloCam::kHoldSlot] > 0.0f || endsPath) && remaining < kBrakingZone) {
    const float f = remaining / kBrakingZone;
    if (speed < f * target) speed += TervaloCam::kAcceleration * dt;
    // With 12 units left the factor is 0.5, so a speed of 60 moves the camera at 30. Without the
    // minimum the movement would fade towards zero and the stop might not be reached.
    v = std::max(f * speed, kMinSpeed);
  } else {
    // Without acceleration the stop's speed applies at once; otherwise it is approached from above
    // or below without overshooting.
    if (start.data[TervaloCam::kAccelerateSlot] <= kSet) {
      speed = target;
    } else if (speed <= target) {
      speed = std::min(speed + TervaloCam::kAcceleration * dt, target);
    } else {
      speed = std::max(speed - TervaloCam::kAcceleration * dt, target);
    }
    speed = std::max(speed, kMinSpeed);
    v = speed;
  }
  distance += v * dt;
  if (distance < s.eyeLength) {
    Place(distance / s.eyeLength);
    return false;
  }
  // At 105 on a segment 100 long, 5 is carried over. The cursor is not placed here; EnterSegment
  // does that on the new segment.
  distance -= s.eyeLength;
  return true;
}

// Here `end` is the point just reached, where segment `next` begins. The distance must already be
// reduced to what is carried over.
void TourCursor::EnterSegment(int32_t next, const CurvePoint& end, bool cut) {
  arrival = clock;
  // The search positions refer to the samples of the segment being left, so they must restart
  // before Place runs on the new one.
  eyeCursor = targetCursor = 0;
  eyeCursorDistance = targetCursorDistance = 0.0f;
  segment = next;
  focusTo = FocusOf(end);
  focusFrom = focus;
  focusBlendStart = clock;
  // A cut takes the new focus at once; otherwise it blends from the value shown now, even if an
  // earlier blend was unfinished.
  if (cut) focusFrom = focus = focusTo;
  hourFrom = hour;
  hourBlendStart = clock;
  const TourSegment& s = *walker->segments[static_cast<size_t>(segment)];
  Place(distance / s.eyeLength);
}

void TourCursor::Finish() {
  // The hour and focus return to those of the first point without a blend. BuildFrames stops once
  // the main cursor is finished, before storing another frame.
  finished = true;
  speed = 0.0f;
  const CurvePoint& first = walker->points.front();
  hour = hourFrom = hourTo = first.data[TervaloCam::kHourSlot] - 1.0f;
  focus = focusFrom = focusTo = FocusOf(first);
}

void TourCursor::Smooth(const Point3& oldEye, const Point3& oldTarget) {
  const Point3 before = Normalized(oldTarget - oldEye);
  const Point3 after = Normalized(target - eye);
  float length = 0.0f;
  // The new direction is nine parts old and one part new, so a right-angle turn starts with a step
  // of about 6 degrees. Because the old target is itself a smoothed one, the view closes in on the
  // path's direction over several calls.
  Point3 d = Normalized(before + (after - before) * kSmoothing, &length);
  if (length < 0.01f) d = before;
  // The target ends up one unit from the eye; only its direction carries meaning from here on.
  target = eye + d;
}

int32_t TourCursor::Advance(float dt) {
  if (!walker || walker->segments.empty()) {
    finished = true;
    return 0;
  }
  clock += dt;
  // The arrival time stays 0 through a zero step, so the first real step still counts as first and
  // starts the hold clock.
  const bool first = arrival == 0.0f;
  if (first) arrival = clock;
  const int32_t count = static_cast<int32_t>(walker->segments.size());
  const int32_t pointCount = static_cast<int32_t>(walker->points.size());
  // Zero means a wrap to the first segment on a closed path and the end of the path on an open
  // one.
  const int32_t next = segment + 1 == count ? 0 : segment + 1;
  const CurvePoint& start = walker->points[static_cast<size_t>(std::min(segment, pointCount - 1))];
  const CurvePoint& end = (!walker->closed && next == 0)
                              ? walker->points.back()
                              : walker->points[static_cast<size_t>(std::min(next, pointCount - 1))];
  const auto cut = static_cast<int32_t>(start.data[TervaloCam::kTransitionSlot]);
  const float hold = start.data[TervaloCam::kHoldSlot];
  // A speed slot of 4 gives 48 path units per second; an empty one still gives the minimum, so the
  // tour cannot stall.
  const float targetSpeed = std::max(start.data[TervaloCam::kSpeedSlot] * 12.0f, kMinSpeed);
  BlendFocusAndHour(start);
  const Point3 oldEye = eye;
  const Point3 oldTarget = target;
  bool moved = false;
  bool cutTaken = false;
  // Read before EnterSegment can change the segment, as the end test below needs the old length.
  const float previousLength = walker->segments[static_cast<size_t>(segment)]->eyeLength;
  // The hold counts from arrival at the segment's start. Smoothing still runs during it, so the
  // view can finish turning while the camera stands.
  if (dt == 0.0f || (hold > 0.0f && clock - arrival < hold)) {
    speed = 0.0f;
    eyeCursor = targetCursor = 0;
    eyeCursorDistance = targetCursorDistance = 0.0f;
    // Once the hold is over, a stop with a transition jumps to the next stop instead of travelling
    // the segment.
    Place(distance / previousLength);
  } else if (cut != 0) {
    ++cuts;
    const float endHour = end.data[TervaloCam::kHourSlot] - 1.0f;
    if (endHour >= 0.0f) hour = hourFrom = hourTo = endHour;
    EnterSegment(next, end, true);
    moved = cutTaken = true;
  } else if (Travel(dt, targetSpeed, start, end, next == 0)) {
    EnterSegment(next, end, false);
    moved = true;
  }
  // Both are 0 after a wrap, but also throughout an open path with a single segment. That path is
  // finished only when its end was passed, hence the inner test.
  if (dt > 0.0f && segment == 0 && next == 0) {
    if (walker->closed || distance >= previousLength || moved) {
      Finish();
      return cutTaken ? cut : 0;
    }
  }
  // Smoothing over a cut would swing the view from the old stop to the new one, and the first step
  // has no earlier view to start from.
  if (!cutTaken && !first) Smooth(oldEye, oldTarget);
  return cutTaken ? cut : 0;
}

// ---- Frame list ----------------------------------------------------------------------------

int32_t TervaloCam::BuildFrames() {
  // Zero, negative, infinite and NaN rates all become 30, since the step length and the frame
  // limit are computed from the rate.
  if (!(frameRate > 0.0f) || !std::isfinite(frameRate)) frameRate = 30.0f;
  // Only the frame rate is compared here, so a changed path does not cause a rebuild by itself.
  if (builtFrameRate == frameRate) return static_cast<int32_t>(frames_.size());
  builtFrameRate = frameRate;
  frames_.clear();
  transitionFrames_.clear();
  TourWalker walker(*this);
  if (walker.segments.empty()) return 0;
  const float dt = 1.0f / frameRate;
  // At 30 frames per second the limit is 216000 frames.
  const auto most = static_cast<size_t>(kLongestTour * frameRate);
  while (frames_.size() < most) {
    // The state is stored before the cursors move, so frame 0 shows the first stop exactly.
    const TourCursor& now = walker.main;
    auto frame = std::make_unique<TourFrame>();
    *frame = {now.eye, now.target, now.segment, now.hour, now.focus.start, now.focus.range,
              now.focus.blur};
    frames_.push_back(std::move(frame));
    std::unique_ptr<TourTransitionFrame> blend;
    // Types from 2 up blend two views, so the cursor ahead supplies the second picture. Type 1 is
    // a plain jump and needs none.
    if (walker.transitionType >= 2) {
      const TourCursor& ahead = walker.lookAhead;
      blend = std::make_unique<TourTransitionFrame>();
      static_cast<TourFrame&>(*blend) = {ahead.eye,        ahead.target,      ahead.segment,
                                         ahead.hour,       ahead.focus.start, ahead.focus.range,
                                         ahead.focus.blur};
      blend->type = walker.transitionType;
      blend->progress = std::clamp(
          (walker.transitionTime - walker.transitionStart) /
              std::max(walker.transitionDuration - walker.transitionStart, 0.1f),
          0.0f, 1.0f);
    }
    // Stored even when null, so both lists share one frame index.
    transitionFrames_.push_back(std::move(blend));
    // A duration above zero means that a cut is pending. A plain cut jumps on the next pass, while
    // a blend holds the jump back until its time is used up.
    bool jump = walker.transitionDuration > 0.0f;
    if (jump && walker.transitionType >= 2) {
      walker.transitionTime += dt;
      if (walker.transitionTime < walker.transitionDuration) {
        jump = false;
      } else {
        walker.transitionType = 0;
        walker.transitionStart = 0.0f;
      }
    } else if (jump) {
      walker.transitionStart = 0.0f;
    }
    if (jump) {
      walker.transitionTime = walker.transitionDuration = 0.0f;
      // The main cursor takes over the position past the cut first; only then may the other run
      // ahead again, or the tour would skip that stretch.
      walker.main = walker.lookAhead;
      walker.RunLookAhead();
    }
    walker.main.Advance(dt);
    const int32_t cut = walker.lookAhead.Advance(dt);
    if (cut != 0 && walker.lookAhead.cuts != walker.lastCutMark) {
      walker.transitionType = cut;
      walker.transitionStart = walker.transitionTime = 0.0f;
      // For a plain cut the length itself does not matter; being above zero is what triggers the
      // jump.
      walker.transitionDuration = kTransitionLength;
      walker.lastCutMark = walker.lookAhead.cuts;
    }
    if (walker.main.finished) break;
  }
  if (frames_.size() >= most)
    LogMessage("TervaloCam: the tour %s is cut after %d frames", name.c_str(),
               static_cast<int>(most));
  return static_cast<int32_t>(frames_.size());
}

int32_t TervaloCam::FrameIndexAt(int32_t segment) const {
  const auto count = static_cast<int32_t>(frames_.size());
  if (count == 0) return -1;
  if (segment == -1) {
    // Segment -1 asks for the preview position in percent: 50 of 200 frames gives index 100, and
    // 100 percent is clamped from 200 to 199.
    const auto index = static_cast<int32_t>(std::round(count * previewPosition / 100.0f));
    return std::clamp(index, 0, count - 1);
  }
  for (int32_t i = 0; i < count; ++i)
    if (frames_[static_cast<size_t>(i)]->segment == segment) return i;
  // A segment that has no frame of its own falls back to the last frame.
  return count - 1;
}

}  // namespace caldrix
