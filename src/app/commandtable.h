#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace caldrix {

// One command of the main frame: the tool it selects, the kind of object it creates and its
// icon. The command id is also the string-table id of the command's text.
struct CommandInfo {
  int Command = 0;
  int Tool = -1;  // tool-table index; -1 when the command selects no tool
  int Type = 0;   // object type id of what it creates; 0 when none
  int Icon = -1;  // large icon strip cell; -1 when none
};

// A select-all-of-a-kind command of the Edit menu (7500 .. 7613) and its object type.
struct TypeMenuCommand {
  int Command = 0;
  int Type = 0;
};

// The frame's command table and the select-by-type table, with their indexes. Type ids come
// from the ordered type table by name, so the table follows it. Built once; read-only after.
class CommandTable {
 public:
  // First and last command of the select-by-type range.
  static constexpr int kFirstSelectType = 7500;
  static constexpr int kLastSelectType = 7613;
  // The 3D design wizard: its icon follows the installation's "DesignerIcon".
  static constexpr int kDesignerCommand = 8606;
  static constexpr int kFirstDesignerIcon = 121;

  // `designerIcon` is the installation's "DesignerIcon" text (empty: none).
  explicit CommandTable(std::string_view designerIcon);

  // The row of a command id or object type id; null when none.
  const CommandInfo* FindCommand(int command) const;
  const CommandInfo* FindCommandByType(int typeId) const;
  // The object type of a select-by-type command; 0 when none (a linear look-up).
  int SelectTypeOf(int command) const;

  const std::vector<CommandInfo>& commands() const { return commands_; }
  const std::vector<TypeMenuCommand>& selectTypeCommands() const { return selectTypeCommands_; }

 private:
  std::vector<CommandInfo> commands_;
  std::map<int, const CommandInfo*> commandsByType_;
  std::map<int, const CommandInfo*> commandsById_;
  std::vector<TypeMenuCommand> selectTypeCommands_;
};

// The type id of a kind's persisted name in the ordered type table; 0 for an unknown name.
int32_t TypeIdByName(std::string_view name);

}  // namespace caldrix
