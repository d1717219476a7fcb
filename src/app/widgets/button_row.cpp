/*
 * Makes named push buttons that Enter does not press, either one at a time or as a row added to a
 * box layout, with their click handlers connected and the buttons returned by object name.
 */
#include "app/widgets/button_row.h"

#include <QBoxLayout>
#include <QPushButton>

namespace ButtonRow {

QPushButton *button(QWidget *parent, const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QHash<QString, QPushButton *> add(QWidget *owner, QBoxLayout *row, const QList<Button> &buttons)
{
    QHash<QString, QPushButton *> out;
    for (const Button &wanted : buttons) {
        QPushButton *b = button(owner, wanted.caption, wanted.name);
        // The owner is the connection's context, so the handler goes away with the owner.
        if (wanted.run) QObject::connect(b, &QPushButton::clicked, owner, wanted.run);
        row->addWidget(b);
        // A repeated name keeps both buttons in the row, but the map returns only the last one.
        out.insert(wanted.name, b);
    }
    return out;
}

QList<Button> chooserRow(std::function<void()> query, std::function<void()> choose, std::function<void()> close)
{
    return {{ChooserQuery, QStringLiteral("查询"), std::move(query)},
            {ChooserChoose, QStringLiteral("选择"), std::move(choose)},
            {ChooserClose, QStringLiteral("关闭"), std::move(close)}};
}

} // namespace ButtonRow
