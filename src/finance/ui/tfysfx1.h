// The sales receivables "销售应收明细表".
#pragma once

#include "finance/ui/payables_list_window.h"
#include "finance/ui/tfcxysfx1.h"

class TFysfx1 : public PayablesListWindow {
    Q_OBJECT
public:
    // Sets up the shared payables list for collections. The factory builds the TFcxysfx1 dialog
    // under the widget it is given.
    explicit TFysfx1(QWidget *parent = nullptr)
        : PayablesListWindow({SettlementKind::Collection,
                              [](QWidget *p) { return std::make_unique<TFcxysfx1>(p); }},
                             parent)
    {
        setObjectName(QStringLiteral("TFysfx1"));
    }
};
