// Writes the starter deck styles of the data library (data/deck_fence/deck_style/*.sty) with
// the deck's own style writer: one style per decking board texture of the library, each with
// its own board direction, fascia and skirting choices.
// Usage: makestyles [program folder]
#include <cstdio>
#include <filesystem>
#include <string>

#include "decks/deck.h"
#include "foundation/text/stringtable.h"
#include "materials/registertypes.h"
#include "objects/resourceregistries.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

struct StarterStyle {
  const char* file;
  const char* decking;  // the board texture of the decking, fascia and frame
  float boardDir;
  bool skirting;
  bool defaultFascia;
  float fasciaHeight;
};

constexpr StarterStyle kStyles[] = {
    {"Deck Style1", "data\\deck_fence\\board\\deck_pine.dds", 0, false, true, 9.5f},
    {"Deck Style2", "data\\deck_fence\\board\\deck_redwood.dds", 90, false, true, 9.5f},
    {"Deck Style3", "data\\deck_fence\\board\\deck_ipe.dds", 0, true, false, 11.25f},
    {"Deck Style4", "data\\deck_fence\\board\\deck_composite_grey.dds", 45, true, false, 7.25f},
    {"Deck Style14", "data\\deck_fence\\board\\deck_cedar.dds", 0, false, true, 9.5f},
};

void Dress(ObjectMaterial& slot, const char* texture) {
  if (Texture* t = GetTexture(texture, 0)) slot.SetTexture(t, true);
  slot.UpdateUVTransform();
}

bool WriteStyle(const StarterStyle& style) {
  Deck deck(ObjectRef{});
  Dress(deck.DeckingLook.perspective, style.decking);
  Dress(deck.DeckingLook.plan, style.decking);
  for (ObjectMaterial* slot : {&deck.FasciaMaterial, &deck.RailPostMaterial, &deck.TopRailMaterial,
                               &deck.BottomRailMaterial})
    Dress(*slot, style.decking);
  deck.FrameTexture = style.decking;
  deck.BoardDir = style.boardDir;
  deck.AddSkirting = style.skirting;
  deck.DefaultFascia = style.defaultFascia;
  deck.FasciaHeight = style.fasciaHeight;
  deck.DefaultFrame = true;
  return deck.SaveStyleFile(std::string(Deck::kStyleFolder) + style.file + ".sty");
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  const std::filesystem::path folder = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  platform::SetProgramFolder(folder);
  LoadStringTable(folder.string());
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  ResourceRegistries registries;
  SetResourceRegistries(&registries);
  RegisterMaterials();
  std::filesystem::create_directories(folder / "data" / "deck_fence" / "deck_style");
  int failures = 0;
  for (const StarterStyle& style : kStyles) {
    if (!WriteStyle(style)) {
      std::fprintf(stderr, "error: %s could not be written\n", style.file);
      ++failures;
    }
  }
  std::printf("%zu deck styles written\n", std::size(kStyles) - failures);
  UnregisterMaterials();
  SetResourceRegistries(nullptr);
  SetSuperFileMgr(nullptr);
  return failures == 0 ? 0 : 1;
}
