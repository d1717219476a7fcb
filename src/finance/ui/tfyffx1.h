// The purchase payables "采购应付明细表".
#pragma once

#include "finance/ui/payables_list_window.h"
#include "finance/ui/tfcxyffx1.h"

class TFyffx1 : public PayablesListWindow {
    Q_OBJECT
public:
    // Sets up the shared payables list for payments. The factory builds the TFcxyffx1 dialog under
    // the widget it is given.
    explicit TFyffx1(QWidget *parent = nullptr)
        : PayablesListWindow({SettlementKind::Payment,
                              [](QWidget *p) { return std::make_unique<TFcxyffx1>(p); }},
                             parent)
    {
        setObjectName(QStringLiteral("TFyffx1"));
    }
};
