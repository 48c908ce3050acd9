#pragma once

#include <memory>
#include <vector>

class Control;

// The earnings chart: money and experience earned over a run, as two lines
// over the time of day. It lives in a module of its own ("voxa-chart.so",
// text/program_layout.h says where), so that the chart libraries load only when a chart is
// first shown, not with every start of the program.

struct ChartPoint {
    double seconds = 0; // since 1899-12-30 00:00, the clock's local time
    double money = 0;
    double exp = 0;
};

class EarningsChart {
public:
    virtual ~EarningsChart() = default;
    // Draws the points (in time order), replacing what the chart showed.
    virtual void setPoints(const std::vector<ChartPoint>& points) = 0;
};

// A chart filling a control's widget (a shape box holds it well); null when
// the control has no widget or the module cannot be loaded. The chart is a
// child of that widget and goes with it; the object returned only talks to it
// and must not outlive it.
std::unique_ptr<EarningsChart> createEarningsChart(Control& host);

// The module's one export: a chart inside `parent` (a QWidget), owned by the
// caller.
extern "C" {
using CreateEarningsChart = EarningsChart* (*)(void* parent);
}
inline constexpr const char* kCreateEarningsChartSymbol = "voxaCreateEarningsChart";
