/*
 * Builds the strips under a report grid, with each widget parented to owner: a red-square legend
 * pushed to the right end of a given row, and a new, unparented row holding the "总计" label, an
 * optional note and count framed total panels.
 */
#include "app/widgets/report_bar.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace ReportBar {

void addRedLegend(QWidget *owner, QBoxLayout *row, const QString &legend)
{
    row->addStretch();
    auto *square = new QFrame(owner);
    square->setFixedSize(12, 12);
    square->setStyleSheet(QStringLiteral("background: red"));
    row->addWidget(square);
    row->addWidget(new QLabel(legend, owner));
}

QHBoxLayout *totalsRow(QWidget *owner, int count, const QString &initial, QList<QLabel *> *panels, const QString &note)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("总计"), owner));
    if (!note.isEmpty()) row->addWidget(new QLabel(note, owner));
    for (int i = 0; i < count; ++i) {
        auto *l = new QLabel(initial, owner);
        // The names run from Total1 up to the count, in the order the panels are appended to
        // panels.
        l->setObjectName(QStringLiteral("Total%1").arg(i + 1));
        l->setMinimumWidth(110);
        l->setFrameShape(QFrame::StyledPanel);
        panels->append(l);
        row->addWidget(l);
    }
    row->addStretch();
    return row;
}

} // namespace ReportBar
