// The entry window's lines: the grid of the document's lines with its menu, the entry row
// below it (code, name, price, quantity, F10–F12), and what adds, changes and removes a line.
// The line itself is made by LineBuilder; the book is written through the window's OpenDocumentLines.
#include "documents/ui/document_entry_window.h"

#include "app/data/dm1.h"
#include "app/prompter.h"
#include "app/widgets/number_field.h"
#include "app/widgets/record_table_model.h"
#include "documents/document_service.h"
#include "documents/entry_queries.h"
#include "documents/ui/document_entry_parts.h"
#include "documents/ui/tfxgmx1.h"
#include "documents/ui/tfxgmx4.h"
#include "master/ui/tfsp2.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using EntryParts::setIfChanged;
using EntryParts::valueOf;

QWidget *DocumentEntryWindow::buildGrid()
{
    const DocumentKind &k = kind();
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setToolTip(QStringLiteral("双点列表可修改明细"));
    // Cells never edit in place; a line changes only through changeLine, which a double-click on
    // the grid opens for the current row.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    // Click focus only, so Tab and the Enter walk skip the grid and stay on the entry fields.
    grid_->setFocusPolicy(Qt::ClickFocus);
    model_ = new RecordTableModel({{"txm", "编码"},
                                   {"ppgg", "商品名称"},
                                   {"dw", "单位"},
                                   {"sl", "数量", RecordTableModel::Quantity},
                                   {"jg", "单价", RecordTableModel::Amount},
                                   {"zk", "折扣", RecordTableModel::Amount, k.linesHaveDiscount},
                                   {"je", "金额", RecordTableModel::Amount}},
                                  this);
    model_->redRowsWhenNegative(QStringLiteral("sl"));   // goods returned
    grid_->setModel(model_);
    // Columns flagged not visible are hidden, which leaves the discount column out unless the
    // kind's lines carry a discount.
    for (int c = 0; c < model_->columnCount(); ++c) grid_->setColumnHidden(c, !model_->columns()[c].visible);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Column 1 is the goods name, the widest text; the last visible column, the amount, takes the
    // remaining width.
    grid_->setColumnWidth(1, 220);
    connect(grid_, &QTableView::doubleClicked, this, [this] { changeLine(); });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *gridMenu = new QMenu(grid_);
    gridMenu->setObjectName(QStringLiteral("PopupMenu1"));
    gridMenu->addAction(QStringLiteral("删除明细"), this, &DocumentEntryWindow::deleteLine);
    if (k.linesHaveDiscount) gridMenu->addAction(QStringLiteral("整单折扣"), this, &DocumentEntryWindow::discountAll);
    // The position arrives in viewport coordinates, so it is mapped from the viewport, not the
    // view, to place the menu under the cursor.
    connect(grid_, &QWidget::customContextMenuRequested, gridMenu,
            [this, gridMenu](const QPoint &p) { gridMenu->popup(grid_->viewport()->mapToGlobal(p)); });
    return grid_;
}

// Code (its goods looked up as it is typed), name, price, quantity and the buttons F10–F12.
QLayout *DocumentEntryWindow::buildLineEntryRow()
{
    using EntryParts::button;
    using EntryParts::labelled;
    auto *entry = new QHBoxLayout;
    auto *pickGoods = EntryParts::pickButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("选择商品"));
    connect(pickGoods, &QToolButton::clicked, this, &DocumentEntryWindow::openGoodsPicker);
    labelled(entry, QStringLiteral("编码"), field(QStringLiteral("txm")), pickGoods);
    entry->addWidget(new QLabel(QStringLiteral("品名"), this));
    entry->addWidget(field(QStringLiteral("ppgg")), 3);
    labelled(entry, QStringLiteral("单价"), field(QStringLiteral("jg")));
    labelled(entry, QStringLiteral("数量"), field(QStringLiteral("sl")));
    auto *sb1 = button(this, QStringLiteral("SB1"), QStringLiteral("F10"), QStringLiteral("新增明细"));
    auto *sb2 = button(this, QStringLiteral("SB2"), QStringLiteral("F11"), QStringLiteral("删除明细"));
    auto *sb3 = button(this, QStringLiteral("SB3"), QStringLiteral("F12"), QStringLiteral("修改明细"));
    for (QPushButton *b : {sb1, sb2, sb3}) entry->addWidget(b);
    connect(sb1, &QPushButton::clicked, this, &DocumentEntryWindow::addLine);
    connect(sb2, &QPushButton::clicked, this, &DocumentEntryWindow::deleteLine);
    connect(sb3, &QPushButton::clicked, this, &DocumentEntryWindow::changeLine);
    // Every keystroke in the code reruns the lookup, so name, unit and price always show the goods
    // for the code as it now stands.
    connect(field(QStringLiteral("txm")), &QLineEdit::textChanged, this, &DocumentEntryWindow::lookUpCode);
    return entry;
}

QString DocumentEntryWindow::currentWarehouse() const { return field(goodsWarehouseColumn())->text(); }

void DocumentEntryWindow::openGoodsPicker()
{
    // When the picker does not open, focus moves to the warehouse field whose value the goods
    // belong to.
    if (!TFsp2::openFor(kind(), *this)) field(goodsWarehouseColumn())->setFocus();
}

void DocumentEntryWindow::lookUpCode()
{
    // The warehouse narrows the lookup only for kinds whose codes are per warehouse; otherwise the
    // code is looked up without one.
    const std::optional<QString> ck = kind().codeInWarehouse ? std::optional<QString>(currentWarehouse()) : std::nullopt;
    lookedUp_ = EntryQueries::goodsByCode(book(), field("txm")->text(), ck);
    const std::optional<GoodsRecord> &g = lookedUp_;
    field("ppgg")->setText(g ? g->ppgg : QString());
    field("dw")->setText(g ? g->dw : QString());
    // lookedUp_ is what addLine builds the line from, not the name field's text; with no match,
    // name and unit are cleared and the price resets to "0".
    field("jg")->setText(g ? g->text(kind().priceColumn) : QStringLiteral("0"));
}

void DocumentEntryWindow::addLine()
{
    QLineEdit *sl = field("sl"), *jg = field("jg");
    // Both number fields are finished before valueOf reads them, so partly typed text is settled
    // first.
    NumberField::finish(sl);
    NumberField::finish(jg);
    const LineBuilder::Built built = LineBuilder::keyed(kind(), lookedUp_, valueOf(sl), valueOf(jg));
    // A refused line adds nothing: the refusal shows its message and puts focus on the field it
    // names, so the operator can correct it there.
    if (!built) {
        built.refusal->show();
        field(built.refusal->field)->setFocus();
        return;
    }
    openLines_.add(*built.line);
    field("txm")->setFocus();
    // Clearing the code fires lookUpCode again, which refills name, unit and price from an empty
    // code for the next line.
    field("txm")->clear();
    recomputeTotals();
    // recomputeTotals has rebuilt the grid from openLines_, so the new line is its last row.
    grid_->selectRow(model_->rowCount() - 1);
}

// Unlike addLine, this neither recomputes the totals nor refreshes the grid.
void DocumentEntryWindow::appendGoodsLine(const DocumentLine &line) { openLines_.add(line); }

int DocumentEntryWindow::currentLine() const
{
    // With no current index, row 0 is used; the row is clamped to the last line, e.g. row 5 of 3
    // lines gives 2. deleteLine and changeLine check for an empty list before calling this.
    const int r = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    return std::clamp(r, 0, int(openLines_.lines().size()) - 1);
}

void DocumentEntryWindow::deleteLine()
{
    if (openLines_.lines().isEmpty()) {
        prompt().warn(QStringLiteral("没有明细可删除！"));
        return;
    }
    if (!prompt().confirm(QStringLiteral("确定要删除此明细么？"))) return;
    // When the book's copy of the document changed meanwhile, remove throws; the window shows the
    // book's version instead and skips recomputing the totals.
    try {
        openLines_.remove(currentLine());
    } catch (const DocumentChanged &changed) {
        showBookVersion(changed);
        return;
    }
    recomputeTotals();
}

void DocumentEntryWindow::changeLine()
{
    if (openLines_.lines().isEmpty()) {
        prompt().warn(QStringLiteral("没有明细可修改！"));
        return;
    }
    const int row = currentLine();
    TFxgmx1 d(kind(), config_.lineShape, this);
    d.setWindowTitle(config_.lineCaption);
    // The dialog edits openLines_ itself; afterwards the same row is selected again.
    d.edit(config_.lineMode, openLines_, row, *this);
    d.exec();
    grid_->selectRow(row);
}

void DocumentEntryWindow::discountAll()
{
    if (!kind().linesHaveDiscount) return;
    if (openLines_.lines().isEmpty()) {
        prompt().warn(QStringLiteral("没有明细可设置！"));
        return;
    }
    TFxgmx4 d(this);
    d.setWindowTitle(config_.discountCaption);
    d.edit(config_.lineMode, openLines_, *this);
    d.exec();
}

void DocumentEntryWindow::recomputeTotals()
{
    // hjje is wired to followDiscount for trade kinds, so a new total also recomputes payable and,
    // through it, paid.
    const DocumentTotals t = openLines_.totals();
    setIfChanged(field("hjsl"), t.hjsl.toPlain());
    setIfChanged(field("hjje"), t.hjje.toPlain());
    refreshGrid();
}

void DocumentEntryWindow::refreshGrid()
{
    // The model is rebuilt from openLines_ and the previous row reselected, clamped to the new
    // count: row 3 of 4 after a delete becomes row 2; no current index (-1) becomes row 0.
    const int row = grid_->currentIndex().row();
    model_->clearOpen();
    for (const DocumentLine &l : openLines_.lines())
        model_->appendRow({l.txm, l.ppgg, l.dw, l.sl, l.jg, l.zk, l.je});
    if (model_->rowCount() > 0) grid_->selectRow(std::clamp(row, 0, model_->rowCount() - 1));
}
