#include "support/programtext.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace caldrix::test {

namespace {

// Names that belong to no product a user of this edition knows, nor to this program.
constexpr std::array<std::string_view, 8> kForeignNames = {
    "tervalo", "densivo", "revuvuvo", "orvek", "dedizeradi", "plantara", "yardphoto", "oculus"};

// English words that once stood untranslated among the labels, none of them a Czech word
// ("plot", "text", "symbol", "model", "video" and "import" are, and stay out of the list).
constexpr std::array<std::string_view, 155> kEnglishWords = {
    "the",       "and",      "of",        "for",        "with",      "from",      "your",
    "you",       "this",     "that",      "are",        "is",        "be",        "not",
    "please",    "would",    "like",      "click",      "add",       "edit",      "show",
    "hide",      "delete",   "select",    "create",     "settings",  "options",   "width",
    "height",    "color",    "colour",    "size",       "name",      "style",     "type",
    "material",  "path",     "deck",      "patio",      "slope",     "wizard",    "wall",
    "fence",     "gate",     "plant",     "plants",     "tree",      "water",     "pool",
    "light",     "lights",   "rock",      "border",     "top",       "bottom",    "left",
    "right",     "none",     "custom",    "default",    "new",       "open",      "save",
    "load",      "file",     "cancel",    "help",       "line",      "curve",     "label",
    "error",     "failed",   "warning",   "enabled",    "disabled",  "preview",   "growth",
    "season",    "winter",   "spring",    "summer",     "fall",      "autumn",    "railing",
    "stairs",    "steps",    "board",     "house",      "door",      "doors",     "window",
    "column",    "columns",  "road",      "curb",       "sidewalk",  "stream",    "pond",
    "waterfall", "fountain", "hedge",     "terrain",    "camera",    "speed",     "animation",
    "character", "accent",   "guardrail", "overlay",    "compass",   "circle",    "rectangle",
    "ellipse",   "diameter", "volume",    "area",       "perimeter", "tile",      "coping",
    "decking",   "skirting", "balusters", "posts",      "tread",     "riser",     "stringer",
    "framing",   "trim",     "spacing",   "inside",     "outside",   "smoothly",  "snap",
    "ground",    "total",    "current",   "random",     "row",       "explode",   "reverse",
    "mature",    "tilt",     "ignore",    "background", "title",     "alignment", "arrow",
    "outline",   "center",   "radius",    "shapes",     "subtract",  "intersect", "landscape",
    "shadows",
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
    return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
  });
  return lower;
}

// The words of a text: runs of letters, where every byte of a multi-byte character counts as
// a letter, so a Czech word with a diacritic never yields an English-looking part. Keys of
// the help bar ("$BAR"), names with digits or "_" (folders such as "plant3"), and markup
// between "<" and ">" are no words.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool name = false;
  bool markup = false;
  auto flush = [&] {
    if (!word.empty() && !name) words.push_back(Lower(word));
    word.clear();
    name = false;
  };
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (markup) {
      markup = c != '>';
    } else if (u >= 0x80 || std::isalpha(u)) {
      word.push_back(c);
    } else if (std::isdigit(u) || c == '_') {
      word.push_back(c);
      name = true;
    } else {
      flush();
      name = c == '$';
      markup = c == '<';
    }
  }
  flush();
  return words;
}

}  // namespace

std::string ProgramTextFaults(std::string_view text) {
  // A web address is read by the browser, not by the user.
  if (text.find("://") != std::string_view::npos) return {};
  std::string faults;
  const std::string lower = Lower(text);
  for (std::string_view name : kForeignNames)
    if (lower.find(name) != std::string::npos) faults += " name \"" + std::string(name) + "\"";
  for (const std::string& word : Words(text)) {
    if (std::find(kEnglishWords.begin(), kEnglishWords.end(), word) != kEnglishWords.end())
      faults += " English \"" + word + "\"";
  }
  return faults;
}

}  // namespace caldrix::test
