#pragma once

#include <cstdint>
#include <string_view>

#include "library/stylepicker.h"

namespace caldrix {

// The house style picker: style files of houses ready to place.
class HouseStyle : public StylePicker {
 public:
  static constexpr std::string_view kFolder = "data\\building\\style\\";
  static constexpr std::string_view kDefaultStyle = "data\\building\\style\\house style1.sty";
  static constexpr uint32_t kTitleString = 5318;  // "House Styles"
  HouseStyle();
};

// The fence style picker of the landscape wizard.
class FenceStyle : public StylePicker {
 public:
  static constexpr std::string_view kFolder = "data\\deck_fence\\fence_style\\";
  static constexpr std::string_view kDefaultStyle =
      "data\\deck_fence\\fence_style\\fence style1.sty";
  static constexpr uint32_t kTitleString = 5313;  // "Fence Styles"
  FenceStyle();
};

}  // namespace caldrix
