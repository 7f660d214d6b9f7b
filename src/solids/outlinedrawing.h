#pragma once

// The outline drawing belongs to the view library, which every outline family shares.
#include "view/outlinedrawing.h"
