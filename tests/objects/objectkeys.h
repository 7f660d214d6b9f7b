#pragma once

#include <string>

#include "objects/object.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"

namespace caldrix::test {

// An object's keys as the design file writes them (the stream's UTF-16LE bytes).
inline std::string SavedKeys(Object& object) {
  DynMemStream stream;
  {
    PersistStream persist(&stream, PersistStream::kWrite);
    object.Save(persist);
  }
  return std::string(stream.bytes().begin(), stream.bytes().end());
}

// Loads keys as SavedKeys gives them.
inline void LoadKeys(Object& object, const std::string& bytes) {
  DynMemStream stream;
  stream.Write(bytes.data(), bytes.size());
  stream.Seek(0);
  PersistStream persist(&stream, PersistStream::kRead);
  object.Load(persist);
}

}  // namespace caldrix::test
