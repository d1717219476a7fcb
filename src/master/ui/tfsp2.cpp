/*
 * A goods picker window that one document window at a time uses to append lines. openPicker tracks
 * the single live picker through a QPointer, so it becomes null once the window is deleted on
 * close. openFor makes or brings up the picker and calls retarget, which records the caller's kind
 * and the caller itself and resets the panel to the caller's warehouse. chooseClick builds a line
 * from the current goods row and has the caller append it and recompute its totals.
 */
#include "master/ui/tfsp2.h"

#include "app/prompter.h"
#include "app/ui/tfmain1.h"
#include "app/widgets/key_flow.h"
#include "app/widgets/list_window.h"
#include "app/widgets/record_table_model.h"
#include "master/ui/goods_picker_panel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPointer<TFsp2> openPicker;
}

TFsp2::TFsp2(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFsp2"));
    setWindowTitle(QStringLiteral("选择商品资料"));
    setAttribute(Qt::WA_DeleteOnClose);
    panel_ = new GoodsPickerPanel(false, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel_);
    resize(820, 460);
    connect(panel_, &GoodsPickerPanel::chooseRequested, this, &TFsp2::chooseClick);
    connect(panel_->closeButton(), &QPushButton::clicked, this, [this] { KeyFlow::closeWindow(this); });
    KeyFlow::escCloses(this, panel_->closeButton());
    openPicker = this;
}

TFsp2::~TFsp2()
{
    // The pointer is cleared only if it still names this picker, so a newer picker stays
    // registered.
    if (openPicker == this) openPicker = nullptr;
}

TFsp2 *TFsp2::instance() { return openPicker; }

TFsp2 *TFsp2::openFor(const DocumentKind &kind, GoodsLineCaller &caller)
{
    if (caller.currentWarehouse().trimmed().isEmpty()) {
        prompt().info(kind.warehouseMissingMessage());
        return nullptr;
    }
    TFsp2 *picker = openPicker;
    if (TFmain1 *main = TFmain1::instance()) {
        picker = main->openChild<TFsp2>();
    } else if (!picker) {
        picker = new TFsp2;   // no main window (tests, tools): a window of its own
        picker->show();
    } else {
        picker->raise();
        picker->activateWindow();
    }
    picker->retarget(kind, caller);
    return picker;
}

void TFsp2::closeFor(const GoodsLineCaller &caller)
{
    if (openPicker && openPicker->caller_ == &caller) KeyFlow::closeWindow(openPicker);
}

void TFsp2::retarget(const DocumentKind &kind, GoodsLineCaller &caller)
{
    kind_ = &kind;
    caller_ = &caller;
    // A caller that is a QObject is watched through a QPointer. callerIsObject_ keeps "never a
    // QObject" apart from "a QObject that has since been deleted", and only the second stops
    // chooseClick.
    callerObject_ = dynamic_cast<QObject *>(&caller);
    callerIsObject_ = callerObject_ != nullptr;
    panel_->showPriceColumn(kind.priceColumn);
    panel_->setWarehouse(caller.currentWarehouse());
    panel_->clearSearch(false);
    panel_->showWarehouse();
    panel_->searchBox()->setFocus();
}

void TFsp2::chooseClick()
{
    if (!ListWindow::requireRows(panel_->model(), QStringLiteral("商品"), ListWindow::Choose)) return;
    // The pick is dropped when no target has been set or the caller object has been destroyed.
    if (!kind_ || !caller_ || (callerIsObject_ && !callerObject_)) return;
    GoodsRecord goods;
    // The panel fills goods from its current row, which requireRows has ensured exists.
    panel_->current(&goods);
    caller_->appendGoodsLine(LineBuilder::picked(*kind_, goods));
    caller_->recomputeTotals();
}
