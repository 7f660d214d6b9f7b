#pragma once

#include "platform/image.h"

namespace caldrix {

// Pictures that list items name by number ("#GDIHANDLE#<n>#text"): the program's own code
// registers a picture and puts its number into the item text. A number is never reused, so
// an unknown, released or stale number finds nothing and the item shows no picture. UI
// thread only.
class UiImageRegistry {
 public:
  // Registers a copy of `image`; its number, from 1 on.
  static int Register(const platform::Image& image);
  // The picture of `number`, or null.
  static const platform::Image* Find(int number);
  // Forgets the picture of `number`; nothing for an unknown one.
  static void Release(int number);
};

}  // namespace caldrix
