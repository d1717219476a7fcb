// What the line and discount dialogs share: the rate rules, the mode label and the shape of
// the line dialog.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace LineDialogs {

inline const QString RateNotNumber = QStringLiteral("折扣率必须是数字！");
inline const QString NoRate = QStringLiteral("1.00");

// The hidden label ST1 that carries the caller's mode.
QLineEdit *modeLabel(QWidget *dialog);

} // namespace LineDialogs

// The line dialog a window opens: its name and the legend beside the quantity. What the
// operator may change in it is the kind's: a rate where lines carry one, a price of their own
// where the kind trades, a quantity below zero where it is signed.
struct LineDialogShape {
    QString name = QStringLiteral("TFxgmx1");
    QString legend = QStringLiteral("数量＜0：退货");
};
