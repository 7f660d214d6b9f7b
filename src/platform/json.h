#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace caldrix::platform {

// A JSON value read from outside text (a web service's reply): a plain tree that owns its
// texts. An object lists its members in name order; a name given twice keeps its last value.
struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0.0;
  std::string text;  // a string's UTF-8 text, escapes decoded
  std::vector<JsonValue> items;
  // An object's members: names and values at the same positions.
  std::vector<std::string> memberNames;
  std::vector<JsonValue> memberValues;

  // The first member named `name` of an object; null for anything else or no such member.
  const JsonValue* Find(std::string_view name) const;
};

// Parses `text` (UTF-8). False, and `out` null, when it is not one well-formed JSON document.
bool ParseJson(std::string_view text, JsonValue& out);

}  // namespace caldrix::platform
