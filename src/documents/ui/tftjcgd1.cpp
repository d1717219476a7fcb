/*
 * Sets up TFtjcgd1 as the purchase entry window by passing a purchase configuration to
 * DocumentEntryWindow.
 */
#include "documents/ui/tftjcgd1.h"

#include "documents/ui/tfxzcg1.h"
#include "master/ui/tfghs2.h"

namespace {

EntryWindowConfig purchase()
{
    EntryWindowConfig c;
    c.type = DocType::Purchase;
    c.mark = QStringLiteral("tjcg");
    c.newCaption = QStringLiteral("新增采购入库单");
    c.editCaption = QStringLiteral("修改采购入库单");
    c.partyCaption = QStringLiteral("厂商");
    c.partyPickHint = QStringLiteral("选择厂商");
    c.payableHint = QStringLiteral("应付额＜0：表示应退款");
    c.paidHint = QStringLiteral("正负方向必须跟应付额一致");
    c.addOnEnter = QStringLiteral("sl");
    // lineShape is not set, so the default TFxgmx1 dialog name and its quantity legend apply.
    c.lineCaption = QStringLiteral("修改采购明细");
    c.discountCaption = QStringLiteral("采购单折扣率");
    // TFxgmx1::edit checks for cgmx and fills the quantity before the price when it loads a line.
    c.lineMode = QStringLiteral("cgmx");
    c.partyPicker = [](QWidget *parent) -> PartnerPicker * { return new TFghs2(parent); };
    c.chooser = [](QWidget *parent) -> HeldDocumentChooser * { return new TFxzcg1(parent); };
    return c;
}

} // namespace

TFtjcgd1::TFtjcgd1(QWidget *parent) : DocumentEntryWindow(purchase(), parent)
{
    setObjectName(QStringLiteral("TFtjcgd1"));
}
