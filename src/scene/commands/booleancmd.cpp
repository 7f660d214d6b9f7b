/*
 * Combines the outlines of two objects into copies of the first and swaps operands and copies in
 * and out of the scene as one undoable step. The constructor records what hangs on each operand
 * due for removal and works out the copies, so a failure shows before the scene changes. Do and
 * Undo then exchange the two sets and rehang the dependents, while done_ tells the destructor
 * which set the command still holds. BooleanSelectedOutlines checks the selection and passes the
 * command to the host only if the outlines combined.
 */
#include "scene/commands/booleancmd.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/curves/curvelist.h"
#include "foundation/log.h"
#include "objects/objectblock.h"
#include "outline/outlineboolean.h"
#include "outline/shape.h"
#include "persist/appservices.h"
#include "scene/commands/commandenv.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// Undo puts a dependent back on its own operand wherever it hung.
constexpr float kAnyDistance = 9999999.0f;

bool InCandidates(const std::vector<Object*>& candidates, Object* host) {
  return host && std::find(candidates.begin(), candidates.end(), host) != candidates.end();
}

// The attach point is noted while the object still hangs on its operand; both Do and Undo measure
// from this point, which is not updated later.
void ListDependents(Object* host, std::vector<DependentLink>& out) {
  std::vector<Object*> attached;
  host->ListAttached(attached, -1);
  for (Object* object : attached) {
    if (!object) continue;
    out.push_back({object, object->GetAttachPoint(), (object->flags & Object::kInScene) != 0});
  }
}

bool HasClosedOutline(Object* object) {
  Shape* shape = object->GetShape();
  return shape && !shape->curves.empty() && shape->curves[0]->closed;
}

}  // namespace

BooleanCmd::BooleanCmd(Scene& scene, Object* first, Object* second, int32_t operation,
                       int32_t commandId, bool keep)
    : Cmd(commandId, kMergeNone),
      scene_(scene),
      first_(first),
      second_(second),
      keepFirst_(keep && operation == kBooleanIntersect),
      keepSecond_(keep) {
  // A kept operand stays in the scene with its dependents, so its list stays empty and the
  // reattach passes skip it. With keep set, a subtraction keeps only the second operand.
  if (!keepFirst_) ListDependents(first_, firstDependents_);
  if (!keepSecond_) ListDependents(second_, secondDependents_);
  performed_ = Perform(operation);
}

BooleanCmd::~BooleanCmd() {
  if (performed_) {
    if (done_) {
      if (!keepFirst_) HandOver(first_);
      if (!keepSecond_) HandOver(second_);
    } else {
      HandOver(results_);
    }
  } else {
    // Copies made before a failure never entered the scene.
    for (Object* result : results_) DiscardNow(result);
  }
  // A dependent that found no host is out of the scene in either state, so this runs whatever
  // performed_ and done_ say.
  for (const auto* links : {&firstDependents_, &secondDependents_}) {
    for (const DependentLink& link : *links) {
      if (!link.inScene) HandOver(link.object);
    }
  }
}

bool BooleanCmd::Perform(int32_t operation) {
  CommandWaitCursor wait;
  Shape* a = first_->GetShape();
  Shape* b = second_->GetShape();
  std::vector<CurveList> groups;
  BooleanContext context;
  context.operation = operation;
  if (!a || !b || !OutlineBoolean(context, groups, *a, *b, operation, &a->matrix, &b->matrix)) {
    LogMessage("Boolean failed");
    ShowErrorById(kFailedMessageId);
    return false;
  }
  for (CurveList& group : groups) {
    Object* copy = CloneObject(first_);
    Shape* outline = copy ? copy->GetShape() : nullptr;
    if (!outline) {
      if (copy) DiscardNow(copy);
      continue;
    }
    // Both operand matrices went into the boolean, so the copy gets an identity matrix and its
    // curves are not transformed a second time.
    outline->matrix = Matrix::Identity;
    if (!outline->TakeCurves(group)) {
      DiscardNow(copy);
      continue;
    }
    copy->BeginChange();
    copy->EndChange();
    results_.push_back(copy);
  }
  return true;
}

// A dependent stays only if it was placed, its host is a candidate and it moved no further than
// maxDistance. With a limit of 120, a shift of (72, 0, 96) is exactly 120 and stays; (72, 0, 97)
// is taken out.
void BooleanCmd::ReattachDependents(std::vector<DependentLink>& links, float maxDistance,
                                    const std::vector<Object*>& candidates) {
  for (DependentLink& link : links) {
    Object& object = *link.object;
    bool attached = GetCommandEnv().PlaceOnHost(object, link.position, candidates) &&
                    InCandidates(candidates, object.GetHost());
    if (attached) {
      const Point3 now = object.GetAttachPoint();
      const Point3 moved = now - link.position;
      attached = std::sqrt(Dot(moved, moved)) <= maxDistance;
    }
    // The scene is touched only when membership changes, and inScene follows it because the
    // destructor decides ownership by that flag.
    if (attached && !link.inScene) {
      scene_.AddObject(&object);
      link.inScene = true;
    } else if (!attached && link.inScene) {
      scene_.RemoveObject(&object);
      link.inScene = false;
    }
  }
}

void BooleanCmd::Do() {
  NoteDo();
  if (done_ || !performed_) return;
  if (!keepFirst_) scene_.RemoveObject(first_);
  if (!keepSecond_) scene_.RemoveObject(second_);
  // The copies must be in the scene and updated before the dependents look for a host among them.
  for (Object* result : results_) {
    scene_.AddObject(result);
    scene_.UpdateObjectNow(result);
  }
  done_ = true;
  ReattachDependents(firstDependents_, kReattachDistance, results_);
  ReattachDependents(secondDependents_, kReattachDistance, results_);
  scene_.ClearSelection();
  for (Object* result : results_) result->SetSelected(true);
  scene_.MarkSelectionChanged();
}

void BooleanCmd::Undo() {
  NoteUndo();
  if (!done_) return;
  for (Object* result : results_) scene_.RemoveObject(result);
  if (!keepFirst_) scene_.AddObject(first_);
  if (!keepSecond_) scene_.AddObject(second_);
  done_ = false;
  // Dependents that Do took out come back here once they hang on their old operand again.
  ReattachDependents(firstDependents_, kAnyDistance, {first_});
  ReattachDependents(secondDependents_, kAnyDistance, {second_});
  detail::SelectMoveTool(scene_);
  scene_.ClearSelection();
  first_->SetSelected(true);
  second_->SetSelected(true);
  scene_.MarkSelectionChanged();
}

bool BooleanSelectedOutlines(Scene& scene, int32_t operation, int32_t commandId, bool keep) {
  if (scene.SubObjectMode()) return false;
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  if (selected.size() != 2 || !HasClosedOutline(selected[0]) || !HasClosedOutline(selected[1])) {
    return false;
  }
  // The order decides which object is cloned for the results: with selection orders 7 and 4, the
  // object with 4 becomes the first operand.
  std::stable_sort(selected.begin(), selected.end(),
                   [](Object* x, Object* y) { return x->SelectionOrder < y->SelectionOrder; });
  auto command =
      std::make_unique<BooleanCmd>(scene, selected[0], selected[1], operation, commandId, keep);
  if (!command->performed()) return false;
  scene.Host().ExecuteCommand(std::move(command));
  return true;
}

}  // namespace caldrix
