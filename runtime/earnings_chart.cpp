/*
 * Looks up the chart module's export and asks it for a chart inside the host's widget; null when
 * either is missing.
 */
#include "runtime/earnings_chart.h"

#include "runtime/control.h"
#include "runtime/program_module.h"

std::unique_ptr<EarningsChart> createEarningsChart(Control& host) {
    if (!host.widget())
        return nullptr;
    auto create = reinterpret_cast<CreateEarningsChart>(
        programModuleSymbol(ProgramFile::ChartModule, kCreateEarningsChartSymbol));
    return std::unique_ptr<EarningsChart>(create ? create(host.widget()) : nullptr);
}
