/*
 * Turns one library path into the texts, picture and layout of a scrolling description pane.
 * SetItem() looks the path up, fills two parallel lists of labels and values, rewrites them in
 * several passes whose order matters, and ends in Measure(). Measure() works out the content
 * height and the click areas from the same distances OnPaint() uses, so a change to one needs the
 * same change in the other. Click areas are kept in unscrolled content coordinates, and the mouse
 * code adds the scroll position before testing them. Clicks on the link go through OpenLink(),
 * which limits repeats and accepts web addresses alone.
 */
#include "library/artinfo.h"

#include <algorithm>
#include <chrono>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/timetext.h"
#include "foundation/text/unitformat.h"
#include "library/artbrowser.h"
#include "library/previewmgr.h"
#include "objects/resourcedisplayname.h"
#include "objects/resourceinfo.h"
#include "objects/resourcetags.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/localize.h"
#include "persist/opendocument.h"
#include "persist/superfilemgr.h"
#include "platform/canvas.h"
#include "platform/cursor.h"
#include "platform/input.h"
#include "platform/scrollbar.h"
#include "platform/text.h"
#include "ui/cursortable.h"
#include "ui/dpiscale.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

constexpr uint32_t kHeadingText = 5308;
constexpr uint32_t kNoSelectionText = 5322;
constexpr uint32_t kFileNotFoundText = 6553;
constexpr uint32_t kBotanicalText = 5303;
constexpr uint32_t kCategoryText = 5306;
constexpr uint32_t kZonesText = 5327;
constexpr uint32_t kMatureAgeText = 5320;
constexpr uint32_t kMatureHeightText = 5321;
// Entry k here is paired with entry k of kInfoKindNames: a category whose text equals the first is
// shown as the second. Both arrays must keep the same length and order.
constexpr uint32_t kInfoKindTexts[] = {7037, 7038, 7039, 7040};
constexpr uint32_t kInfoKindNames[] = {8611, 8612, 8613, 8614};
constexpr const char* kAllZones = "1,2,3,4,5,6,7,8,9,10,11";
constexpr const char* kInfoCompanyPrefix = "[#COMPANY]";
constexpr int kLinkRepeatMs = 500;
constexpr size_t kLinkTokenLimit = 299;
constexpr platform::Color kValueColor{100, 0, 0, 255};
constexpr platform::Color kLinkColor{0, 0, 255, 255};

int InfoUnits(int n) { return DpiScale(n); }

platform::Font MakeFont(const char* face, int tenths, bool italic, bool underline) {
  platform::FontDesc desc = platform::Font::FromPointSize(face, tenths).desc();
  desc.italic = italic;
  desc.underline = underline;
  return platform::Font(desc);
}

// The steady clock does not jump when the system time is set, so differences between two readings
// stay usable for the repeat limit in OpenLink().
int64_t InfoNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Returns a reference, so the empty result needs a static string that outlives the call. Without a
// tag table each tag reads as empty, and rows with empty values are then left out.
const std::string& InfoTagText(int32_t tag) {
  static const std::string kEmpty;
  const ResourceTags* tags = GetResourceTags();
  return tags ? tags->Name(tag) : kEmpty;
}

// The company of a "[#COMPANY]" value: without ".", cut before ", inc" and "|".
std::string CompanyOf(const std::string& value) {
  // The value must begin with the prefix, whose length is cut off unseen. Full stops go first,
  // then the two cuts: "[#COMPANY]A.B., Inc.|x" becomes "AB, Inc|x" and then "AB".
  std::string company;
  for (char c : value.substr(std::string(kInfoCompanyPrefix).size()))
    if (c != '.') company += c;
  if (const size_t inc = FindSubstringNoCase(company, ", inc"); inc != std::string::npos)
    company.resize(inc);
  if (const size_t bar = company.find('|'); bar != std::string::npos) company.resize(bar);
  return company;
}

// A library picture decoded whole (logos are small); empty when it cannot be read.
platform::Image LoadLibraryPicture(const std::string& path) {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return {};
  std::unique_ptr<DataStream> stream = files->Open(path, TextMode::kAnsi);
  if (!stream || !stream->IsOpen()) return {};
  std::string bytes(static_cast<size_t>(stream->Size()), '\0');
  // A read may deliver fewer bytes than the stream's size, so the buffer is cut to what arrived
  // before decoding.
  bytes.resize(stream->Read(bytes.data(), bytes.size()));
  return platform::Image::Decode(bytes.data(), bytes.size());
}

}  // namespace

std::string ResolveLinkCodes(const std::string& value, const std::vector<std::string>& labels,
                             const std::vector<std::string>& values, std::string* shown) {
  // With labels {"Code"} and values {"42"}, "Shop,x/<co>" gives "Shop" in `shown` and returns
  // "x/42". Without a comma the whole value serves as both the shown text and the address.
  const size_t comma = value.find(',');
  if (shown) *shown = value.substr(0, comma);
  std::string url = comma == std::string::npos ? value : value.substr(comma + 1);
  size_t from = 0;
  for (;;) {
    const size_t open = url.find('<', from);
    if (open == std::string::npos) break;
    const size_t close = url.find('>', open);
    // An unclosed "<", or one whose ">" is more than kLinkTokenLimit characters away, ends the
    // search and leaves the rest of the address as it is.
    if (close == std::string::npos || close - open > kLinkTokenLimit) break;
    const std::string token = url.substr(open, close - open + 1);
    const std::string code = token.substr(1, token.size() - 2);
    std::string replacement;
    bool found = false;
    for (size_t i = 0; i < labels.size() && !found; ++i) {
      // An empty code, from "<>", is kept from matching, since each label begins with the empty
      // string. It is then handled like an unknown code and removed.
      if (!code.empty() && StartsWithNoCase(labels[i], code)) {
        replacement = values[i];
        found = true;
      }
    }
    if (!found) LogMessage("Error: URL code %s not found", token.c_str());
    // Every occurrence of the token at once; the replacement itself is not scanned again.
    size_t at = 0;
    size_t next = 0;
    // `next` moves past each inserted text, so the loop ends even when a replacement contains the
    // token itself.
    while ((at = url.find(token, next)) != std::string::npos) {
      url.replace(at, token.size(), replacement);
      next = at + replacement.size();
    }
    from = open + (found ? replacement.size() : 0);
  }
  return url;
}

// The window starts hidden and one pixel in size; OnSize() gives the scroll bar its real place.
// The "nothing chosen" heading is set before Measure(), so the pane can be painted before the
// first SetItem().
ArtInfo::ArtInfo(ArtBrowser& browser)
    : browser_(browser),
      titleFont_(MakeFont("Arial", 120, false, false)),
      headingFont_(MakeFont("Arial", 90, true, false)),
      rowFont_(MakeFont("Trebuchet MS", 100, false, false)),
      linkFont_(MakeFont("Trebuchet MS", 100, false, true)),
      scrollBar_(std::make_unique<platform::ScrollBar>()) {
  if (!Create(&browser, {0, 0, 1, 1}, 0, 0)) ReportFatalError("Error creating ArtInfo");
  scrollBar_->Create(this, {0, 0, 1, 1}, 0, 0, true);
  scrollBar_->Show(true);
  Show(false);
  heading_ = GetResString(kNoSelectionText);
  Measure();
}

// Members are destroyed in reverse order of declaration, which would put the scroll bar ahead of
// the preview. The explicit reset releases the preview before all of them.
ArtInfo::~ArtInfo() { preview_.reset(); }

// The passes run in a fixed order: collect rows, resolve company and link, drop hidden rows,
// translate labels, split lines, measure. Everything from the former item is cleared first, so a
// path without a description leaves a title and no stale rows.
void ArtInfo::SetItem(const std::string& path) {
  linkRow_ = -1;
  linkUrl_.clear();
  logo_ = {};
  labels_.clear();
  values_.clear();
  preview_.reset();
  title_ = path.empty() ? std::string() : GetResourceDisplayName(path);
  heading_ = GetResString(title_.empty() ? kNoSelectionText : kHeadingText);
  SuperFileMgr* files = GetSuperFileMgr();
  ResourceInfoTable* table = GetResourceInfoTable();
  // A missing file manager counts as "not found" too. In that case the description table is not
  // consulted and the pane shows just the title with the added note.
  if (!title_.empty() && !(files && files->Exists(path))) {
    title_ += " " + GetResString(kFileNotFoundText);
  } else if (!title_.empty() && table) {
    const ResourceInfoFolder* folder = nullptr;
    const ResourceInfo* info = FindResourceInfoOfKinds(*table, path, browser_.kinds(), &folder);
    PreviewMgr* previews = GetPreviewMgr();
    if (info && browser_.plantBrowser()) {
      // Descriptions may have fewer values than the fixed positions used below. A missing one
      // reads as empty, and add() then leaves its row out.
      auto value = [&](size_t i) {
        return i < info->values.size() ? InfoTagText(info->values[i]) : "";
      };
      auto add = [&](const std::string& label, const std::string& text) {
        if (text.empty()) return;
        labels_.push_back(label);
        values_.push_back(text);
      };
      add(GetResString(kBotanicalText), value(0));
      std::string categories;
      for (int32_t tag : info->categories) {
        std::string text = InfoTagText(tag);
        for (size_t k = 0; k < std::size(kInfoKindTexts); ++k)
          if (text == GetResString(kInfoKindTexts[k])) text = GetResString(kInfoKindNames[k]);
        categories += (categories.empty() ? "" : ", ") + text;
      }
      add(GetResString(kCategoryText), categories);
      // Just this exact list is shortened; a list with other spacing or a missing zone is shown as
      // written.
      add(GetResString(kZonesText), value(1) == kAllZones ? std::string("all") : value(1));
      // The stored number is multiplied by 12 before formatting, so "20" is passed on as 240.
      if (!value(2).empty())
        add(GetResString(kMatureAgeText),
            FormatAgeRange(static_cast<float>(ParseCDouble(value(2)) * 12.0), 9999999.0f, true));
      if (!value(3).empty())
        add(GetResString(kMatureHeightText),
            FormatUnitValue(1, static_cast<float>(ParseCDouble(value(3))), 2));
      // Values 0 to 3 have rows of their own above and value 4 is not shown. The folder's column
      // list has two more leading entries than the value list, so value 5 takes its label from
      // column 7.
      for (size_t i = 5; i < info->values.size(); ++i) {
        const size_t column = i + 2;
        if (folder && column < folder->columns.size())
          add(InfoTagText(folder->columns[column]), InfoTagText(info->values[i]));
      }
      if (previews) preview_ = previews->GetPreviewBitmap(path);
    } else if (browser_.skyBrowser()) {
      if (previews) preview_ = previews->GetStylePreviewBitmap(path);
    } else if (info && folder && folder->columns.size() == info->values.size() + 2) {
      for (size_t i = 0; i < info->values.size(); ++i) {
        if (InfoTagText(info->values[i]).empty()) continue;
        labels_.push_back(InfoTagText(folder->columns[i + 2]));
        values_.push_back(InfoTagText(info->values[i]));
      }
    }
  }
  // This pass must see the labels as the library wrote them: the test for "website" and the link
  // codes both work on untranslated labels, and codes may name rows that the next pass removes. If
  // several rows qualify as a link, the last one stays.
  for (size_t i = 0; i < values_.size(); ++i) {
    if (StartsWithNoCase(values_[i], kInfoCompanyPrefix)) {
      std::string company = CompanyOf(values_[i]);
      platform::Image logo = LoadLibraryPicture("data\\logo\\" + company + ".jpg");
      if (!logo.IsEmpty()) logo_ = std::move(logo);
      // The suffix is removed after the logo was loaded, because the logo's file name is built
      // from the company text that still has it.
      StripNumericSuffix(company);
      values_[i] = company;
    } else if (FindSubstringNoCase(labels_[i], "website") != std::string::npos) {
      SetLink(static_cast<int>(i));
    }
  }
  // Rows whose label starts with "_" are hidden, though link codes could still use them above.
  // Going backwards keeps the indexes still to be visited valid. The link row is kept, and its
  // index follows the removals: link row 4 becomes 3 when row 1 goes.
  for (size_t i = labels_.size(); i-- > 0;) {
    if (!labels_[i].empty() && labels_[i][0] == '_' && static_cast<int>(i) != linkRow_) {
      labels_.erase(labels_.begin() + static_cast<std::ptrdiff_t>(i));
      values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(i));
      if (linkRow_ > static_cast<int>(i)) --linkRow_;
    }
  }
  // Colons are removed before the lookup and one is added after it, so labels written with and
  // without a colon look alike. This comes before the line split, whose continuation rows must
  // keep an empty label.
  for (std::string& label : labels_) {
    label.erase(std::remove(label.begin(), label.end(), ':'), label.end());
    label = Localize(label) + ":";
  }
  // The inserted row is visited next, so a value with several line breaks is split step by step:
  // "a\r\nb\nc" ends as three rows. A link below the split moves down by one.
  for (size_t i = 0; i < values_.size(); ++i) {
    const size_t newline = values_[i].find('\n');
    if (newline == std::string::npos) continue;
    std::string rest = values_[i].substr(newline + 1);
    values_[i].resize(newline);
    if (!values_[i].empty() && values_[i].back() == '\r') values_[i].pop_back();
    labels_.insert(labels_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::string());
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
    if (linkRow_ > static_cast<int>(i)) ++linkRow_;
  }
  scrollPos_ = 0;
  Measure();
  Invalidate();
}

// The row's value is replaced by its shown part, so the address can be derived from it just once.
// The click area is not updated here; SetItem() does that through Measure() afterwards.
void ArtInfo::SetLink(int row) {
  linkRow_ = -1;
  linkUrl_.clear();
  if (row < 0 || row >= static_cast<int>(values_.size()) || values_[row].empty()) return;
  std::string shown;
  linkUrl_ = ResolveLinkCodes(values_[row], labels_, values_, &shown);
  values_[row] = shown;
  linkRow_ = row;
}

bool ArtInfo::OpenLink() {
  if (linkRow_ < 0 || linkUrl_.empty()) return false;
  const int64_t now = InfoNowMs();
  // Zero means that no recent opening counts. The time is stored before the address is checked, so
  // a refused address also starts the waiting period.
  if (lastOpened_ != 0 && now - lastOpened_ < kLinkRepeatMs) return false;
  lastOpened_ = now;
  // Descriptions come with libraries and design packages: only web addresses are opened,
  // never a program or file they might name.
  if (!StartsWithNoCase(linkUrl_, "http://") && !StartsWithNoCase(linkUrl_, "https://")) {
    LogMessage("Link '%s' is not a web address: not opened", linkUrl_.c_str());
    return false;
  }
  return OpenDocumentOrPost(linkUrl_);
}

// The preview is laid out as a square with the scaled height of the bitmap as its side; without a
// preview it takes no room.
int ArtInfo::PreviewSide() const {
  if (!preview_) return 0;
  return DpiScale(preview_->GetHeight());
}

// Line heights are the font height plus a third, so a font of 18 gives lines of 24. The areas
// computed here are for scroll position 0. Call this after each change to the rows, logo, preview
// or link.
void ArtInfo::Measure() {
  const int headingLine = headingFont_.Height() + headingFont_.Height() / 3;
  const int titleLine = titleFont_.Height() + titleFont_.Height() / 3;
  const int rowHeight = rowFont_.Height();
  labelWidth_ = 0;
  for (const std::string& label : labels_)
    labelWidth_ = std::max(labelWidth_, platform::MeasureText(label, rowFont_).width);
  labelWidth_ += InfoUnits(15) + InfoUnits(10);
  const int x0 = preview_ ? InfoUnits(15) + PreviewSide() : 0;
  if (title_.empty()) {
    contentHeight_ = InfoUnits(4) + headingLine;
  } else {
    contentHeight_ =
        InfoUnits(4) + headingLine + titleLine + static_cast<int>(labels_.size()) * rowHeight;
    if (!logo_.IsEmpty()) contentHeight_ += logo_.height() + InfoUnits(10);
    // The preview stands beside the title and table, so the taller of the two columns decides the
    // height, not their sum.
    if (preview_)
      contentHeight_ = std::max(contentHeight_, InfoUnits(4) + headingLine + PreviewSide());
    contentHeight_ += InfoUnits(10);
  }
  const int rowsTop = InfoUnits(4) + headingLine + titleLine;
  logoArea_ = {x0 + InfoUnits(15), rowsTop, x0 + InfoUnits(15) + logo_.width(),
               rowsTop + logo_.height()};
  // A logo sits between the title and the table and moves all rows, and with them the link's area,
  // down by its height plus the gap.
  const int tableTop = logo_.IsEmpty() ? rowsTop : logoArea_.bottom + InfoUnits(10);
  if (linkRow_ >= 0) {
    const int width = platform::MeasureText(values_[static_cast<size_t>(linkRow_)], rowFont_).width;
    const int top = tableTop + linkRow_ * rowHeight;
    linkArea_ = {x0 + labelWidth_, top, x0 + labelWidth_ + width, top + rowHeight};
  } else {
    linkArea_ = {};
  }
  UpdateScrollBar();
}

// The range is the part of the content that does not fit: 300 of content in a pane of 120 gives
// positions 0 to 180. Each call, including one from a resize, returns to the top.
void ArtInfo::UpdateScrollBar() {
  const int height = ClientRect().Height();
  scrollBar_->SetRange(0, std::max(0, contentHeight_ - height));
  scrollBar_->SetPage(std::max(1, height));
  scrollPos_ = 0;
  scrollBar_->SetPos(0);
  scrollBar_->Show(contentHeight_ > height);
}

void ArtInfo::OnSize(int width, int height) {
  scrollBar_->Move({width - DpiScale(17), 0, width, height});
  UpdateScrollBar();
  Invalidate();
}

void ArtInfo::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, {255, 255, 255, 255});
  canvas.FillRect({client.left, client.top, client.right, client.top + 1},
                  ThemeColor(theme.DivLineColor));
  const unsigned flags = platform::kTextSingleLine | platform::kTextNoPrefix;
  int y = InfoUnits(4) - scrollPos_;
  const int headingLine = headingFont_.Height() + headingFont_.Height() / 3;
  canvas.DrawText(heading_, {InfoUnits(5), y, client.right, y + headingLine}, headingFont_,
                  ThemeColor(theme.DlgTextColor), flags);
  y += headingLine;
  int x0 = 0;
  if (preview_) {
    const int side = PreviewSide();
    const platform::Rect box{InfoUnits(15), y, InfoUnits(15) + side, y + side};
    // The source is the left square of the picture, so a 256 by 128 picture shows its left 128 by
    // 128 pixels. The frame is drawn even when the bitmap has no picture.
    if (const platform::Image* picture = preview_->GetBitmap(); picture && !picture->IsEmpty()) {
      const int h = picture->height();
      canvas.DrawImage(*picture, box, {0, 0, std::min(h, picture->width()), h},
                       platform::ImageFilter::kSmooth);
    }
    canvas.FrameRect(box, ThemeColor(theme.DivLineColor));
    x0 = InfoUnits(15) + side;
  }
  if (title_.empty()) return;
  const int titleLine = titleFont_.Height() + titleFont_.Height() / 3;
  canvas.DrawText(title_, {x0 + InfoUnits(15), y, client.right, y + titleLine}, titleFont_,
                  kValueColor, flags);
  y += titleLine;
  if (!logo_.IsEmpty()) {
    canvas.DrawImage(logo_, {x0 + InfoUnits(15), y});
    y += logo_.height() + InfoUnits(10);
  }
  const int rowHeight = rowFont_.Height();
  for (size_t i = 0; i < labels_.size(); ++i) {
    const int top = y + static_cast<int>(i) * rowHeight;
    canvas.DrawText(labels_[i], {x0 + InfoUnits(15), top, client.right, top + rowHeight}, rowFont_,
                    {0, 0, 0, 255}, flags);
    const bool link = static_cast<int>(i) == linkRow_;
    canvas.DrawText(values_[i], {x0 + labelWidth_, top, client.right, top + rowHeight},
                    link ? linkFont_ : rowFont_, link ? kLinkColor : kValueColor, flags);
  }
}

// The logo counts as part of the link. It can also be present without one, which is why a click
// tests linkRow_ separately.
bool ArtInfo::OverLink(platform::Point point) const {
  const platform::Point content{point.x, point.y + scrollPos_};
  if (linkRow_ >= 0 && linkArea_.Contains(content)) return true;
  return !logo_.IsEmpty() && logoArea_.Contains(content);
}

void ArtInfo::OnMouse(const platform::MouseEvent& event) {
  if (event.action == platform::MouseAction::kMove) {
    const bool over = OverLink(event.point);
    // Leaving the area clears the repeat limit, so a click after coming back opens the link at
    // once.
    if (!over && hover_) lastOpened_ = 0;
    hover_ = over;
    return;
  }
  if (event.action == platform::MouseAction::kDown &&
      event.button == platform::MouseButton::kLeft && linkRow_ >= 0 && OverLink(event.point)) {
    OpenLink();
  }
}

bool ArtInfo::OnSetCursor() {
  if (!hover_) return false;
  const CursorTable* table = GetCursorTable();
  platform::SetCursor(table ? table->Get(1) : platform::Cursor(platform::Cursor::Shape::kHand));
  return true;
}

bool ArtInfo::OnWheel(const platform::WheelEvent& event) {
  // One notch moves three rows, and a positive count moves towards the top.
  const int step = rowFont_.Height() * 3;
  const int maximum = std::max(0, contentHeight_ - ClientRect().Height());
  const int position = std::clamp(scrollPos_ - event.notches * step, 0, maximum);
  if (position != scrollPos_) {
    scrollPos_ = position;
    scrollBar_->SetPos(position);
    Invalidate();
  }
  return true;
}

void ArtInfo::OnScroll(const platform::ScrollEvent& event) {
  const int maximum = std::max(0, contentHeight_ - ClientRect().Height());
  int position = scrollPos_;
  switch (event.code) {
    case platform::ScrollBar::kLineUp:
      position -= rowFont_.Height();
      break;
    case platform::ScrollBar::kLineDown:
      position += rowFont_.Height();
      break;
    case platform::ScrollBar::kPageUp:
      position -= ClientRect().Height();
      break;
    case platform::ScrollBar::kPageDown:
      position += ClientRect().Height();
      break;
    case platform::ScrollBar::kThumbTrack:
    case platform::ScrollBar::kThumbPosition:
      // The bar's range is already in content pixels, so the thumb's position needs no conversion.
      position = event.position;
      break;
    default:
      return;
  }
  position = std::clamp(position, 0, maximum);
  if (position == scrollPos_) return;
  scrollPos_ = position;
  scrollBar_->SetPos(position);
  Invalidate();
}

}  // namespace caldrix
