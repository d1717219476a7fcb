/*
 * Sets up TFtjdbd1 as the stock-transfer entry window by passing DocumentEntryWindow a
 * configuration with two warehouse fields and no party.
 */
#include "documents/ui/tftjdbd1.h"

#include "documents/ui/tfxzdb1.h"

namespace {

EntryWindowConfig transfer()
{
    EntryWindowConfig c;
    c.type = DocType::Transfer;
    c.mark = QStringLiteral("tjdb");
    c.newCaption = QStringLiteral("新增库存调拨单");
    c.editCaption = QStringLiteral("修改库存调拨单");
    c.addOnEnter = QStringLiteral("sl");
    c.lineCaption = QStringLiteral("修改调拨明细");
    c.lineMode = QStringLiteral("dbmx");
    // An empty legend makes the line dialog leave out the label beside the quantity.
    c.lineShape = {QStringLiteral("TFxgmx3"), QString()};
    // Two warehouse lookups, outgoing ck1 and incoming ck2, each with its own mark.
    c.listFields = {{QStringLiteral("ck1"), QStringLiteral("调出仓库"), QStringLiteral("选择仓库"), QStringLiteral("tjdb1"),
                     LookupKind::Warehouse, false, true},
                    {QStringLiteral("ck2"), QStringLiteral("调入仓库"), QStringLiteral("选择仓库"), QStringLiteral("tjdb2"),
                     LookupKind::Warehouse, false, false}};
    c.afterDate = QStringLiteral("ck1");
    // Only ck2 and bz are listed, so ck1 is not among the fields cleared after a save.
    c.clearedAfterSave = {QStringLiteral("ck2"), QStringLiteral("bz")};
    c.noteEntersLine = true;
    c.chooser = [](QWidget *parent) -> HeldDocumentChooser * { return new TFxzdb1(parent); };
    return c;
}

} // namespace

TFtjdbd1::TFtjdbd1(QWidget *parent) : DocumentEntryWindow(transfer(), parent)
{
    setObjectName(QStringLiteral("TFtjdbd1"));
}
