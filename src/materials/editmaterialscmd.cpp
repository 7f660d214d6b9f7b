/*
 * Turns the outcome of the material dialog into a step that can be done and undone. The
 * constructor works out each material before and after from the dialog's lists and settings, so
 * the dialog must still exist then; later calls use only the stored copies. Do and Undo share
 * Apply, which builds a temporary edit list per object and hands it over.
 */
#include "materials/editmaterialscmd.h"

#include "materials/custommaterialdlg.h"
#include "materials/materialeditlist.h"
#include "objects/object.h"
#include "objects/objecttable.h"

namespace caldrix {

EditMaterialsCmd::EditMaterialsCmd(const std::vector<Object*>& objects,
                                   const CustomMaterialDlg& dialog)
    : Cmd(kNameId, kMergeNone) {
  const std::vector<std::unique_ptr<MaterialEditList>>& lists = dialog.lists();
  for (size_t i = 0; i < objects.size(); ++i) {
    ObjectEdit edit;
    if (objects[i]) edit.object = objects[i]->handle;
    if (i < lists.size()) {
      const MaterialEditList& list = *lists[i];
      for (size_t j = 0; j < list.entries.size() && j < dialog.settings().size(); ++j) {
        const MaterialEditEntry& entry = *list.entries[j];
        Material after = entry.current();
        dialog.settings()[j].ApplyTo(entry, after);
        // Dropped only if it matches the model both before and after. A material reset to the
        // model's own is kept, since Undo needs its earlier state.
        if (after.Equals(entry.modelMaterial, Material::kExact) &&
            entry.current().Equals(entry.modelMaterial, Material::kExact)) {
          continue;
        }
        edit.modelMaterials.push_back(entry.modelMaterial);
        edit.before.push_back(entry.current());
        edit.after.push_back(std::move(after));
      }
    }
    edits_.push_back(std::move(edit));
  }
}

void EditMaterialsCmd::Apply(bool after) {
  const ObjectTable* table = GetObjectTable();
  for (const ObjectEdit& edit : edits_) {
    // Looked up anew on each run, as the object may have gone since; such objects are skipped.
    Object* object = table ? table->ResolveObject(edit.object) : nullptr;
    if (!object) continue;
    MaterialEditList list;
    list.owner = object;
    for (size_t k = 0; k < edit.modelMaterials.size(); ++k) {
      auto entry = std::make_unique<MaterialEditEntry>();
      entry->modelMaterial = edit.modelMaterials[k];
      entry->current() = after ? edit.after[k] : edit.before[k];
      list.entries.push_back(std::move(entry));
    }
    object->SetCustomMaterials(list);
  }
}

void EditMaterialsCmd::Do() {
  NoteDo();
  Apply(true);
}

void EditMaterialsCmd::Undo() {
  NoteUndo();
  Apply(false);
}

}  // namespace caldrix
