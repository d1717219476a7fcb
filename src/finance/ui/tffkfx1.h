// The list of supplier payments "采购付款明细表".
#pragma once

#include "finance/ui/settlement_list_window.h"
#include "finance/ui/tfcxfkfx1.h"
#include "finance/ui/tftjfkfx1.h"

class TFfkfx1 : public SettlementListWindow {
    Q_OBJECT
public:
    // Sets up the shared settlement list for payments. The factories build TFtjfkfx1, the payment
    // entry dialog, and TFcxfkfx1, each under the widget they are given.
    explicit TFfkfx1(QWidget *parent = nullptr)
        : SettlementListWindow({SettlementKind::Payment,
                                [](QWidget *p) { return std::make_unique<TFtjfkfx1>(p); },
                                [](QWidget *p) { return std::make_unique<TFcxfkfx1>(p); }},
                               parent)
    {
        setObjectName(QStringLiteral("TFfkfx1"));
    }
};
