// The list of customer collections "销售收款明细表".
#pragma once

#include "finance/ui/settlement_list_window.h"
#include "finance/ui/tfcxskfx1.h"
#include "finance/ui/tftjskfx1.h"

class TFskfx1 : public SettlementListWindow {
    Q_OBJECT
public:
    // Sets up the shared settlement list for collections. The factories build TFtjskfx1, the
    // collection entry dialog, and TFcxskfx1, each under the widget they are given.
    explicit TFskfx1(QWidget *parent = nullptr)
        : SettlementListWindow({SettlementKind::Collection,
                                [](QWidget *p) { return std::make_unique<TFtjskfx1>(p); },
                                [](QWidget *p) { return std::make_unique<TFcxskfx1>(p); }},
                               parent)
    {
        setObjectName(QStringLiteral("TFskfx1"));
    }
};
