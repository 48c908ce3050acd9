/*
 * Measures a shown list view of 100,000 friend rows in three ways: filling it one addRow at a
 * time, replacing all rows with one setRows call, and sorting it with sortListRows. Each benchmark
 * builds its own visible window holding one nine-column list. Pending Qt events are processed
 * inside each timed round, so the work a change leaves queued is counted too.
 */
#include <benchmark/benchmark.h>

#include <QApplication>

#include "runtime/list_sort.h"
#include "runtime/list_view.h"
#include "runtime/window.h"
#include "tests/support/qt_application.h"
#include "text/encoding.h"

// A friends list of 100,000 rows, shown, as the game fills and sorts it.

namespace {

constexpr int kRows = 100'000;

std::unique_ptr<Window> friendsWindow() {
    // The Qt application must exist before any widget is made.
    ensureQtApplication();
    ControlLayout list;
    list.kind = ControlKind::ListView;
    list.name = "list";
    list.id = 1;
    list.width = 574;
    list.height = 224;
    for (const char* title :
         {"Voxa号码", "Voxa昵称", "现金", "汽车总价", "经验", "卫生", "车位", "全部金钱", "爱心"})
        list.columns.push_back(ListColumn{utf8ToLocal(title), 1, 60, -1});
    // Index 7, the 全部金钱 column, gets zero width; its cells are still filled in every row.
    list.columns[7].width = 0;
    WindowLayout layout;
    layout.name = "main";
    layout.width = 600;
    layout.height = 300;
    layout.controls = {list};
    auto window = std::make_unique<Window>(layout);
    window->show();
    return window;
}

std::vector<std::string> friendRow(int i) {
    // Pseudo-random but fixed figures, a Chinese nickname, many ties in the small columns.
    const unsigned mixed = static_cast<unsigned>(i) * 2654435761u;
    return {std::to_string(10000 + i),       utf8ToLocal("好友") + std::to_string(i % 977),
            std::to_string(mixed % 1000000), std::to_string(mixed % 777777),
            std::to_string(mixed % 5000),    std::to_string(i % 100),
            std::to_string(i % 12),          std::to_string(mixed % 9999999),
            std::to_string(i % 50)};
}

void fillByRows(ListView& list) {
    for (int i = 0; i < kRows; ++i)
        list.addRow(friendRow(i));
}

void BM_AddRowOneByOne(benchmark::State& state) {
    auto window = friendsWindow();
    auto& list = window->control<ListView>("list");
    for (auto _ : state) {
        // Cleared first, so each round fills from empty.
        list.clear();
        fillByRows(list);
        QApplication::processEvents();
    }
    state.counters["rows"] = list.rowCount();
}
BENCHMARK(BM_AddRowOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplaceAllRows(benchmark::State& state) {
    auto window = friendsWindow();
    auto& list = window->control<ListView>("list");
    for (auto _ : state) {
        // The rows are built inside the timed loop, as in the one-by-one case, so both figures
        // include making the strings.
        std::vector<ListRow> rows;
        rows.reserve(kRows);
        for (int i = 0; i < kRows; ++i)
            rows.push_back(ListRow{friendRow(i), 0, -1});
        list.setRows(std::move(rows));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ReplaceAllRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Sorts by a number column (0) and by the nickname as text (1), each from the
// filled order, with a row selected.
void BM_SortListRows(benchmark::State& state) {
    // range(0) is the column and range(1) the sort type: {4, 0} sorts the 经验 column and {1, 1} the
    // nickname.
    const int column = static_cast<int>(state.range(0));
    const int type = static_cast<int>(state.range(1));
    auto window = friendsWindow();
    auto& list = window->control<ListView>("list");
    int64_t reported = 0;
    for (auto _ : state) {
        // The refill and the selection are untimed, so every timed sort starts from the filled
        // order with row 50,000 selected.
        state.PauseTiming();
        list.clear();
        fillByRows(list);
        list.selectRow(kRows / 2);
        state.ResumeTiming();
        reported = sortListRows(list, column, type);
        QApplication::processEvents();
    }
    // This holds only the value sortListRows returned in the last round.
    state.counters["reported_ms"] = static_cast<double>(reported);
}
BENCHMARK(BM_SortListRows)
    ->Args({4, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
