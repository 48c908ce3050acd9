#pragma once

#include <string>

#include "forms/main_window.h"

// The scan of all friends' cars for cars that may be reported, on the main
// window's page "举报车辆". Its whole state is in the window: the button's
// caption ("开始扫描" idle or stopped by the limit, "停止扫描" running,
// "继续扫描" paused) and the two counters. Several friends' car pages are read
// at once (pagesInFlight), but each is used only when its friend's turn comes,
// so rows, counters, the limit and the button behave as when one page is read
// at a time: pages read beyond a stop are dropped.

// The button "开始扫描" / "停止扫描" / "继续扫描".
void pressScanButton(MainWindow& main);

// Scans from the friend after the last one counted, until all are counted,
// the button reads "继续扫描" or the limit of cars found is reached (checked
// before each friend). Friends on the no-ticket list and the player are
// counted without reading their cars. One scan at a time: a call while a scan
// is under way (from a press inside its page wait) returns at once, and the
// running scan goes on as the caption then says.
void runScan(MainWindow& main);
