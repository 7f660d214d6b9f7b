#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

class Object;
class ObjectTable;
class PersistStream;

// How ReadObjectBlock treats what it reads.
struct ObjectBlockOptions {
  // Kinds to leave out (entries of these kinds are passed over).
  std::vector<int32_t> skipTypeIds;
  // Asked for every object after its Load; false discards the object at once (the scene
  // refuses a second object of a single-instance kind this way).
  std::function<bool(Object&)> accept;
  // Asked for every class name before an object is made: a non-null answer is an object
  // that already exists (the scene's terrain) and loads the entry in place of a new one. It
  // is returned with the others (not owned by the caller) and never discarded.
  std::function<Object*(std::string_view className)> existingObject;
  // Entries that cannot be made whole (a class no design can hold, a block its reader
  // refused) are kept as read (a design's reader: its next save writes them back); otherwise
  // they are left out (a paste).
  bool keepUnreadable = false;
};

// What ReadObjectBlock met besides the objects it made.
struct ObjectBlockReport {
  // The block's "[Class]=END_OBJECTS" was reached (a block cut short has none).
  bool ended = false;
  // The class names of design objects of the type table that this build cannot make, kept as
  // they were read (OpaqueObject), each once, as the file spells them first; and how many
  // were kept.
  std::vector<std::string> unopenedKinds;
  size_t unopenedCount = 0;
  // The class names that can come from no design (no kind of the table, an abstract kind, a
  // kind that is no design object), each once: with keepUnreadable their entries are kept as
  // read too, otherwise skipped; either way the text that holds them is damaged.
  std::vector<std::string> unknownKinds;
  // The kinds of objects whose block a reader refused (a count absurd for the bytes that
  // follow, a record no writer writes), each once: those objects are never built from a part
  // of their block; with keepUnreadable they are kept as read, otherwise left out.
  std::vector<std::string> refusedKinds;
};

// Writes a [SceneObjects] block: "[SceneObjects]=0", then for every object saved with the
// design its "[Class]" (type name), its own "Index" and "Magic" and its Save, then
// "[Class]=END_OBJECTS".
void WriteObjectBlock(PersistStream& stream, const std::vector<Object*>& objects);
// One object's entry of that block: "[Class]", "Index", "Magic" and its Save. The caller
// leaves out objects not saved with the design (IsSavedInBlock).
void WriteObjectEntry(PersistStream& stream, Object& object);
bool IsSavedInBlock(const Object* object);
// The objects lie scattered in memory: a writer walking them asks for the object
// kObjectsAhead places on early (its first eight cache lines: the common fields and the
// members a typical object saves, its transform among them), sparing a wait for each in turn.
// A save spends about a microsecond on an object; sixteen ahead was measured faster than eight
// on a loaded machine. A prefetch past an object's end is harmless.
inline constexpr size_t kObjectsAhead = 16;
inline void PrefetchObject(const Object* object) {
  const char* bytes = reinterpret_cast<const char*>(object);
  for (int line = 0; line < 8; ++line) __builtin_prefetch(bytes + 64 * line);
}

// Reads a [SceneObjects] block from the position on and returns the objects it created, in
// file order, owned by the caller (they live in `table`). Keys an object does not read are
// passed over. An entry of a design object of the table whose library is not in the program
// is kept as it was read (an OpaqueObject), logged once per class; so are, with
// keepUnreadable, one of a class that can come from no design and one whose reader refused
// its block (PersistStream::RefuseBlock), which are otherwise skipped. After all objects are read
// their saved references are translated to the new handles; a group membership that would close a
// cycle is dropped (one log line); objects that are not valid after loading are discarded.
// A stream without the block gives no objects. `report` (may be null) receives what was met.
std::vector<Object*> ReadObjectBlock(PersistStream& stream, ObjectTable& table,
                                     const ObjectBlockOptions& options = {},
                                     ObjectBlockReport* report = nullptr);

// A deep copy of `object` through its text form: same kind and properties, a new handle,
// construction-time run-time state, in no group and not in the scene. Null when the object
// is not saved with designs or its kind refuses the copy after loading. Uses the installed
// object table.
Object* CloneObject(Object* object);

}  // namespace caldrix
