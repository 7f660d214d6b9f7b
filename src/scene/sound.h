#pragma once

#include <cstdint>
#include <string_view>

#include "objects/resource.h"

namespace caldrix {

// One wave file held by the sound device, shared by the sound effects that play it (each
// with a voice of its own). A 3D sound must be mono. UI thread only.
class Sound : public Resource {
 public:
  static constexpr std::string_view kDefaultPath = "data\\default\\default.wav";

  Sound(std::string_view name, bool is3D) : Resource(name), is3D_(is3D) {}
  ~Sound() override;

  // Loads the file of the sound's name; when it cannot be used, the default sound is loaded
  // in its place but Loaded stays false, so no effect plays it. Without a device nothing is
  // loaded ("Unable to load ...: sound is disabled").
  void Load();
  // Reads `path` into a device buffer; false when the file or the device refuses it.
  bool CreateBuffer(std::string_view path);

  bool loaded() const { return loaded_; }
  bool is3D() const { return is3D_; }
  float duration() const { return duration_; }
  uint32_t buffer() const { return buffer_; }

 private:
  void FreeBuffer();

  uint32_t buffer_ = 0;
  bool loaded_ = false;
  bool is3D_ = false;
  float duration_ = 0.0f;
};

}  // namespace caldrix
