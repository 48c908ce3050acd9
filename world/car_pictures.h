#pragma once

#include <string>

#include "world/catalogue.h"

namespace world {

// Pictures of the car market, drawn by the world itself as PNG.

// A 30 x 30 badge in the category's colour with the model number.
std::string logoPng(const CarModelInfo& model);

// A 300 x 200 side view of the car in the colour code (1 to 7).
std::string carPng(const CarModelInfo& model, int colour);

} // namespace world
