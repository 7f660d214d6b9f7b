#pragma once

#include <cstdint>
#include <string>

// Texts of the design's quantities in the unit system the user chose. Inside the program
// lengths are inches, areas square inches, volumes cubic inches, speeds inches (kind 7: feet)
// per second and angles degrees.

namespace caldrix {

// The quantity kind that float properties carry beside their decimal count. The numbers are
// stored with properties; kinds outside 0..19 are invalid and give empty texts.
enum UnitKind : int32_t {
  kUnitNumber = 0,
  kUnitLength = 1,        // feet and inches, or metres / centimetres
  kUnitSmallLength = 2,   // inches, or millimetres
  kUnitAngle = 3,         // degrees
  kUnitAngularSpeed = 4,  // degrees per second
  kUnitSeconds = 5,       // time span
  kUnitPercent = 6,
  kUnitFeetPerSecond = 7,      // speed held in feet per second
  kUnitInchesPerSecond = 8,    // speed held in inches per second
  kUnitArea = 9,               // square inches
  kUnitVolume = 10,            // cubic inches
  kUnitLiquidVolume = 11,      // cubic inches shown as gallons or litres
  kUnitFeet = 12,              // inches always shown in feet
  kUnitInches = 13,            // inches always shown in inches
  kUnitImperialLength = 14,    // feet and inches whatever the setting
  kUnitMetricLength = 15,      // metres / centimetres whatever the setting
  kUnitMillimetres = 16,       // millimetres with unit whatever the setting
  kUnitMillimetreNumber = 17,  // the millimetre number alone
  kUnitKelvin = 18,            // colour temperature
  kUnitFactor = 19,            // factor in steps of 0.05
};

// The degree sign U+00B0 in UTF-8.
inline constexpr char kDegreeSign[] = "\xC2\xB0";

// The program settings that steer unit and time texts ("Metric", "DecimalSep", "24Hour" of
// the profile section "Settings"). The settings object keeps the program's copy current with
// SetUnitSettings; the texts read it at each call.
struct UnitSettings {
  bool metric = true;  // "Metric": metric texts for the kinds that depend on the system
  int decimalSep = 0;  // "DecimalSep": 1 = the user locale's decimal separator in texts
  bool hour24 = true;  // "24Hour": 24-hour times of day
};

// Thread-safe.
void SetUnitSettings(const UnitSettings& settings);
UnitSettings GetUnitSettings();

// `value` rounded to `decimals` places (halves away from zero), printed with "." and without
// trailing zeros or a trailing point; -0 prints "0". Values too large for the rounding step
// (|value| × 10^decimals of 2^53 and above) and non-finite values print as the C library's
// "%.*f" prints them ("inf", "nan"). Decimals above 250 count as 250.
std::string FormatNumber(float value, unsigned decimals);

// The text of `value` of `kind` with `decimals` places, in the unit system of `settings`,
// passed through LocalizeDecimalPoint. Unit words come from the string table.
std::string FormatUnitValue(int kind, float value, unsigned decimals,
                            const UnitSettings& settings = GetUnitSettings());

// Feet and inches ("5'-6\"", "1'", "6\"", "0'") or, with `inchesOnly`, inches alone.
std::string FormatLengthImperial(float inches, unsigned decimals, bool inchesOnly);
// Metres or centimetres ("1.68 m", "5.08 cm") with at least two decimals, or whole
// millimetres ("51 mm"); the unit word only when `withUnit`.
std::string FormatLengthMetric(float inches, unsigned decimals, bool millimetres, bool withUnit);
std::string FormatFeet(float feet, unsigned decimals);
std::string FormatInches(float inches, unsigned decimals);

// Kinds 7 to 11: the number, a blank and the unit word.
std::string FormatSpeedFeetPerSecond(float value, unsigned decimals,
                                     const UnitSettings& settings = GetUnitSettings());
std::string FormatSpeedInchesPerSecond(float value, unsigned decimals,
                                       const UnitSettings& settings = GetUnitSettings());
std::string FormatArea(float value, unsigned decimals,
                       const UnitSettings& settings = GetUnitSettings());
std::string FormatVolume(float value, unsigned decimals,
                         const UnitSettings& settings = GetUnitSettings());
std::string FormatLiquidVolume(float value, unsigned decimals,
                               const UnitSettings& settings = GetUnitSettings());

// With "DecimalSep" 1, every "." of `text` (unit words included) becomes the user locale's
// decimal separator, unless that separator is empty or begins with ".".
void LocalizeDecimalPoint(std::string& text, const UnitSettings& settings = GetUnitSettings());

// The rounded totals of the material list: metres, square or cubic metres to one decimal, or
// whole feet, square or cubic feet; other kinds unchanged.
float ToDisplayUnits(int kind, float value, const UnitSettings& settings = GetUnitSettings());
// ToDisplayUnits with its unit word; no decimal separator localisation.
std::string FormatQuantity(int kind, float value, const UnitSettings& settings = GetUnitSettings());

// A default length given in inches (36 in, 1 in) as the sensible metric value a metric user
// expects to see (90 cm, not 91.44 cm; 2.5 cm, not 2.54 cm), back in inches: below 2 cm to
// the millimetre, below 10 cm to 5 mm, below 1 m to 5 cm, below 5 m to 10 cm, below 20 m to
// 50 cm, beyond that to the metre. Kinds other than lengths, and values that are not finite,
// come back unchanged. Only for defaults of new things: a value read from a file keeps what
// it says.
float MetricDefault(int kind, float value);

}  // namespace caldrix
