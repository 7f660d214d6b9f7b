#pragma once

namespace caldrix::platform {

// The ids of the standard buttons: what modal dialogs and message boxes return, and the
// control ids that dialog templates give their OK and Cancel buttons.
enum DialogId : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

}  // namespace caldrix::platform
