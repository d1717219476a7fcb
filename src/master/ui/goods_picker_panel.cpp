/*
 * Shows goods of one warehouse for picking: a category tree on the left, a grid on the right and a
 * search box below. Typing in the search box reloads the grid with matches. Clicking a category
 * empties the box without a reload, then loads that category. Every reload selects the first row.
 * The warehouse in the read-only box scopes all of these loads. The owner reads the pick through
 * current after chooseRequested, and goods added from here join the grid only when saved into the
 * same warehouse.
 */
#include "master/ui/goods_picker_panel.h"

#include "app/data/dm1.h"
#include "app/widgets/button_row.h"
#include "app/widgets/key_flow.h"
#include "app/widgets/list_window.h"
#include "app/widgets/record_table_model.h"
#include "master/goods_picking.h"
#include "master/ui/goods_category_tree.h"
#include "master/ui/goods_grid.h"
#include "master/ui/tftjsp1.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

GoodsPickerPanel::GoodsPickerPanel(bool assembly, QWidget *parent) : QWidget(parent)
{
    tree_ = new GoodsCategoryTree(this);
    connect(tree_, &GoodsCategoryTree::categoryClicked, this, &GoodsPickerPanel::showCategory);
    // The assembly flag picks which column set GoodsGrid gives the picker.
    model_ = new RecordTableModel(GoodsGrid::pickerColumns(assembly), this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    ListWindow::setupGrid(grid_, model_);
    // Rows are six pixels taller than the font.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);

    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit2_ = new QLineEdit(this);
    edit2_->setObjectName(QStringLiteral("Edit2"));
    edit2_->setReadOnly(true);
    // Hidden box that only stores the text given to setMark and returned by mark.
    xzbj_ = new QLineEdit(this);
    xzbj_->setObjectName(QStringLiteral("xzbj"));
    xzbj_->hide();
    // Each keystroke reloads the grid with the matches in the current warehouse.
    connect(edit1_, &QLineEdit::textChanged, this, &GoodsPickerPanel::search);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("录入编码、品名、类别查询"), this));
    bottom->addWidget(edit1_, 2);
    bottom->addWidget(new QLabel(QStringLiteral("当前仓库"), this));
    bottom->addWidget(edit2_, 1);
    const auto buttons = ButtonRow::add(this, bottom, {{QStringLiteral("选择"), QStringLiteral("选择"), [this] { emit chooseRequested(); }},
                                                       {QStringLiteral("新增"), QStringLiteral("新增"), [this] { addClick(); }},
                                                       {QStringLiteral("关闭"), QStringLiteral("关闭")}});
    choose_ = buttons.value(QStringLiteral("选择"));
    close_ = buttons.value(QStringLiteral("关闭"));
    auto *split = new QSplitter(this);
    split->addWidget(tree_);
    split->addWidget(grid_);
    split->setStretchFactor(1, 1);
    split->setSizes({140, 660});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
    layout->addLayout(bottom);

    KeyFlow::gridActivates(grid_, choose_);
    // The search box is the only field: Enter there chooses what the search found.
    KeyFlow::enterMovesFocus(this, choose_);
}

void GoodsPickerPanel::setMark(const QString &mark) { xzbj_->setText(mark); }
QString GoodsPickerPanel::mark() const { return xzbj_->text(); }
void GoodsPickerPanel::setWarehouse(const QString &ck) { edit2_->setText(ck); }
QString GoodsPickerPanel::warehouse() const { return edit2_->text(); }

void GoodsPickerPanel::loaded()
{
    // Selecting the first row gives the keyboard and current a row to start from. An empty result
    // leaves no current index.
    if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
}

void GoodsPickerPanel::showWarehouse()
{
    QSqlQuery q = GoodsCatalogue(book()).inWarehouse(warehouse());
    model_->load(q);
    loaded();
}

void GoodsPickerPanel::clearSearch(bool searchEmpty)
{
    // Signals are blocked while clearing, so the textChanged connection does not reload with an
    // empty search. The earlier blocking state is restored rather than simply switched off.
    const bool blocked = edit1_->blockSignals(true);
    edit1_->clear();
    edit1_->blockSignals(blocked);
    // With searchEmpty set, the grid is reloaded once, explicitly, with an empty search.
    if (searchEmpty) search(QString());
}

void GoodsPickerPanel::search(const QString &text)
{
    model_->load(GoodsCatalogue(book()).search(warehouse(), text));
    loaded();
}

void GoodsPickerPanel::showCategory(const QString &category)
{
    // Passing false leaves the reload to the category query below, so the grid loads only once.
    clearSearch(false);
    QSqlQuery q = GoodsCatalogue(book()).inWarehouse(warehouse(), category);
    model_->load(q);
    loaded();
    // Focus moves to the grid, so the keyboard can go straight to a row.
    grid_->setFocus();
}

void GoodsPickerPanel::showPriceColumn(const QString &column)
{
    // Every price column the model has is hidden except the one named. A name that is not in the
    // price list hides them all.
    for (const QString &c : GoodsPicking::priceColumns()) {
        const int i = model_->columnOf(c);
        if (i >= 0) grid_->setColumnHidden(i, c != column);
    }
}

bool GoodsPickerPanel::current(GoodsRecord *r) const
{
    if (model_->rowCount() == 0) return false;
    // With no current index the first row is used, so a pick works before the operator moves in
    // the grid.
    const int row = grid_->currentIndex().row();
    *r = GoodsGrid::recordAt(*model_, row >= 0 ? row : 0);
    return true;
}

void GoodsPickerPanel::addSaved(const GoodsRecord &r)
{
    if (r.ck != warehouse()) return;   // a pick from here goes into this warehouse's document
    GoodsGrid::append(*model_, r);
}

void GoodsPickerPanel::addClick()
{
    // A modal add dialog on the stack. Goods it saves come back through addSaved while it is open.
    TFtjsp1 d(this);
    d.setAdding();
    connect(&d, &TFtjsp1::saved, this, &GoodsPickerPanel::addSaved);
    d.exec();
}
