// Builds the operator's manual "Marvoda操作说明书.pdf" from the program itself: fills a demo book
// with one document of every kind, opens every window of the menu offscreen on it, grabs each as
// a picture, and renders the manual's HTML (tools/manual/manual.html) with those pictures and the
// figures the demo book produced to PDF.
//
//   marvoda-manual TEMPLATE.html OUT.pdf [SHOTS_DIR]
//
// A placeholder {{name}} in the template is a figure of the demo book; an unknown one, or a
// picture the template names but no window gave, stops the tool, so the text stays true.
// The take-over's report is that of the committed fixture tests/admin/takeover/full.mdb, found
// beside the template's source tree.
#include "demo_book.h"

#include "admin/ui/takeover_dialog.h"
#include "app/data/dm1.h"
#include "app/data/schema.h"
#include "app/session.h"
#include "app/ui/startup.h"
#include "app/ui/tfdl1.h"
#include "app/ui/tfljsz1.h"
#include "app/ui/tfmain1.h"
#include "app/ui/tfscqd1.h"
#include "program_commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QInputMethodEvent>
#include <QLocale>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

[[noreturn]] void manual::fail(const QString &why)
{
    std::fprintf(stderr, "marvoda-manual: %s\n", qPrintable(why));
    std::exit(1);
}

namespace {

using manual::fail;

void settle(int ms = 120)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// ---------------------------------------------------------------- the pictures

QImage picture(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB888);
}

QPushButton *buttonCaptioned(QWidget *in, const QStringList &captions)
{
    for (QPushButton *b : in->findChildren<QPushButton *>())
        if (b->isVisible() && b->isEnabled() && captions.contains(b->text().remove(u'&'))) return b;
    return nullptr;
}

class Camera {
public:
    explicit Camera(TFmain1 &main) : main_(main) {}

    QHash<QString, QImage> shots;

    // A window of the menu opened inside the main window; `prepare` may fill it first, and
    // `more` take further pictures while it is open.
    void child(const QString &command, const QString &name, const std::function<void(QWidget *)> &prepare = {},
               const std::function<void(QWidget *)> &more = {})
    {
        trigger(command);
        settle();
        QMdiSubWindow *sub = main_.mdiArea()->activeSubWindow();
        if (!sub) fail(QStringLiteral("\"%1\" opened no window").arg(command));
        if (prepare) prepare(sub->widget());
        settle();
        shots[name] = picture(sub);
        if (more) more(sub->widget());
        sub->close();
        settle();
    }

    // A modal dialog opened by `open`: grabbed once it shows, then closed by `finish` (Esc by
    // default).
    void modal(const std::function<void()> &open, const QString &name,
               const std::function<void(QWidget *)> &finish = {})
    {
        QWidget *before = QApplication::activeModalWidget();
        auto *poll = new QTimer;
        auto ticks = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [=, this] {
            QWidget *d = QApplication::activeModalWidget();
            if (!d || d == before) {
                if (++*ticks > 100) fail(QStringLiteral("no dialog for %1").arg(name));
                return;
            }
            poll->stop();
            settle();
            shots[name] = picture(d);
            if (finish) finish(d);
            else QMetaObject::invokeMethod(d, "reject");
            poll->deleteLater();
        });
        poll->start(100);
        open();
        settle();
    }

    void modalCommand(const QString &command, const QString &name, const std::function<void(QWidget *)> &finish = {})
    {
        modal([this, command] { trigger(command); }, name, finish);
    }

    // Clicks the button captioned so in `w` and accepts the query dialog it opens with its
    // main button, keeping the dialog's defaults.
    static void query(QWidget *w, const QStringList &captions = {QStringLiteral("查询"), QStringLiteral("统计")})
    {
        QPushButton *b = buttonCaptioned(w, captions);
        if (!b) return;
        acceptNextDialog();
        b->click();
        settle();
    }

    static void acceptNextDialog()
    {
        QTimer::singleShot(300, [] {
            QWidget *d = QApplication::activeModalWidget();
            if (!d) return;
            if (QPushButton *ok = buttonCaptioned(d, {QStringLiteral("查询"), QStringLiteral("确定"), QStringLiteral("统计")}))
                ok->click();
        });
    }

    static void selectFirstRow(QWidget *w)
    {
        if (auto *grid = w->findChild<QTableView *>()) {
            grid->setFocus();
            grid->selectRow(0);
        }
    }

private:
    void trigger(const QString &command)
    {
        QAction *a = main_.command(command);
        if (!a) fail(QStringLiteral("no command \"%1\"").arg(command));
        a->trigger();
    }

    TFmain1 &main_;
};

// The data folder an installed program uses, as the first start and the connection settings
// show it on a shop's computer (the dialogs only display it; nothing is made there).
const QString ShopDataFolder = QStringLiteral("/home/hongyuan/.local/share/marvoda");
// The line the shop's server script prints, pasted into the connection settings.
const QString ServerLine = QStringLiteral("host=192.168.1.10 port=5432 dbname=marvoda user=marvoda password=hY7q2LkP9sWm");

template <class T>
T *childNamed(QWidget *in, const char *name)
{
    T *w = in->findChild<T *>(QString::fromLatin1(name));
    if (!w) fail(QStringLiteral("%1 has no %2").arg(in->objectName(), QLatin1String(name)));
    return w;
}

// The windows before the main window: the first start without a book, the connection settings
// with the server's line pasted in, and the login.
void startPictures(Camera &cam, Database &db)
{
    DM1 noBook(BookLocation::sqlite(Database::bookFileIn(ShopDataFolder)));
    {
        TFscqd1 first(noBook, {});
        first.show();
        settle();
        cam.shots["scqd"] = picture(&first);
    }
    {
        TFljsz1 settings(noBook);
        settings.show();
        settle();
        childNamed<QRadioButton>(&settings, "RB2")->click();
        // Pasted, as a whole: the dialog takes the line apart into its five fields.
        QLineEdit *host = childNamed<QLineEdit>(&settings, "Edit1");
        host->setFocus();
        QInputMethodEvent paste;
        paste.setCommitString(ServerLine);
        QCoreApplication::sendEvent(host, &paste);
        settle();
        if (childNamed<QLineEdit>(&settings, "Edit5")->text().isEmpty())
            fail(QStringLiteral("the pasted server line filled no password"));
        cam.shots["ljsz"] = picture(&settings);
    }
    {
        TFdl1 login(db);
        login.formShow();
        login.show();
        settle();
        cam.shots["login"] = picture(&login);
    }
}

// The take-over of the fixture's Access book, copied into a scratch data folder as a shop would
// have it there: the report as the dialog shows it at the end, at its top (the tables checked)
// and at its notes.
void takeOverPicture(Camera &cam, const QString &fixture)
{
    QTemporaryDir to(QDir(QDir::tempPath()).filePath(QStringLiteral("宏远建材商行-XXXXXX")));
    const QString mdbFile = QDir(to.path()).filePath(takeover::AccessBookName);
    if (!QFile::copy(fixture, mdbFile)) fail(QStringLiteral("cannot copy the Access book %1").arg(fixture));
    auto *poll = new QTimer;
    auto ticks = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [=, &cam] {
        auto *d = qobject_cast<TakeOverDialog *>(QApplication::activeModalWidget());
        auto *report = d ? d->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")) : nullptr;
        if (!report || !report->isVisible()) {
            if (++*ticks > 600) fail(QStringLiteral("the take-over showed no report"));
            return;
        }
        poll->stop();
        settle();
        cam.shots["takeover"] = picture(d);
        const QTextBlock notes = report->document()->find(QStringLiteral("说明：")).block();
        if (!notes.isValid()) fail(QStringLiteral("the take-over report has no notes"));
        report->verticalScrollBar()->setValue(notes.blockNumber());
        settle();
        cam.shots["takeover_notes"] = picture(d);
        childNamed<QPushButton>(d, "BitBtn1")->click();
        poll->deleteLater();
    });
    poll->start(100);
    if (!takeover::runWithDialog(mdbFile, BookLocation::sqlite(Database::bookFileIn(to.path()))))
        fail(QStringLiteral("the take-over of %1 failed").arg(mdbFile));
    settle();
}

void takePictures(Camera &cam, TFmain1 &main, Database &db, const QString &accessBook)
{
    startPictures(cam, db);
    takeOverPicture(cam, accessBook);
    cam.shots["main"] = picture(&main);

    cam.modalCommand("公司信息", "danwei");
    cam.modalCommand("操作员与权限", "yhsz");
    cam.modalCommand("备份数据库", "beifen");
    cam.modalCommand("恢复数据库", "huifu");
    cam.modalCommand("压缩数据库", "yasuo");
    cam.modalCommand("清空数据库", "qingkong");
    cam.modalCommand("更改我的密码", "mima");
    // The lock window has no cancel that keeps the program: unlock with the (empty) password.
    cam.modalCommand("暂时离开系统", "likai", [](QWidget *d) {
        if (auto *b = d->findChild<QAbstractButton *>(QStringLiteral("BitBtn1"))) b->click();
    });

    cam.child("商品资料", "sp");
    cam.child("厂商资料", "ghs", [](QWidget *w) { Camera::query(w); });
    cam.child("客户资料", "kh", [](QWidget *w) { Camera::query(w); });
    cam.child("员工资料", "yg", [](QWidget *w) { Camera::query(w); });

    cam.child("采购", "tjcgd");
    cam.child("零售", "tjxsd");
    cam.child("批发", "tjpfd");
    cam.child("库存调拨", "tjdbd");
    cam.child("库存异动", "tjrkd");

    // The sales list with the day's documents, the first of them in the viewer and its print.
    cam.child("销售单据", "xsgl", [](QWidget *w) { Camera::query(w); }, [&cam, &main](QWidget *list) {
        Camera::selectFirstRow(list);
        if (QPushButton *view = buttonCaptioned(list, {QStringLiteral("查单")})) view->click();
        settle();
        QMdiSubWindow *viewer = main.mdiArea()->activeSubWindow();
        if (!viewer || viewer->widget() == list) fail(QStringLiteral("the sales list opened no viewer"));
        cam.shots["llxsd"] = picture(viewer);
        for (QAction *a : viewer->widget()->findChildren<QAction *>())
            if (a->text() == QStringLiteral("不带编码打印")) {
                cam.modal([a] { a->trigger(); }, "preview_xsd");
                break;
            }
        viewer->close();
        settle();
    });
    cam.child("采购单据", "cggl", [](QWidget *w) { Camera::query(w); });
    cam.child("调拨单据", "dbgl", [](QWidget *w) { Camera::query(w); });
    cam.child("异动单据", "rkgl", [](QWidget *w) { Camera::query(w); });

    const QList<std::pair<const char *, const char *>> reports = {
        {"采购明细表", "cgfx"},       {"采购统计表", "cghz"},       {"销售明细表", "xsfx"},
        {"销售统计表", "xshz"},       {"员工提成表", "xstj3"},      {"变动明细表", "rkfx"},
        {"变动统计表", "rkhz"},       {"商品库存明细表", "kcfx"},   {"商品进销存统计表", "kctj"},
        {"采购应付明细表", "yffx"},   {"销售应收明细表", "ysfx"},   {"采购付款明细表", "fkfx"},
        {"销售收款明细表", "skfx"},   {"其他收支明细表", "szfx"},   {"进销存财综合统计表", "sztj"},
    };
    for (const auto &[command, name] : reports)
        cam.child(QString::fromUtf8(command), QString::fromLatin1(name), [](QWidget *w) { Camera::query(w); });

    cam.child("金额大小写转换", "ntoc");
    cam.child("找零钱工具", "zhaoling");
    cam.modalCommand("关于本软件", "gy");
}

// ---------------------------------------------------------------- the PDF

QString fillTemplate(QString html, const QHash<QString, QString> &figures)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{([^}]+)\\}\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString key = m.captured(1).trimmed();
        if (!figures.contains(key)) fail(QStringLiteral("the template names an unknown figure {{%1}}").arg(key));
        out += html.mid(from, m.capturedStart() - from) + figures.value(key).toHtmlEscaped();
        from = m.capturedEnd();
    }
    return out + html.mid(from);
}

void writePdf(const QString &html, const QHash<QString, QImage> &shots, const QString &out)
{
    QPdfWriter pdf(out);
    pdf.setTitle(QStringLiteral("QuorinMarvoda建材行业版 操作说明书"));
    pdf.setCreator(QStringLiteral("QuorinMarvoda"));
    pdf.setResolution(150);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                  QPageLayout::Millimeter));
    // The PDF's text layer names each glyph by the first code point the font maps to it. Fonts
    // that also map the Kangxi radicals (U+2F00…) to the glyphs of the ideographs they look like
    // (Noto CJK, AR PL) turn 员工 into "员⼯" for a search or a copy: WenQuanYi Micro Hei maps no
    // radicals, so the text reads as written.
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 10));
    doc.setDefaultStyleSheet(QStringLiteral(
        "h1 { font-size: 20pt; } h2 { font-size: 15pt; color: #16488a; } h3 { font-size: 12pt; }"
        "code, pre { font-family: 'WenQuanYi Micro Hei Mono'; }"
        "td, th { padding: 3px; } th { background: #dde6f2; }"
        "p.pic { text-align: center; } .note { color: #555555; }"));
    static const QRegularExpression img(QStringLiteral("src=\"shot:([a-z0-9_]+)\""));
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!shots.contains(name)) fail(QStringLiteral("the template shows a picture no window gave: %1").arg(name));
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("shot:") + name), shots.value(name));
    }
    doc.setHtml(html);
    doc.print(&pdf);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The connection settings read this user's saved choice: the pictures show none.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    if (argc < 3) fail(QStringLiteral("usage: marvoda-manual TEMPLATE.html OUT.pdf [SHOTS_DIR]"));
    startup::installChineseLook();
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    QFile templ(QString::fromLocal8Bit(argv[1]));
    if (!templ.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read %1").arg(templ.fileName()));
    const QString html = QString::fromUtf8(templ.readAll());

    QTemporaryDir dir;
    const BookLocation where = BookLocation::sqlite(QDir(dir.path()).filePath(QStringLiteral("KLVData1.db")));
    QString why;
    if (!createBook(where, {}, &why)) fail(why);
    DM1 dm(where);
    if (!dm.open(&why)) fail(why);
    DM1::setCurrent(&dm);

    QHash<QString, QString> figures;
    manual::fillDemoBook(dm.db(), figures);

    TFmain1 main;
    if (!main.formCreate()) fail(QStringLiteral("the main window cannot read the company"));
    registerProgramCommands(main);
    main.resize(1100, 720);
    main.show();
    main.showNavigation();
    main.formShow(schema::builtInOperator());
    settle(300);

    Camera cam(main);
    const QString accessBook = QFileInfo(templ.fileName()).absoluteDir().filePath(QStringLiteral("../../tests/admin/takeover/full.mdb"));
    takePictures(cam, main, dm.db(), QDir::cleanPath(accessBook));
    main.mdiArea()->closeAllSubWindows();

    if (argc > 3) {
        QDir().mkpath(QString::fromLocal8Bit(argv[3]));
        for (auto it = cam.shots.cbegin(); it != cam.shots.cend(); ++it)
            it.value().save(QDir(QString::fromLocal8Bit(argv[3])).filePath(it.key() + QStringLiteral(".png")));
        QFile list(QDir(QString::fromLocal8Bit(argv[3])).filePath(QStringLiteral("figures.txt")));
        if (list.open(QIODevice::WriteOnly)) {
            QStringList keys = figures.keys();
            keys.sort();
            for (const QString &k : keys) list.write((k + u' ' + figures.value(k) + u'\n').toUtf8());
        }
    }
    writePdf(fillTemplate(html, figures), cam.shots, QString::fromLocal8Bit(argv[2]));
    DM1::setCurrent(nullptr);
    std::printf("%s\n", argv[2]);
    return 0;
}
