#pragma once

namespace caldrix {

class PersistStream;

// The [DefaultProps] block of a design: the current values of every registered property
// template, so a design keeps its creation defaults.
class DefaultProps {
 public:
  static constexpr unsigned kVersion = 512;

  // Writes the block: the record count, "Version", then per record "Count" and its rows as
  // "ID<id>" multi-line texts.
  static void Save(PersistStream& stream);
  // Looks for the block from the position on. Missing: the position is restored, false, no
  // message. A count or version that does not match the templates: one log line, false, the
  // defaults untouched. A record that does not match after some values were taken: one log
  // line, every default back to its registration value, false.
  static bool Load(PersistStream& stream);
  // Puts every template row back to its value at registration. Designs read from files start
  // from these values, so keys a file leaves out read the same on every system.
  static void Reset();
  // Reset, but each length row takes the sensible metric value nearest to its registration
  // value (MetricDefault: 90 cm for 36 in), in inches: the defaults of a new, empty design
  // for a metric user, which no file gives.
  static void UseMetricDefaults();
};

}  // namespace caldrix
