// The parts every report window has around its grid besides its buttons (ButtonRow): the red
// square with its legend, and the status line "总计" with the total panels.
#pragma once

#include <QList>
#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace ReportBar {

// A stretch, then the red square and its legend ("数量＜0：采购退货").
void addRedLegend(QWidget *owner, QBoxLayout *row, const QString &legend);

// "总计", an optional text, then `count` framed panels named Total1… reading `initial`.
QHBoxLayout *totalsRow(QWidget *owner, int count, const QString &initial, QList<QLabel *> *panels,
                       const QString &note = QString());

} // namespace ReportBar
