#include <gtest/gtest.h>
#include <memory>
#include <string>

#include <QAbstractItemModel>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include "runtime/list_view.h"
#include "runtime/window.h"
#include "tests/runtime/layouts.h"
#include "tests/support/qt_application.h"

namespace {

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureQtApplication();
        // The friends list's shape: a hidden column between shown ones.
        window = std::make_unique<Window>(windowOf(
            "主窗口", {listOf("超级列表框_好友列表", 1,
                              {{"Voxa号码", 80}, {"现金", 80}, {"全部金钱", 0}, {"爱心", 60}})}));
        list = &window->control<ListView>(utf8ToLocal("超级列表框_好友列表"));
        window->show();
    }

    std::unique_ptr<Window> window;
    ListView* list = nullptr;
};

TEST_F(ListViewTest, HiddenColumnKeepsItsPosition) {
    EXPECT_EQ(list->columnCount(), 4);
    EXPECT_TRUE(list->columnHidden(2));
    EXPECT_FALSE(list->columnHidden(3));
    EXPECT_EQ(list->columnTitle(3), utf8ToLocal("爱心"));

    int row = list->addRow({"10001", "500", "9000", "7"});
    EXPECT_EQ(list->cellText(row, 2), "9000");
    EXPECT_EQ(list->cellText(row, 3), "7");
    // What the player sees in the fourth column is still the fourth cell.
    QAbstractItemModel* model = list->view()->model();
    EXPECT_EQ(model->data(model->index(row, 3)).toString(), QStringLiteral("7"));

    // Replacing every row (as a sort or a reload does) keeps the columns' shape.
    list->setRows({ListRow{{"1", "2", "3", "4"}, 0, -1}});
    list->clear();
    EXPECT_TRUE(list->columnHidden(2));
    EXPECT_EQ(list->view()->header()->sectionSize(0), 80);

    list->setColumnWidth(2, 70);
    EXPECT_FALSE(list->columnHidden(2));
    row = list->addRow({"10001", "500", "9000", "7"});
    list->setColumnWidth(1, 0);
    EXPECT_TRUE(list->columnHidden(1));
    EXPECT_EQ(list->cellText(row, 1), "500");
}

TEST_F(ListViewTest, RowsGrowShrinkAndIgnoreOutsideAccess) {
    EXPECT_EQ(list->addRow({"a"}), 0);
    EXPECT_EQ(list->addRow({"c"}, -1, 3), 1);
    EXPECT_EQ(list->insertRow(1, {"b"}, -1, 2), 1);
    EXPECT_EQ(list->insertRow(99, {"d"}), 3); // past the end appends
    EXPECT_EQ(list->cellText(1, 0), "b");
    EXPECT_EQ(list->rowValue(2), 3);
    EXPECT_EQ(list->cellText(0, 3), ""); // missing cells are empty

    struct Outside {
        int row, column;
    };
    for (const Outside& at : {Outside{-1, 0}, Outside{4, 0}, Outside{0, -1}, Outside{0, 4}}) {
        list->setCellText(at.row, at.column, "x");
        EXPECT_EQ(list->cellText(at.row, at.column), "") << at.row << "," << at.column;
    }
    list->setRowValue(7, 1);
    EXPECT_EQ(list->rowValue(7), 0);
    EXPECT_FALSE(list->removeRow(4));

    EXPECT_TRUE(list->removeRow(0));
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->cellText(0, 0), "b");
    list->clear();
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(list->selectedRow(), -1);
}

// Rows of two cells, the row number and ten times it, counting the rows it
// makes.
class CountingRows : public ListRowSource {
public:
    CountingRows(size_t count, int& made) : count_(count), made_(made) {}
    size_t size() const override { return count_; }
    PackedTexts cells(size_t row) const override {
        ++made_;
        return {std::to_string(row), std::to_string(row * 10)};
    }

private:
    size_t count_;
    int& made_;
};

// A source's rows are made as they are read, drawing included, and read as
// rows of the list's own; the first change makes them all the list's own,
// and new rows let the source go.
TEST_F(ListViewTest, SourceRowsAreMadeWhenReadAndBecomeTheListsOwnOnAChange) {
    int made = 0;
    list->setRowSource(std::make_unique<CountingRows>(20000, made));
    QCoreApplication::processEvents();
    EXPECT_EQ(list->rowCount(), 20000);
    EXPECT_GT(made, 0) << "the rows in sight are drawn";
    EXPECT_LT(made, 1000) << "the others are not made";
    QAbstractItemModel* model = list->view()->model();
    EXPECT_EQ(model->data(model->index(19999, 1)).toString(), QStringLiteral("199990"));
    EXPECT_EQ(list->cellText(5, 0), "5");
    EXPECT_EQ(list->cellText(5, 3), "") << "a cell the source does not make";
    EXPECT_EQ(list->cellText(20000, 0), "");
    EXPECT_EQ(list->rowValue(5), 0);
    EXPECT_EQ(list->rowIcon(5), -1);

    list->setCellText(7, 1, "x");
    EXPECT_EQ(list->cellText(7, 1), "x");
    EXPECT_EQ(list->cellText(8, 1), "80");
    ASSERT_EQ(list->rows().size(), 20000u);
    EXPECT_EQ(list->rows()[19999].cells.size(), 4u) << "as many cells as columns";
    made = 0;
    EXPECT_EQ(list->cellText(9, 1), "90");
    EXPECT_EQ(made, 0) << "read from the list's own rows";

    list->setRowSource(std::make_unique<CountingRows>(3, made));
    EXPECT_EQ(list->addRow({"z"}), 3);
    EXPECT_EQ(list->cellText(2, 1), "20");
    list->setRowSource(std::make_unique<CountingRows>(3, made));
    list->setRows({ListRow{{"a"}, 0, -1}});
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->cellText(0, 0), "a");
}

TEST_F(ListViewTest, ShowsGbkCellsAsTheirCharacters) {
    const int row = list->addRow({utf8ToLocal("张三"), utf8ToLocal("12万3456")});
    QAbstractItemModel* model = list->view()->model();
    EXPECT_EQ(model->data(model->index(row, 0)).toString(), QString::fromUtf8("张三"));
    list->setCellText(row, 1, utf8ToLocal("停车"));
    EXPECT_EQ(model->data(model->index(row, 1)).toString(), QString::fromUtf8("停车"));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Voxa号码"));
}

TEST_F(ListViewTest, SelectionFollowsTheProgramAndClears) {
    for (int i = 0; i < 5; ++i)
        list->addRow({std::to_string(i)});
    EXPECT_EQ(list->selectedRow(), -1);
    list->selectRow(3);
    EXPECT_EQ(list->selectedRow(), 3);
    list->selectRow(99);
    EXPECT_EQ(list->selectedRow(), -1);
    list->selectRow(1);
    list->setRows({});
    EXPECT_EQ(list->selectedRow(), -1);
}

TEST_F(ListViewTest, MouseOnRowsRunsRowEvents) {
    for (int i = 0; i < 3; ++i)
        list->addRow({std::to_string(i)});
    std::vector<std::pair<int, int>> seen; // event, row
    auto record = [&](const EventArgs& args) { seen.emplace_back(args.event, args.row); };
    list->onPicked(record);
    list->onRightClicked(record);
    list->onDoubleClicked(record);

    QTreeView* view = list->view();
    const QPoint second = view->visualRect(view->model()->index(1, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second);
    const QPoint third = view->visualRect(view->model()->index(2, 0)).center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, third,
                                 view->viewport()->mapToGlobal(third));
    QCoreApplication::sendEvent(view->viewport(), &rightClick);
    // Below the last row: no row event.
    const QPoint empty(5, view->viewport()->height() - 2);
    QContextMenuEvent nowhere(QContextMenuEvent::Mouse, empty,
                              view->viewport()->mapToGlobal(empty));
    QCoreApplication::sendEvent(view->viewport(), &nowhere);

    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), std::make_pair(4, 1));
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(-3, 1)), seen.end());
    EXPECT_EQ(seen.back(), std::make_pair(5, 2));
    // The right-clicked row becomes the selection the pop-up's items act on.
    EXPECT_EQ(list->selectedRow(), 2);
}

TEST_F(ListViewTest, RowIconsShowDefaultMarksOrOwnPictures) {
    const int row = list->addRow({"1"}, 0);
    list->addRow({"2"});
    QAbstractItemModel* model = list->view()->model();
    EXPECT_FALSE(model->data(model->index(row, 0), Qt::DecorationRole).isNull());
    EXPECT_TRUE(model->data(model->index(1, 0), Qt::DecorationRole).isNull());
    EXPECT_TRUE(model->data(model->index(row, 1), Qt::DecorationRole).isNull());
    EXPECT_EQ(list->addIcon("not a picture"), -1);
    list->setRowIcon(1, 1);
    EXPECT_EQ(list->rowIcon(1), 1);
}

} // namespace
