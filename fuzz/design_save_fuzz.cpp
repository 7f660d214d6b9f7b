// A design file opened, saved and opened again, as a user opens a design and saves it: when
// the program accepts the input, the copy it saves must open, and saving that again must write
// the same design. So whatever a save writes, the next open reads back unchanged. The two
// saves name their packages of custom data differently, and each save counts the generation
// of the files it takes over from an earlier package; both are set aside before the comparison.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "designsupport.h"
#include "persist/nativepath.h"
#include "scene/designfile.h"

using namespace caldrix;

namespace {

// The text part of a saved design as UTF-16 units, with the package's name and offset
// replaced by fixed marks; `packaged` tells whether a package follows.
std::u16string SavedText(const std::string& bytes, bool& packaged) {
  std::u16string text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                         (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  const std::u16string offsetKey = u"CustomDataOffset=";
  fuzz::Require(text.compare(0, offsetKey.size(), offsetKey) == 0,
                "a saved design begins with its package offset");
  std::string digits;
  for (size_t i = offsetKey.size(); i < offsetKey.size() + 16 && i < text.size(); ++i)
    if (text[i] != u' ') digits.push_back(static_cast<char>(text[i]));
  const uint64_t offset = std::strtoull(digits.c_str(), nullptr, 10);
  packaged = offset != 0;
  if (packaged) text.resize(std::min<size_t>(text.size(), (offset - 2) / 2));
  text.replace(offsetKey.size(), 16, u"#");
  const std::u16string name = u"scene\\custom";
  for (size_t at = text.find(name); at != std::u16string::npos; at = text.find(name, at + 1)) {
    // The package's number and, for files already in a package, its generation ("_2").
    size_t end = at + name.size();
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
    if (end < text.size() && text[end] == u'_') {
      ++end;
      while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
    }
    text.replace(at + name.size(), end - at - name.size(), u"#");
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  (void)ready;
  fuzz::DesignSession session;
  DesignFile& design = session.design();
  if (!design.OpenDesign(PortableFromNative(fuzz::PutFile("design.oyp", data, size)), false, false))
    return 0;
  const std::filesystem::path first = fuzz::PrivateFolder() / "files" / "first.oyp";
  const std::filesystem::path second = fuzz::PrivateFolder() / "files" / "second.oyp";
  // A design that cannot be written is refused with a message, which is no fault here.
  if (!design.SaveDesign(PortableFromNative(first), false, true, false, false)) return 0;
  fuzz::Require(design.OpenDesign(PortableFromNative(first), false, false), "a saved design opens");
  fuzz::Require(design.SaveDesign(PortableFromNative(second), false, true, false, false),
                "a design opened from a save saves again");
  bool firstPackaged = false, secondPackaged = false;
  const std::u16string firstText = SavedText(fuzz::ReadFile(first), firstPackaged);
  const std::u16string secondText = SavedText(fuzz::ReadFile(second), secondPackaged);
  fuzz::Require(firstPackaged == secondPackaged, "both saves carry a package or neither does");
  fuzz::Require(firstText == secondText, "a saved design reads back as it was written");
  return 0;
}
