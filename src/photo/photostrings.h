#pragma once

#include <cstdint>

namespace caldrix {

// String-table texts of the photo design.
inline constexpr uint32_t kPhotoUnreadableText = 21100;           // "%s": the picture's path
inline constexpr uint32_t kPhotoFileFilterText = 21101;           // the open dialog's picture type
inline constexpr uint32_t kPhotoImportTitleText = 21102;          // the open dialog's title
inline constexpr uint32_t kPhotoCopyFailedText = 21103;           // "%s": the destination folder
inline constexpr uint32_t kPhotoImportedText = 6576;              // the photo was imported
inline constexpr uint32_t kEmbeddedDesignDamagedText = 21106;     // read only in part
inline constexpr uint32_t kEditDesignButtonText = 21108;          // the page's edit button
inline constexpr uint32_t kDesignReadyText = 21109;               // the wizard holds a design
inline constexpr uint32_t kAboveHorizonText = 21110;              // the page's note: why not drawn
inline constexpr uint32_t kNotDrawnText = 21113;                  // the note's caption
inline constexpr uint32_t kPhotoCameraClampedText = 21111;        // values were out of range
inline constexpr uint32_t kEmbeddedDesignUnreadableText = 21112;  // the design did not open

}  // namespace caldrix
