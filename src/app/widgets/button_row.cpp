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
    for (const Button &spec : buttons) {
        QPushButton *b = button(owner, spec.caption, spec.name);
        if (spec.run) QObject::connect(b, &QPushButton::clicked, owner, spec.run);
        row->addWidget(b);
        out.insert(spec.name, b);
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
