/*
 * Imports a model file, lets the user size and turn it in a preview, and saves it to the library.
 * The model page owns the imported model and keeps its sizes and angles as text; each exchange
 * with the fields rebuilds the root transform from that text and redraws the preview. The target
 * page suggests a file in the kind's folder, and Finish applies the transform once more before
 * saving. The page base class, the target page and FormatWizardText serve the model creation
 * wizard too.
 */
#include "accessories/modelwizard.h"


#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "accessories/buildingdetailwizpage.h"
#include "foundation/log.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/projection.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "library/camerawindow.h"
#include "models/importexitcodes.h"
#include "models/model.h"
#include "models/modelimport.h"
#include "objects/typeids.h"
#include "panels/settingspage.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/filedialogs.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "platform/application.h"
#include "platform/editbox.h"
#include "platform/text.h"
#include "ui/objectcombobox.h"
#include "ui/progressdlg.h"
#include "ui/wizarddialog.h"

namespace caldrix {
namespace {

constexpr uint32_t kStrConfirmCancel = 6168;
constexpr uint32_t kStrFinalMessage = 6135;
constexpr uint32_t kStrWrongFolder = 6570;
constexpr uint32_t kStrCannotWrite = 7032;
constexpr uint32_t kStrSkpFailed = 10239;
constexpr uint32_t kStrImportFailed = 10240;
constexpr uint32_t kStrTooComplex = 10613;
constexpr uint32_t kStrSkpNotSupported = 31901;
constexpr uint32_t kStrTimedOut = 31902;
constexpr uint32_t kStrImporting = 31904;
constexpr uint32_t kStrTexturesLeftOut = 13952;

constexpr int kMaxImportTriangles = 1000000;
// A converter that runs this long on one file is taken to hang.
constexpr double kConverterTimeoutSeconds = 120.0;
// Least size of a side. It also bounds the native sizes from below, so the divisions by them never
// meet zero.
constexpr float kMinSize = 1.0f;
constexpr float kMaxSize = 36000.0f;
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Rounds to two decimals, so a length read back from its text may differ slightly from the one
// written.
std::string FormatLength(float value) { return FormatUnitValue(kUnitLength, value, 2); }
std::string FormatAngle(float value) { return FormatUnitValue(kUnitAngle, value, 1); }

// Takes the text by value because NormalizeNumberText edits it in place; the caller's string stays
// as typed.
float ReadLength(std::string text) {
  NormalizeNumberText(text);
  return ParseLength(text);
}

float ReadAngle(std::string text) {
  NormalizeNumberText(text);
  return ParseAngle(text);
}

// The one place that fixes the order of turns (Z, X, Y) and the sign of X. ApplyTransform and
// RotationFieldLeft must both use it, or the sizes measured by one would not fit the matrix built
// by the other.
Matrix RotationOf(float x, float y, float z) {
  Matrix m;
  m.RotateZ(z * kDegrees);
  m.RotateX(-x * kDegrees);
  m.RotateY(y * kDegrees);
  return m;
}

// Imports for the wizard: the size check, and the user told of every failure.
Model* ImportModelForWizard(platform::Wnd* parent, const std::string& source,
                            const std::string& tempTarget, bool& converted) {
  // Shared by the progress window, which gets its address, and the wait callback below. Both work
  // with this local, so neither may outlive the call.
  bool cancelled = false;
  ProgressDlg progress;
  progress.showProgress = false;
  progress.Open(GetResString(kStrImporting), &cancelled, parent);
  progress.SetText(NativeDisplayPath(source));
  ConverterWait wait;
  wait.timeoutSeconds = kConverterTimeoutSeconds;
  // Runs while the converter works. Pumping messages here keeps the progress window alive, so that
  // a click on cancel can reach the flag handed back.
  wait.betweenSlices = [&cancelled] {
    if (platform::Application* app = platform::Application::Instance()) app->PumpMessages(10);
    return cancelled;
  };
  ModelImportResult result;
  std::unique_ptr<Model> model = ImportModelWithConverter(source, tempTarget, result, wait);
  // Closed before the message boxes below. The check covers a window that is already gone.
  if (progress.IsWindow()) progress.Destroy();
  converted = result.converted;
  if (model && !result.leftOutTextures.empty()) {
    // Said before anything else: the model comes without these surfaces' pictures.
    std::string names;
    // Each name starts a line of its own under the message: "a.png" and "b.png" become
    // "\na.png\nb.png".
    for (const std::string& name : result.leftOutTextures) names += "\n" + name;
    LogWarning("%s names %zu textures outside its folder, left out:%s",
               NativeDisplayPath(source).c_str(), result.leftOutTextures.size(), names.c_str());
    ShowMessageText(MessageKind::kWarning, FormatWizardText(kStrTexturesLeftOut, {names}));
  }
  // Both are needed: a model that comes with a nonzero exit code is dropped when the function
  // returns, and the code is reported below.
  if (model && result.exitCode == 0) {
    const int triangles = model->Root()->CountTriangles();
    // Going on is the user's choice: Yes imports the model all the same.
    if (triangles > kMaxImportTriangles &&
        ShowMessageText(MessageKind::kQuestionYesNo,
                        FormatWizardText(kStrTooComplex, {std::to_string(triangles)})) !=
            kAnswerYes)
      return nullptr;
    // Ownership passes to the caller as a bare pointer; LoadModel hands it to SetModel, which
    // counts the reference.
    return model.release();
  }
  const std::string shown = NativeDisplayPath(source);
  // The user's own cancel is no failure to report, so it leaves without a message.
  if (result.exitCode == kImportCancelled) return nullptr;
  // This case names the temporary target, since that is the file that could not be written; the
  // other messages with a path name the source.
  if (result.exitCode == kImportExitFolderNotWritable ||
      result.exitCode == kImportExitFileNotWritable)
    ShowMessageText(MessageKind::kError,
                    FormatWizardText(kStrCannotWrite, {NativeDisplayPath(tempTarget)}));
  else if (result.exitCode == kImportNotSupported)
    ShowMessageText(MessageKind::kError, GetResString(kStrSkpNotSupported));
  else if (result.exitCode == kImportTimedOut)
    ShowMessageText(MessageKind::kError, FormatWizardText(kStrTimedOut, {shown}));
  else if (!platform::EqualsNoCase(result.extension, ".skp"))
    ShowMessageText(MessageKind::kError,
                    FormatWizardText(kStrImportFailed,
                                     {shown, std::to_string(result.exitCode), result.formatName}));
  else
    ShowMessageText(MessageKind::kError,
                    FormatWizardText(kStrSkpFailed, {shown, std::to_string(result.exitCode)}));
  return nullptr;
}

}  // namespace

// Fills the markers of a resource text from left to right. A marker is '%' and whichever character
// follows it, so values go by position only. With "%s of %s" and the values "50%" and "x", the
// first pass gives "50% of %s" and the second "50% of x".
std::string FormatWizardText(uint32_t id, std::initializer_list<std::string> values) {
  std::string text = GetResString(id);
  size_t from = 0;
  for (const std::string& value : values) {
    const size_t at = text.find('%', from);
    // Values without a marker are dropped, and a lone '%' at the end of the text is no marker.
    if (at == std::string::npos || at + 1 >= text.size()) break;
    text.replace(at, 2, value);
    // Searching on after the inserted value keeps a '%' inside it, such as a file name's, from
    // being taken for the next marker.
    from = at + value.size();
  }
  return text;
}

bool ModelWizard::Run(const ModelWizardHost& host) {
  WizardDialog wizard(kHelpTopic);
  ModelWizPage1 welcome;
  ModelWizPage2 kind;
  ModelWizPage3 model;
  BuildingDetailWizPage attach(kCaptionString);
  ModelWizPage4 target(kind, model);
  ModelWizPage5 closing(kind, model, target, host);
  // The kind page is handed over by pointer, as GetNextPage of the model page needs it to choose
  // the route.
  model.kindPage = &kind;
  closing.detailPage = &attach;
  // The attach page must stay between the model and target pages: both answer 0 to reach it as
  // their neighbour, and pass it by with a template id otherwise.
  for (WizardPage* page : {static_cast<WizardPage*>(&welcome), static_cast<WizardPage*>(&kind),
                           static_cast<WizardPage*>(&model), static_cast<WizardPage*>(&attach),
                           static_cast<WizardPage*>(&target), static_cast<WizardPage*>(&closing)})
    wizard.AddPage(*page);
  return wizard.DoModal() == platform::kIdOk;
}

void ModelWizardPage::OnShowPage() {
  if (owner) owner->SetText(GetResString(captionString_));
}

void ModelWizardPage::CancelWizard() {
  // Any result but kIdOk makes the Run functions return false.
  if (owner) owner->EndDialog(platform::kIdCancel);
}

std::unique_ptr<ObjectComboBox> ModelWizardPage::MakeKindCombo(int id) {
  auto combo = std::make_unique<ObjectComboBox>();
  combo->Create(this, ItemRect(id), id);
  // The pages use the index in this list as the kind's number, so the items must stay in the order
  // of the kinds.
  combo->AddItem(GetModelKindName(0), kPhotoAccessoryTypeId);
  combo->AddItem(GetModelKindName(1), kPhotoLightTypeId);
  combo->AddItem(GetModelKindName(kModelKindBuildingDetail), kBuildingDetailTypeId);
  return combo;
}

// ---- Kind ----------------------------------------------------------------------------------

ModelWizPage2::ModelWizPage2() : ModelWizardPage(kTemplateId) {}
ModelWizPage2::~ModelWizPage2() = default;

bool ModelWizPage2::OnInitDialog() {
  if (!ModelWizardPage::OnInitDialog()) return false;
  combo_ = MakeKindCombo(kKindId);
  kind_ = ModelWizardSetting("ModelWizardType", 0);
  // A stored value outside the known kinds falls back to the first, so this page starts with a
  // kind chosen.
  if (kind_ < 0 || kind_ > kModelKindBuildingDetail) kind_ = 0;
  combo_->SetCurSel(kind_);
  return true;
}

void ModelWizPage2::OnLeavePage() {
  // The clamp turns the -1 of an empty choice into 0; the kind stored is a valid one.
  if (combo_) kind_ = std::clamp(combo_->CurSel(), 0, kModelKindBuildingDetail);
  WriteModelWizardSetting("ModelWizardType", kind_);
}

// ---- Model ---------------------------------------------------------------------------------

ModelWizPage3::ModelWizPage3() : ModelWizardPage(kTemplateId) {}

ModelWizPage3::~ModelWizPage3() {
  // The preview lets go first, because SetModel may delete the model it shows.
  if (preview_) preview_->SetModel(nullptr);
  SetModel(nullptr);
}

// Swaps the page's counted reference. The new model is counted before the old one is released, so
// setting the same model again is harmless: a count of 1 goes to 2 and back to 1 instead of
// reaching 0 and being deleted.
void ModelWizPage3::SetModel(Model* model) {
  if (model) model->AddRef();
  if (model_) {
    model_->Release();
    // The wizard's model is in no cache: it goes when the wizard lets it go.
    if (model_->refCount() <= 0) delete model_;
  }
  model_ = model;
}

bool ModelWizPage3::OnInitDialog() {
  if (!ModelWizardPage::OnInitDialog()) return false;
  preview_ = std::make_unique<CameraWindow>();
  preview_->border = true;
  preview_->Create(this, ItemRect(kPreviewId), kPreviewId);
  return true;
}

void ModelWizPage3::DoDataExchange(bool save) {
  ExchangeTextItem(*this, save, kWidthId, width_);
  ExchangeTextItem(*this, save, kHeightId, height_);
  ExchangeTextItem(*this, save, kDepthId, depth_);
  ExchangeTextItem(*this, save, kRotXId, rotX_);
  ExchangeTextItem(*this, save, kRotYId, rotY_);
  ExchangeTextItem(*this, save, kRotZId, rotZ_);
  ExchangeCheckItem(*this, save, kUniformId, uniform_);
  // Runs for both directions, so each UpdateData call also brings the model and the preview in
  // line with the texts.
  Refresh();
}

void ModelWizPage3::OnShowPage() {
  ModelWizardPage::OnShowPage();
  // Posted rather than called, so the page finishes showing before the file dialog opens. asking_
  // keeps a second request from being posted while one is under way.
  if (sourcePath_.empty() && !asking_)
    Post([this] { AskForModel(); });
  else
    Refresh();
}

int ModelWizPage3::GetBackPage() {
  // An empty path makes the next OnShowPage ask for a file again.
  sourcePath_.clear();
  return 0;
}

// Returns true once a file was picked, even if its import failed; the model loaded before then
// stays.
bool ModelWizPage3::BrowseOnce() {
  std::string path = sourcePath_;
  if (!ShowOpenModelDialog(path)) return false;
  LoadModel(path);
  return true;
}

void ModelWizPage3::AskForModel() {
  // By the time the posted call runs, the user may have left the page or browsed for a file.
  if (!active || !sourcePath_.empty()) return;
  asking_ = true;
  // Ends only with a loaded model or a cancelled wizard. A failed import, or any answer but Yes to
  // the cancel question, opens the file dialog again.
  for (;;) {
    std::string path = sourcePath_;
    if (ShowOpenModelDialog(path)) {
      if (LoadModel(path)) break;
      continue;
    }
    if (ShowMessageById(kStrConfirmCancel, MessageKind::kQuestionYesNo) == kAnswerYes) {
      asking_ = false;
      CancelWizard();
      return;
    }
  }
  asking_ = false;
}

// Replaces the page's model. Everything up to the null check works on locals, so a failed import
// leaves the former model, path and sizes as they were.
bool ModelWizPage3::LoadModel(const std::string& source) {
  const std::string temp =
      GetImportTempFolder() + "temp" + std::to_string(NextImportNumber()) + ".cxm";
  bool converted = false;
  Model* model = ImportModelForWizard(owner, source, temp, converted);
  if (!model) return false;
  converted_ = converted;
  SetModel(model);
  sourcePath_ = source;
  if (preview_) preview_->SetModel(model);
  // The bounds must be measured without any turn or scale, as they become the native sizes that
  // the size fields are divided by.
  model->Root()->SetLocalTransform(Matrix::Identity);
  model->MarkDirty();
  const Box3 box = model->GetBounds();
  // A flat model, say with a depth of 0, counts as 1 deep.
  nativeWidth_ = std::max(kMinSize, box.maxX - box.minX);
  nativeHeight_ = std::max(kMinSize, box.maxY - box.minY);
  nativeDepth_ = std::max(kMinSize, box.maxZ - box.minZ);
  rotX_ = rotY_ = rotZ_ = FormatAngle(0.0f);
  width_ = FormatLength(nativeWidth_);
  height_ = FormatLength(nativeHeight_);
  depth_ = FormatLength(nativeDepth_);
  if (platform::Wnd* label = ItemWnd(kLabelId)) label->SetText(NativeDisplayPath(source));
  // Comes after the texts are set: it copies them to the fields and, through DoDataExchange,
  // refreshes the preview.
  UpdateData(false);
  return true;
}

// Builds the root transform anew from the texts, so repeated calls don't add up. The native sizes
// are those of the turned model, hence the turn first and the scale after it: a native width of 20
// and a field of 30 give a factor of 1.5.
void ModelWizPage3::ApplyTransform() {
  if (!model_) return;
  const float width = ReadLength(width_);
  const float height = ReadLength(height_);
  const float depth = ReadLength(depth_);
  Matrix m = RotationOf(ReadAngle(rotX_), ReadAngle(rotY_), ReadAngle(rotZ_));
  const float sx = width / nativeWidth_;
  const float sy = height / nativeHeight_;
  const float sz = depth / nativeDepth_;
  // If one factor is not a positive finite number, no side is scaled and the model shows at its
  // native size, turned only.
  if (std::isfinite(sx) && std::isfinite(sy) && std::isfinite(sz) && sx > 0 && sy > 0 && sz > 0 &&
      (sx != 1 || sy != 1 || sz != 1))
    m.ScaleXYZ(sx, sy, sz);
  model_->Root()->SetLocalTransform(m);
  model_->MarkDirty();
}

void ModelWizPage3::Refresh() {
  if (!model_ || !preview_) return;
  // The transform goes first, because the camera is fitted to the bounds it yields.
  ApplyTransform();
  const Box3 box = model_->GetBounds();
  if (box.IsEmpty()) return;
  const platform::Rect rect = preview_->ClientRect();
  PixelRect pixels{0, 0, std::max(1, rect.Width()), std::max(1, rect.Height())};
  Point3 eye;
  Point3 target;
  const float fov = static_cast<float>(ModelWizardSetting("PerspFov", 60)) * kDegrees;
  // Only the distance between the eye and target found here is used; the direction of view is set
  // below.
  ComputeFitDistance(box, Matrix::Identity, pixels, fov, 1.0f, 1.0f, eye, target);
  const float distance =
      std::sqrt((eye.x - target.x) * (eye.x - target.x) + (eye.y - target.y) * (eye.y - target.y) +
                (eye.z - target.z) * (eye.z - target.z));
  // The eye in front of the middle of the box's near face, looking along +Z.
  const Point3 look{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, box.minZ};
  preview_->camera.view.SetLookAt({look.x, look.y, look.z - distance}, look, {0, 1, 0});
  // The camera's world matrix is the inverse of its view matrix, so it must be renewed whenever
  // the view changes.
  preview_->camera.world = preview_->camera.view;
  preview_->camera.world.Invert();
  preview_->shown = true;
  preview_->Invalidate();
}

std::string ModelWizPage3::FieldText(int id) const {
  platform::Wnd* field = ItemWnd(id);
  return field ? field->Text() : std::string();
}

void ModelWizPage3::SetFieldText(int id, const std::string& text) {
  if (platform::Wnd* field = ItemWnd(id)) field->SetText(text);
}

// Tidies a size field the user has left. With uniform_ on, the other sides follow: for native
// sizes 20 x 10 x 5, a width of 30 gives the ratio 1.5, so the height becomes 15 and the depth
// 7.5.
void ModelWizPage3::SizeFieldLeft(int id) {
  float value = ReadLength(FieldText(id));
  if (!std::isfinite(value)) value = kMinSize;
  value = std::clamp(value, kMinSize, kMaxSize);
  const std::string formatted = FormatLength(value);
  const std::string& own = id == kWidthId ? width_ : id == kHeightId ? height_ : depth_;
  // Same length as before: only the field's formatting is restored, and the other sides are not
  // worked out again.
  if (formatted == own) {
    SetFieldText(id, own);
    return;
  }
  SetFieldText(id, formatted);
  if (uniform_) {
    const float native = id == kWidthId    ? nativeWidth_
                         : id == kHeightId ? nativeHeight_
                                           : nativeDepth_;
    const float ratio = value / native;
    if (id != kWidthId) SetFieldText(kWidthId, FormatLength(ratio * nativeWidth_));
    if (id != kHeightId) SetFieldText(kHeightId, FormatLength(ratio * nativeHeight_));
    if (id != kDepthId) SetFieldText(kDepthId, FormatLength(ratio * nativeDepth_));
  }
  // Takes the new field texts into the members, which the preview's transform is built from.
  UpdateData(true);
}

// Handles the three angles together, because the bounds depend on all of them. A model of 20 x 10
// x 5 turned by 90 degrees about Z measures 10 x 20 x 5. With the fields still at 20, 10 and 5,
// the factors are 2, 0.5 and 1, and the box stays 20 x 10 x 5. With uniform_ on, the width's ratio
// of 2 goes for all sides and the fields become 20, 40 and 10.
void ModelWizPage3::RotationFieldLeft() {
  float angles[3];
  const int ids[3] = {kRotXId, kRotYId, kRotZId};
  for (int i = 0; i < 3; ++i) {
    const std::string text = FieldText(ids[i]);
    float angle = ReadAngle(text);
    if (!std::isfinite(angle)) angle = 0.0f;
    angles[i] = std::clamp(angle, -360.0f, 360.0f);
    const std::string formatted = FormatAngle(angles[i]);
    if (formatted != text) SetFieldText(ids[i], formatted);
  }
  if (model_) {
    const float width = ReadLength(FieldText(kWidthId));
    const float height = ReadLength(FieldText(kHeightId));
    const float depth = ReadLength(FieldText(kDepthId));
    const Matrix rotation = RotationOf(angles[0], angles[1], angles[2]);
    // Turned but not scaled, so that the bounds give the new native sizes; an old scale left in
    // would distort them.
    model_->Root()->SetLocalTransform(rotation);
    model_->MarkDirty();
    Box3 box = model_->GetBounds();
    nativeWidth_ = std::max(kMinSize, box.maxX - box.minX);
    nativeHeight_ = std::max(kMinSize, box.maxY - box.minY);
    nativeDepth_ = std::max(kMinSize, box.maxZ - box.minZ);
    Matrix scaled = rotation;
    scaled.ScaleXYZ(width / nativeWidth_, height / nativeHeight_, depth / nativeDepth_);
    if (std::isfinite(scaled.m[0][0])) {
      model_->Root()->SetLocalTransform(scaled);
      model_->MarkDirty();
      box = model_->GetBounds();
      const float newWidth = box.maxX - box.minX;
      SetFieldText(kWidthId, FormatLength(newWidth));
      const float ratio = newWidth / nativeWidth_;
      SetFieldText(kHeightId, FormatLength(uniform_ ? ratio * nativeHeight_ : box.maxY - box.minY));
      SetFieldText(kDepthId, FormatLength(uniform_ ? ratio * nativeDepth_ : box.maxZ - box.minZ));
    }
  }
  // Hands the angles and sizes to the members together, so ApplyTransform pairs them with the
  // native sizes just measured.
  UpdateData(true);
}

void ModelWizPage3::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kBrowseId) {
    BrowseOnce();
    return;
  }
  if (event.id == kUniformId) {
    UpdateData(true);
    if (uniform_) SizeFieldLeft(kWidthId);
    return;
  }
  // Sizes and angles are taken when their field loses the focus, so half-typed numbers are not
  // corrected under the user's hands.
  if (event.code == platform::EditBox::kKillFocus) {
    if (event.id == kWidthId || event.id == kHeightId || event.id == kDepthId) {
      SizeFieldLeft(event.id);
      return;
    }
    if (event.id == kRotXId || event.id == kRotYId || event.id == kRotZId) {
      RotationFieldLeft();
      return;
    }
  }
  ModelWizardPage::OnCommand(event);
}

// ---- Target file ---------------------------------------------------------------------------

void ModelTargetPage::SetFolder(std::string folder) {
  folder_ = std::move(folder);
  CreateFolderPath(folder_);
}

void ModelTargetPage::Refresh() {
  if (platform::Wnd* label = ItemWnd(kLabelId)) label->SetText(GetFileTitle(target_));
  // Next stays disabled until there is a file to write to.
  if (owner)
    if (platform::Wnd* next = owner->ItemWnd(WizardDialog::kNextId)) next->Enable(!target_.empty());
}

// Asks until a file is accepted. Cancelling the dialog keeps a target chosen earlier; without one,
// the user must confirm, which cancels the whole wizard, or gets the dialog again.
void ModelTargetPage::Browse() {
  for (;;) {
    std::string path = target_;
    if (ShowSaveModelDialog(path, folder_)) {
      const std::string chosen = GetFullDataPath(path);
      // Unless the option is set to 0, the file must lie under the kind's folder. Both sides are
      // made full paths first, since the test compares their beginnings.
      if (GetOptionInt("EnforceModelWizDir", 1) != 0 &&
          !StartsWithNoCase(chosen, GetFullDataPath(folder_))) {
        ShowMessageText(MessageKind::kWarning,
                        FormatWizardText(kStrWrongFolder, {NativeDisplayPath(folder_)}));
        continue;
      }
      target_ = chosen;
      break;
    }
    if (!target_.empty()) break;
    if (ShowMessageById(kStrConfirmCancel, MessageKind::kQuestionYesNo) == kAnswerYes) {
      CancelWizard();
      return;
    }
  }
  Refresh();
}

void ModelTargetPage::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kBrowseId) {
    Browse();
    return;
  }
  ModelWizardPage::OnCommand(event);
}

void ModelWizPage4::OnShowPage() {
  ModelWizardPage::OnShowPage();
  SetFolder(GetCustomModelFolder(kindPage_.kind()));
  // Only an empty target gets the suggested name, so a file the user chose survives going back and
  // forth.
  if (target_.empty()) target_ = folder() + GetFileTitle(modelPage_.sourcePath()) + ".cxm";
  Refresh();
}

// ---- Closing -------------------------------------------------------------------------------

void ModelWizPage5::OnShowPage() {
  ModelWizardPage::OnShowPage();
  // Passed twice, once for each marker; a text with a single marker leaves the second unused.
  const std::string name = platform::ToLowerCase(GetModelKindName(kindPage_.kind()));
  if (platform::Wnd* message = ItemWnd(kMessageId))
    message->SetText(FormatWizardText(kStrFinalMessage, {name, name}));
}

bool ModelWizPage5::OnFinish() {
  Model* model = modelPage_.model();
  if (!model || targetPage_.target().empty()) return false;
  // Makes sure the root carries the transform of the current texts before the model is saved.
  modelPage_.ApplyTransform();
  model->MakeUnique(true);
  if (!FinishModelWizard(kindPage_.kind(), targetPage_.target(), *model, modelPage_.converted(), host_))
    return false;
  // Comes after the save has succeeded, so no attach data is written for a model that failed.
  if (kindPage_.kind() == kModelKindBuildingDetail && detailPage)
    WriteDetailModelInfo(targetPage_.target(), detailPage->attach());
  return true;
}

int ModelWizPage3::GetNextPage() {
  // Without a model there is no page to go on to.
  if (!model_) return -1;
  return kindPage && kindPage->kind() == kModelKindBuildingDetail ? 0 : ModelWizPage4::kTemplateId;
}

int ModelWizPage4::GetBackPage() {
  // Mirrors the model page's GetNextPage, so Back passes through the attach page exactly when Next
  // did for the same kind.
  return kindPage_.kind() == kModelKindBuildingDetail ? 0 : ModelWizPage3::kTemplateId;
}

}  // namespace caldrix
