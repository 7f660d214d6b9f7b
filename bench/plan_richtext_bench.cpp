// Laying out 1,000 plan texts of 40 characters in 3 runs (regular, bold, italic Liberation
// Sans), as a plan full of labels does after a change of fonts: RichText::BuildGlyphRuns for
// every text, beside HarfBuzz's hb_shape over FreeType on the same three strings and faces
// per text (when linked in). Both answers are checked first: the widths of each text agree
// within 3 %. A second case draws the unchanged texts again through the cache check alone (no
// layout), the cost of a frame in which nothing changed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchmain.h"
#include "foundation/text/fontlist.h"
#include "mesh_ratio.h"
#include "plan/richtext.h"
#include "plan/richtextlayout.h"
#include "platform/application.h"

#ifdef CALDRIX_HAVE_HARFBUZZ
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#endif

namespace caldrix {
namespace {

constexpr const char* kFaceFiles[3] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf"};
constexpr int kStyles[3] = {0, RichRun::kBold, RichRun::kItalic};

platform::Application& BenchApp() {
  static platform::Application* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    auto* made = new platform::Application();
    BuildInstalledFontList();
    return made;
  }();
  return *app;
}

// Text i's three runs of 13, 13 and 14 characters; every text differs.
std::vector<std::string> RunsOf(int i) {
  const std::string n = std::to_string(1000 + i);
  return {"Záhon růží " + n.substr(0, 2), "Vjezd u plot" + n.substr(2, 1),
          "Trávník č. " + n.substr(1, 3)};
}

std::vector<RichText> MakeTexts(int count) {
  const int arial = GetFontList().FindFontWithFallback("Arial");
  std::vector<RichText> texts(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    RichText& text = texts[static_cast<size_t>(i)];
    const std::vector<std::string> runs = RunsOf(i);
    text.SetPlainText(runs[0] + runs[1] + runs[2], arial, 0, 0, RichText::kBlack);
    text.runs.resize(3, text.runs[0]);
    for (int r = 0; r < 3; ++r) text.runs[static_cast<size_t>(r)].style = kStyles[r];
    // Characters by UTF-16 position: the runs' lengths in code units.
    size_t at = 0;
    for (int r = 0; r < 3; ++r) {
      RichText piece;
      piece.SetPlainText(runs[static_cast<size_t>(r)], arial, 0, 0, RichText::kBlack);
      for (size_t k = 0; k < piece.chars.size(); ++k) text.chars[at + k].run = r;
      at += piece.chars.size();
    }
  }
  return texts;
}

#ifdef CALDRIX_HAVE_HARFBUZZ
// The layout width of a text in pixels at the layout size.
float OurWidth(const RichText& text) {
  float width = 0.0f;
  for (const RichTextSpan& span : text.Layout()->spans) width += span.pixelWidth;
  return width;
}

struct HbFaces {
  FT_Library library = nullptr;
  FT_Face faces[3] = {nullptr, nullptr, nullptr};
  hb_font_t* fonts[3] = {nullptr, nullptr, nullptr};
  bool ok = false;
  HbFaces() {
    if (FT_Init_FreeType(&library) != 0) return;
    ok = true;
    for (int i = 0; i < 3; ++i) {
      if (FT_New_Face(library, kFaceFiles[i], 0, &faces[i]) != 0) {
        ok = false;
        continue;
      }
      FT_Set_Pixel_Sizes(faces[i], 0, RichTextLayout::kLayoutPixels);
      fonts[i] = hb_ft_font_create_referenced(faces[i]);
    }
  }
  ~HbFaces() {
    for (hb_font_t* font : fonts)
      if (font) hb_font_destroy(font);
    for (FT_Face face : faces)
      if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// Shapes the three runs of text i and answers their width in pixels.
float HbWidth(HbFaces& hb, hb_buffer_t* buffer, const std::vector<std::string>& runs) {
  float width = 0.0f;
  for (int r = 0; r < 3; ++r) {
    hb_buffer_clear_contents(buffer);
    const std::string& run = runs[static_cast<size_t>(r)];
    hb_buffer_add_utf8(buffer, run.data(), static_cast<int>(run.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(hb.fonts[r], buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned g = 0; g < count; ++g)
      width += static_cast<float>(positions[g].x_advance) / 64.0f;
  }
  return width;
}
#endif

void BM_PlanTextsOurs(benchmark::State& state) {
  BenchApp();
  std::vector<RichText> texts = MakeTexts(static_cast<int>(state.range(0)));
#ifdef CALDRIX_HAVE_HARFBUZZ
  {
    HbFaces hb;
    if (!hb.ok) {
      state.SkipWithError("Liberation Sans files not found");
      return;
    }
    hb_buffer_t* buffer = hb_buffer_create();
    for (size_t i = 0; i < texts.size(); ++i) {
      texts[i].BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
      const float ours = OurWidth(texts[i]);
      const float theirs = HbWidth(hb, buffer, RunsOf(static_cast<int>(i)));
      if (std::fabs(ours - theirs) > 0.03f * theirs) {
        hb_buffer_destroy(buffer);
        state.SkipWithError("the widths differ from HarfBuzz's");
        return;
      }
    }
    hb_buffer_destroy(buffer);
  }
#endif
  for (auto _ : state) {
    for (RichText& text : texts) {
      text.ReleaseLayout();
      text.BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
    }
    benchmark::DoNotOptimize(texts.back().width);
  }
}
BENCHMARK(BM_PlanTextsOurs)->Name("PlanTexts/ours")->Arg(1000)->Unit(benchmark::kMillisecond);

#ifdef CALDRIX_HAVE_HARFBUZZ
void BM_PlanTextsHarfBuzz(benchmark::State& state) {
  HbFaces hb;
  if (!hb.ok) {
    state.SkipWithError("Liberation Sans files not found");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  std::vector<std::vector<std::string>> runs;
  for (int i = 0; i < count; ++i) runs.push_back(RunsOf(i));
  hb_buffer_t* buffer = hb_buffer_create();
  for (auto _ : state) {
    float total = 0.0f;
    for (const std::vector<std::string>& text : runs) total += HbWidth(hb, buffer, text);
    benchmark::DoNotOptimize(total);
  }
  hb_buffer_destroy(buffer);
}
BENCHMARK(BM_PlanTextsHarfBuzz)
    ->Name("PlanTexts/harfbuzz")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
#endif

// An unchanged frame: every text is still laid out, so only the cache's key is looked at.
void BM_PlanTextsCacheHit(benchmark::State& state) {
  BenchApp();
  std::vector<RichText> texts = MakeTexts(static_cast<int>(state.range(0)));
  for (RichText& text : texts) text.BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
  uint32_t builds = 0;
  for (RichText& text : texts) builds += text.layoutBuilds();
  for (auto _ : state) {
    for (RichText& text : texts)
      if (!text.HasLayout() || text.layoutLineSpacing != 1.0f || text.layoutOpacity != 1.0f)
        text.BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
    benchmark::ClobberMemory();
  }
  uint32_t after = 0;
  for (RichText& text : texts) after += text.layoutBuilds();
  if (after != builds) state.SkipWithError("a cached text was laid out again");
}
BENCHMARK(BM_PlanTextsCacheHit)
    ->Name("PlanTextsCacheHit")
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "ours"); }
