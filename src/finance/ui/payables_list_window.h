// The payables or receivables list (TFyffx1 / TFysfx1): every approved document still open,
// the total of the debts, debts owed back in red, "查单", query, print and export.
#pragma once

#include "finance/payables.h"
#include "finance/ui/payables_query_dialog.h"
#include "finance/ui/settlement_list_frame.h"

#include <functional>
#include <memory>

// The side a payables list reads, and the query dialog it opens.
struct PayablesListConfig {
    SettlementKind side;
    std::function<std::unique_ptr<PayablesQueryDialog>(QWidget *parent)> queryDialog;
};

class PayablesListWindow : public MoneyListFrame {
    Q_OBJECT
public:
    const SettlementConfig &config() const { return book_.config(); }

    void viewClicked();
    void queryClicked();
    void printClicked();
    void runQuery(const PayablesFilter &f);
    ReportData reportData() const;

protected:
    PayablesListWindow(PayablesListConfig windows, QWidget *parent);
    void opened() override;
    void rowsComplete() override;

private:
    PayablesListConfig windows_;
    PayablesBook book_;
    const PayablesTexts &texts_;
};

