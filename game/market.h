#pragma once

#include <string>

#include "forms/main_window.h"

// The car market page of the main window, and the car catalogue that the lot
// views also name and price cars from.

// Starts fetching the catalogue script in the background, so that the
// windows come up without waiting for it. A second call while one fetch is
// under way starts nothing.
void beginCarCatalogueDownload();

// Makes the catalogue ready: waits (the window staying live) for the fetch
// begun earlier, or fetches it now, then fills the catalogue and adds the
// categories to "组合框_类型". Once per run; a catalogue that could not be
// fetched stays empty.
void loadCarCatalogue(MainWindow& main);

// A category chosen: the market list shows its models.
void listCarsOfCategory(MainWindow& main);
// A model picked in the market list: its colours, logo and picture.
void showCarColours(MainWindow& main);
// A colour chosen: the picked model's picture in that colour, when it comes
// in it.
void changeCarColour(MainWindow& main);
// Fetches the logo and the picture of a model in a colour into the two
// animation boxes; when either cannot be had the boxes keep what they show.
void showCarPictures(MainWindow& main, const std::string& colour, const std::string& model);

// "购买新车": buys the picked model in the chosen colour.
void buyCar(MainWindow& main);
// "换购车辆": gives the picked car of the player's for the picked model.
void exchangeCar(MainWindow& main);
// Sends a purchase (carid empty) or an exchange and tells the player the
// outcome; true when the game accepted it.
bool orderCar(const std::string& model, const std::string& carid, bool exchange,
              const std::string& colour);
