#include "photo/plantcatalogue.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/text/textutils.h"
#include "objects/layertable.h"
#include "objects/resourceinfo.h"
#include "objects/resourcetags.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/opendocument.h"
#include "photo/photoplant.h"
#include "plants/plant.h"
#include "plants/plantlegend.h"
#include "platform/text.h"
#include "scene/sceneobjectlist.h"

namespace caldrix {

namespace {

constexpr std::string_view kCodeColumn = "_IMAG";

bool HasName(const std::vector<PlantCode>& plants, const std::string& name) {
  return std::any_of(plants.begin(), plants.end(), [&name](const PlantCode& p) {
    return platform::EqualsNoCase(p.botanicalName, name);
  });
}

bool HasCode(const std::vector<PlantCode>& plants, const std::string& code) {
  return std::any_of(plants.begin(), plants.end(),
                     [&code](const PlantCode& p) { return platform::EqualsNoCase(p.code, code); });
}

std::string JoinEncoded(const std::vector<PlantCode>& plants, bool codes) {
  std::string list;
  for (const PlantCode& plant : plants) {
    if (plant.code.empty() == codes) continue;
    if (!list.empty()) list += ';';
    list += UrlEscape(codes ? plant.code : plant.botanicalName);
  }
  return list;
}

void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
  for (size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

}  // namespace

std::vector<PlantCode> PlantCatalogue::Collect(SceneObjectList& objects, ResourceInfoTable& table) {
  // Every plant of the design, in list order: the photo plants first, then the 3D plants, the
  // plants of rows and of fills last (as the legends list them). A plant in the middle of a
  // change (a tool's preview) is not one yet.
  struct Asked {
    std::string path;
    int32_t kind;
    std::string ownName;
    bool libraryName;  // the own name may be the library's, copied into the plant
  };
  std::vector<Asked> asked;
  {
    ObjectListBatch batch(objects);
    for (Object* object : objects.UpdateOrder()) {
      auto* plant = dynamic_cast<PhotoPlant*>(object);
      if (!plant || (plant->advFlags & Object::kAdvMaterialsList) == 0 || plant->IsInChange())
        continue;
      asked.push_back(
          {MakeRelativeDataPath(plant->PictureFile()), kFileKindPicture, plant->custBot, false});
    }
  }
  std::vector<Plant*> placed;
  std::vector<Object*> containers;
  CollectScenePlants(objects, LayerTable(), placed, containers, true);
  for (Plant* plant : placed) {
    if (plant->IsInChange()) continue;
    const std::string path = MakeRelativeDataPath(SplitResourcePath(plant->GetModelPath()));
    asked.push_back({path, GetFileKind(path), plant->CustBot, true});
  }

  std::vector<PlantCode> plants;
  for (const Asked& one : asked) {
    const ResourceInfoFolder* folder = nullptr;
    const ResourceInfo* entry = FindResourceInfo(table, one.path, one.kind, &folder);
    if (!entry || !folder || folder->columns.size() != entry->values.size() + 2) continue;
    const std::string& botanical = table.Text(entry->values[0]);
    if (botanical.empty()) continue;
    const int32_t codeColumn = FindResourceTag(table.tags(), folder->columns, kCodeColumn);
    const bool own = !one.ownName.empty() &&
                     !(one.libraryName && platform::EqualsNoCase(one.ownName, botanical));
    if (codeColumn >= 2 && !own) {
      const std::string& code = table.Text(entry->values[static_cast<size_t>(codeColumn - 2)]);
      if (!code.empty() && !HasCode(plants, code)) plants.push_back({botanical, code});
      continue;
    }
    const std::string& name = own ? one.ownName : botanical;
    if (!HasName(plants, name)) plants.push_back({name, std::string()});
  }
  std::stable_sort(plants.begin(), plants.end(), [](const PlantCode& a, const PlantCode& b) {
    return platform::CompareNoCase(a.botanicalName, b.botanicalName) < 0;
  });
  return plants;
}

std::string PlantCatalogue::BuildTarget(std::string_view target,
                                        const std::vector<PlantCode>& plants) {
  std::string text(target);
  // Encoded values hold no "<" or ">", so no value can be taken for a placeholder.
  const std::string codes = JoinEncoded(plants, true);
  const std::string names = JoinEncoded(plants, false);
  ReplaceAll(text, kCodesPlaceholder, codes);
  ReplaceAll(text, kNamesPlaceholder, names);
  return text;
}

bool PlantCatalogue::Request(SceneObjectList& objects, std::string_view target) {
  ResourceInfoTable* table = GetResourceInfoTable();
  const std::vector<PlantCode> plants = table ? Collect(objects, *table) : std::vector<PlantCode>();
  if (plants.empty()) {
    ShowMessageById(kNoPlantsString, MessageKind::kInformation);
    return false;
  }
  // The form goes to a web service and nowhere else: any other target (a file, a script
  // address) would be handed to the desktop as it stands.
  std::string_view address = target;
  if (StartsWithNoCase(address, "post_")) address.remove_prefix(5);
  const bool web = StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
  const std::string form = BuildTarget(target, plants);
  if (web && OpenDocumentOrPost(form)) return true;
  LogWarning("Plant catalogue: the form for %d plants could not be opened",
             static_cast<int>(plants.size()));
  // The service is named by its site: the form's path says nothing to the user.
  const size_t host = address.find("://");
  const size_t path = host == std::string_view::npos ? host : address.find('/', host + 3);
  ShowErrorById(kNoViewerString, address.substr(0, std::min(path, address.find('?'))));
  return false;
}

}  // namespace caldrix
