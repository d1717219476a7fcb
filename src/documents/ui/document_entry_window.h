// The entry window every trade and stock document is written in: header, line grid, line entry,
// amounts and the keys F5–F12. What differs between kinds in business is the DocumentKind's;
// what differs in the window (captions, hints, the Enter walk, the pickers) is its
// EntryWindowConfig.
#pragma once

#include "documents/document.h"
#include "documents/open_document_lines.h"
#include "documents/ui/line_dialogs.h"
#include "documents/line_builder.h"
#include "master/lookup_list.h"
#include "master/ui/partner_caller.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class DocumentChanged;
class HeldDocumentChooser;
class PartnerPicker;
class QDateEdit;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class RecordTableModel;

// A header field filled from a lookup list (warehouse, adjustment reason): read only, picked by
// its button, a double-click or Enter while empty.
struct ListField {
    QString column;          // "ck", "ck1", "ck2", "lx"
    QString caption, hint;   // "调出仓库", "选择仓库"
    QString mark;            // the mark the list is opened with ("tjdb1"); empty: the window's
    LookupKind list = LookupKind::Warehouse;
    bool afterHandler = false;   // walked after the handler, not before it
    bool refusedWhenLeftEmpty = false;   // with the kind's message for the column
};

struct EntryWindowConfig {
    DocType type;
    QString mark;                        // the callers' mark the choosers fill: "tjcg"
    QString newCaption, editCaption;     // "新增采购入库单" / "修改采购入库单"
    QString partyCaption, partyPickHint; // "厂商" / "选择厂商"
    QString partyHint;                   // the party field's own hint
    QString payableHint, paidHint;       // the captions are the kind's payableName / paidName
    QString addOnEnter;                  // the line field whose Enter adds the line: "sl"
    bool priceAdds = false;              // Enter in the price adds the line too (a counter sale)
    QString lineCaption, discountCaption, lineMode;   // "修改采购明细", "采购单折扣率", "cgmx"
    LineDialogShape lineShape;
    // The header fields picked from lists, in the order they are laid out (the warehouse the
    // goods come from is the kind's goodsWarehouseColumn).
    QList<ListField> listFields = {
        {QStringLiteral("ck"), QStringLiteral("仓库"), QStringLiteral("选择仓库"), {}, LookupKind::Warehouse, false, true}};
    QString afterDate = QStringLiteral("jsr");   // where Enter in the date goes
    QString explanation;                 // the read-only rule shown beside the header: "数量＞0：入库…"
    // After a new document is saved these header fields are emptied (the next document of the
    // same round differs in them) and the focus goes to the first; the rest stay.
    QStringList clearedAfterSave;        // empty: the party
    bool noteEntersLine = false;         // Enter in the note goes to the code instead of approving
    std::function<PartnerPicker *(QWidget *parent)> partyPicker;
    std::function<HeldDocumentChooser *(QWidget *parent)> chooser;
};

class DocumentEntryWindow : public QWidget, public GoodsLineCaller, public LookupCaller, public PartnerCaller {
    Q_OBJECT
public:
    DocumentEntryWindow(EntryWindowConfig config, QWidget *parent = nullptr);
    ~DocumentEntryWindow() override;

    const EntryWindowConfig &config() const { return config_; }
    const DocumentKind &kind() const { return openLines_.kind(); }
    OpenDocumentLines &lines() { return openLines_; }
    QString mode() const;   // "新增" / "修改"

    // GoodsLineCaller
    QString currentWarehouse() const override;
    void appendGoodsLine(const DocumentLine &line) override;
    void recomputeTotals() override;
    // LookupCaller, PartnerCaller
    void lookupChosen(LookupKind kind, const QString &mark, const QString &value) override;
    void partnerChosen(const QString &mark, const QString &name) override;

    // The chooser's "选择": the held document is the one edited from now on.
    void takeUp(const DocumentHeader &header);

    // The buttons and keys.
    void startClick();     // 开单 F5
    void chooseHeld();     // 取单 F6
    void approveClick();   // 结单 F8
    void holdClick();      // 挂单 F9
    void addLine();        // F10
    void deleteLine();     // F11
    void changeLine();     // F12
    void discountAll();    // 整单折扣
    void print(bool withCodes);
    QMenu *printMenu() const { return printMenu_; }

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // The parts, built in this order by the constructor; each part lives in its own file.
    void createFields();                 // every field, in the order Enter and Tab walk them
    QLayout *buildTitle();               // document_entry_header.cpp
    QLayout *buildHeaderRow();
    QWidget *buildGrid();                // document_entry_lines.cpp
    QLayout *buildLineEntryRow();
    QLayout *buildTotalsRow();           // document_entry_amounts.cpp
    QLayout *buildAmountsRow();
    void connectAmountCascade();
    QLayout *buildCommandColumn();       // document_entry_window.cpp
    void buildEnterWalk();               // document_entry_keys.cpp
    void buildFunctionKeys();
    QLineEdit *lastOfHeader() const;

    QLineEdit *field(const QString &name) const { return fields_.value(name); }
    void setField(const QString &name, const QString &text) const;   // fields the kind lacks are passed over
    void startDocument();
    void offerInterruptedLines();
    bool issueNumber(const std::optional<QString> &after);
    void save(bool approve);
    void showHeader(const DocumentHeader &h);
    void showBookVersion(const DocumentChanged &changed);
    DocumentHeader currentHeader() const;
    void lookUpCode();
    void refreshGrid();
    void setCaptionFor(bool held);
    void followDiscount();
    void openList(const ListField &f);
    const ListField *listField(const QString &column) const;
    QString goodsWarehouseColumn() const;
    void openHandlerPicker();
    void openPartyPicker();
    void openGoodsPicker();
    void stopForDayLimit();
    int currentLine() const;

    EntryWindowConfig config_;
    OpenDocumentLines openLines_;
    QHash<QString, QLineEdit *> fields_;
    QDateEdit *date_ = nullptr;
    QLabel *ztbj_ = nullptr;
    QTableView *grid_ = nullptr;
    RecordTableModel *model_ = nullptr;
    QMenu *printMenu_ = nullptr;
    QPushButton *printButton_ = nullptr;
    QPushButton *approveButton_ = nullptr;
    QPushButton *closeButton_ = nullptr;
    QString pickedField_;   // the handler and the party pickers answer with the same mark
    std::optional<GoodsRecord> lookedUp_;   // the goods the code names
    bool closing_ = false;
};
