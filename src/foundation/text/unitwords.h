#pragma once

#include <cstdint>

// String-table numbers of the words in unit, time, age and bearing texts.

namespace caldrix {

enum UnitWord : uint32_t {
  kWordRemainingMinutes = 7195,    // "Zbývající čas: %d {minuta|minuty|minut}"
  kWordRemainingOneMinute = 7196,  // "Zbývající čas: 1 minuta"
  kWordRemainingSeconds = 7197,    // "Zbývající čas: %d vteřin"
  kWordYears = 9900,
  kWordYear = 9901,
  kWordYearLetter = 9902,
  kWordMonths = 9903,
  kWordMonth = 9904,
  kWordMonthLetter = 9905,
  kWordSeconds = 9906,
  kWordMetresPerSecond = 9907,
  kWordFeetPerSecond = 9908,
  kWordCentimetresPerSecond = 9909,
  kWordInchesPerSecond = 9910,
  kWordSquareMetres = 9911,
  kWordSquareFeet = 9912,
  kWordCubicMetres = 9913,
  kWordCubicFeet = 9914,
  kWordLitres = 9915,
  kWordGallons = 9916,
  kWordMillimetres = 9917,
  kWordCentimetres = 9918,
  kWordMetres = 9919,
  kWordFeet = 9920,
  kWordInches = 9921,
  kWordNorth = 9922,
  kWordSouth = 9923,
  kWordEast = 9924,
  kWordWest = 9925,
  kWordMidnight = 10022,
  kWordSunrise = 10023,
  kWordNoon = 10024,
  kWordSunset = 10025,
  kWordAm = 10026,
  kWordPm = 10027,
  // The plural forms of ages (foundation/text/plural.h): "{rok|roky|let|roku}".
  kWordYearForms = 41001,
  kWordMonthForms = 41002,
};

}  // namespace caldrix
