#pragma once

#include <string>

#include "forms/main_window.h"

// Parking the player's idle cars in friends' free places.

// Parks one car in one place of a friend's lot, answering the game's
// verification requests through the dialog. On success the earnings are
// booked and, unless automatic parking runs (按钮4 disabled), the player is
// told what the car will earn. True when the game took the car.
bool parkCar(MainWindow& main, const std::string& place, const std::string& carId,
             const std::string& lotOwner);
