#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program-wide list of installed font families that text objects, labels, dimensions,
// plant legends and rich text refer to by position. Built once at start-up: positions are
// stable for the whole run, but not between runs or machines.

namespace caldrix {

class FontList {
 public:
  // Replaces the list with `families` as the system reports them: vertical variants (names
  // beginning with "@") and "ZWAdobeF" are left out, a name reported more than once (once
  // per character set, or in another case) is kept once as first reported, and the names
  // are sorted by their UTF-16 code units, case-sensitively. The default font becomes
  // FindFontWithFallback("Arial").
  void Build(const std::vector<std::string>& families);

  // The position of the family named exactly `name` (case-sensitive); -1 when absent.
  int FindFont(std::string_view name) const;
  // FindFont of `name`, else of the family this system draws it with (platform font
  // substitution: "Arial" is drawn with Liberation Sans), else the same for "Arial"; when
  // none is installed, logs "Arial font not found" and returns 0. An empty list (not built
  // yet) answers 0 without a line.
  int FindFontWithFallback(std::string_view name) const;
  // The family at `position`; empty for a position outside the list.
  std::string GetFontName(int position) const;

  // String 6295 ("Font") followed by ",<family>" for each family in list order: the choice
  // list of the font property controls.
  const std::string& listText() const { return listText_; }
  int defaultFont() const { return defaultFont_; }
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
  std::string listText_;
  int defaultFont_ = 0;
};

// The program's list. Start-up builds it (BuildInstalledFontList); afterwards it is only
// read (by the user-interface thread, and by the threads a large save formats text objects on).
FontList& GetFontList();
// Builds the program's list from the system's installed families (empty until the window
// toolkit exists).
void BuildInstalledFontList();

}  // namespace caldrix
