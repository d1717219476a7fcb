// The entry window's keyboard: where Enter goes from each field (through the header, into the
// goods, adding the line, on to approval) and the keys F5–F12 and Esc. The stops differ by the
// window's config (afterDate, addOnEnter, priceAdds, noteEntersLine), never by kind.
#include "documents/ui/document_entry_window.h"

#include "app/widgets/key_flow.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {
std::function<bool()> focusOn(QWidget *w)
{
    return [w] {
        w->setFocus(Qt::TabFocusReason);
        return true;
    };
}
} // namespace

// The header field Tab leaves for the note in a stock document: the party, else the last list
// field walked after the handler, else the handler.
QLineEdit *DocumentEntryWindow::lastOfHeader() const
{
    if (QLineEdit *party = field(kind().partyColumn)) return party;
    if (config_.listFields.last().afterHandler) return field(config_.listFields.last().column);
    return field(QStringLiteral("jsr"));
}

void DocumentEntryWindow::buildEnterWalk()
{
    QLineEdit *txm = field(QStringLiteral("txm"));
    QLineEdit *ppgg = field(QStringLiteral("ppgg"));
    QLineEdit *jg = field(QStringLiteral("jg"));
    QLineEdit *sl = field(QStringLiteral("sl"));
    QLineEdit *bz = field(QStringLiteral("bz"));
    QLineEdit *last = lastOfHeader();
    // A stock document's note is part of its header: Tab takes it after the last header field,
    // while Enter there goes on to the goods (and Enter in the note too).
    if (config_.noteEntersLine) {
        setTabOrder(last, bz);
        setTabOrder(bz, txm);
    }
    // A picked header field: Enter while empty opens its chooser.
    auto picked = [this, last, txm](QLineEdit *e, std::function<void()> open) {
        KeyFlow::onEnter(e, [this, e, open, last, txm] {
            if (e->text().isEmpty()) open();
            else if (e == last && config_.noteEntersLine) txm->setFocus(Qt::TabFocusReason);
            else return false;
            return true;
        });
    };
    KeyFlow::onEnter(date_, focusOn(field(config_.afterDate)));
    const ListField *firstList = nullptr;
    for (const ListField &f : config_.listFields)
        if (!f.afterHandler && !firstList) firstList = &f;
    KeyFlow::onEnter(field(QStringLiteral("dh")), focusOn(field(firstList->column)));
    for (const ListField &f : config_.listFields) picked(field(f.column), [this, f] { openList(f); });
    picked(field(QStringLiteral("jsr")), [this] { openHandlerPicker(); });
    if (QLineEdit *party = field(kind().partyColumn)) picked(party, [this] { openPartyPicker(); });

    // The goods: Enter in an empty name opens the picker, else goes to the field that adds.
    QLineEdit *adds = field(config_.addOnEnter);
    KeyFlow::onEnter(txm, [this, ppgg, adds] {
        if (ppgg->text().isEmpty()) openGoodsPicker();
        else adds->setFocus(Qt::TabFocusReason);
        return true;
    });
    KeyFlow::onEnter(ppgg, focusOn(sl));
    auto addsTheLine = [this] {
        addLine();
        return true;
    };
    if (config_.priceAdds) KeyFlow::onEnter(jg, addsTheLine);
    else if (adds != jg) KeyFlow::onEnter(jg, focusOn(sl));
    KeyFlow::onEnter(adds, addsTheLine);
    if (kind().hasMoney()) {
        KeyFlow::onEnter(field(QStringLiteral("yhe")), focusOn(bz));
        KeyFlow::onEnter(field(kind().payableColumn), focusOn(bz));
    }
    if (config_.noteEntersLine) KeyFlow::onEnter(bz, focusOn(txm));
    KeyFlow::enterMovesFocus(this, approveButton_);   // Enter in the note approves
}

void DocumentEntryWindow::buildFunctionKeys()
{
    KeyFlow::escCloses(this, closeButton_);
    KeyFlow::functionKeys(this, {{Qt::Key_F5, [this] { startClick(); }},
                                 {Qt::Key_F6, [this] { chooseHeld(); }},
                                 {Qt::Key_F7, [this] { printButton_->click(); }},
                                 {Qt::Key_F8, [this] { approveClick(); }},
                                 {Qt::Key_F9, [this] { holdClick(); }},
                                 {Qt::Key_F10, [this] { addLine(); }},
                                 {Qt::Key_F11, [this] { deleteLine(); }},
                                 {Qt::Key_F12, [this] { changeLine(); }}});
}
