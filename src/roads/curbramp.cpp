/*
 * Implements a ramp that sits on the edge of a host object. The anchor records the host and the
 * place on its edge, while the host's manager lists the ramp; Attach and Detach change both sides
 * together. The manager is looked up through the anchor whenever it is needed, so it must be
 * fetched before the anchor is cleared. Moving slides the ramp along its present host, and loading
 * searches for the nearest visible host if the saved one is absent. Update then has the manager
 * refresh the anchor and build the outlines that drawing and picking use.
 */
#include "roads/curbramp.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/kindcreator.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "roads/curbramppage.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr int32_t kRampAddTitleText = 6438;
constexpr int32_t kRampEditTitleText = 6445;
constexpr int32_t kRampOptionsText = 6229;
constexpr int32_t kRampWidthText = 6425;
constexpr int32_t kRampLengthUnit = 1;
constexpr float kRampNoLimit = 9999999.0f;
// The placing feedback: the covered stretch of the host's edge in orange, 6 pixels wide.
constexpr uint32_t kRampEdgeColour = 0xFF288CFFu;
constexpr float kRampEdgeWidth = 6.0f;

Prop RampWidthRow(float value) {
  return Prop::MakeFloat(CurbRamp::kWidthRow, kRampLengthUnit, value, 0, CurbRamp::kMinWidth,
                         CurbRamp::kMaxWidth, GetResString(kRampWidthText), CurbRamp::kMinWidth,
                         360.0f);
}

// Every visible ramp host of the open design: sidewalks and curbs before the others.
std::vector<Object*> VisibleRampHosts() {
  std::vector<Object*> first;
  std::vector<Object*> later;
  auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
  if (!scene) return first;
  // Two lists keep the update order within each group. As AttachNearest lets the earlier host win
  // a tie, hosts of rank 0 win over the others at equal distance.
  for (Object* object : scene->Objects().UpdateOrder()) {
    auto* host = dynamic_cast<CurbRampHost*>(object);
    if (!host || (object->flags & Object::kHidden)) continue;
    (host->RampHostRank() == 0 ? first : later).push_back(object);
  }
  first.insert(first.end(), later.begin(), later.end());
  return first;
}

}  // namespace

CurbRamp::CurbRamp(const ObjectRef& handle) : Object(handle) {
  flags &= ~(kCapReceiveShadows | kCapCastShadows);
}

CurbRamp::~CurbRamp() {
  // Only the list entry goes: the design may be closing.
  if (CurbRampMgrBase* manager = HostManager()) manager->ramps.erase(
      std::remove(manager->ramps.begin(), manager->ramps.end(), handle), manager->ramps.end());
  anchor.Clear();
}

// ---- Attachment -----------------------------------------------------------------------------

Object* CurbRamp::GetHost() {
  ObjectTable* table = GetObjectTable();
  if (!table || anchor.host.Index < 0) return nullptr;
  Object* host = table->ResolveObject(anchor.host);
  // An object that resolves but has no ramp manager does not count as a host.
  return GetRampManagerOf(host) ? host : nullptr;
}

CurbRampMgrBase* CurbRamp::HostManager() { return GetRampManagerOf(GetHost()); }

void CurbRamp::Detach() {
  // The manager is found through the anchor, so the ramp must leave its list before the anchor is
  // cleared.
  if (CurbRampMgrBase* manager = HostManager()) manager->RemoveRamp(*this);
  anchor.Clear();
}

void CurbRamp::Attach(const EdgeAttachment& attachment) {
  ObjectTable* table = GetObjectTable();
  Object* host = table && attachment.host.Index >= 0 ? table->ResolveObject(attachment.host)
                                                     : nullptr;
  CurbRampMgrBase* manager = GetRampManagerOf(host);
  // Leaving here, before Detach, keeps the present attachment when the new host cannot be used.
  if (!manager) return;
  // The old manager and position are noted now because Detach clears the anchor.
  const CurbRampMgrBase* before = HostManager();
  const Point3 was = anchor.pos;
  Detach();
  anchor = attachment;
  manager->AddRamp(*this);
  // Compared after AddRamp, so attaching again at the same place on the same host does not mark
  // the ramp dirty.
  const Point3 moved = anchor.pos - was;
  if (manager != before || std::fabs(moved.x) >= 1e-5f || std::fabs(moved.y) >= 1e-5f ||
      std::fabs(moved.z) >= 1e-5f)
    MarkDirty(kDirtyFull);
}

void CurbRamp::AttachNearest(const Point3& position, SnapEngine* snap, float limit,
                             const std::vector<Object*>* hosts) {
  // Callers pass `anchor.pos` itself, which Detach clears; the copy keeps the starting point.
  const Point3 from = position;
  Detach();
  const std::vector<Object*> all = hosts ? std::vector<Object*>{} : VisibleRampHosts();
  const std::vector<Object*>& candidates = hosts ? *hosts : all;
  // Starting at the limit means a host must be strictly nearer than that to win.
  float best = limit;
  EdgeAttachment winner;
  for (Object* host : candidates) {
    CurbRampMgrBase* manager = GetRampManagerOf(host);
    if (!manager) continue;
    EdgeAttachment where;
    const float d = manager->ProjectOntoEdge(from, width, &where, snap, nullptr, limit);
    // A tie keeps the earlier host.
    if (d < kRampNoLimit && d < best) {
      best = d;
      winner = where;
    }
  }
  // If no host qualifies, the ramp stays detached, since Detach has already run.
  if (best < limit) Attach(winner);
}

void CurbRamp::SlideToPosition() {
  // The placement follows the anchor even when there is no host to slide along.
  PlaceAtAnchor();
  Object* host = GetHost();
  if (!host) return;
  // The search is confined to the present host, so a move cannot carry the ramp over to a
  // neighbour. The host is fetched beforehand because AttachNearest detaches first.
  const std::vector<Object*> only{host};
  AttachNearest(anchor.pos, nullptr, kRampNoLimit, &only);
}

void CurbRamp::PlaceAtAnchor() {
  // The placement is a pure shift in x and z: height stays 0 and the ramp's direction is not
  // stored in it.
  placement = Matrix::Identity;
  placement.m[3][0] = anchor.pos.x;
  placement.m[3][2] = anchor.pos.z;
}

// ---- Properties -----------------------------------------------------------------------------

void CurbRamp::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kRampAddTitleText, kNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  props.push_back(
      Prop(kOptionsGroupRow, GetResString(kRampOptionsText), Prop::kGroup, "1", "CurbRamp"));
  props.push_back(RampWidthRow(kDefaultWidth));
  RegisterPropTemplate(TypeId, &props);
}

void CurbRamp::ApplyTemplateValues() {
  width = GetPropValueFloat(KindTemplate<CurbRamp>(), kWidthRow, 0.0f);
}

void CurbRamp::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(Prop(kTitleRow, FormatResString(kRampEditTitleText, kNameText), Prop::kTitle));
  PutProp(props,
          Prop(kOptionsGroupRow, GetResString(kRampOptionsText), Prop::kGroup, "1", GetTypeName()));
  PutProp(props, RampWidthRow(width));
}

void CurbRamp::SetProp(int32_t id, const std::string& value, PropExtra* /*extra*/) {
  if (id != kWidthRow) return;
  const double number = ParseCDouble(value);
  // Infinities and NaN are refused before the clamp, which would let a NaN through.
  if (!std::isfinite(number)) return;
  width = std::clamp(static_cast<float>(number), kMinWidth, kMaxWidth);
  MarkDirty(kDirtyFull);
}

void CurbRamp::GetProp(int32_t id, std::string& value, PropExtra* /*extra*/) {
  if (id == kWidthRow) value = FormatFixed(width, 6);
}

PropDlg* CurbRamp::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CurbRampPropDlg(selection);
}

// ---- Persistence ----------------------------------------------------------------------------

void CurbRamp::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WriteFloat("Width", width);
  WriteEdgeAttachment(anchor, stream);
}

void CurbRamp::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  float read = 0.0f;
  // A missing or non-finite width becomes 0. The lower bound here is 0, while SetProp holds typed
  // values to at least kMinWidth.
  width = stream.ReadFloat("Width", read) && std::isfinite(read) ? std::clamp(read, 0.0f, kMaxWidth)
                                                                 : 0.0f;
  // The host handle read here is the saved one; RemapRefsAfterLoad replaces it and enters the ramp
  // in the manager's list.
  ReadEdgeAttachment(anchor, stream);
  PlaceAtAnchor();
  MarkDirty(kDirtyFull);
}

void CurbRamp::RemapRefsAfterLoad(const LoadedHandleMap& handles) {
  Object::RemapRefsAfterLoad(handles);
  // The map is keyed by the handles in the saved data and gives the objects made from them.
  const auto found = handles.find(anchor.host);
  Object* host = found != handles.end() ? found->second : nullptr;
  if (CurbRampMgrBase* manager = GetRampManagerOf(host)) {
    anchor.host = host->handle;
    manager->AddRamp(*this);
  } else {
    // The host was not part of the loaded data: the nearest visible one takes the ramp.
    anchor.host = ObjectRef{};
    // The saved handle has been cleared by now, because the Detach inside would otherwise look it
    // up among the current objects.
    AttachNearest(anchor.pos, nullptr, kRampNoLimit, nullptr);
  }
  MarkDirty(kDirtyFull);
}

// ---- Update and drawing ---------------------------------------------------------------------

void CurbRamp::Update() {
  // Set when the ramp was taken out of the scene; the next update enters it in the host's list
  // again.
  if (reattach_) {
    reattach_ = false;
    // Attach gets a copy because it clears `anchor` before reading its argument.
    Attach(EdgeAttachment(anchor));
  }
  CurbRampMgrBase* manager = HostManager();
  if (!manager) return;
  // The anchor is refreshed first, since both the placement and the outlines below are derived
  // from it.
  manager->UpdateRampAnchor(anchor, *this);
  anchor.pos.y = 0.0f;
  PlaceAtAnchor();
  manager->BuildRampOutlines(outline, edgeLine, anchor, width);
  // While a change is under way the outlines are kept current for the feedback, but the bounds and
  // the host's rebuild wait until it ends.
  if (IsInChange()) return;
  bounds = outline.points.empty() ? Box3{} : outline.GetBounds();
  // The host is rebuilt to match the ramp unless the update came from the host; without that test
  // the two could keep marking each other dirty.
  if (!(GetDirtyBits() & kDirtyFromHost) && manager->host) manager->host->MarkDirty(kDirtyFull);
}

void CurbRamp::OnRemovedFromScene() {
  Object::OnRemovedFromScene();
  // The anchor stays: an undone deletion puts the ramp back on its host.
  if (CurbRampMgrBase* manager = HostManager()) manager->RemoveRamp(*this);
  reattach_ = true;
}

void CurbRamp::Draw() {
  const RenderPass* pass = CurrentPass();
  if (!pass || pass->mask != kRenderInteractive || GetSceneServices().IsWalkthrough()) return;
  if (IsInChange()) {
    Object* host = GetHost();
    // When the host is changing too, the ramp shows no feedback of its own.
    if (host && host->IsInChange()) return;
    if (edgeLine.points.size() >= 2)
      DrawWidePolyline(edgeLine.points, kRampEdgeWidth, nullptr, false, kRampEdgeColour);
    return;
  }
  // A ramp in a group draws no selection outline itself.
  if (group.IsNone() && (IsSelected() || (flags & kHighlighted)) && outline.points.size() >= 3)
    DrawSelectionPolyline(outline.points, true, (flags & kHighlighted) != 0, 0, 0.0f);
}

// The footprint is picked where the ray meets the plane of the ramp's outline inside it.
void CurbRamp::Pick(PickRecord& pick) {
  if (!outline.closed || outline.points.size() < 3) return;
  // The plane lies at the average height of the outline's points.
  float level = 0.0f;
  for (const Point3& p : outline.points) level += p.y;
  level /= static_cast<float>(outline.points.size());
  const float dy = pick.end.y - pick.start.y;
  // A ray almost parallel to the plane would lead to a division by nearly zero.
  if (std::fabs(dy) < 1e-9f) return;
  // The fraction of the ray at which it meets the plane: from height 100 down to -100 with the
  // plane at 0, s = -100 / -200 = 0.5.
  const float s = (level - pick.start.y) / dy;
  // Written as a negation so that a NaN is turned away as well.
  if (!(s >= 0.0f && s <= 1.0f)) return;
  Point3 hit = pick.start + (pick.end - pick.start) * s;
  if (!IsPointInPolygonXZ(outline, Point2{hit.x, hit.z})) return;
  float t = s * pick.length;
  Point3 normal{0.0f, 1.0f, 0.0f};
  if (Object* host = GetHost()) {
    // The host is tested with a separate record, so its hit does not enter `pick` directly. The
    // callback is cleared for this trial.
    PickRecord onHost(pick, pick.flags);
    onHost.hitCallback = nullptr;
    if (CurbRampMgrBase* manager = GetRampManagerOf(host)) manager->PickHostSurface(onHost);
    // The whole host is tried when its manager reports no hit. If that misses too, the point on
    // the plane stands.
    if (!onHost.hit) host->Pick(onHost);
    if (onHost.hit) {
      // Just in front of the host's surface, so that the ramp wins over it.
      t = std::max(onHost.bestDistance - 2.0f, 0.0f);
      hit = onHost.hitPoint - pick.direction * 2.0f;
      normal = onHost.hitNormal;
    }
  }
  pick.AddHit(this, hit, normal, t);
}

Box2 CurbRamp::GetPlanBounds(RenderPass& pass) {
  const ScreenView view = ScreenViewOf(pass);
  return outline.GetScreenRect(static_cast<int32_t>(pass.passNumber), view);
}

void CurbRamp::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kNameText;
  name = GetResString(kNameText);
}

// ---- Moves ----------------------------------------------------------------------------------

void CurbRamp::SetXform(const Matrix& xform) {
  // Just the x and z shift of the matrix is used; rotation, scale and height are dropped.
  anchor.pos = {xform.m[3][0], 0.0f, xform.m[3][2]};
  SlideToPosition();
}

Point3 CurbRamp::SnapPoint(const Point3& point, SnapEngine* snap) {
  CurbRampMgrBase* manager = HostManager();
  if (!manager) return point;
  Point3 on;
  // A result of kRampNoLimit or more means that no place on the edge was found, and the point is
  // returned unchanged.
  if (manager->ProjectOntoEdge(point, width, nullptr, snap, &on, kRampNoLimit) < kRampNoLimit)
    return on;
  return point;
}

void CurbRamp::TransformShape(const Matrix& matrix) {
  // Works on a copy: the real placement is set by SetXform, after which the ramp slides to the
  // nearest place on its host's edge.
  Matrix moved = placement;
  moved.Multiply(matrix);
  SetXform(moved);
}

void CurbRamp::OnHostTransformed(const Matrix& /*matrix*/) {
  // The distance is mirrored, 0.25 becoming 0.75, whatever the matrix holds. The position is left
  // for the next Update to refresh.
  anchor.dist = 1.0f - anchor.dist;
  MarkDirty(kDirtyFull);
}

ControlCreator& GetCreatorCurbRamp() {
  static KindCreator<CurbRamp> creator("CurbRamp");
  return creator;
}

}  // namespace caldrix
