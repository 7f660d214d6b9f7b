#pragma once

#include <cstdint>
#include <string>

namespace caldrix {

// The text drawing's record of one family of the program's font list: the family that
// draws it, its own weight, style and width class, and its metrics per em (ascent, descent,
// and the underline's and strike-through's top and bottom below the baseline). Made with its
// face name and resolved from the system once, on first use. UI thread only.
struct TextFont {
  std::string name;
  std::string familyName;  // empty until resolved
  int32_t weight = 400;
  int32_t style = 0;    // 0 normal, 1 oblique, 2 italic
  int32_t stretch = 5;  // 5 normal
  float ascent = 0.0f;
  float descent = 0.0f;
  float underlineTop = 0.0f;
  float underlineBottom = 0.0f;
  float strikeTop = 0.0f;
  float strikeBottom = 0.0f;

  // Resolves the record once and answers the family name (the face name itself when the
  // system cannot match it); writes weight, style and stretch where asked.
  const std::string& Create(int32_t* weightOut = nullptr, int32_t* styleOut = nullptr,
                            int32_t* stretchOut = nullptr);
};

// The record of font-list entry `font`, or none for a position outside the list. The records
// follow the list: a rebuilt list gets fresh records.
TextFont* GetTextFont(int32_t font);

}  // namespace caldrix
