#include "platform/font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <set>

#include "platform/canvas.h"
#include "platform/platformlog.h"
#include "platform/qtbridge.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/textlayout.h"

namespace caldrix::platform {

namespace {

constexpr const char* kStandIn = "Liberation Sans";
constexpr const char* kGlyphFallback = "DejaVu Sans";
constexpr int kMaxPixelHeight = 2000;

// Faces the program names that this system has no files of; Liberation Sans has their
// widths closely enough for every dialog to keep its layout.
constexpr std::array<std::string_view, 5> kStandInFaces = {"Segoe UI", "Segoe UI Light", "Arial",
                                                           "MS Shell Dlg", "Trebuchet MS"};

bool IsInstalledFamily(const QString& family) {
  // Read once: the program does not see fonts installed while it runs.
  static const QStringList installed = QFontDatabase::families();
  for (const QString& name : installed)
    if (name.compare(family, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The family to draw `face` with; logs each unknown face once.
QString FamilyFor(const std::string& face, bool* installed) {
  *installed = true;
  if (face.empty()) return QString::fromLatin1(kStandIn);
  for (std::string_view standInFace : kStandInFaces)
    if (EqualsNoCase(face, standInFace)) {
      *installed = IsInstalledFamily(QString::fromLatin1(kStandIn));
      return QString::fromLatin1(kStandIn);
    }
  const QString family = ToQString(face);
  if (IsInstalledFamily(family)) return family;
  *installed = false;
  static std::mutex mutex;
  static std::set<std::string> reported;
  // Guards the set of reported faces, which all threads share. The key ignores case, so "Foo" and
  // "FOO" give one log line between them.
  std::lock_guard lock(mutex);
  if (reported.insert(NoCaseKey(face)).second)
    PlatformLog("Font '%s' is not installed; drawing it with %s", face.c_str(), kStandIn);
  return QString::fromLatin1(kStandIn);
}

}  // namespace

// Filled in by the constructor and const from then on, so copies of a Font can share one block.
// Height and ascent stay 0 when the font is made without a QGuiApplication.
struct Font::Impl {
  FontDesc desc;
  QFont font;
  bool installed = false;
  int height = 0;
  int ascent = 0;
};

struct FontAccess {
  static const QFont& Get(const Font& font) { return font.impl_->font; }
};

const QFont& ToQFont(const Font& font) { return FontAccess::Get(font); }

Font::Font() : Font(FontDesc{}) {}

Font::Font(FontDesc desc) {
  auto impl = std::make_shared<Impl>();
  // Must come before setPixelSize, which refuses sizes of zero or less. A height of 0 becomes 1
  // and 5000 becomes 2000, and desc() reports the corrected value.
  if (desc.pixelHeight < 1 || desc.pixelHeight > kMaxPixelHeight) {
    PlatformLog("Font '%s' of %d pixels: the height is out of range", desc.face.c_str(),
                desc.pixelHeight);
    desc.pixelHeight = std::clamp(desc.pixelHeight, 1, kMaxPixelHeight);
  }
  desc.weight = std::clamp(desc.weight, 1, 1000);
  QFont& font = impl->font;
  if (qGuiApp) {
    font.setFamilies({FamilyFor(desc.face, &impl->installed), QString::fromLatin1(kGlyphFallback)});
  } else {
    font.setFamilies({QString::fromLatin1(kStandIn), QString::fromLatin1(kGlyphFallback)});
  }
  font.setPixelSize(desc.pixelHeight);
  font.setWeight(static_cast<QFont::Weight>(desc.weight));
  font.setItalic(desc.italic);
  font.setUnderline(desc.underline);
  font.setStrikeOut(desc.strikeOut);
  // Whole-pixel glyph advances, as the layouts of the program's dialogs were measured, and
  // the same glyph shapes on every machine.
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setKerning(false);
  if (qGuiApp) {
    const QFontMetrics metrics(font);
    impl->height = metrics.height();
    impl->ascent = metrics.ascent();
  }
  impl->desc = std::move(desc);
  impl_ = std::move(impl);
}

Font Font::FromPointSize(std::string_view face, int tenthsOfPoint) {
  FontDesc desc;
  desc.face = std::string(face);
  // Points to pixels at the screen's DPI, rounded (72 points an inch).
  desc.pixelHeight = (tenthsOfPoint * ScreenDpi() + 360) / 720;
  return Font(std::move(desc));
}

Font::~Font() = default;
Font::Font(const Font& other) = default;
Font& Font::operator=(const Font& other) = default;

const FontDesc& Font::desc() const { return impl_->desc; }
bool Font::IsInstalled() const { return impl_->installed; }
int Font::Height() const { return impl_->height; }
int Font::Ascent() const { return impl_->ascent; }

Size MeasureDialogUnits(const Font& font) {
  if (!qGuiApp) return {};
  const QFontMetrics metrics(ToQFont(font));
  const int width = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The string has 52 letters, so width / 26 is twice the average; adding 1 before halving rounds
  // it. A width of 338 gives 13, then 7, for an average of 6.5.
  return {(width / 26 + 1) / 2, metrics.height()};
}

Size MeasureText(std::string_view text, const Font& font, unsigned flags, int width) {
  if (!qGuiApp || text.empty()) return {};
  const LaidText laid =
      LayoutText(ToQString(text), ToQFont(font), QRect(0, 0, std::max(width, 0), 0), flags);
  return {laid.width, laid.height};
}

int MeasureInkTop(std::string_view text, const Font& font) {
  if (!qGuiApp || text.empty()) return 0;
  QString first = ToQString(text);
  static const QRegularExpression kLineBreak(QStringLiteral("\r|\n"));
  const qsizetype end = first.indexOf(kLineBreak);
  if (end >= 0) first.truncate(end);
  const QRectF ink = QFontMetricsF(ToQFont(font)).tightBoundingRect(first);
  if (ink.isEmpty()) return 0;
  // The box is relative to the baseline, which lies one ascent below the layout's top.
  return std::max(0, static_cast<int>(std::floor(font.Ascent() + ink.top())));
}

std::string ElideText(std::string_view text, const Font& font, int width, unsigned flags) {
  if (!qGuiApp) return std::string(text);
  QString line = ToQString(text);
  line.remove(QLatin1Char('\r'));
  line.remove(QLatin1Char('\n'));
  const double room = std::max(width, 0);
  // The path form wins when both flags are set. With neither, the line is returned at full length
  // whatever the width, though still without its line breaks.
  if (flags & kTextPathEllipsis)
    line = PathEllipsis(line, ToQFont(font), room);
  else if (flags & kTextEndEllipsis)
    line = EndEllipsis(line, ToQFont(font), room);
  return FromQString(line);
}

std::string FontStandIn(std::string_view face) {
  for (std::string_view standInFace : kStandInFaces)
    if (EqualsNoCase(face, standInFace)) return kStandIn;
  return {};
}

std::vector<std::string> InstalledFontFamilies() {
  std::vector<std::string> families;
  if (!qGuiApp) return families;
  // Asks the database at each call, unlike IsInstalledFamily, which keeps its first answer.
  for (const QString& family : QFontDatabase::families())
    if (!QFontDatabase::isPrivateFamily(family) && QFontDatabase::isSmoothlyScalable(family))
      families.push_back(FromQString(family));
  std::sort(families.begin(), families.end(),
            [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
  return families;
}

}  // namespace caldrix::platform
