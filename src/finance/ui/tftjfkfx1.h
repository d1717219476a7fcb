// Entry dialog of a supplier payment "新增付款" / "修改付款".
#pragma once

#include "finance/ui/settlement_entry_dialog.h"
#include "finance/ui/tfxzyf1.h"

class TFtjfkfx1 : public SettlementEntryDialog {
    Q_OBJECT
public:
    // Sets up the shared settlement entry dialog for payments. The factory builds a TFxzyf1 under
    // the widget it is given.
    explicit TFtjfkfx1(QWidget *parent = nullptr)
        : SettlementEntryDialog({SettlementKind::Payment,
                                 [](QWidget *p) { return std::make_unique<TFxzyf1>(p); }},
                                parent)
    {
        setObjectName(QStringLiteral("TFtjfkfx1"));
    }
};
