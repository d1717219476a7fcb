#include "documents/ui/document_entry_window.h"

#include "app/data/dm1.h"
#include "app/prompter.h"
#include "app/session.h"
#include "app/widgets/button_row.h"
#include "app/widgets/key_flow.h"
#include "app/widgets/number_field.h"
#include "app/widgets/text_field.h"
#include "documents/amount_checks.h"
#include "documents/document_numbering.h"
#include "documents/document_print.h"
#include "documents/document_service.h"
#include "documents/ui/document_entry_parts.h"
#include "documents/ui/held_document_chooser.h"
#include "master/company_info.h"
#include "master/ui/tfsp2.h"
#include "print/ui/print_preview.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

// The window in parts, each in its own file: the header (document_entry_header.cpp), the line
// grid and entry row (document_entry_lines.cpp), the amounts (document_entry_amounts.cpp) and
// the walk of Enter and the F-keys (document_entry_keys.cpp). Here: the fields, the commands,
// and a document's life from its number to its save.

using EntryParts::setIfChanged;
using EntryParts::valueOf;

namespace {
const QString NewMode = QStringLiteral("新增");
const QString HeldMode = QStringLiteral("修改");
} // namespace

namespace EntryParts {

void setIfChanged(QLineEdit *e, const QString &text)
{
    if (e->text() != text) e->setText(text);
}

Decimal valueOf(const QLineEdit *e) { return NumberField::value(e).value_or(Decimal()); }

QToolButton *pickButton(QWidget *parent, const QString &name, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("…"));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QString &hint)
{
    QPushButton *b = ButtonRow::button(parent, text, name);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void labelled(QBoxLayout *row, const QString &caption, QWidget *w, QWidget *pick)
{
    row->addWidget(new QLabel(caption, w->parentWidget()));
    row->addWidget(w, 1);
    if (pick) row->addWidget(pick);
}

} // namespace EntryParts

DocumentEntryWindow::DocumentEntryWindow(EntryWindowConfig config, QWidget *parent)
    : QWidget(parent), config_(std::move(config)), openLines_(book(), documentKind(config_.type))
{
    setAttribute(Qt::WA_DeleteOnClose);
    createFields();

    auto *left = new QVBoxLayout;
    left->addLayout(buildTitle());
    left->addLayout(buildHeaderRow());
    left->addWidget(buildGrid(), 1);
    left->addLayout(buildTotalsRow());
    left->addLayout(buildLineEntryRow());
    left->addLayout(buildAmountsRow());
    auto *all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(buildCommandColumn());

    connectAmountCascade();
    buildEnterWalk();
    buildFunctionKeys();
    TextField::guardAll(this);
    resize(980, 600);
    startDocument();
    if (!closing_) offerInterruptedLines();
}

DocumentEntryWindow::~DocumentEntryWindow()
{
    TFsp2::closeFor(*this);
}

// Created in the order Enter and Tab walk them; the kind decides which exist.
void DocumentEntryWindow::createFields()
{
    const DocumentKind &k = kind();
    date_ = new QDateEdit(this);
    date_->setObjectName(QStringLiteral("DateTimePicker1"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto make = [this](const QString &name, bool readOnly) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setReadOnly(readOnly);
        fields_.insert(name, e);
        return e;
    };
    make(QStringLiteral("dh"), true);
    for (const ListField &f : config_.listFields)
        if (!f.afterHandler) make(f.column, true);
    make(QStringLiteral("jsr"), true);
    for (const ListField &f : config_.listFields)
        if (f.afterHandler) make(f.column, true);
    if (!k.partyColumn.isEmpty()) make(k.partyColumn, !k.partyTyped)->setToolTip(config_.partyHint);
    make(QStringLiteral("txm"), false);
    make(QStringLiteral("ppgg"), true);
    make(QStringLiteral("dw"), true)->hide();
    NumberField::attach(make(QStringLiteral("jg"), false), NumberField::Unsigned);
    NumberField::attach(make(QStringLiteral("sl"), false), k.signedQuantity ? NumberField::Signed : NumberField::Unsigned);
    // Stock documents carry no money: no discount, payable or paid.
    if (k.hasMoney()) {
        QLineEdit *yhe = make(QStringLiteral("yhe"), false);
        make(k.payableColumn, true)->setToolTip(config_.payableHint);
        QLineEdit *paid = make(k.paidColumn, false);
        yhe->setToolTip(QStringLiteral("正负方向必须跟总金额一致"));
        paid->setToolTip(config_.paidHint);
        NumberField::attach(yhe, NumberField::Signed);
        NumberField::attach(paid, NumberField::Signed);
    }
    make(QStringLiteral("bz"), false);
    for (const char *total : {"hjsl", "hjje"}) {
        QLineEdit *e = make(QString::fromLatin1(total), true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setMaximumWidth(160);
        e->setAlignment(Qt::AlignRight);
    }
}

// F5–F9 and Esc as buttons down the right side; printing offers the layouts the kind has.
QLayout *DocumentEntryWindow::buildCommandColumn()
{
    using EntryParts::button;
    auto *bb1 = button(this, QStringLiteral("BB1"), QStringLiteral("开单-F5"), QStringLiteral("新增单据"));
    auto *bb2 = button(this, QStringLiteral("BB2"), QStringLiteral("取单-F6"), QStringLiteral("打开挂单"));
    printButton_ = button(this, QStringLiteral("BB3"), QStringLiteral("打印-F7"), QStringLiteral("打印单据"));
    approveButton_ = button(this, QStringLiteral("BB4"), QStringLiteral("结单-F8"), QStringLiteral("正式保存并审核，收款，过帐"));
    auto *bb5 = button(this, QStringLiteral("BB5"), QStringLiteral("挂单-F9"), QStringLiteral("临时保存不审核，不收款，不过帐"));
    closeButton_ = button(this, QStringLiteral("BB6"), QStringLiteral("关闭-ESC"), QString());
    auto *right = new QVBoxLayout;
    for (QPushButton *b : {bb1, bb2, printButton_, approveButton_, bb5, closeButton_}) right->addWidget(b);
    right->addStretch();
    connect(bb1, &QPushButton::clicked, this, &DocumentEntryWindow::startClick);
    connect(bb2, &QPushButton::clicked, this, &DocumentEntryWindow::chooseHeld);
    connect(approveButton_, &QPushButton::clicked, this, &DocumentEntryWindow::approveClick);
    connect(bb5, &QPushButton::clicked, this, &DocumentEntryWindow::holdClick);
    connect(closeButton_, &QPushButton::clicked, this, [this] { KeyFlow::closeWindow(this); });

    printMenu_ = new QMenu(printButton_);
    printMenu_->addAction(QStringLiteral("带编码打印"), this, [this] { print(true); });
    printMenu_->addAction(QStringLiteral("不带编码打印"), this, [this] { print(false); });
    connect(printButton_, &QPushButton::clicked, this, [this] {
        if (kind().printChoice()) printMenu_->popup(printButton_->mapToGlobal(QPoint(0, printButton_->height())));
        else print(true);
    });
    return right;
}

QString DocumentEntryWindow::mode() const { return ztbj_->text(); }

void DocumentEntryWindow::setCaptionFor(bool held)
{
    setWindowTitle(held ? config_.editCaption : config_.newCaption);
    ztbj_->setText(held ? HeldMode : NewMode);
}

// A fresh document: today's date, empty header, the next number of the day.
void DocumentEntryWindow::startDocument()
{
    setCaptionFor(false);
    date_->setDate(QDate::currentDate());
    for (const ListField &f : config_.listFields) field(f.column)->clear();
    for (const QString &f : {QStringLiteral("jsr"), kind().partyColumn, QStringLiteral("bz"), QStringLiteral("txm"),
                             QStringLiteral("ppgg"), QStringLiteral("dw")})
        setField(f, QString());
    for (const QString &f : {QStringLiteral("yhe"), kind().payableColumn, kind().paidColumn, QStringLiteral("sl"),
                             QStringLiteral("jg"), QStringLiteral("hjsl"), QStringLiteral("hjje")})
        setField(f, QStringLiteral("0"));
    field(goodsWarehouseColumn())->setFocus();
    if (!issueNumber(std::nullopt)) return;
    openLines_.startNew(field("dh")->text());
    refreshGrid();
}

// The day's next number, or after a save the one following the saved number. False when the
// day's numbers are used up: the window then closes.
bool DocumentEntryWindow::issueNumber(const std::optional<QString> &after)
{
    const QDate today = QDate::currentDate();
    const DocumentNumbering::Result r =
        after ? DocumentNumbering::following(kind(), *after, today) : DocumentNumbering::next(book(), kind(), today);
    if (r.outcome == DocumentNumbering::Outcome::DayLimit) {
        stopForDayLimit();
        return false;
    }
    if (r.outcome == DocumentNumbering::Outcome::Issued) field("dh")->setText(r.dh);
    return true;
}

void DocumentEntryWindow::stopForDayLimit()
{
    prompt().warn(DocumentNumbering::DayLimitMessage);
    closing_ = true;
    // The window may still be under construction: close it once the event loop has it.
    QPointer<DocumentEntryWindow> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) KeyFlow::closeWindow(self);
    });
}

// What a window of this kind left pending when it ended without saving (the program killed,
// the power or the connection lost) is offered once, as the window opens: taken, the lines
// belong to the document now shown; declined, they go. Lines it had marked deleted in a held
// document are that document's lines again either way.
void DocumentEntryWindow::offerInterruptedLines()
{
    const InterruptedLines found = InterruptedEntry::find(book(), kind());
    if (found.isEmpty()) return;
    const bool take = found.added > 0 && prompt().yesNo(found.question());
    openLines_.recover(found, take);
    recomputeTotals();
}

void DocumentEntryWindow::startClick()
{
    openLines_.discard();
    startDocument();
}

// ---- A held document --------------------------------------------------------------------

void DocumentEntryWindow::chooseHeld()
{
    if (!config_.chooser) return;
    std::unique_ptr<HeldDocumentChooser> chooser(config_.chooser(this));
    chooser->setPartyFilter(field(chooser->filterColumn()) ? field(chooser->filterColumn())->text() : QString());
    chooser->onChosen([this](const DocumentHeader &h) { takeUp(h); });
    chooser->exec();
}

void DocumentEntryWindow::takeUp(const DocumentHeader &chosen)
{
    // The window edits one document: what was pending for the one it showed goes.
    openLines_.discard();
    openLines_.takeUp(chosen.dh);
    setCaptionFor(true);
    // The header read with the lines: the one a save compares the book with.
    showHeader(openLines_.takenHeader().value_or(chosen));
}

void DocumentEntryWindow::showHeader(const DocumentHeader &h)
{
    const QDate rq = QDate::fromString(h.rq, QStringLiteral("yyyy-MM-dd"));
    date_->setDate(rq.isValid() ? rq : QDate::currentDate());
    setIfChanged(field("dh"), h.dh);
    for (const QString &c : kind().headerFieldColumns())
        if (QLineEdit *e = field(c)) setIfChanged(e, h.field(c));
    setIfChanged(field("jsr"), h.jsr);
    setIfChanged(field("bz"), h.bz);
    if (kind().hasMoney()) {
        // Shown as the operator would have left them: an older book may hold four decimals.
        setIfChanged(field("yhe"), NumberField::normalizedText(h.yhe.toPlain()));
        setIfChanged(field(kind().payableColumn), NumberField::normalizedText(h.payable.toPlain()));
        setIfChanged(field(kind().paidColumn), NumberField::normalizedText(h.paid.toPlain()));
    }
    setIfChanged(field("hjsl"), h.hjsl.toPlain());
    setIfChanged(field("hjje"), h.hjje.toPlain());
    refreshGrid();
}

// Another counter changed the held document: nothing of this window's was saved, and it now
// shows the book's header and lines with its own pending line changes on top.
void DocumentEntryWindow::showBookVersion(const DocumentChanged &changed)
{
    openLines_.reload();
    if (openLines_.takenHeader()) showHeader(*openLines_.takenHeader());
    recomputeTotals();
    prompt().warn(changed.text());
}

// ---- Saving and printing ------------------------------------------------------------------

DocumentHeader DocumentEntryWindow::currentHeader() const
{
    DocumentHeader h;
    h.dh = field("dh")->text();
    h.rq = dateText(date_->date());
    for (const QString &c : kind().headerFieldColumns())
        if (QLineEdit *e = field(c)) h.setField(c, e->text());
    h.jsr = field("jsr")->text();
    h.bz = field("bz")->text();
    const DocumentTotals t = openLines_.totals();
    h.hjsl = t.hjsl;
    h.hjje = t.hjje;
    if (kind().hasMoney()) {
        h.yhe = valueOf(field("yhe"));
        h.payable = valueOf(field(kind().payableColumn));
        h.paid = valueOf(field(kind().paidColumn));
    }
    return h;
}

void DocumentEntryWindow::holdClick() { save(false); }

void DocumentEntryWindow::approveClick() { save(true); }

void DocumentEntryWindow::save(bool approve)
{
    if (closing_) return;
    // Only the field still being typed is reformatted here: the ones left were reformatted on
    // leaving, and doing it again now would let the discount's cascade overwrite the paid amount.
    NumberField::finishFocused(this);
    const DocumentHeader h = currentHeader();
    if (const auto refusal = AmountChecks::beforeSave(kind(), h, openLines_.lines().size())) {
        refusal->show();
        if (QLineEdit *e = field(refusal->field)) e->setFocus();
        return;
    }
    const bool held = openLines_.editingHeld();
    QString saved;
    try {
        saved = DocumentService(book(), kind()).save(h, openLines_, approve, QDate::currentDate());
    } catch (const DocumentChanged &changed) {
        showBookVersion(changed);
        return;
    }
    if (saved != h.dh) prompt().info(QStringLiteral("单号%1已被占用，本单已保存为%2！").arg(h.dh, saved));
    if (held) {
        startDocument();
        return;
    }
    // The next document of the same round: the date, the first warehouse and the handler stay.
    const QStringList cleared = config_.clearedAfterSave.isEmpty() ? QStringList{kind().partyColumn} : config_.clearedAfterSave;
    for (const QString &f : cleared) field(f)->clear();
    for (const QString &f : {QStringLiteral("yhe"), kind().payableColumn, kind().paidColumn, QStringLiteral("hjsl"),
                             QStringLiteral("hjje"), QStringLiteral("sl"), QStringLiteral("jg")})
        setField(f, QStringLiteral("0"));
    for (const QString &f : {QStringLiteral("txm"), QStringLiteral("ppgg"), QStringLiteral("dw")}) field(f)->clear();
    if (!issueNumber(saved)) return;
    openLines_.startNew(field("dh")->text());
    refreshGrid();
    field(cleared.first())->setFocus();
}

void DocumentEntryWindow::print(bool withCodes)
{
    NumberField::finishFocused(this);
    const DocumentHeader h = currentHeader();
    if (const auto refusal = AmountChecks::beforePrint(kind(), h, openLines_.lines().size())) {
        refusal->show();
        if (QLineEdit *e = field(refusal->field)) e->setFocus();
        return;
    }
    // A sales form carries the company's extra lines whether printed at entry or from the list.
    const CompanyInfo company = company::load(book());
    const ReportData report = DocumentPrint::reportData(kind(), company.mcdy, h, openLines_.lines(),
                                                      session::current().stYhm1, company.bz3, company.bz4);
    previewReport(DocumentPrint::layoutName(kind(), withCodes), report, this);
}

void DocumentEntryWindow::closeEvent(QCloseEvent *e)
{
    closing_ = true;
    openLines_.discard();   // added lines go, lines marked deleted come back
    TFsp2::closeFor(*this);
    QWidget::closeEvent(e);
}
