#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "library/previewmgr.h"
#include "materials/materiallibrary.h"
#include "objects/resourceregistries.h"
#include "render/textures/ddsfile.h"
#include "render/textures/scratchimage.h"

namespace caldrix::test {

// A program folder with the data-file stack, the resource descriptions and the application's
// registries with a preview cache as their preview registry; no render device.
class PreviewLibrary : public MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    Start();
    SetResourceRegistries(nullptr);
    registries = std::make_unique<ResourceRegistries>(std::make_unique<PreviewMgr>());
    SetResourceRegistries(registries.get());
    previews = GetPreviewMgr();
    ASSERT_NE(previews, nullptr);
  }

  // A DDS picture of one colour (packed red lowest, as the texture code packs it).
  static std::string SolidDds(uint32_t rgba, uint32_t width = 16, uint32_t height = 16) {
    ScratchImage picture;
    picture.Initialize(pixelformat::kR8G8B8A8Unorm, width, height);
    std::span<uint8_t> pixels = picture.Level(0);
    for (size_t i = 0; i < pixels.size(); i += 4) {
      for (size_t c = 0; c < 4; ++c) pixels[i + c] = static_cast<uint8_t>(rgba >> (8 * c));
    }
    const std::vector<uint8_t> bytes = WriteDds(picture);
    return std::string(bytes.begin(), bytes.end());
  }

  // Moves a file's change time by `seconds` from now.
  void SetAge(const std::filesystem::path& file, int seconds) const {
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(seconds));
  }

  // The blue, green, red of the middle pixel of a painted picture.
  static std::array<int, 3> Middle(const platform::Image& image) {
    const platform::Color c = image.Pixel(image.width() / 2, image.height() / 2);
    return {c.r, c.g, c.b};
  }

  PreviewMgr* previews = nullptr;
};

}  // namespace caldrix::test
