/*
 * Sets up TFtjrkd1 as the stock-adjustment entry window: warehouse and reason lookups, no party,
 * and a line dialog named TFxgmx2 whose legend marks a negative quantity as outgoing.
 */
#include "documents/ui/tftjrkd1.h"

#include "documents/ui/tfxzrk1.h"

namespace {

EntryWindowConfig adjustment()
{
    EntryWindowConfig c;
    c.type = DocType::Adjustment;
    c.mark = QStringLiteral("tjrk");
    c.newCaption = QStringLiteral("新增库存异动单");
    c.editCaption = QStringLiteral("修改库存异动单");
    c.addOnEnter = QStringLiteral("sl");
    c.lineCaption = QStringLiteral("修改异动明细");
    c.lineMode = QStringLiteral("rkmx");
    // The dialog name and legend replace the LineDialogShape defaults.
    c.lineShape = {QStringLiteral("TFxgmx2"), QStringLiteral("数量＜0：出库")};
    // Both lookups leave the mark empty, unlike the transfer window's fields.
    c.listFields = {{QStringLiteral("ck"), QStringLiteral("仓库"), QStringLiteral("选择仓库"), {}, LookupKind::Warehouse, false, true},
                    {QStringLiteral("lx"), QStringLiteral("异动原因"), QStringLiteral("选择异动原因"), {},
                     LookupKind::AdjustmentReason, true, false}};
    c.afterDate = QStringLiteral("ck");
    c.explanation = QStringLiteral("    数量＞0：入库    数量＜0：出库");
    // The warehouse is not listed here, while the reason and the note are.
    c.clearedAfterSave = {QStringLiteral("lx"), QStringLiteral("bz")};
    c.noteEntersLine = true;
    c.chooser = [](QWidget *parent) -> HeldDocumentChooser * { return new TFxzrk1(parent); };
    return c;
}

} // namespace

TFtjrkd1::TFtjrkd1(QWidget *parent) : DocumentEntryWindow(adjustment(), parent)
{
    setObjectName(QStringLiteral("TFtjrkd1"));
}
