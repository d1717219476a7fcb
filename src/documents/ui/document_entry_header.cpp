// The entry window's header: the title with the document's number and state, and the row of
// header fields (date, the warehouses or reason picked from lists, the handler, the party) with
// the choosers behind them.
#include "documents/ui/document_entry_window.h"

#include "app/prompter.h"
#include "app/data/schema.h"
#include "documents/ui/document_entry_parts.h"
#include "master/ui/lookup_list_window.h"
#include "master/ui/partner_picker.h"
#include "master/ui/tfyg2.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

using EntryParts::labelled;
using EntryParts::pickButton;

// The kind's name as the title, the state "新增"/"修改" left of it, "未审核" right, the number below.
QLayout *DocumentEntryWindow::buildTitle()
{
    auto *title = new QLabel(kind().name, this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont tf = title->font();
    tf.setPointSize(tf.pointSize() + 6);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    ztbj_ = new QLabel(this);
    ztbj_->setObjectName(QStringLiteral("ztbj"));
    auto *shbj = new QLabel(schema::ApprovalFlag::NotApproved, this);
    shbj->setObjectName(QStringLiteral("shbj"));
    shbj->setStyleSheet(QStringLiteral("color: red;"));
    QLineEdit *dh = field(QStringLiteral("dh"));
    dh->setAlignment(Qt::AlignCenter);
    dh->setFocusPolicy(Qt::NoFocus);
    dh->setMaximumWidth(200);

    auto *top = new QGridLayout;
    top->addWidget(ztbj_, 0, 0);
    top->addWidget(title, 0, 1);
    top->addWidget(shbj, 0, 2, Qt::AlignRight);
    top->addWidget(dh, 1, 1, Qt::AlignHCenter);
    return top;
}

// Date, the list fields before the handler, the handler, those after it, the party. Double-click
// on a picked field opens its chooser; leaving an empty warehouse is refused (eventFilter).
QLayout *DocumentEntryWindow::buildHeaderRow()
{
    auto *head = new QHBoxLayout;
    QLineEdit *jsr = field(QStringLiteral("jsr"));
    QLineEdit *party = field(kind().partyColumn);
    auto *pickJsr = pickButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("选择经办人"));
    labelled(head, QStringLiteral("日期"), date_);
    auto listRow = [&](bool afterHandler) {
        for (int i = 0; i < config_.listFields.size(); ++i) {
            const ListField &f = config_.listFields[i];
            if (f.afterHandler != afterHandler) continue;
            auto *pick = pickButton(this, QStringLiteral("SpeedButton%1").arg(4 + i), f.hint);
            labelled(head, f.caption, field(f.column), pick);
            connect(pick, &QToolButton::clicked, this, [this, i] { openList(config_.listFields[i]); });
            field(f.column)->installEventFilter(this);
        }
    };
    listRow(false);
    labelled(head, QStringLiteral("经办人"), jsr, pickJsr);
    listRow(true);
    if (party) {
        auto *pickParty = pickButton(this, QStringLiteral("SpeedButton2"), config_.partyPickHint);
        labelled(head, config_.partyCaption, party, pickParty);
        connect(pickParty, &QToolButton::clicked, this, &DocumentEntryWindow::openPartyPicker);
        party->installEventFilter(this);
    }
    jsr->installEventFilter(this);
    connect(pickJsr, &QToolButton::clicked, this, &DocumentEntryWindow::openHandlerPicker);
    return head;
}

void DocumentEntryWindow::setField(const QString &name, const QString &text) const
{
    if (QLineEdit *e = field(name)) e->setText(text);
}

const ListField *DocumentEntryWindow::listField(const QString &column) const
{
    for (const ListField &f : config_.listFields)
        if (f.column == column) return &f;
    return nullptr;
}

QString DocumentEntryWindow::goodsWarehouseColumn() const { return kind().goodsWarehouseColumn; }

void DocumentEntryWindow::openList(const ListField &f)
{
    pickedField_ = f.column;
    openLookupList(f.list, f.mark.isEmpty() ? config_.mark : f.mark, *this, this);
}

void DocumentEntryWindow::lookupChosen(LookupKind, const QString &, const QString &value)
{
    if (listField(pickedField_)) field(pickedField_)->setText(value);
}

void DocumentEntryWindow::openHandlerPicker()
{
    TFyg2 picker(this);
    picker.setCaller(this, config_.mark);
    pickedField_ = QStringLiteral("jsr");
    picker.exec();
}

void DocumentEntryWindow::openPartyPicker()
{
    if (!config_.partyPicker) return;
    std::unique_ptr<PartnerPicker> picker(config_.partyPicker(this));
    picker->setCaller(this, config_.mark);
    pickedField_ = kind().partyColumn;
    picker->exec();
}

void DocumentEntryWindow::partnerChosen(const QString &, const QString &name)
{
    if (QLineEdit *e = field(pickedField_)) e->setText(name);
}

bool DocumentEntryWindow::eventFilter(QObject *watched, QEvent *e)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && e->type() == QEvent::MouseButtonDblClick) {
        const QString name = edit->objectName();
        if (const ListField *f = listField(name)) openList(*f);
        else if (name == u"jsr") openHandlerPicker();
        else openPartyPicker();
        return true;
    }
    // Every line goes into (or out of) the document's warehouse: the operator may not walk away
    // from an empty one within the window (a chooser or message opening is not walking away).
    const ListField *lf = edit ? listField(edit->objectName()) : nullptr;
    if (lf && lf->refusedWhenLeftEmpty && e->type() == QEvent::FocusOut && !closing_ && edit->text().isEmpty()) {
        QWidget *to = QApplication::focusWidget();
        if (to && to != edit && isAncestorOf(to)) {
            prompt().info(kind().requiredMessage(lf->column));
            QPointer<QLineEdit> ck(edit);
            QTimer::singleShot(0, edit, [ck] {
                if (ck) ck->setFocus();
            });
        }
    }
    return QWidget::eventFilter(watched, e);
}
