#pragma once

#include <functional>
#include <string>

#include "forms/main_window.h"
#include "ui/working_hours.h"

// The player's working hours as the settings page holds them (编辑框_工作时间
// and 编辑框_随机偏移, kept with the other options), and the rest they
// impose on the automation. While resting the main window's title and the
// line under the editor say "休息中，HH:MM 继续"; the headless run prints
// the line once for each rest.

// Whether the automation rests now. It also shows the state: the line under
// the editor, the window's title, and the printer at the start of a rest.
// Text the editor does not understand counts as no working hours (always
// on), and the line under the editor says so.
bool restingNow(MainWindow& main);

// The editor changed: the line under it shows what the text now means.
void showWorkingHours(MainWindow& main);

// Where the headless run prints the start of each rest (GBK); null: nowhere.
void setRestNoticePrinter(std::function<void(const std::string& text)> printer);

// The draw of the edges' offsets (tests fix it); null: the run's random one.
void setWorkEdgeDraw(EdgeDraw draw);
