#include <algorithm>
#include <gtest/gtest.h>

#include "runtime/list_sort.h"
#include "runtime/list_view.h"
#include "runtime/window.h"
#include "tests/runtime/layouts.h"
#include "tests/support/qt_application.h"

namespace {

class ListSortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureQtApplication();
        window = std::make_unique<Window>(windowOf(
            "主窗口",
            {listOf("超级列表框_好友列表", 1, {{"Voxa号码", 80}, {"经验", 51}, {"全部金钱", 0}})}));
        list = &window->control<ListView>(utf8ToLocal("超级列表框_好友列表"));
    }

    // Column 0 of every row, top to bottom.
    std::vector<std::string> names() const {
        std::vector<std::string> shown;
        for (int row = 0; row < list->rowCount(); ++row)
            shown.push_back(list->cellText(row, 0));
        return shown;
    }

    std::unique_ptr<Window> window;
    ListView* list = nullptr;
};

TEST_F(ListSortTest, RowsMoveWholeWithValuesAndIcons) {
    list->addRow({"a", "30", "3"}, 0, 11);
    list->addRow({"b", "100", "1"}, 1, 12);
    list->addRow({"c", " 9 ", "2"}, -1, 13);
    sortListRows(*list, 1, 0); // numbers: 9 < 30 < 100, blanks trimmed
    EXPECT_EQ(names(), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(list->cellText(0, 1), " 9 "); // cells keep their own text
    EXPECT_EQ(list->rowValue(1), 11);
    EXPECT_EQ(list->rowIcon(1), 0);
    EXPECT_EQ(list->rowIcon(2), 1);

    sortListRows(*list, 2, 0); // by the hidden column
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(ListSortTest, DescendingIsTheExactMirrorTiesIncluded) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"a", "5"}, {"b", "9"}, {"c", "5"}, {"d", "1"}, {"e", "5"}, {"f", "9"}};
    for (const auto& [name, experience] : rows)
        list->addRow({name, experience});
    sortListRows(*list, 1, 0, true, true);
    std::vector<std::string> ascending = names();
    // A row equal to the smallest key so far goes in front of it.
    EXPECT_EQ(ascending, (std::vector<std::string>{"d", "c", "a", "e", "b", "f"}));
    list->clear();
    for (const auto& [name, experience] : rows)
        list->addRow({name, experience});
    sortListRows(*list, 1, 0, true, false);
    std::reverse(ascending.begin(), ascending.end());
    EXPECT_EQ(names(), ascending);
}

TEST_F(ListSortTest, SelectedRowStaysSelected) {
    struct Case {
        const char* what;
        std::vector<int64_t> values;
        int selected;
        std::string expected; // column 0 of the row selected afterwards
        std::vector<int64_t> valuesAfterMark;
    };
    const std::vector<Case> cases = {
        {"unique value", {7, 8, 9}, 1, "b", {7, 8, 9}},
        {"value 0 is marked 1", {0, 0, 0}, 2, "c", {0, 0, 1}},
        {"first row carrying the mark wins", {4, 0, 4}, 0, "c", {4, 0, 4}},
    };
    for (const Case& c : cases) {
        list->clear();
        const std::vector<std::string> experience = {"20", "10", "5"};
        for (size_t i = 0; i < c.values.size(); ++i)
            list->addRow({std::string(1, static_cast<char>('a' + i)), experience[i]}, -1,
                         c.values[i]);
        list->selectRow(c.selected);
        sortListRows(*list, 1, 0); // c, b, a
        ASSERT_GE(list->selectedRow(), 0) << c.what;
        EXPECT_EQ(list->cellText(list->selectedRow(), 0), c.expected) << c.what;
        std::vector<int64_t> values;
        for (const char* name : {"a", "b", "c"})
            for (int row = 0; row < list->rowCount(); ++row)
                if (list->cellText(row, 0) == name)
                    values.push_back(list->rowValue(row));
        EXPECT_EQ(values, c.valuesAfterMark) << c.what;
    }
}

TEST_F(ListSortTest, NothingSelectedStaysUnselected) {
    list->addRow({"a", "2"});
    list->addRow({"b", "1"});
    sortListRows(*list, 1, 0);
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_EQ(list->rowValue(0), 0);
}

TEST_F(ListSortTest, LeavesTheListAloneWithoutRowsOrColumn) {
    EXPECT_GE(sortListRows(*list, 0, 1), 0);
    EXPECT_EQ(list->rowCount(), 0);
    list->addRow({"b"});
    list->addRow({"a"});
    for (int column : {-1, 3, 99}) {
        sortListRows(*list, column, 1);
        EXPECT_EQ(names(), (std::vector<std::string>{"b", "a"})) << column;
    }
    sortListRows(*list, 0, 42); // an unknown type sorts as text
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
}

} // namespace
