// Entry dialog of a customer collection "新增收款" / "修改收款".
#pragma once

#include "finance/ui/settlement_entry_dialog.h"
#include "finance/ui/tfxzys1.h"

class TFtjskfx1 : public SettlementEntryDialog {
    Q_OBJECT
public:
    // Sets up the shared settlement entry dialog for collections. The factory builds a TFxzys1
    // under the widget it is given.
    explicit TFtjskfx1(QWidget *parent = nullptr)
        : SettlementEntryDialog({SettlementKind::Collection,
                                 [](QWidget *p) { return std::make_unique<TFxzys1>(p); }},
                                parent)
    {
        setObjectName(QStringLiteral("TFtjskfx1"));
    }
};
