/*
 * Groups and ungroups objects as undoable steps. GroupCmd creates its group and attaches the
 * members in the constructor, before Do has run, so its destructor has to release them if the
 * command is dropped. UngroupCmd works the other way round on groups already in the scene. In
 * both, a flag set by Do and cleared by Undo decides whether the destructor hands the groups over.
 */
#include "scene/commands/groupcmd.h"

#include "objects/group.h"
#include "objects/objecttable.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

bool CanJoinGroup(const Object* object) {
  return object && object->group.Index == -1 && (object->flags & Object::kSavedWithDesign);
}

}  // namespace

GroupCmd::GroupCmd(Scene& scene, const std::vector<Object*>& objects)
    : Cmd(kStringId, kMergeNone), scene_(scene) {
  ObjectTable* table = GetObjectTable();
  // group_ stays null without an object table or when the new object is not a Group; Do and Undo
  // then leave the scene alone.
  if (table) group_ = dynamic_cast<Group*>(table->CreateObject(Group::TypeId));
  if (!group_) return;
  for (Object* object : objects) {
    if (CanJoinGroup(object)) group_->members.push_back(object->handle);
  }
  group_->AttachMembers();
  group_->SetSelected(true);

  std::vector<Object*> layered;
  for (Object* object : objects) {
    if (object && object->IsLayered()) layered.push_back(object);
  }
  // Stays true when nothing is layered, and the group then gets layer -1. Objects on layers 2 and
  // 2 give a group on layer 2; objects on 2 and 3 have their layers recorded for Undo.
  bool oneLayer = true;
  for (Object* object : layered) oneLayer = oneLayer && object->layer == layered.front()->layer;
  if (oneLayer) {
    group_->SetLayer(layered.empty() ? -1 : layered.front()->layer);
  } else {
    // The group keeps the current layer it was made on; Do moves its members there.
    for (Object* object : layered) relayered_.push_back({object->handle, object->layer});
  }
}

GroupCmd::~GroupCmd() {
  if (done_ || !group_) return;
  // A command built and never executed: its members must not keep naming the group.
  for (const ObjectRef& ref : group_->members) {
    Object* member = detail::ResolveObject(ref);
    // Releases just the members that still name this group; a member that names another one keeps
    // it.
    if (member && ResolveGroupRef(member->group) == group_) member->SetGroup(nullptr);
  }
  HandOver(group_);
}

std::unique_ptr<GroupCmd> GroupCmd::FromSelection(Scene& scene) {
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, true);
  std::vector<Object*> eligible;
  for (Object* object : selected) {
    if (CanJoinGroup(object)) eligible.push_back(object);
  }
  if (eligible.size() < 2) return nullptr;
  return std::make_unique<GroupCmd>(scene, eligible);
}

void GroupCmd::Do() {
  NoteDo();
  if (!group_) return;
  for (const Relayered& entry : relayered_) {
    // The current layer is read at each Do, so a redo uses the layer that is current then.
    if (Object* object = detail::ResolveObject(entry.ref)) object->SetLayer(scene_.layers.current);
  }
  // Needed for redo, because Undo detached the members; on the first Do the constructor has
  // attached them already.
  group_->AttachMembers();
  scene_.AddObject(group_);
  done_ = true;
}

void GroupCmd::Undo() {
  NoteUndo();
  if (!group_) return;
  group_->DetachMembers();
  scene_.RemoveObject(group_);
  done_ = false;
  for (const Relayered& entry : relayered_) {
    if (Object* object = detail::ResolveObject(entry.ref)) object->SetLayer(entry.layer);
  }
}

UngroupCmd::UngroupCmd(Scene& scene, const std::vector<Object*>& groups)
    : Cmd(kStringId, kMergeNone), scene_(scene) {
  for (Object* object : groups) {
    // The cast drops null entries and objects that are not groups, which is what allows the
    // static_cast in Do and Undo.
    if (dynamic_cast<Group*>(object)) detail::AppendUnique(groups_, object);
  }
}

UngroupCmd::~UngroupCmd() {
  if (detached_) HandOver(groups_);
}

std::unique_ptr<UngroupCmd> UngroupCmd::FromSelection(Scene& scene) {
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, true);
  std::vector<Object*> outermost;
  for (Object* object : selected) {
    // A group nested in another group has an Index other than -1 and is skipped, so ungrouping
    // takes off one level at a time.
    if (object->IsKindOf(Group::TypeId) && object->group.Index == -1) outermost.push_back(object);
  }
  if (outermost.empty()) return nullptr;
  return std::make_unique<UngroupCmd>(scene, outermost);
}

void UngroupCmd::Do() {
  NoteDo();
  for (Object* object : groups_) {
    static_cast<Group*>(object)->DetachMembers();
    scene_.RemoveObject(object);
  }
  detached_ = true;
}

void UngroupCmd::Undo() {
  NoteUndo();
  for (Object* object : groups_) {
    scene_.AddObject(object);
    static_cast<Group*>(object)->AttachMembers();
  }
  detached_ = false;
}

}  // namespace caldrix
