// Draws the interface pictures of the data library: the skins of the three colour themes
// (buttons, key caps and three kinds of tab, each five state rows stacked downwards, and the
// toolbar buttons' four rows as DDS pictures whose alpha is their mask), the
// thumbnail frames of the library browser, the arrow of the tool cursors with its alpha,
// the help mark of tool-tip footers, the program's own cursors with their hot spots and the
// hardiness zone maps of eight world regions (made-up land shapes coloured by zone, with a
// legend of the zones' lowest winter temperatures), the design's compass rose and the compass
// and measuring-grid pictures of ground overlays, and the lawn under the landscape wizard's
// map.
// Every picture is drawn here from numbers; run it again to remake them all.
// Usage: makeuiart [program folder]   (the source tree's by default)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/image.h"
#include "render/textures/ddsfile.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"

namespace caldrix {
namespace {

using platform::Color;
using platform::Image;

struct Rgb {
  float r = 0, g = 0, b = 0;
};

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

void Blend(Image& image, int x, int y, Rgb colour, float coverage) {
  if (coverage <= 0) return;
  const Color was = image.Pixel(x, y);
  const Rgb mixed =
      Mix({float(was.r), float(was.g), float(was.b)}, colour, std::min(coverage, 1.0f));
  image.SetPixel(x, y, {Byte(mixed.r), Byte(mixed.g), Byte(mixed.b), 255});
}

// Signed distance to a rectangle with rounded corners (negative inside). `roundTop` and
// `roundBottom` choose which corners are rounded.
float RoundedBox(float px, float py, float x0, float y0, float x1, float y1, float radius,
                 bool roundTop = true, bool roundBottom = true) {
  const float cx = std::clamp(px, x0 + radius, x1 - radius);
  const bool top = py < y0 + radius;
  const bool bottom = py > y1 - radius;
  if ((top && roundTop) || (bottom && roundBottom)) {
    const float cy = std::clamp(py, y0 + radius, y1 - radius);
    return std::hypot(px - cx, py - cy) - radius;
  }
  return std::max({x0 - px, px - x1, y0 - py, py - y1});
}

// One skin state: a rounded box with a border and a vertical gradient on the background.
struct Look {
  Rgb top, bottom, border;
};

void PaintState(Image& image, int rowTop, int width, int rowHeight, Rgb background,
                const Look& look, float radius, bool roundTop, bool roundBottom,
                float inset = 0.5f) {
  for (int y = 0; y < rowHeight; ++y) {
    for (int x = 0; x < width; ++x) {
      image.SetPixel(x, rowTop + y,
                     {Byte(background.r), Byte(background.g), Byte(background.b), 255});
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = RoundedBox(px, py, inset, inset, width - inset, rowHeight - inset, radius,
                                 roundTop, roundBottom);
      const float t = rowHeight > 1 ? static_cast<float>(y) / (rowHeight - 1) : 0;
      Blend(image, x, rowTop + y, look.border, 0.5f - d);
      Blend(image, x, rowTop + y, Mix(look.top, look.bottom, t), 0.5f - (d + 1.0f));
    }
  }
}

Image Skin(int width, int rowHeight, Rgb background, const Look (&looks)[5], float radius,
           bool roundTop, bool roundBottom) {
  Image image(width, rowHeight * 5);
  for (int s = 0; s < 5; ++s)
    PaintState(image, s * rowHeight, width, rowHeight, background, looks[s], radius, roundTop,
               roundBottom);
  return image;
}

Rgb Shade(Rgb c, float d) { return {c.r + d, c.g + d, c.b + d}; }

struct Theme {
  const char* folder;
  Rgb back;    // BackColor
  Rgb edit;    // EditBackColor
  Rgb border;  // EditBorderColor
  Rgb accent;  // SelTextBackColor
  Rgb key;     // key caps
  Rgb tabBar;  // MainTabBackColor
  bool dark;
};

bool Write(const std::filesystem::path& path, const Image& image, const char* format) {
  const std::vector<uint8_t> bytes = image.Encode(format);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (bytes.empty() || !out) {
    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

// A toolbar button skin: four rows (normal, hover, down, disabled) of a rounded box, its
// outside and the untouched states transparent, so that the bar's background shows through
// the skin's alpha (the toolbar's mask).
bool WriteToolbarSkin(const std::filesystem::path& path, int width, int rowHeight, const Theme& t) {
  ScratchImage image;
  image.Initialize(pixelformat::kR8G8B8A8Unorm, width, rowHeight * 4);
  uint8_t* out = image.Level(0).data();
  const Rgb hoverFace = Mix(t.back, t.accent, t.dark ? 0.25f : 0.12f);
  const Rgb downFace = Mix(t.back, t.accent, t.dark ? 0.45f : 0.28f);
  struct Row {
    Rgb face, border;
    float alpha;
  } rows[4] = {{t.back, t.back, 0},
               {hoverFace, t.accent, 1},
               {downFace, Shade(t.accent, t.dark ? 20.0f : -30.0f), 1},
               {t.back, t.back, 0}};
  for (int r = 0; r < 4; ++r) {
    for (int y = 0; y < rowHeight; ++y) {
      for (int x = 0; x < width; ++x) {
        const float d = RoundedBox(x + 0.5f, y + 0.5f, 1, 1, width - 1.0f, rowHeight - 1.0f, 4);
        const float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * rows[r].alpha;
        const float rim = std::clamp(d + 1.5f, 0.0f, 1.0f);  // the outer pixel is the border
        const Rgb c = Mix(rows[r].face, rows[r].border, rim);
        uint8_t* p = out + (static_cast<size_t>(r * rowHeight + y) * width + x) * 4;
        p[0] = Byte(c.r);
        p[1] = Byte(c.g);
        p[2] = Byte(c.b);
        p[3] = Byte(cover * 255.0f);
      }
    }
  }
  const std::vector<uint8_t> bytes = WriteDds(image);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
  return static_cast<bool>(file);
}

bool WriteThemeSkins(const std::filesystem::path& data, const Theme& t) {
  const float lift = t.dark ? 14.0f : 10.0f;
  const Rgb face = t.dark ? Shade(t.back, 18) : Shade(t.edit, -2);
  const Look buttons[5] = {
      {Shade(face, lift * 0.5f), Shade(face, -lift * 0.5f), t.border},                  // normal
      {Shade(face, -lift * 1.5f), Shade(face, -lift * 0.5f), Shade(t.border, -20)},     // pressed
      {Shade(face, lift), Shade(face, 0), t.accent},                                    // hot
      {Mix(face, t.accent, 0.25f), Mix(face, t.accent, 0.35f), t.accent},               // latched
      {Mix(face, t.back, 0.6f), Mix(face, t.back, 0.6f), Mix(t.border, t.back, 0.6f)},  // disabled
  };
  const Look key = {Shade(t.key, 12), Shade(t.key, -12), Shade(t.key, t.dark ? -60 : -40)};
  const Look keys[5] = {key, key, key, key, key};
  const Rgb tabFace = t.dark ? Shade(t.back, 8) : Shade(t.back, -8);
  const Look tabs[5] = {
      {tabFace, tabFace, Mix(t.border, t.back, 0.4f)},     // other tabs
      {t.edit, t.edit, t.border},                          // the current tab
      {Mix(tabFace, t.accent, 0.15f), tabFace, t.accent},  // hot
      {tabFace, tabFace, Mix(t.border, t.back, 0.4f)},
      {Mix(tabFace, t.back, 0.6f), Mix(tabFace, t.back, 0.6f), Mix(t.border, t.back, 0.7f)},
  };
  const Look mainTabs[5] = {
      {t.tabBar, t.tabBar, Mix(t.border, t.tabBar, 0.5f)},
      {t.back, t.back, t.border},
      {Mix(t.tabBar, t.accent, 0.15f), t.tabBar, t.accent},
      {t.tabBar, t.tabBar, Mix(t.border, t.tabBar, 0.5f)},
      {Mix(t.tabBar, t.back, 0.6f), Mix(t.tabBar, t.back, 0.6f), Mix(t.border, t.back, 0.7f)},
  };
  const std::filesystem::path folder = data / "ui" / "theme" / t.folder;
  // The tool palette's skins with labels (icon and two label lines) and without, and the
  // edit toolbar's.
  if (!WriteToolbarSkin(folder / "ui_maintoolbar_buttons.dds", 16, 72, t) ||
      !WriteToolbarSkin(folder / "ui_maintoolbarsm_buttons.dds", 16, 44, t) ||
      !WriteToolbarSkin(folder / "ui_edittoolbar_buttons.dds", 16, 40, t))
    return false;
  return Write(folder / "ui_buttons.bmp", Skin(31, 26, t.back, buttons, 4, true, true), "bmp") &&
         Write(folder / "ui_key.bmp", Skin(15, 20, t.back, keys, 3, true, true), "bmp") &&
         Write(folder / "ui_tabs_upper.bmp", Skin(31, 24, t.back, tabs, 4, true, false), "bmp") &&
         Write(folder / "ui_tabs_lower.bmp", Skin(31, 24, t.back, tabs, 4, false, true), "bmp") &&
         Write(folder / "ui_tabs_main.bmp", Skin(31, 28, t.tabBar, mainTabs, 5, true, false),
               "bmp");
}

// A grey picture drawn over the theme's background: 128 leaves it, darker greys shade it,
// lighter ones light it. The thumbnail sits in the top square; the label strip lies below.
Image ThumbFrame(int width, int height) {
  Image image(width, height);
  const float side = static_cast<float>(width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = RoundedBox(px, py, 3, 3, side - 3, side - 3, 3);
      float grey = 128;
      if (d > 0)
        grey -= 40.0f * std::exp(-d * 0.9f);  // soft shadow round the picture
      else
        grey = 128 + 40.0f * std::clamp(1.0f + d, 0.0f, 1.0f);  // light rim inside
      image.SetPixel(x, y, {Byte(grey), Byte(grey), Byte(grey), 255});
    }
  }
  return image;
}

// The arrow pointer with its tip at (0, 0): a white arrow with a black rim.
std::vector<platform::PointF> ArrowOutline(double scale) {
  const double points[][2] = {{0, 0}, {0, 22}, {5.5, 17}, {9, 25.5}, {12.5, 24}, {9, 16}, {16, 16}};
  std::vector<platform::PointF> out;
  for (const auto& p : points) out.push_back({p[0] * scale + 0.5, p[1] * scale + 0.5});
  return out;
}

bool WriteArrow(const std::filesystem::path& bitmaps) {
  Image colour(48, 48);
  colour.Fill({0, 0, 0, 255});
  Image alpha(48, 48);
  alpha.Fill({0, 0, 0, 255});
  {
    // Alpha: the rim's area, widened by a pixel.
    platform::Canvas canvas(alpha);
    canvas.SetPen({255, 255, 255, 255}, 2);
    canvas.SetBrush({255, 255, 255, 255});
    canvas.Polygon(ArrowOutline(1.0));
  }
  {
    platform::Canvas canvas(colour);
    canvas.SetPen({0, 0, 0, 255}, 2);
    canvas.SetBrush({255, 255, 255, 255});
    canvas.Polygon(ArrowOutline(1.0));
  }
  return Write(bitmaps / "2230.png", colour, "png") && Write(bitmaps / "2231.png", alpha, "png");
}

// The help mark of a tool tip's footer: a blue disc with a white question-like mark.
bool WriteHelpMark(const std::filesystem::path& bitmaps) {
  Image image(16, 16);
  image.Fill({255, 255, 255, 255});
  platform::Canvas canvas(image);
  canvas.ClearPen();
  canvas.SetBrush({40, 110, 200, 255});
  canvas.Ellipse({0, 0, 16, 16});
  canvas.SetBrush({255, 255, 255, 255});
  canvas.Ellipse({6, 11, 10, 15});
  const platform::PointF hook[] = {{4.5, 5},   {6, 2.8},   {8, 2.3},  {10.5, 3}, {11.7, 5},
                                   {11, 7},    {9.3, 8.3}, {9.3, 10}, {6.7, 10}, {6.7, 7.6},
                                   {8.7, 6.1}, {9.2, 5},   {8, 4.3},  {6.6, 5.2}};
  canvas.Polygon(hook);
  return Write(bitmaps / "8357.png", image, "png");
}

// The program's own cursors: a cross-hair with the hot spot at its centre and a small badge
// that tells one from another.
struct ResourceCursor {
  int id;
  int badge;  // the badge's shape
};
constexpr ResourceCursor kCursors[] = {
    {3174, 0},  {3395, 1},  {3396, 2},  {3400, 3},  {3232, 4},  {3236, 5},  {3109, 6},  {3151, 7},
    {3175, 8},  {3233, 9},  {3238, 10}, {3176, 11}, {3039, 12}, {3391, 13}, {3392, 14}, {3393, 15},
    {3390, 16}, {3424, 17}, {3017, 18}, {2215, 19}, {3425, 20}, {3426, 21}, {2252, 22},
};

Image CrossHairCursor(int badge) {
  Image image(32, 32);
  platform::Canvas canvas(image);
  // The cross: white rims round black hair lines, open in the middle.
  for (const platform::Rect& arm : {platform::Rect{15, 2, 18, 13}, platform::Rect{15, 20, 18, 31},
                                    platform::Rect{2, 15, 13, 18}, platform::Rect{20, 15, 31, 18}})
    canvas.FillRect(arm, {255, 255, 255, 255});
  for (const platform::Rect& arm : {platform::Rect{16, 3, 17, 12}, platform::Rect{16, 21, 17, 30},
                                    platform::Rect{3, 16, 12, 17}, platform::Rect{21, 16, 30, 17}})
    canvas.FillRect(arm, {0, 0, 0, 255});
  // The badge in the lower right quarter: one of six shapes in one of four colours.
  const Color colours[] = {
      {30, 90, 200, 255}, {200, 60, 40, 255}, {40, 150, 60, 255}, {150, 80, 170, 255}};
  canvas.SetPen({255, 255, 255, 255}, 1);
  canvas.SetBrush(colours[badge % 4]);
  const platform::Rect box{21, 21, 31, 31};
  switch ((badge / 4) % 6) {
    case 0:
      canvas.Ellipse(box);
      break;
    case 1:
      canvas.Rectangle(box);
      break;
    case 2: {
      const platform::PointF tri[] = {{26, 21}, {31, 31}, {21, 31}};
      canvas.Polygon(tri);
      break;
    }
    case 3: {
      const platform::PointF diamond[] = {{26, 20.5}, {31.5, 26}, {26, 31.5}, {20.5, 26}};
      canvas.Polygon(diamond);
      break;
    }
    case 4: {
      const platform::PointF plus[] = {{24.5, 21},   {27.5, 21},   {27.5, 24.5}, {31, 24.5},
                                       {31, 27.5},   {27.5, 27.5}, {27.5, 31},   {24.5, 31},
                                       {24.5, 27.5}, {21, 27.5},   {21, 24.5},   {24.5, 24.5}};
      canvas.Polygon(plus);
      break;
    }
    default: {
      const platform::PointF down[] = {{21, 21}, {31, 21}, {26, 31}};
      canvas.Polygon(down);
      break;
    }
  }
  return image;
}

// The splitter's cursor: two bars with arrows pointing away from them, up and down, black
// with a white rim, the hot spot between the bars.
Image SplitCursor() {
  Image image(32, 32);
  platform::Canvas canvas(image);
  const platform::PointF up[] = {{16, 3}, {22, 9}, {18, 9}, {18, 13}, {14, 13}, {14, 9}, {10, 9}};
  const platform::PointF down[] = {{16, 29}, {22, 23}, {18, 23}, {18, 19},
                                   {14, 19}, {14, 23}, {10, 23}};
  canvas.SetPen({255, 255, 255, 255}, 1);
  canvas.SetBrush({0, 0, 0, 255});
  canvas.Polygon(up);
  canvas.Polygon(down);
  canvas.Rectangle({5, 13, 28, 16});
  canvas.Rectangle({5, 17, 28, 20});
  return image;
}

bool WriteCursors(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::ofstream spots(folder / "hotspots.txt", std::ios::binary);
  spots << "// Hot spots of the program's cursors: id=x,y in the cursor's pixels\n";
  for (const ResourceCursor& cursor : kCursors) {
    if (!Write(folder / (std::to_string(cursor.id) + ".png"), CrossHairCursor(cursor.badge), "png"))
      return false;
    spots << cursor.id << "=16,16\n";
  }
  if (!Write(folder / "3394.png", SplitCursor(), "png")) return false;
  spots << "3394=16,16\n";
  return static_cast<bool>(spots);
}

// The splitter's grip: two rows of five raised dots on magenta, which drawing leaves out.
bool WriteSplitterGrip(const std::filesystem::path& bitmaps) {
  Image image(19, 6);
  image.Fill({255, 0, 255, 255});
  for (int row = 0; row < 2; ++row) {
    for (int dot = 0; dot < 5; ++dot) {
      const int x = dot * 4 + (row ? 2 : 0) - (row ? 1 : 0);
      const int y = row * 3;
      image.SetPixel(x, y, {120, 120, 120, 255});
      image.SetPixel(x + 1, y + 1, {255, 255, 255, 255});
    }
  }
  return Write(bitmaps / "8352.png", image, "png");
}

// ---- Splash and welcome screen -------------------------------------------------------------

platform::Font ArtFont(int height, int weight = 400) {
  platform::FontDesc desc;
  desc.face = "Arial";
  desc.pixelHeight = height;
  desc.weight = weight;
  return platform::Font(desc);
}

constexpr Color kHeaderGreen{22, 54, 38, 255};

// A garden under an evening sky: the sky darkening towards the top, three rolling hills,
// round shrubs along their crests and a low sun. Top rows stay `kHeaderGreen`-dark so that
// text over the top left reads light.
void PaintGarden(platform::Canvas& canvas, int width, int height, int skyTop) {
  canvas.FillRect({0, 0, width, skyTop}, kHeaderGreen);
  canvas.GradientFill({0, skyTop, width, height}, kHeaderGreen, {44, 92, 66, 255},
                      {70, 128, 80, 255});
  canvas.ClearPen();
  canvas.SetBrush({236, 206, 120, 255});
  const int sun = height / 7;
  const int sunLeft = width - 2 * sun - width / 12;
  canvas.Ellipse({sunLeft, skyTop + sun / 2, sunLeft + 2 * sun, skyTop + sun / 2 + 2 * sun});
  const Color hills[] = {{58, 116, 62, 255}, {46, 100, 52, 255}, {34, 84, 44, 255}};
  for (int i = 0; i < 3; ++i) {
    const int top = height * (58 + 9 * i) / 100;
    const int left = (i % 2 == 0) ? -width / 3 : width / 5;
    canvas.SetBrush(hills[i]);
    canvas.Ellipse({left, top, left + width * 3 / 2, top + height});
    canvas.SetBrush({static_cast<uint8_t>(28 + 8 * i), static_cast<uint8_t>(70 + 10 * i), 36, 255});
    for (int k = 0; k < 5; ++k) {
      const int x = left + width * (2 + 3 * k) / 20 + 11 * i;
      const int r = 9 + (k * 7 + i * 5) % 10;
      canvas.Ellipse({x - r, top - r / 2, x + r, top + r + r / 2});
    }
  }
}

Image SplashPicture() {
  constexpr int kWidth = 530, kHeight = 348;
  Image image(kWidth, kHeight);
  platform::Canvas canvas(image);
  PaintGarden(canvas, kWidth, kHeight, 40);
  // The band of the version text.
  canvas.FillRect({0, 312, kWidth, kHeight}, {18, 40, 28, 255});
  const unsigned line = platform::kTextSingleLine | platform::kTextNoPrefix;
  canvas.DrawText("Caldrix", {40, 56, kWidth, 140}, ArtFont(72, 700), {255, 255, 255, 255}, line);
  canvas.DrawText("Zahrada navržená na fotografii vašeho domu", {44, 146, kWidth, 176}, ArtFont(17),
                  {222, 236, 222, 255}, line);
  return image;
}

// The five menu entries' icons in their circles, at the layout's menu rows.
void PaintMenuIcons(platform::Canvas& canvas) {
  for (int i = 0; i < 5; ++i) {
    const int cx = 58, cy = 208 + 54 * i;
    canvas.SetPen({255, 255, 255, 255}, 2);
    canvas.SetBrush({60, 124, 78, 255});
    canvas.Ellipse({cx - 16, cy - 16, cx + 16, cy + 16});
    canvas.SetPen({255, 255, 255, 255}, 3);
    switch (i) {
      case 0:  // plus: a new design
        canvas.Line({cx - 7, cy}, {cx + 8, cy});
        canvas.Line({cx, cy - 7}, {cx, cy + 8});
        break;
      case 1:  // a folder
        canvas.ClearBrush();
        canvas.SetPen({255, 255, 255, 255}, 2);
        canvas.Rectangle({cx - 8, cy - 5, cx + 9, cy + 7});
        canvas.Line({cx - 8, cy - 7}, {cx - 1, cy - 7});
        break;
      case 2: {  // a leaf: the samples
        canvas.ClearPen();
        canvas.SetBrush({255, 255, 255, 255});
        const platform::PointF leaf[] = {{float(cx - 8), float(cy + 7)},
                                         {float(cx - 6), float(cy - 4)},
                                         {float(cx + 8), float(cy - 8)},
                                         {float(cx + 5), float(cy + 4)}};
        canvas.Polygon(leaf);
        break;
      }
      case 3:  // a wand with a star: the wizard
        canvas.Line({cx - 7, cy + 7}, {cx + 4, cy - 4});
        canvas.SetPen({255, 255, 255, 255}, 2);
        canvas.Line({cx + 6, cy - 10}, {cx + 6, cy - 2});
        canvas.Line({cx + 2, cy - 6}, {cx + 10, cy - 6});
        break;
      default: {  // play: the tutorials
        canvas.ClearPen();
        canvas.SetBrush({255, 255, 255, 255});
        const platform::PointF play[] = {{float(cx - 5), float(cy - 8)},
                                         {float(cx + 8), float(cy)},
                                         {float(cx - 5), float(cy + 8)}};
        canvas.Polygon(play);
        break;
      }
    }
  }
}

Image WelcomeBackground() {
  constexpr int kWidth = 800, kHeight = 600;
  Image image(kWidth, kHeight);
  platform::Canvas canvas(image);
  PaintGarden(canvas, kWidth, kHeight, 80);
  const unsigned line = platform::kTextSingleLine | platform::kTextNoPrefix;
  canvas.DrawText("Caldrix", {36, 18, 500, 78}, ArtFont(48, 700), {255, 255, 255, 255}, line);
  canvas.DrawText("Zahrada na fotografii vašeho domu", {40, 84, 600, 110}, ArtFont(17),
                  {214, 232, 214, 255}, line);
  // The panels under the menu and the recent designs, and the band of the version.
  canvas.ClearPen();
  canvas.SetBrush({16, 40, 26, 255});
  canvas.Rectangle({24, 170, 446, 480});
  canvas.Rectangle({470, 136, 776, 480});
  canvas.Rectangle({24, 494, 446, 540});
  canvas.FillRect({0, 552, kWidth, kHeight}, {14, 34, 22, 255});
  PaintMenuIcons(canvas);
  return image;
}

// The start-up switch's tick: a white box with a green tick.
Image WelcomeTick() {
  Image image(16, 16);
  platform::Canvas canvas(image);
  canvas.FillRect({0, 0, 16, 16}, {16, 40, 26, 255});
  canvas.SetPen({200, 214, 200, 255}, 1);
  canvas.SetBrush({255, 255, 255, 255});
  canvas.Rectangle({0, 0, 16, 16});
  canvas.SetPen({30, 120, 60, 255}, 2);
  canvas.Line({3, 8}, {6, 12});
  canvas.Line({6, 12}, {13, 3});
  return image;
}

// The close button: a cross in a ring, over the header's colour; brighter when highlighted.
Image WelcomeClose(bool hot) {
  Image image(32, 32);
  platform::Canvas canvas(image);
  canvas.FillRect({0, 0, 32, 32}, kHeaderGreen);
  canvas.SetPen({255, 255, 255, 255}, 2);
  if (hot)
    canvas.SetBrush({196, 60, 48, 255});
  else
    canvas.SetBrush({40, 84, 60, 255});
  canvas.Ellipse({2, 2, 30, 30});
  canvas.SetPen({255, 255, 255, 255}, 3);
  canvas.Line({10, 10}, {22, 22});
  canvas.Line({22, 10}, {10, 22});
  return image;
}

// The About box's background: the splash's garden with the program's name and a darker
// band for the version text.
Image AboutPicture() {
  constexpr int kWidth = 530, kHeight = 348;
  Image image(kWidth, kHeight);
  platform::Canvas canvas(image);
  PaintGarden(canvas, kWidth, kHeight, 40);
  canvas.FillRect({0, 0, kWidth, 17}, {18, 40, 28, 255});
  canvas.FillRect({0, 312, kWidth, kHeight}, {18, 40, 28, 255});
  const unsigned line = platform::kTextSingleLine | platform::kTextNoPrefix;
  canvas.DrawText("Caldrix", {40, 56, kWidth, 140}, ArtFont(72, 700), {255, 255, 255, 255}, line);
  canvas.DrawText("O programu", {44, 146, kWidth, 176}, ArtFont(17), {222, 236, 222, 255}, line);
  return image;
}

// The About box's close image (31 x 17) over the top band; red while the pointer is on it.
Image AboutClose(bool hot) {
  Image image(31, 17);
  platform::Canvas canvas(image);
  canvas.FillRect({0, 0, 31, 17}, hot ? Color{196, 60, 48, 255} : Color{18, 40, 28, 255});
  canvas.SetPen({255, 255, 255, 255}, 2);
  canvas.Line({11, 4}, {20, 13});
  canvas.Line({20, 4}, {11, 13});
  return image;
}

// The lawn of the landscape wizard's map: 294 pixels square, blades of a few greens strewn
// by a fixed hash so that every run draws the same picture.
Image GrassPicture() {
  constexpr int kSide = 294;
  Image image(kSide, kSide);
  auto hash = [](uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
  };
  const Rgb dark{62, 112, 44};
  const Rgb light{104, 158, 70};
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const uint32_t h = hash(static_cast<uint32_t>(y * kSide + x) * 2654435761U);
      // Patches a few pixels across, then a speck of its own per pixel.
      const uint32_t patch = hash(static_cast<uint32_t>((y / 7) * 97 + (x / 7)) + 17U);
      const float t = 0.35f * static_cast<float>(patch & 255U) / 255.0f +
                      0.65f * static_cast<float>(h & 255U) / 255.0f;
      const Rgb c = Mix(dark, light, t);
      image.SetPixel(x, y, {Byte(c.r), Byte(c.g), Byte(c.b), 255});
    }
  return image;
}

bool WriteWelcomeArt(const std::filesystem::path& bitmaps) {
  bool ok = Write(bitmaps / "2000.png", AboutPicture(), "png");
  ok = Write(bitmaps / "2224.png", AboutClose(true), "png") && ok;
  ok = Write(bitmaps / "2225.png", AboutClose(false), "png") && ok;
  ok = Write(bitmaps / "2098.png", SplashPicture(), "png") && ok;
  ok = Write(bitmaps / "2238.png", WelcomeBackground(), "png") && ok;
  ok = Write(bitmaps / "10755.png", WelcomeTick(), "png") && ok;
  ok = Write(bitmaps / "10756.png", WelcomeClose(true), "png") && ok;
  ok = Write(bitmaps / "10757.png", WelcomeClose(false), "png") && ok;
  return ok;
}

// ---- Hardiness zone maps ---------------------------------------------------------------------

// One region's made-up map: the land is an ellipse with a wavy coast, the zone falls from the
// warm edge towards the cold one, with a few mountain blobs that are colder still.
struct ZoneRegion {
  const char* file;
  const char* title;
  int coldZone, warmZone;  // the zones at the cold and the warm edge
  float warmAngle;         // direction of the warm edge, radians (0 = right, pi/2 = down)
  unsigned seed;
  int islands;  // number of separate islands (0: one mainland)
};

constexpr Rgb kZoneColours[11] = {{170, 190, 240}, {120, 150, 220}, {150, 110, 210},
                                  {190, 120, 210}, {60, 175, 185},  {80, 180, 120},
                                  {150, 200, 90},  {230, 220, 90},  {245, 170, 70},
                                  {235, 110, 60},  {200, 60, 60}};

float Wave(float angle, unsigned seed) {
  float v = 0;
  for (int k = 2; k < 9; ++k) {
    const float phase = static_cast<float>((seed * (k * 2654435761u)) % 628) / 100.0f;
    v += std::sin(angle * static_cast<float>(k) + phase) / static_cast<float>(k);
  }
  return v;
}

// The zone of a land pixel (u, v in -1..1), or 0 for sea.
int ZoneAt(const ZoneRegion& r, float u, float v) {
  bool land = false;
  if (r.islands == 0) {
    const float radius = std::sqrt(u * u + v * v);
    const float angle = std::atan2(v, u);
    land = radius < 0.82f + 0.09f * Wave(angle, r.seed);
  } else {
    for (int i = 0; i < r.islands; ++i) {
      const float cx = -0.68f + 1.25f * static_cast<float>(i) / static_cast<float>(r.islands - 1);
      const float cy = 0.25f * std::sin(static_cast<float>(i) * 1.7f);
      const float size = 0.12f + 0.06f * static_cast<float>((i * 7 + 3) % 4);
      const float du = u - cx, dv = v - cy;
      const float radius = std::sqrt(du * du + dv * dv);
      if (radius < size * (1.0f + 0.15f * Wave(std::atan2(dv, du), r.seed + i))) land = true;
    }
  }
  if (!land) return 0;
  const float along = u * std::cos(r.warmAngle) + v * std::sin(r.warmAngle);  // -1 cold .. 1 warm
  float t =
      std::clamp((along + 1.0f) / 2.0f + 0.06f * Wave(along * 3.0f + v, r.seed + 7), 0.0f, 1.0f);
  for (int m = 0; m < 2; ++m) {
    const float mx = 0.4f * std::cos(static_cast<float>(r.seed + m * 3));
    const float my = 0.4f * std::sin(static_cast<float>(r.seed * 2 + m * 5));
    const float d2 = (u - mx) * (u - mx) + (v - my) * (v - my);
    t -= 0.25f * std::exp(-d2 / 0.02f);
  }
  const float zone = static_cast<float>(r.coldZone) +
                     std::clamp(t, 0.0f, 1.0f) * static_cast<float>(r.warmZone - r.coldZone);
  return std::clamp(static_cast<int>(std::lround(zone)), 1, 11);
}

Image ZoneMap(const ZoneRegion& r) {
  constexpr int kWidth = 640, kHeight = 476, kMapWidth = 500, kLegendLeft = 512;
  Image image(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = image.bits() + static_cast<size_t>(y) * image.stride();
    for (int x = 0; x < kWidth; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kMapWidth * 2.0f - 1.0f;
      const float v = ((static_cast<float>(y) + 0.5f) / kHeight * 2.0f - 1.0f) * 0.95f;
      Rgb c{205, 226, 240};  // sea
      if (x < kMapWidth) {
        const int zone = ZoneAt(r, u, v);
        if (zone > 0) c = kZoneColours[zone - 1];
        // A darker line where the zone changes to the right or below.
        if (zone > 0 && (ZoneAt(r, u + 2.0f / kMapWidth, v) != zone ||
                         ZoneAt(r, u, v + 1.9f / kHeight) != zone))
          c = Shade(c, -60.0f);
      } else {
        c = {246, 246, 244};
      }
      row[x * 4 + 0] = Byte(c.b);
      row[x * 4 + 1] = Byte(c.g);
      row[x * 4 + 2] = Byte(c.r);
      row[x * 4 + 3] = 255;
    }
  }
  platform::Canvas canvas(image);
  const unsigned line = platform::kTextSingleLine | platform::kTextNoPrefix;
  canvas.DrawText(r.title, {12, 8, kMapWidth, 36}, ArtFont(20, 700), {30, 50, 70, 255}, line);
  canvas.DrawText("Zóna  °C", {kLegendLeft, 14, kWidth, 34}, ArtFont(14, 700), {30, 30, 30, 255},
                  line);
  for (int z = 1; z <= 11; ++z) {
    const int top = 40 + (z - 1) * 38;
    const Rgb c = kZoneColours[z - 1];
    canvas.FillRect({kLegendLeft, top, kLegendLeft + 30, top + 28},
                    {Byte(c.r), Byte(c.g), Byte(c.b), 255});
    canvas.SetPen({60, 60, 60, 255}, 1);
    canvas.FrameRect({kLegendLeft, top, kLegendLeft + 30, top + 28}, {60, 60, 60, 255});
    // The zone's lowest yearly winter temperature: zone 1 below -45.6 °C, 5.6 °C per zone.
    const double low = -51.1 + 5.6 * (z - 1);
    char text[48];
    std::snprintf(text, sizeof text, "%d   %.0f .. %.0f", z, low, low + 5.6);
    canvas.DrawText(text, {kLegendLeft + 36, top + 5, kWidth, top + 25}, ArtFont(13),
                    {30, 30, 30, 255}, line);
  }
  return image;
}

bool WriteZoneMaps(const std::filesystem::path& folder) {
  const ZoneRegion regions[] = {
      {"plantzone_us_east.dds", "Východ USA", 3, 10, 1.57f, 11, 0},
      {"plantzone_us_west.dds", "Západ USA", 4, 10, 1.9f, 23, 0},
      {"plantzone_canada.dds", "Východní Kanada", 1, 7, 1.57f, 5, 0},
      {"plantzone_alaska.dds", "Aljaška", 1, 8, 2.6f, 31, 0},
      {"plantzone_europe.dds", "Evropa", 3, 10, 2.0f, 17, 0},
      {"plantzone_australia.dds", "Austrálie", 8, 11, -1.57f, 41, 0},
      {"plantzone_mexico.dds", "Mexiko", 7, 11, 1.2f, 13, 0},
      {"plantzone_hawaii.dds", "Havaj", 9, 11, 0.8f, 29, 5},
  };
  std::filesystem::create_directories(folder);
  bool ok = true;
  for (const ZoneRegion& region : regions) {
    const Image map = ZoneMap(region);
    ScratchImage rgba;
    rgba.Initialize(pixelformat::kR8G8B8A8Unorm, map.width(), map.height());
    uint8_t* out = rgba.Level(0).data();
    for (int y = 0; y < map.height(); ++y) {
      const uint8_t* in = map.bits() + static_cast<size_t>(y) * map.stride();
      for (int x = 0; x < map.width(); ++x, in += 4, out += 4) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = 255;
      }
    }
    ScratchImage packed;
    if (!CompressPicture(rgba, pixelformat::kBC1Unorm, &packed)) {
      std::fprintf(stderr, "cannot compress %s\n", region.file);
      ok = false;
      continue;
    }
    const std::vector<uint8_t> bytes = WriteDds(packed);
    std::ofstream file(folder / region.file, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      std::fprintf(stderr, "cannot write %s\n", region.file);
      ok = false;
    }
  }
  return ok;
}

// A picture drawn from an SVG document as an uncompressed DDS with its alpha: pictures that
// lie on the ground and must keep their soft edges.
bool WriteSvgDds(const std::filesystem::path& path, const std::string& svg, int size) {
  const Image picture = Image::FromSvg(svg, size, size);
  if (picture.width() != size) {
    std::fprintf(stderr, "cannot draw %s\n", path.string().c_str());
    return false;
  }
  ScratchImage rgba;
  rgba.Initialize(pixelformat::kR8G8B8A8Unorm, size, size);
  uint8_t* out = rgba.Level(0).data();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x, out += 4) {
      const Color c = picture.Pixel(x, y);
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = c.a;
    }
  }
  const std::vector<uint8_t> bytes = WriteDds(rgba);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
  return static_cast<bool>(file);
}

// The compass rose of the design's north arrow: a ring and eight points, north red, at the
// top of the picture.
std::string CompassRoseSvg() {
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-100 -100 200 200">
<circle r="78" fill="none" stroke="#1e2a36" stroke-width="5"/>
<circle r="70" fill="#ffffff" fill-opacity="0.55" stroke="#1e2a36" stroke-width="1.5"/>
<g fill="#5a6470" transform="rotate(45)">
<polygon points="0,-62 9,-9 62,0 9,9 0,62 -9,9 -62,0 -9,-9"/></g>
<polygon points="0,-84 13,-13 0,0" fill="#b01818"/><polygon points="0,-84 -13,-13 0,0" fill="#e03030"/>
<polygon points="0,84 13,13 0,0" fill="#1e2a36"/><polygon points="0,84 -13,13 0,0" fill="#4a5866"/>
<polygon points="84,0 13,13 0,0" fill="#1e2a36"/><polygon points="84,0 13,-13 0,0" fill="#4a5866"/>
<polygon points="-84,0 -13,-13 0,0" fill="#1e2a36"/><polygon points="-84,0 -13,13 0,0" fill="#4a5866"/>
<circle r="6" fill="#ffffff" stroke="#1e2a36" stroke-width="2"/>
</svg>)svg";
}

// A plain compass drawing for overlays: ring with degree ticks and a north arrow.
std::string OverlayCompassSvg() {
  std::string ticks;
  for (int d = 0; d < 360; d += 10) {
    const int length = d % 90 == 0 ? 14 : d % 30 == 0 ? 9 : 5;
    ticks += "<line x1=\"0\" y1=\"-92\" x2=\"0\" y2=\"" + std::to_string(-92 + length) +
             "\" transform=\"rotate(" + std::to_string(d) + ")\"/>";
  }
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-100 -100 200 200">
<circle r="96" fill="#f4f1e6" stroke="#2b2b2b" stroke-width="3"/>
<g stroke="#2b2b2b" stroke-width="2">)svg" +
         ticks + R"svg(</g>
<polygon points="0,-78 16,20 0,8 -16,20" fill="#2b2b2b"/>
<polygon points="0,-78 0,8 -16,20" fill="#7a7a7a"/>
</svg>)svg";
}

// A measuring grid for overlays: ten by ten squares on a transparent ground, every fifth line
// heavier, for laying out beds and paths to a module.
std::string OverlayGridSvg() {
  std::string lines;
  for (int i = 0; i <= 10; ++i) {
    const std::string at = std::to_string(i * 20);
    const char* width = i % 5 == 0 ? "2.5" : "1";
    lines += "<line x1=\"" + at + "\" y1=\"0\" x2=\"" + at + "\" y2=\"200\" stroke-width=\"" +
             width + "\"/>";
    lines += "<line x1=\"0\" y1=\"" + at + "\" x2=\"200\" y2=\"" + at + "\" stroke-width=\"" +
             width + "\"/>";
  }
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-2 -2 204 204">
<g stroke="#1c3f8a" stroke-opacity="0.85" fill="none">)svg" +
         lines + "</g></svg>";
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  // Text in the pictures needs the toolkit's fonts; no window is shown.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::Application toolkit;
  const std::filesystem::path root = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  const std::filesystem::path data = root / "data";
  const Theme themes[] = {
      {"light",
       {238, 238, 242},
       {255, 255, 255},
       {150, 160, 172},
       {0, 120, 215},
       {92, 102, 116},
       {218, 218, 222},
       false},
      {"medium",
       {200, 202, 208},
       {236, 237, 240},
       {120, 130, 142},
       {0, 102, 190},
       {80, 88, 100},
       {184, 186, 194},
       false},
      {"dark",
       {45, 45, 48},
       {30, 30, 32},
       {100, 104, 110},
       {38, 110, 190},
       {200, 200, 204},
       {36, 36, 38},
       true},
  };
  bool ok = true;
  for (const Theme& theme : themes) ok = WriteThemeSkins(data, theme) && ok;
  const std::filesystem::path bitmaps = data / "ui" / "bitmaps";
  ok = Write(bitmaps / "2068.png", ThumbFrame(90, 106), "png") && ok;
  ok = Write(bitmaps / "2069.png", ThumbFrame(122, 137), "png") && ok;
  ok = Write(bitmaps / "2070.png", ThumbFrame(210, 226), "png") && ok;
  ok = WriteArrow(bitmaps) && ok;
  ok = WriteHelpMark(bitmaps) && ok;
  ok = WriteSplitterGrip(bitmaps) && ok;
  ok = WriteCursors(data / "ui" / "cursors") && ok;
  ok = WriteWelcomeArt(bitmaps) && ok;
  ok = WriteZoneMaps(data / "ui" / "plantzone") && ok;
  ok = WriteSvgDds(data / "ui" / "compass.dds", CompassRoseSvg(), 256) && ok;
  ok = WriteSvgDds(data / "overlay" / "compass2.dds", OverlayCompassSvg(), 128) && ok;
  ok = WriteSvgDds(data / "overlay" / "grid.dds", OverlayGridSvg(), 128) && ok;
  ok = Write(bitmaps / "2026.png", GrassPicture(), "png") && ok;
  return ok ? 0 : 1;
}
