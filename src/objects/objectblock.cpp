#include "objects/objectblock.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/log.h"
#include "objects/blockseek.h"
#include "objects/creatorregistry.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"
#include "objects/typetable.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr size_t kObjectBlockLineCapacity = 32768;

// Drops the group membership that closes a cycle, walking up from each object in turn.
void DropGroupCycles(const std::vector<Object*>& objects, const ObjectTable& table) {
  for (Object* start : objects) {
    if (start->group.Index == -1) continue;  // in no group: nothing to walk
    std::unordered_set<const Object*> seen{start};
    Object* current = start;
    while (current->group.Index != -1) {
      Control* owner = table.Resolve(current->group, kGroupTypeId);
      if (!owner || !owner->IsObject()) break;
      Object* next = static_cast<Object*>(owner);
      if (!seen.insert(next).second) {
        LogMessage("Dropping group membership of %s %d: the groups would contain each other",
                   current->GetTypeName(), current->handle.Index);
        current->group = ObjectRef{};
        break;
      }
      current = next;
    }
  }
}

// Adds `name` to `kinds` unless it is there (compared without case).
void NoteKind(std::vector<std::string>& kinds, const std::string& name) {
  if (std::none_of(kinds.begin(), kinds.end(),
                   [&](const std::string& kind) { return platform::EqualsNoCase(kind, name); }))
    kinds.push_back(name);
}

// The object that keeps an entry of class `name` as it was read, for a class this build
// cannot make (`unopened`: one met before); null when the entry is skipped.
Object* KeptObject(ObjectTable& table, const std::string& name, const ObjectRef& saved,
                   bool unopened, const ObjectBlockOptions& options, ObjectBlockReport& report) {
  // A design object of the table whose library is not in this build is kept as read: the next
  // save writes it back, and a build with its kind opens it.
  const int32_t typeId = table.registry().TypeIdOfName(name);
  const TypeInfo* info = FindTypeInfo(typeId);
  if (!info || !info->creates || !IsTypeKindOf(typeId, kObjectTypeId)) {
    // A class no design can hold, yet every line of it may be readable (one bit of its name
    // changed): kept as read where asked, so that a save of the design loses nothing of it.
    NoteKind(report.unknownKinds, name);
    if (!options.keepUnreadable) return nullptr;
    LogMessage("Keeping an object of the unknown class '%s' as it was read", name.c_str());
    return table.CreateOpaqueObject(name, saved, false);
  }
  ++report.unopenedCount;
  if (!unopened) {
    LogMessage("Keeping the objects of class '%s' as they were read", name.c_str());
    report.unopenedKinds.push_back(name);
  }
  return table.CreateOpaqueObject(name, saved);
}

}  // namespace

bool IsSavedInBlock(const Object* object) {
  return object && (object->flags & Object::kSavedWithDesign);
}

void WriteObjectEntry(PersistStream& stream, Object& object) {
  stream.WriteString("[Class]", object.GetTypeName());
  stream.WriteObjectRef(object.handle);
  object.Save(stream);
}

void WriteObjectBlock(PersistStream& stream, const std::vector<Object*>& objects) {
  stream.WriteInt("[SceneObjects]", 0);
  for (size_t i = 0; i < objects.size(); ++i) {
    if (i + kObjectsAhead < objects.size()) PrefetchObject(objects[i + kObjectsAhead]);
    if (IsSavedInBlock(objects[i])) WriteObjectEntry(stream, *objects[i]);
  }
  stream.WriteString("[Class]", "END_OBJECTS");
}

std::vector<Object*> ReadObjectBlock(PersistStream& stream, ObjectTable& table,
                                     const ObjectBlockOptions& options, ObjectBlockReport* report) {
  ObjectBlockReport unused;
  if (!report) report = &unused;
  *report = {};
  std::vector<Object*> loaded;
  DataStream& data = *stream.stream();
  // The head where the reading stands (also damaged, when the stream repairs keys), else
  // further on.
  if (!stream.ReadValue("[SceneObjects]")) {
    if (!detail::SeekBlockLine(data, "[SceneObjects]", kObjectBlockLineCapacity)) return loaded;
    stream.ReadValue("[SceneObjects]");
  }
  // What happens to the handle map while reading, in order: an object for a saved handle,
  // or null where a refused object takes its handle out again. The ordered map the loaders
  // take is built once at the end from the last event of each handle (a tree filled as the
  // objects come would cost a cache miss per level of every insert).
  std::vector<std::pair<ObjectRef, Object*>> handleEvents;
  std::unordered_set<const Object*> inPlace;
  for (;;) {
    const uint64_t before = data.Tell();
    std::string name;
    if (!stream.ReadString("[Class]", name)) {
      detail::SeekBlockLine(data, "[Class]", kObjectBlockLineCapacity);
      if (!stream.ReadString("[Class]", name)) {
        data.Seek(before);
        break;
      }
    }
    if (platform::EqualsNoCase(name, "END_OBJECTS")) {
      report->ended = true;
      break;
    }
    // One character off the end (a damaged end, which the design's check of its text names):
    // taken as the end, not as an object of a kind no one knows that holds all that follows.
    if (detail::KeysOneCharacterApart(name, "END_OBJECTS")) break;
    if (!options.skipTypeIds.empty()) {
      const int32_t typeId = table.registry().TypeIdOfName(name);
      if (std::find(options.skipTypeIds.begin(), options.skipTypeIds.end(), typeId) !=
          options.skipTypeIds.end())
        continue;
    }
    const ObjectRef saved = stream.ReadObjectRef();
    if (platform::EqualsNoCase(name, "CadULegend")) continue;
    if (platform::EqualsNoCase(name, "TervaloCamera")) name = "TervaloCam";
    if (platform::EqualsNoCase(name, "TreeEditor")) name = "SeedEditor";
    Object* existing = options.existingObject ? options.existingObject(name) : nullptr;
    std::vector<std::string>& kinds = report->unopenedKinds;
    const bool unopened = std::any_of(kinds.begin(), kinds.end(), [&](const std::string& kind) {
      return platform::EqualsNoCase(kind, name);
    });
    Object* object = existing ? existing : unopened ? nullptr : table.CreateDesignObject(name);
    if (!object) object = KeptObject(table, name, saved, unopened, options, *report);
    if (!object) continue;
    handleEvents.emplace_back(saved, object);
    // Loaders that translate references of their own read the stream's map.
    stream.MapHandle(saved, object->handle);
    const uint64_t blockStart = data.Tell();
    stream.TakeBlockRefusal();
    object->Load(stream);
    if (stream.TakeBlockRefusal() && !existing) {
      // Its reader met a record no writer writes: the object is not built from the part of it
      // that was read; its block is kept as it stands.
      NoteKind(report->refusedKinds, name);
      handleEvents.emplace_back(saved, nullptr);
      stream.MapHandle(saved, ObjectRef{});
      table.DiscardNow(object);
      if (!options.keepUnreadable) continue;
      LogMessage("Keeping an object of class '%s' as it was read: its block is damaged",
                 name.c_str());
      data.Seek(blockStart);
      object = table.CreateOpaqueObject(name, saved, false);
      handleEvents.emplace_back(saved, object);
      stream.MapHandle(saved, object->handle);
      object->Load(stream);
    }
    if (existing) {
      inPlace.insert(existing);
      loaded.push_back(existing);
      continue;
    }
    if (options.accept && !options.accept(*object)) {
      handleEvents.emplace_back(saved, nullptr);
      stream.MapHandle(saved, ObjectRef{});
      table.DiscardNow(object);
      continue;
    }
    loaded.push_back(object);
  }
  std::stable_sort(handleEvents.begin(), handleEvents.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  LoadedHandleMap handles;
  for (size_t i = 0; i < handleEvents.size(); ++i) {
    const bool last =
        i + 1 == handleEvents.size() || handleEvents[i + 1].first != handleEvents[i].first;
    if (last && handleEvents[i].second) handles.emplace_hint(handles.end(), handleEvents[i]);
  }
  handleEvents = {};
  for (Object* object : loaded) object->RemapRefsAfterLoad(handles);
  DropGroupCycles(loaded, table);
  std::vector<Object*> kept;
  kept.reserve(loaded.size());
  for (Object* object : loaded) {
    if (inPlace.count(object) != 0 || object->IsValidAfterLoad()) {
      kept.push_back(object);
      continue;
    }
    for (auto it = handles.begin(); it != handles.end();) {
      if (it->second != object) {
        ++it;
        continue;
      }
      stream.MapHandle(it->first, ObjectRef{});
      it = handles.erase(it);
    }
    table.DiscardNow(object);
  }
  return kept;
}

Object* CloneObject(Object* object) {
  ObjectTable* table = GetObjectTable();
  if (!object || !table) return nullptr;
  DynMemStream memory;
  {
    PersistStream writer(&memory, PersistStream::kWrite);
    WriteObjectBlock(writer, {object});
  }
  memory.Seek(0);
  PersistStream reader(&memory, PersistStream::kRead);
  std::vector<Object*> copies = ReadObjectBlock(reader, *table);
  if (copies.empty()) return nullptr;
  for (size_t i = 1; i < copies.size(); ++i) table->DiscardNow(copies[i]);
  return copies.front();
}

}  // namespace caldrix
