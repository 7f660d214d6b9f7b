#include "app/programsession.h"

#include "foundation/log.h"
#include "foundation/stringtable.h"
#include "foundation/surfaceheight.h"
#include "objects/creatorregistry.h"
#include "objects/geometryservices.h"
#include "objects/group.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/resourceinfo.h"
#include "objects/resourceregistries.h"
#include "objects/resourcetags.h"
#include "objects/sceneservices.h"
#include "outline/outlinegeometryservices.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/fatalerror.h"
#include "persist/logfile.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/platformlog.h"
#include "scene/customdata.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {

void RegisterLibraries(CreatorRegistry& registry) {
  // The object model's own design kinds.
  registry.AttachFactory(Group::TypeId, &GetCreatorGroup());
}

namespace {

void UninstallResources() {
  SetResourceInfoTable(nullptr);
  SetResourceTags(nullptr);
  SetResourceRegistries(nullptr);
}

}  // namespace

struct ProgramSession::State {
  LogFile log;
  CreatorRegistry registry;
  SuperFileMgr files;
  ResourceRegistries registries;
  ResourceTags tags;
  ResourceInfoTable resourceInfo{tags};
  std::unique_ptr<ObjectTable> table;
  std::unique_ptr<Scene> scene;
  Settings settings;
  std::unique_ptr<DesignFile> design;
  OutlineGeometryServices geometry;
};

ProgramSession::ProgramSession() = default;

ProgramSession::~ProgramSession() { Stop(); }

bool ProgramSession::Start(const std::filesystem::path& programFolder, bool openLog) {
  if (running_) return true;
  LoadStringTable(programFolder);
  state_ = std::make_unique<State>();
  if (openLog) state_->log.Open();
  platform::SetPlatformLogSink([](std::string_view line) { LogLine(LogLevel::kWarning, line); });
  LogMessage("Welcome to %s (build %s)", GetAppShortName().c_str(), CALDRIX_VERSION);

  SetSuperFileMgr(&state_->files);
  InstallCustomDataHooks(&state_->files);
  SetResourceRegistries(&state_->registries);
  SetResourceTags(&state_->tags);
  LoadResourceInfo(state_->resourceInfo);
  SetResourceInfoTable(&state_->resourceInfo);
  CreatorRegistry& registry = state_->registry;
  if (!RegisterObjectTypes(registry)) {
    LogError("The object type table could not be built");
    platform::SetPlatformLogSink({});
    UninstallResources();
    InstallCustomDataHooks(nullptr);
    SetSuperFileMgr(nullptr);
    state_.reset();
    return false;
  }
  RegisterLibraries(registry);
  ClearPropTemplates();
  BuildPropTemplates(registry);
  state_->table = std::make_unique<ObjectTable>(registry);
  SetObjectTable(state_->table.get());
  state_->scene = std::make_unique<Scene>(state_->table->AllocHandle());
  SetSceneServices(state_->scene.get());
  SetSurfaceHeightSource(state_->scene.get());
  SetGeometryServices(&state_->geometry);
  state_->design = std::make_unique<DesignFile>(*state_->scene, state_->settings);
  state_->design->NewDocument();
  DesignFile* design = state_->design.get();
  InstallFatalErrorPath([design] { design->WriteRecoveryCopy(); });
  running_ = true;
  return true;
}

void ProgramSession::Stop() {
  if (!running_) return;
  running_ = false;
  InstallFatalErrorPath({});
  state_->design->Close();
  state_->table->FlushDeletes();
  state_->design.reset();
  SetGeometryServices(nullptr);
  SetSurfaceHeightSource(nullptr);
  SetSceneServices(nullptr);
  state_->scene.reset();
  SetObjectTable(nullptr);
  state_->table.reset();
  UninstallResources();
  InstallCustomDataHooks(nullptr);
  SetSuperFileMgr(nullptr);
  ClearPropTemplates();
  platform::SetPlatformLogSink({});
  state_->log.Close();
  state_.reset();
}

Scene& ProgramSession::scene() { return *state_->scene; }
DesignFile& ProgramSession::design() { return *state_->design; }
Settings& ProgramSession::settings() { return state_->settings; }
ObjectTable& ProgramSession::objects() { return *state_->table; }
SuperFileMgr& ProgramSession::files() { return state_->files; }
ResourceRegistries& ProgramSession::registries() { return state_->registries; }
ResourceInfoTable& ProgramSession::resourceInfo() { return state_->resourceInfo; }
LogFile& ProgramSession::log() { return state_->log; }

}  // namespace caldrix
