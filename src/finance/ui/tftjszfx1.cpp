/*
 * Holds the modal form for one other income or expense entry: date, editable category, item,
 * amount, handler and note. The item and handler fields are read-only and are filled only through
 * the pickers, which answer by calling lookupChosen and partnerChosen. The hidden label st1_
 * stores the mode, "新增" or "修改": setAdding resets the form, setEditing loads an entry, and
 * saveClick reads the mode after each save. Saving goes through IncomeExpenseBook::save and emits
 * saved with the entry's id. In modify mode the dialog then closes; in add mode it stays open for
 * the next entry.
 */
#include "finance/ui/tftjszfx1.h"

#include "app/data/dm1.h"
#include "app/widgets/form_dialog.h"
#include "app/widgets/number_field.h"
#include "finance/ui/settlement_list_frame.h"
#include "finance/ui/settlement_entry_form.h"
#include "master/ui/lookup_list_window.h"
#include "master/ui/tfyg2.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The tag passed to both pickers and checked in their answers, so answers with any other mark
// leave the fields unchanged.
const QString Mark = QStringLiteral("tjszfx");
}

TFtjszfx1::TFtjszfx1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFtjszfx1"));
    auto *form = new QGridLayout;
    date_ = entry_form::addDate(form, 0, this);
    category_ = new QComboBox(this);
    category_->setObjectName(QStringLiteral("ComboBox1"));
    // Because the combo is editable, the category may be text other than the two book values; the
    // book's save decides whether to accept it.
    category_->setEditable(true);
    category_->addItems({IncomeExpenseBook::Income, IncomeExpenseBook::Expense});
    entry_form::addRow(form, 1, QStringLiteral("　　类别"), category_);
    xm_ = new QLineEdit(this);
    xm_->setObjectName(QStringLiteral("xm"));
    xm_->setReadOnly(true);
    // The last argument is true while the item is blank.
    entry_form::addPick(form, 2, QStringLiteral("　　项目"), xm_, QStringLiteral("选择收支项目"), [this] { openItems(); },
                            [this] { return xm_->text().trimmed().isEmpty(); });
    je_ = new QLineEdit(this);
    je_->setObjectName(QStringLiteral("je"));
    // The amount field takes unsigned numbers only.
    NumberField::attach(je_, NumberField::Unsigned);
    entry_form::addRow(form, 3, QStringLiteral("　　金额"), je_);
    jsr_ = new QLineEdit(this);
    jsr_->setObjectName(QStringLiteral("jsr"));
    jsr_->setReadOnly(true);
    entry_form::addPick(form, 4, QStringLiteral("　经办人"), jsr_, QStringLiteral("选择经办人"),
                            [this] { openEmployees(); }, [this] { return jsr_->text().trimmed().isEmpty(); });
    bz_ = new QLineEdit(this);
    bz_->setObjectName(QStringLiteral("bz"));
    entry_form::addRow(form, 5, QStringLiteral("备注说明"), bz_);
    st1_ = new QLabel(this);
    st1_->setObjectName(QStringLiteral("ST1"));
    // The hidden label stores the mode; mode() returns its text.
    st1_->hide();

    auto *save = layOutFormDialog(this, form, QStringLiteral("保存"), QStringLiteral("BitBtn1"), QStringLiteral("BitBtn2")).main;
    connect(save, &QPushButton::clicked, this, &TFtjszfx1::saveClick);
    resize(360, sizeHint().height());
    // Starts in add mode; the list calls setEditing afterwards to modify an entry.
    setAdding();
}

void TFtjszfx1::setAdding()
{
    st1_->setText(QStringLiteral("新增"));
    setWindowTitle(QStringLiteral("新增其他收支"));
    // An id_ of 0 tells the book's save to add a new entry.
    id_ = 0;
    date_->setDate(QDate::currentDate());
    category_->setCurrentText(IncomeExpenseBook::Expense);
    xm_->clear();
    je_->setText(QStringLiteral("0"));
    jsr_->clear();
    bz_->clear();
}

void TFtjszfx1::setEditing(qint64 id, const IncomeExpenseEntry &e)
{
    st1_->setText(QStringLiteral("修改"));
    setWindowTitle(QStringLiteral("修改其他收支"));
    id_ = id;
    date_->setDate(e.date);
    category_->setCurrentText(e.category);
    xm_->setText(e.xm);
    // The amount is shown with two decimals.
    je_->setText(e.amount.toFixed2());
    jsr_->setText(e.jsr);
    bz_->setText(e.bz);
}

QString TFtjszfx1::mode() const { return st1_->text(); }

void TFtjszfx1::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The base handler runs first, then the category takes focus at every show.
    category_->setFocus();
}

void TFtjszfx1::saveClick()
{
    // The text is normalized before it is read; an amount that cannot be read is saved as zero.
    NumberField::normalize(je_);
    const IncomeExpenseEntry e{date_->date(), category_->currentText(), xm_->text(),
                               NumberField::value(je_).value_or(Decimal()), jsr_->text(), bz_->text()};
    // The save gets id_ (0 when adding) and returns the entry's id or a Refusal.
    const std::variant<qint64, Refusal> result = IncomeExpenseBook(book()).save(e, id_);
    if (auto *r = std::get_if<Refusal>(&result)) {
        r->show();
        // The refusal names a field by widget object name, for example "je" focuses the amount. A
        // name that matches no child leaves the focus where it is.
        if (QWidget *w = findChild<QWidget *>(r->field)) w->setFocus();
        return;
    }
    // The signal is emitted before the dialog closes or clears its fields, so the list refreshes
    // in both modes.
    emit saved(std::get<qint64>(result));
    // The mode is read from the label that setAdding and setEditing set.
    if (mode() == QStringLiteral("修改")) {
        accept();
        return;
    }
    // The next entry keeps date, category, handler and note.
    xm_->clear();
    je_->setText(QStringLiteral("0"));
    xm_->setFocus();
}

void TFtjszfx1::openItems() { openLookupList(LookupKind::IncomeExpenseItem, Mark, *this, this); }

void TFtjszfx1::openEmployees()
{
    // The employee picker runs modally with this dialog and Mark as its caller; its choice comes
    // back through partnerChosen.
    TFyg2 picker(this);
    picker.setCaller(this, Mark);
    picker.exec();
}

void TFtjszfx1::lookupChosen(LookupKind kind, const QString &mark, const QString &value)
{
    // Both the kind and the mark must match before the item is set.
    if (kind == LookupKind::IncomeExpenseItem && mark == Mark) xm_->setText(value);
}

void TFtjszfx1::partnerChosen(const QString &mark, const QString &name)
{
    if (mark == Mark) jsr_->setText(name);
}
