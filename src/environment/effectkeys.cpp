/*
 * Parses the numbers at the start of a key's text with sscanf, so whatever follows a number that
 * was read is ignored.
 */
#include "environment/effectkeys.h"

#include <cstdio>

#include "persist/keyvaluefile.h"

namespace caldrix {

Point3 ReadEffectVector(const KeyValueFile& file, std::string_view key) {
  Point3 v;
  // Reading stops at the first component that does not parse: "1,2" sets x and y and leaves z as
  // constructed.
  if (const KeyValueFile::Entry* e = file.Find(key))
    std::sscanf(e->Value.c_str(), "%f,%f,%f", &v.x, &v.y, &v.z);
  return v;
}

float ReadEffectFloat(const KeyValueFile& file, std::string_view key, float fallback) {
  const KeyValueFile::Entry* e = file.Find(key);
  if (!e) return fallback;
  float value = fallback;
  // Text without a leading number counts as a missing key.
  return std::sscanf(e->Value.c_str(), "%f", &value) == 1 ? value : fallback;
}

int32_t ReadEffectInt(const KeyValueFile& file, std::string_view key, int32_t fallback) {
  const KeyValueFile::Entry* e = file.Find(key);
  if (!e) return fallback;
  int value = fallback;
  return std::sscanf(e->Value.c_str(), "%d", &value) == 1 ? value : fallback;
}

}  // namespace caldrix
