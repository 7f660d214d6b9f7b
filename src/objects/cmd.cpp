/*
 * Holds the bookkeeping shared by undoable commands. A command records the design's modified flag
 * when it is constructed; NoteDo and NoteUndo later report changes to the installed services, or
 * to a built-in set while none is installed. The remaining helpers pass objects a command owns to
 * the object table for deletion.
 */
#include "objects/cmd.h"

#include "foundation/text/stringtable.h"
#include "objects/object.h"
#include "objects/objecttable.h"

namespace caldrix {

namespace {

BasicCmdServices& BuiltInServices() {
  static BasicCmdServices services;
  return services;
}

CmdServices* installed = nullptr;

}  // namespace

CmdServices& GetCmdServices() { return installed ? *installed : BuiltInServices(); }

void SetCmdServices(CmdServices* services) { installed = services; }

// The modified flag is sampled here, so a command must be constructed before its change is made;
// NoteUndo restores this value.
Cmd::Cmd(int32_t stringId, int32_t mergeKind)
    : name_(NameOf(stringId)), mergeKind_(mergeKind), wasModified_(GetCmdServices().IsModified()) {}

std::string Cmd::NameOf(int32_t stringId) {
  if (stringId == 0) return {};
  std::string text = GetResString(static_cast<uint32_t>(stringId));
  // Command texts hold the name, the tool tip and the status-bar text on separate lines; a
  // name may carry a remark in parentheses that the menus leave out.
  const size_t lineEnd = text.find('\n');
  if (lineEnd != std::string::npos) text.erase(lineEnd);
  // "Move (fine)\nMoves objects" has become "Move (fine)" by now and ends as "Move".
  const size_t remark = text.find(" (");
  if (remark != std::string::npos) text.erase(remark);
  return text;
}

void Cmd::NoteDo() {
  CmdServices& services = GetCmdServices();
  if (MarksModified()) {
    services.NoteChange();
    // Must follow NoteChange, which sets the flag: a redo that arrives at the saved state has to
    // end with it clear.
    if (savedAfter_) services.SetModified(false);
    services.InvalidatePlanShadows();
  }
  services.RequestRedraw();
}

void Cmd::NoteUndo() {
  CmdServices& services = GetCmdServices();
  if (MarksModified()) {
    services.SetModified(wasModified_);
    services.InvalidatePlanShadows();
  }
  services.RequestRedraw();
}

void Cmd::HandOver(Object* object) {
  if (!object) return;
  if (ObjectTable* table = GetObjectTable()) table->QueueDelete(object);
}

void Cmd::HandOver(const std::vector<Object*>& objects) {
  for (Object* object : objects) HandOver(object);
}

void Cmd::HandOver(const ObjectRef& ref) {
  ObjectTable* table = GetObjectTable();
  if (!table) return;
  // The handle is resolved first, so an object already queued elsewhere is not queued again.
  if (Object* object = table->ResolveObject(ref)) table->QueueDelete(object);
}

void Cmd::DiscardNow(Object* object) {
  if (!object) return;
  if (ObjectTable* table = GetObjectTable()) table->DiscardNow(object);
}

}  // namespace caldrix
