/*
 * Shows rows of GBK texts in a flat, single-selection, read-only QTreeView. ListModel keeps the
 * rows either as its own vector or as a ListRowSource read on demand. Any edit, insert, removal,
 * reorder or full read first turns the source into own rows, while replace and show reset the
 * model as a whole. ListView checks indices before it calls the model, keeps the column widths,
 * and turns clicks and context-menu requests into events 4 and 5. Icons come from added pictures,
 * or, until one is added, from coloured round marks drawn for indices 0 to 5.
 */
#include "runtime/list_view.h"

#include <utility>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTreeView>

#include "runtime/picture.h"
#include "runtime/qt_text.h"

namespace {

// The cell an icon is laid out in; the view's icon size and the mark's proportions both come from
// it.
constexpr int kIconWidth = 16;
constexpr int kIconHeight = 15;

// A round mark, drawn at the size and pixel density it is shown at, so that
// it stays sharp on a high-density screen.
class MarkEngine : public QIconEngine {
public:
    explicit MarkEngine(QColor colour) : colour_(colour) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        // Two pixels in from a 16 x 15 cell, scaled to the rectangle.
        const qreal x = rect.width() / qreal(kIconWidth);
        const qreal y = rect.height() / qreal(kIconHeight);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(colour_);
        painter->setPen(QPen(colour_.darker(), qMin(x, y)));
        painter->drawEllipse(QRectF(rect.x() + 2 * x, rect.y() + 2 * y, (kIconWidth - 5) * x,
                                    (kIconHeight - 5) * y));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap mark(size);
        mark.fill(Qt::transparent);
        QPainter painter(&mark);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return mark;
    }

    QIconEngine* clone() const override { return new MarkEngine(colour_); }

private:
    QColor colour_;
};

// Marks drawn for icon indices while a view has no icons of its own.
QIcon defaultIcon(int index) {
    static const QColor colours[] = {QColor(40, 160, 60),  QColor(150, 150, 150),
                                     QColor(210, 50, 40),  QColor(50, 100, 210),
                                     QColor(230, 150, 30), QColor(140, 60, 170)};
    // Negative indices, and indices past the six colours, show no icon.
    if (index < 0 || index >= static_cast<int>(std::size(colours)))
        return {};
    return QIcon(new MarkEngine(colours[index]));
}

} // namespace

// Holds the rows as GBK texts, or a source that makes them; Qt strings are
// made only for the cells drawn.
class ListModel : public QAbstractTableModel {
public:
    ListModel(const std::vector<ListColumn>& columns, QObject* parent)
        : QAbstractTableModel(parent) {
        for (const ListColumn& column : columns) {
            titles_.push_back(toQString(column.title));
            // Alignment 1 is right-aligned and any other value is left-aligned; both are centred
            // vertically.
            alignments_.push_back(column.alignment == 1 ? Qt::AlignRight | Qt::AlignVCenter
                                                        : Qt::AlignLeft | Qt::AlignVCenter);
        }
    }

    int columns() const { return static_cast<int>(titles_.size()); }
    // While a source is shown, the count is the source's and rows_ is empty.
    int rows() const { return static_cast<int>(source_ ? source_->size() : rows_.size()); }
    bool hasRow(int row) const { return row >= 0 && row < rows(); }
    bool hasCell(int row, int column) const {
        return hasRow(row) && column >= 0 && column < columns();
    }
    // Non-const because a source is turned into own rows first, so the reference returned points
    // into rows_.
    const std::vector<ListRow>& allRows() {
        makeSourceRows();
        return rows_;
    }
    // A row for reading, valid until another row is read or the rows change.
    // A source's row is made once for all the cells of it that are read in a
    // row, as drawing reads them.
    const ListRow& row(int row) const {
        if (!source_)
            return rows_[static_cast<size_t>(row)];
        // made_ is mutable so that const reads from data can fill it; reading another row
        // overwrites it, which is why a returned reference lasts only until the next read.
        if (madeRow_ != row) {
            made_.cells = source_->cells(static_cast<size_t>(row));
            madeRow_ = row;
        }
        return made_;
    }
    const QString& title(int column) const { return titles_[static_cast<size_t>(column)]; }

    // One cell's text, without making a source's row when the source can
    // read it alone and the row has not been made for drawing.
    std::string cellText(int row, int column) const {
        // When drawing has just made this row, the cached cells are used instead of asking the
        // source again.
        if (source_ && madeRow_ != row)
            return source_->cell(static_cast<size_t>(row), static_cast<size_t>(column));
        return std::string(this->row(row).cells[static_cast<size_t>(column)]);
    }

    int insert(int at, ListRow row) {
        // An out-of-range position appends: with 3 rows, at 7 and at -1 both become 3.
        if (at < 0 || at > rows())
            at = rows();
        // rows_ must hold own rows before it can take an insertion.
        makeSourceRows();
        // Pads or cuts the new row to one cell per column, so data can index any column below
        // columns().
        fitToColumns(row);
        beginInsertRows(QModelIndex(), at, at);
        rows_.insert(rows_.begin() + at, std::move(row));
        endInsertRows();
        return at;
    }

    void remove(int at) {
        // The caller checks the index; ListView::removeRow does so with hasRow.
        makeSourceRows();
        beginRemoveRows(QModelIndex(), at, at);
        rows_.erase(rows_.begin() + at);
        endRemoveRows();
    }

    void replace(std::vector<ListRow> rows) {
        for (ListRow& row : rows)
            fitToColumns(row);
        beginResetModel();
        // The source is dropped inside the reset bracket, so the view never reads a half-changed
        // model.
        dropSource();
        rows_ = std::move(rows);
        endResetModel();
    }

    void show(std::unique_ptr<const ListRowSource> source) {
        beginResetModel();
        // Swapping with an empty vector releases the memory of rows_, which clear alone would
        // keep.
        std::vector<ListRow>().swap(rows_);
        dropSource();
        source_ = std::move(source);
        endResetModel();
    }

    // Moves the rows into the given order (former indices, each once).
    void reorder(const std::vector<size_t>& order) {
        makeSourceRows();
        // A model reset redraws every row. It also clears the view's selection, which sortListRows
        // restores afterwards.
        beginResetModel();
        std::vector<ListRow> moved;
        moved.reserve(order.size());
        // order must hold each former index exactly once; ListView::reorderRows checks this, since
        // a repeated index would move from a row already moved.
        for (size_t from : order)
            moved.push_back(std::move(rows_[from]));
        rows_ = std::move(moved);
        endResetModel();
    }

    void setCell(int row, int column, const std::string& text) {
        makeSourceRows();
        rows_[static_cast<size_t>(row)].cells.set(static_cast<size_t>(column), text);
        const QModelIndex at = index(row, column);
        emit dataChanged(at, at, {Qt::DisplayRole});
    }

    void setValue(int row, int64_t value) {
        makeSourceRows();
        // No dataChanged here, because the value is not shown in any role that data serves.
        rows_[static_cast<size_t>(row)].value = value;
    }

    void setIcon(int row, int icon) {
        makeSourceRows();
        rows_[static_cast<size_t>(row)].icon = icon;
        const QModelIndex at = index(row, 0);
        emit dataChanged(at, at, {Qt::DecorationRole});
    }

    int addIcon(const QIcon& icon) {
        // The first picture added replaces every default mark, so all icons in column 0 are
        // announced as changed.
        icons_.push_back(icon);
        if (rows() > 0)
            emit dataChanged(index(0, 0), index(rows() - 1, 0), {Qt::DecorationRole});
        // Example: the first picture returns 0; a row with icon 3 then shows nothing until four
        // pictures have been added.
        return static_cast<int>(icons_.size()) - 1;
    }

    // The icon a row with that index shows; null for none.
    QIcon icon(int index) const { return qvariant_cast<QIcon>(iconAt(index)); }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows(); }

    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : columns();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || !hasCell(index.row(), index.column()))
            return {};
        const ListRow& line = row(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return toQString(line.cells[static_cast<size_t>(index.column())]);
        case Qt::TextAlignmentRole:
            return QVariant(alignments_[static_cast<size_t>(index.column())]);
        case Qt::DecorationRole:
            // Only the first column carries a row's icon, and a negative index means none.
            if (index.column() == 0 && line.icon >= 0)
                return iconAt(line.icon);
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= columns())
            return {};
        if (role == Qt::DisplayRole)
            return titles_[static_cast<size_t>(section)];
        if (role == Qt::TextAlignmentRole)
            return QVariant(alignments_[static_cast<size_t>(section)]);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    }

private:
    // A row's cells, one per column: texts cut or padded with empty ones.
    void fitToColumns(ListRow& row) const { row.cells.resize(static_cast<size_t>(columns())); }

    // The source's rows made into rows of the list's own, the source let go:
    // the rows are the same, so the view is not told.
    void makeSourceRows() {
        if (!source_)
            return;
        const size_t count = source_->size();
        // Every row is made at once, as a complete list of own rows, before the source is dropped;
        // value and icon stay as a default ListRow has them.
        std::vector<ListRow> rows(count);
        for (size_t row = 0; row < count; ++row) {
            rows[row].cells = source_->cells(row);
            fitToColumns(rows[row]);
        }
        rows_ = std::move(rows);
        dropSource();
    }

    void dropSource() {
        source_.reset();
        // Clears the cache too, so a row made from an old source is never returned for a new one.
        made_ = ListRow();
        madeRow_ = -1;
    }

    QVariant iconAt(int icon) const {
        // Default marks are used only while no picture has been added.
        if (icons_.empty())
            return defaultIcon(icon);
        if (icon < static_cast<int>(icons_.size()))
            return icons_[static_cast<size_t>(icon)];
        return {};
    }

    std::vector<QString> titles_;
    std::vector<Qt::Alignment> alignments_;
    std::vector<ListRow> rows_;
    std::unique_ptr<const ListRowSource> source_;
    // The source's row read last, and its index (-1 for none).
    mutable ListRow made_;
    mutable int madeRow_ = -1;
    std::vector<QIcon> icons_;
};

ListView::ListView(const ControlLayout& layout, QWidget* parent)
    : Control(layout), view_(new QTreeView(parent)) {
    model_ = new ListModel(layout.columns, view_);
    view_->setModel(model_);
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only one row is selected at a time; selectedRow relies on this when it takes the first.
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setExpandsOnDoubleClick(false);
    view_->setIconSize(QSize(kIconWidth, kIconHeight));
    // A custom policy makes right-clicks arrive as customContextMenuRequested, which is handled
    // below.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    view_->header()->setStretchLastSection(false);
    view_->header()->setSectionsMovable(false);
    for (size_t c = 0; c < layout.columns.size(); ++c) {
        // widths_ gets its slot before setColumnWidth, which writes into it.
        widths_.push_back(0);
        setColumnWidth(static_cast<int>(c), layout.columns[c].width);
    }
    // Using view_ as the context object ends these connections when the view is destroyed.
    QObject::connect(view_, &QTreeView::clicked, view_, [this](const QModelIndex& index) {
        // Event 4 carries the clicked row; a click outside any row gives an invalid index and no
        // event.
        if (index.isValid())
            emitEvent(4, EventArgs{4, index.row()});
    });
    QObject::connect(view_, &QTreeView::customContextMenuRequested, view_,
                     [this](const QPoint& at) {
                         const int row = view_->indexAt(at).row();
                         // A right-click below the last row raises nothing.
                         if (row < 0)
                             return;
                         // The row is selected before event 5, so its handler can read it through
                         // selectedRow; the point is in the viewport's coordinates.
                         selectRow(row);
                         emitEvent(5, EventArgs{5, row, at.x(), at.y()});
                     });
    setWidget(view_, layout);
}

ListView::~ListView() = default;

int ListView::columnCount() const {
    return model_->columns();
}

std::string ListView::columnTitle(int column) const {
    if (column < 0 || column >= columnCount())
        return {};
    return fromQString(model_->title(column));
}

int ListView::columnWidth(int column) const {
    if (column < 0 || column >= columnCount())
        return 0;
    return widths_[static_cast<size_t>(column)];
}

void ListView::setColumnWidth(int column, int width) {
    if (column < 0 || column >= columnCount())
        return;
    // Widths are held to 0 .. 4096: -5 becomes 0, which hides the column, and 5000 becomes 4096.
    width = width > 0 ? (width < 4096 ? width : 4096) : 0;
    widths_[static_cast<size_t>(column)] = width;
    view_->header()->setSectionHidden(column, width == 0);
    // A hidden column keeps its previous section size for when it is shown again, while
    // columnWidth reports 0 for it.
    if (width > 0)
        view_->header()->resizeSection(column, width);
}

bool ListView::columnHidden(int column) const {
    return view_->header()->isSectionHidden(column);
}

int ListView::rowCount() const {
    return model_->rows();
}

int ListView::addRow(const std::vector<std::string>& cells, int icon, int64_t value) {
    // Index -1 appends; the model pads or cuts the cells to the column count.
    return model_->insert(-1, ListRow{cells, value, icon});
}

int ListView::insertRow(int at, const std::vector<std::string>& cells, int icon, int64_t value) {
    return model_->insert(at, ListRow{cells, value, icon});
}

bool ListView::removeRow(int row) {
    if (!model_->hasRow(row))
        return false;
    model_->remove(row);
    return true;
}

void ListView::clear() {
    model_->replace({});
}

std::string ListView::cellText(int row, int column) const {
    if (!model_->hasCell(row, column))
        return {};
    return model_->cellText(row, column);
}

void ListView::setCellText(int row, int column, const std::string& text) {
    if (model_->hasCell(row, column))
        model_->setCell(row, column, text);
}

int64_t ListView::rowValue(int row) const {
    // Rows outside the list read as value 0 here and as icon -1 below.
    return model_->hasRow(row) ? model_->row(row).value : 0;
}

void ListView::setRowValue(int row, int64_t value) {
    if (model_->hasRow(row))
        model_->setValue(row, value);
}

int ListView::rowIcon(int row) const {
    return model_->hasRow(row) ? model_->row(row).icon : -1;
}

void ListView::setRowIcon(int row, int icon) {
    if (model_->hasRow(row))
        model_->setIcon(row, icon);
}

int ListView::addIcon(const std::string& pictureBytes) {
    const QImage image = imageFromBytes(pictureBytes);
    // Bytes that are not a picture add nothing and return -1.
    if (image.isNull())
        return -1;
    return model_->addIcon(QIcon(QPixmap::fromImage(image)));
}

QIcon ListView::icon(int index) const {
    return model_->icon(index);
}

const std::vector<ListRow>& ListView::rows() const {
    return model_->allRows();
}

void ListView::setRows(std::vector<ListRow> rows) {
    model_->replace(std::move(rows));
}

void ListView::setRowSource(std::unique_ptr<const ListRowSource> source) {
    if (source)
        model_->show(std::move(source));
    else
        model_->replace({});
}

bool ListView::reorderRows(const std::vector<size_t>& order) {
    const size_t count = static_cast<size_t>(rowCount());
    if (order.size() != count)
        return false;
    // Checks that order is a permutation: with 3 rows, {2, 0, 1} passes, {0, 0, 1} fails at the
    // repeat, and {0, 3, 1} fails at the 3.
    std::vector<bool> seen(count, false);
    for (size_t row : order) {
        if (row >= count || seen[row])
            return false;
        seen[row] = true;
    }
    model_->reorder(order);
    return true;
}

int ListView::selectedRow() const {
    const QModelIndexList selected = view_->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListView::selectRow(int row) {
    QItemSelectionModel* selection = view_->selectionModel();
    if (!model_->hasRow(row)) {
        // An index outside the rows deselects everything, so -1 clears the selection.
        selection->clear();
        return;
    }
    // Makes the row current as well as selected, so keyboard moves start from it.
    selection->setCurrentIndex(model_->index(row, 0),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::ensureVisible(int row) {
    if (model_->hasRow(row))
        view_->scrollTo(model_->index(row, 0));
}

int ListView::rowAt(int x, int y) const {
    // Coordinates are in the viewport, the widget that inputWidget returns; the result is -1 when
    // no row is there.
    return view_->indexAt(QPoint(x, y)).row();
}

QWidget* ListView::inputWidget() const {
    return view_->viewport();
}
