/*
 * Makes a set of objects behave as one by storing their handles and forwarding selection,
 * highlighting, counting and plan bounds to those that still resolve. Changes of membership mark
 * the group dirty; Update then weeds the list, brings nested groups up to date and unites the
 * member boxes that GetBox3 and GetSelectionBox hand out. After Load the list still holds the
 * handles read from the stream, so RemapRefsAfterLoad must run before a member is resolved.
 */
#include "objects/group.h"

#include "foundation/math/pickrecord.h"
#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"
#include "objects/loadlimits.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"

namespace caldrix {

namespace {

constexpr int32_t kGroupNameString = 6450;
// The title row of the group's template and property list.
constexpr int32_t kTitlePropId = 11;
// "Index" and "Magic" lines of one member take at least this many bytes.
constexpr uint32_t kMinBytesPerMember = 16;

Box3 ZeroBox() {
  Box3 b;
  b.minX = b.minY = b.minZ = 0;
  b.maxX = b.maxY = b.maxZ = 0;
  return b;
}

bool IsValidBox(const Box3& b) { return b.minX <= b.maxX && b.minY <= b.maxY && b.minZ <= b.maxZ; }

void Extend(Box3& to, const Box3& b) {
  to.AddPoint(b.Min());
  to.AddPoint(b.Max());
}

Object* ResolveMember(const ObjectRef& ref) {
  ObjectTable* table = GetObjectTable();
  return table ? table->ResolveObject(ref) : nullptr;
}

class CreatorGroup : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Group(handle); }
  int32_t GetTypeId() const override { return Group::TypeId; }
  const char* GetTypeName() const override { return "Group"; }
  // The title ("Přidat Sloučit objekty") and Object's rows after its title; registered, so
  // the group has its record in a design's [DefaultProps] block.
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(Group::TypeId);
    // A second call leaves the rows alone; without this test they would be appended twice.
    if (!props.empty()) return;
    props.push_back(
        MakeTemplateTitle(GetResString(static_cast<uint32_t>(kGroupNameString)), kTitlePropId));
    BuildObjectPropTemplate();
    AppendBaseTemplate(props, GetPropTemplate(kObjectTypeId));
    RegisterPropTemplate(Group::TypeId, &props);
  }
};

}  // namespace

Group::Group(const ObjectRef& handle) : Object(handle), box(ZeroBox()), selectionBox(ZeroBox()) {
  flags &= ~kClearedFlags;
}

void Group::AttachMembers() {
  for (const ObjectRef& ref : members) {
    if (Object* member = ResolveMember(ref)) member->SetGroup(this);
  }
  MarkDirty(kDirtyFull);
}

void Group::DetachMembers() {
  for (const ObjectRef& ref : members) {
    // The list itself stays as it is; the next Update drops these members because they no longer
    // name this group.
    if (Object* member = ResolveMember(ref)) member->SetGroup(nullptr);
  }
  MarkDirty(kDirtyFull);
}

void Group::ComputeBounds() {
  // Not ZeroBox(), which would pull the origin into the union: a member spanning 5 to 8 would give
  // 0 to 8.
  box = Box3{};
  selectionBox = Box3{};
  int count = 0;
  for (const ObjectRef& ref : members) {
    Object* member = ResolveMember(ref);
    if (!member) continue;
    const Box3 b = member->GetBox3();
    if (IsValidBox(b)) Extend(box, b);
    const Box3 s = member->GetSelectionBox();
    if (IsValidBox(s)) Extend(selectionBox, s);
    // Counts members that resolve, even those with invalid boxes, so the zero box below means that
    // none resolved.
    ++count;
  }
  if (count == 0) {
    box = ZeroBox();
    selectionBox = ZeroBox();
  }
}

void Group::CollectMembers(const std::vector<ObjectRef>& list, std::vector<Object*>& out) {
  for (const ObjectRef& ref : list) {
    Object* member = ResolveMember(ref);
    if (!member) continue;
    // A nested group goes in ahead of its own members: 1, 2 (a group of 3 and 4) and 5 come out as
    // 1, 2, 3, 4, 5.
    out.push_back(member);
    // Loading refuses cyclic memberships, so the recursion ends.
    if (Group* nested = dynamic_cast<Group*>(member)) CollectMembers(nested->members, out);
  }
}

void Group::Update() {
  std::vector<ObjectRef> kept;
  kept.reserve(members.size());
  for (const ObjectRef& ref : members) {
    Object* member = ResolveMember(ref);
    if (!member) continue;
    if (ResolveGroupRef(member->group) != this) {
      member->SetGroup(nullptr);
      continue;
    }
    // Nested groups update first because ComputeBounds below reads their stored boxes, which may
    // be out of date until then.
    if (member->IsKindOf(TypeId) && member->GetDirtyBits() != 0) member->Update();
    kept.push_back(ref);
  }
  members.swap(kept);
  ComputeBounds();
}

void Group::SetSelected(bool selected) {
  // Ends the recursion when the call comes back to this group from its parent or from a member.
  if (IsSelected() == selected) return;
  Object::SetSelected(selected);
  for (const ObjectRef& ref : members) {
    if (Object* member = ResolveMember(ref)) member->SetSelected(selected);
  }
}

void Group::SetHighlighted(bool highlighted) {
  if (((flags & kHighlighted) != 0) == highlighted) return;
  // The flag and the group this one belongs to, then the members: any part of a nesting
  // lights up the whole nesting.
  Object::SetHighlighted(highlighted);
  for (const ObjectRef& ref : members) {
    if (Object* member = ResolveMember(ref)) member->SetHighlighted(highlighted);
  }
}

Box2 Group::GetPlanBounds(RenderPass& pass) {
  Box2 bounds;
  for (const ObjectRef& ref : members) {
    Object* member = ResolveMember(ref);
    if (!member || !(member->flags & kInScene) || (member->flags & kLocked)) continue;
    const Box2 b = member->GetPlanBounds(pass);
    if (b.IsEmpty()) continue;
    bounds.AddPoint(b.minX, b.minY);
    bounds.AddPoint(b.maxX, b.maxY);
  }
  return bounds;
}

void Group::GetDisplayName(std::string& name, int32_t& textId, int32_t) {
  name.clear();
  textId = kGroupNameString;
}

int32_t Group::GetObjectCount() {
  int32_t count = 0;
  for (const ObjectRef& ref : members) {
    // Adds nothing for the group itself; a nested group passes on the sum of its own members.
    if (Object* member = ResolveMember(ref)) count += member->GetObjectCount();
  }
  return count;
}

bool Group::AcceptsPick(PickRecord& pick) { return pick.mode == 1 && IsSelected(); }

int32_t Group::SetGroup(Object* owner) {
  const int32_t result = Object::SetGroup(owner);
  MarkDirty(kDirtyFull);
  return result;
}

void Group::Load(PersistStream& stream) {
  Object::Load(stream);
  members.clear();
  int32_t count = 0;
  // The count is checked before the resize, so that a damaged value is refused before memory is
  // taken for it. A refused count leaves the list empty, and IsValidAfterLoad then answers false.
  if (stream.ReadInt("Count", count) &&
      IsPlausibleCount(stream, count, kMinBytesPerMember, "group members")) {
    members.resize(static_cast<size_t>(count));
    for (ObjectRef& ref : members) ref = stream.ReadObjectRef();
  }
  MarkDirty(kDirtyFull);
}

void Group::Save(PersistStream& stream) {
  Object::Save(stream);
  // Must equal the number of references that follow, since Load reads that many; handles that no
  // longer resolve are written too.
  stream.WriteInt("Count", static_cast<int32_t>(members.size()));
  for (const ObjectRef& ref : members) stream.WriteObjectRef(ref);
}

void Group::RemapRefsAfterLoad(const LoadedHandleMap& handles) {
  Object::RemapRefsAfterLoad(handles);
  for (ObjectRef& ref : members) {
    auto found = handles.find(ref);
    // A member that was not loaded becomes a default reference; the list keeps its length and
    // order.
    ref = (found != handles.end() && found->second) ? found->second->handle : ObjectRef{};
  }
}

ControlCreator& GetCreatorGroup() {
  static CreatorGroup creator;
  return creator;
}

}  // namespace caldrix
