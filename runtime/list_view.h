#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/control.h"
#include "text/packed_texts.h"

class ListModel;
class QIcon;
class QTreeView;

// One row of a list view: a GBK text per column (packed: a list may hold
// 100,000 rows), the row's attached integer value and its icon (an index into
// the view's icons, -1 for none).
struct ListRow {
    PackedTexts cells;
    int64_t value = 0;
    int icon = -1;
};

// Rows a list shows without holding them: each row's cells are made when the
// row is read, for drawing or by the program. A list of 100,000 rows shows
// some twenty at a time, and making every row up front costs more than
// reading the data they come from. Rows of a source have no value (0) and no
// icon (-1).
class ListRowSource {
public:
    virtual ~ListRowSource() = default;
    virtual size_t size() const = 0;
    // The cells of a row below size().
    virtual PackedTexts cells(size_t row) const = 0;
    // One cell of such a row; a source that can read one without making the
    // row says so here, for the program's reads of one column down the list.
    virtual std::string cell(size_t row, size_t column) const {
        return std::string(cells(row)[column]);
    }
};

// A list of rows in columns, as the game's lists show them. Rows and columns
// count from 0. A column of width 0 is hidden but keeps its place, so cells are
// always addressed by the column's position. Reads outside the rows or
// columns give "" or 0; writes there are ignored.
//
// Events: 4 a row is picked (clicked), 5 right-click on a row (the caller
// shows its pop-up menu), -3 double-click (args.row: the row, -1 for none).
class ListView : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::ListView;
    ListView(const ControlLayout& layout, QWidget* parent);
    ~ListView() override;

    int columnCount() const;
    std::string columnTitle(int column) const;
    int columnWidth(int column) const;
    // 0 hides the column.
    void setColumnWidth(int column, int width);
    bool columnHidden(int column) const;

    int rowCount() const;
    // Appends a row; missing cells are empty. Returns its index.
    int addRow(const std::vector<std::string>& cells = {}, int icon = -1, int64_t value = 0);
    // Inserts before `at` (appends when `at` is outside the rows). Returns its index.
    int insertRow(int at, const std::vector<std::string>& cells = {}, int icon = -1,
                  int64_t value = 0);
    bool removeRow(int row);
    void clear();

    std::string cellText(int row, int column) const;
    void setCellText(int row, int column, const std::string& text);
    int64_t rowValue(int row) const;
    void setRowValue(int row, int64_t value);
    int rowIcon(int row) const;
    void setRowIcon(int row, int icon);

    // Adds an icon (picture bytes; 16 x 15 shows best) and returns its index,
    // or -1 when the bytes are no picture. Without icons of its own a view
    // draws small coloured marks for the indices 0 to 5.
    int addIcon(const std::string& pictureBytes);
    // The icon rows with that index show (a default mark or a picture of the
    // view's own); null when there is none.
    QIcon icon(int index) const;

    // All rows at once, for fast reads and bulk replacement.
    const std::vector<ListRow>& rows() const;
    void setRows(std::vector<ListRow> rows);
    // Shows the source's rows in place of the list's own, each made when it
    // is read. The first change to the list (a row added, removed, written or
    // sorted, or rows() asked for) makes them all and lets the source go, so
    // that everything else behaves as with rows of its own.
    void setRowSource(std::unique_ptr<const ListRowSource> source);
    // Puts the rows in a new order, given as former row indices, each once;
    // the rows move whole, in one step. False (and nothing changed) when the
    // order does not name every row exactly once.
    bool reorderRows(const std::vector<size_t>& order);

    // The selected row, -1 for none; selecting -1 clears the selection.
    int selectedRow() const;
    void selectRow(int row);
    void ensureVisible(int row);

    // The row drawn at a point of the view's rows area, -1 for none.
    int rowAtPoint(int x, int y) const { return rowAt(x, y); }
    QTreeView* view() const { return view_; }

    void onPicked(EventHandler handler) { onEvent(4, std::move(handler)); }
    void onRightClicked(EventHandler handler) { onEvent(5, std::move(handler)); }
    void onDoubleClicked(EventHandler handler) { onEvent(kEventDoubleClick, std::move(handler)); }

protected:
    int rowAt(int x, int y) const override;
    QWidget* inputWidget() const override;

private:
    ListModel* model_; // owned by the view
    QTreeView* view_;
    std::vector<int> widths_;
};
