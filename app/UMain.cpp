/*
 * Builds the main window and runs its start-up, clock, menu commands and closing. The constructor
 * leaves the menu entries that need another window disabled until setWindows, setPlanningWindow
 * and setPublishWindow hand those windows over. FormShow then opens the database through dm, which
 * must exist by that time, and fills the window. The menu handlers show the modal windows through
 * execWindow, and the four record lists share one window, told apart by BrowseMode. The active
 * competition is kept in variables outside the class, set by NacitajComboMain and ComboBox1Change.
 * closeEvent stops the timer and closes the connection before the program quits.
 */
#include "app/UMain.h"

#include "core/store/Backup.h"
#include "core/store/Database.h"
#include "core/store/FileUse.h"
#include "core/store/Installation.h"
#include "core/store/ProgramFolder.h"
#include "core/util/Clock.h"
#include "core/util/Error.h"
#include "core/util/IniFile.h"
#include "core/util/Password.h"
#include "widgets/Application.h"
#include "widgets/Edits.h"
#include "widgets/Fonts.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/UWait.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLocale>
#include <QLockFile>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QUrl>
#include <openssl/crypto.h>

TfMain* fMain = nullptr;

namespace {

const QColor kSkyBlue(166, 202, 240);
const QColor kDarkBlue(10, 36, 106);
const QColor kNavy(0, 0, 128);
// The size of the area between the menu and the status strip; the constructor adds the heights of
// those two to get the window's size.
constexpr int kClientWidth = 792;
constexpr int kClientHeight = 554;
constexpr int kBarHeight = 40;

// Bold white text for the dark bars. The parent owns the label; without a text it starts empty.
QLabel* whiteLabel(QWidget* parent, int pixels, const QString& text = QString())
{
    auto* l = new QLabel(text, parent);
    l->setFont(uiFont(QStringLiteral("Microsoft Sans Serif"), pixels, true));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

// The address as a reader sees it: without the scheme.
QString shownAddress(const QString& url)
{
    QString s = url;
    // The pattern is anchored, so only a scheme at the very start goes; an address without one is
    // shown unchanged.
    s.remove(QRegularExpression(QStringLiteral("^[a-zA-Z]+://")));
    return s;
}

} // namespace

TTransBtn::TTransBtn(QWidget* parent) : QLabel(parent)
{
    setFont(uiFont(QStringLiteral("Arial"), 13, true));
    setCursor(Qt::PointingHandCursor);
    // A plain QLabel takes no keyboard focus, and without it keyPressEvent would not get the space
    // bar. TabFocus lets the Tab key reach the link while a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAlignment(Qt::AlignCenter);
    paintColour(Qt::blue);
}

void TTransBtn::paintColour(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

void TTransBtn::enterEvent(QEnterEvent* e)
{
    paintColour(Qt::red);
    QLabel::enterEvent(e);
}

void TTransBtn::leaveEvent(QEvent* e)
{
    paintColour(Qt::blue);
    QLabel::leaveEvent(e);
}

void TTransBtn::mouseReleaseEvent(QMouseEvent* e)
{
    // Letting the button go outside the link cancels the click, as on an ordinary push button.
    if (rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(e);
}

void TTransBtn::keyPressEvent(QKeyEvent* e)
{
    // Space works as a click; other keys go on to QLabel so that their usual handling is kept.
    if (e->key() == Qt::Key_Space)
        Q_EMIT clicked();
    else
        QLabel::keyPressEvent(e);
}

TfMain::TfMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QString::fromUtf8(kCaption));
    auto* client = new QWidget(this);
    setBackground(client, kSkyBlue);
    setCentralWidget(client);

    Panel3 = new QFrame(client);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    setBackground(Panel3, kDarkBlue);
    Label4 = whiteLabel(Panel3, 19, QStringLiteral("Aktívna súťaž:"));
    Label4->setObjectName(QStringLiteral("Label4"));
    ComboBox1 = new QComboBox(Panel3);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setFont(uiFont(QStringLiteral("Microsoft Sans Serif"), 13, true));
    ComboBox1->setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item { min-height: 16px; }"));
    // activated comes only from the user's choice, not from clear, addItem or setCurrentIndex.
    // NacitajComboMain can therefore refill the list without running ComboBox1Change and its
    // "loaded" message.
    connectGuarded(ComboBox1, &QComboBox::activated, this, &TfMain::ComboBox1Change);

    TransBtn1 = new TTransBtn(client);
    TransBtn1->setObjectName(QStringLiteral("TransBtn1"));
    connectGuarded(TransBtn1, &TTransBtn::clicked, this, &TfMain::TransBtn1Click);

    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    setBackground(Panel1, kNavy);
    Label2 = whiteLabel(Panel1, 21, QStringLiteral("Dátum"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = whiteLabel(Panel1, 21, QStringLiteral("Čas"));
    Label3->setObjectName(QStringLiteral("Label3"));

    // Makes one top-level entry that runs a handler directly, without a submenu. Entries stand in
    // the order of these calls, so moving a call moves the entry. The object name is set from
    // plain Latin-1, the caption from UTF-8.
    auto entry = [this](const char* caption, const char* name, void (TfMain::*handler)()) {
        QAction* a = menuBar()->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connectGuarded(a, &QAction::triggered, this, handler);
        return a;
    };
    Sa1 = entry("  &Súťaž  ", "Sa1", &TfMain::Sa1Click);
    Mu1 = entry("  &Mužstvá  ", "Mu1", &TfMain::Mu1Click);
    Zpasy1 = entry("  &Zápasy  ", "Zpasy1", &TfMain::Zpasy1Click);
    abuka1 = entry("  &Tabuľka  ", "abuka1", &TfMain::abuka1Click);
    Korekcia1 = entry("  &Korekcia  ", "Korekcia1", &TfMain::Korekcia1Click);
    Rozpis1 = entry("  &Rozpis  ", "Rozpis1", &TfMain::Rozpis1Click);
    Vystupy1 = entry("  &Výstupy  ", "Vystupy1", &TfMain::Vystupy1Click);
    buildDataMenu();
    buildWebMenu();
    Nastavenie2 = entry("  &Nastavenie  ", "Nastavenie2", &TfMain::Nastavenie2Click);
    // The Alt letter here is A and for the next entry C, because M and K already belong to Mužstvá
    // and Korekcia. A new entry needs a letter that is still free.
    Manul1 = entry("  M&anuál  ", "Manul1", &TfMain::Manul1Click);
    Koniec1 = entry("  Konie&c  ", "Koniec1", &TfMain::Koniec1Click);
    // An XP-like menu: white bar, the hovered entry framed dark blue on a grey-blue fill.
    menuBar()->setStyleSheet(QStringLiteral(
        "QMenuBar { background: white; spacing: 0px; }"
        "QMenuBar::item { padding: 3px 0px; border: 1px solid transparent; }"
        "QMenuBar::item:selected { background: rgb(182, 189, 210); border: 1px solid rgb(10, 36, 106); }"));
    // These three calls disable the entries until the real windows come. They use the actions
    // without a check, so they must stay below the entry calls that make them.
    setWindows(nullptr, nullptr, nullptr);
    setPlanningWindow(nullptr);
    setPublishWindow(nullptr);

    // Where the records live stays in view; passing messages take the strip's left part.
    lblUdaje = new QLabel(this);
    lblUdaje->setObjectName(QStringLiteral("lblUdaje"));
    lblUdaje->setTextFormat(Qt::PlainText);
    lblUdaje->setContentsMargins(6, 0, 6, 0);
    lblPrava = new QLabel(this);
    lblPrava->setObjectName(QStringLiteral("lblPrava"));
    lblPrava->setTextFormat(Qt::PlainText);
    lblPrava->setContentsMargins(6, 0, 6, 0);
    lblPrava->hide();
    lblZmeny = new QLabel(this);
    lblZmeny->setObjectName(QStringLiteral("lblZmeny"));
    lblZmeny->setTextFormat(Qt::PlainText);
    lblZmeny->setContentsMargins(6, 0, 6, 0);
    lblZmeny->setStyleSheet(QStringLiteral("color: rgb(170, 0, 0);"));
    lblZmeny->hide();
    // Permanent widgets are lined up from left to right in the order added, so the note on where
    // the records live ends up rightmost. A passing showMessage text does not cover them.
    statusBar()->addPermanentWidget(lblZmeny);
    statusBar()->addPermanentWidget(lblPrava);
    statusBar()->addPermanentWidget(lblUdaje);
    statusBar()->setSizeGripEnabled(false);

    JvEnterAsTab1 = new TEnterAsTab(this);
    createNotices(this);
    setWaitMainWindow(this);

    // The clock shows minutes only, so a tick every 5 seconds keeps it at most about 5 seconds
    // behind while the event loop runs.
    Timer1.setInterval(5000);
    connectGuarded(&Timer1, &QTimer::timeout, this, &TfMain::Timer1Timer);
    Timer1.start();

    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    FormResize();
}

// A null window disables its entries. The windows are held in QPointers, which turn null when a
// window is deleted, so the handlers check them again before use. The four list entries depend on
// the same browse window.
void TfMain::setWindows(QDialog* browse, QDialog* table, QDialog* settings)
{
    m_browse = browse;
    m_table = table;
    m_settings = settings;
    for (QAction* a : {Sa1, Mu1, Zpasy1, Korekcia1})
        a->setEnabled(browse != nullptr);
    abuka1->setEnabled(table != nullptr);
    Nastavenie2->setEnabled(settings != nullptr);
}

void TfMain::setPlanningWindow(QDialog* planning)
{
    m_planning = planning;
    Rozpis1->setEnabled(planning != nullptr);
    // The constructor calls this before it has made lblPrava, which starts as null; the check
    // skips NastavPrava at that early point. Later calls run it, because the login's rights also
    // decide about the planning entry.
    if (lblPrava)
        NastavPrava();
}

void TfMain::NastavSledovanie(bool following)
{
    lblZmeny->setText(following ? QString()
                                : QStringLiteral("Zmeny ostatných sa nezobrazujú: server je nedostupný"));
    lblZmeny->setToolTip(following
                             ? QString()
                             : QStringLiteral("Spojenie so serverom sa prerušilo a program ho sám obnovuje. "
                                              "Čo medzitým uložia iní, sa zobrazí, keď bude server "
                                              "znova dostupný."));
    lblZmeny->setVisible(!following);
}

void TfMain::setPublishWindow(QDialog* publish)
{
    m_publish = publish;
    Vystupy1->setEnabled(publish != nullptr);
}

// Runs after the window is shown, so its messages and the server question have a visible parent.
// False means the program is to end: with m_userEnded set, startLigovka reports Cancelled,
// otherwise Failed. Once the database is open, later failures are only reported and the result is
// still true.
bool TfMain::FormShow()
{
    // 1. The user's number and date formats for the whole process.
    QLocale::setDefault(QLocale::system());
    // 2.
    if (ProgramFolder.isEmpty()) {
        // startLigovka sets ProgramFolder before it makes this window, so the search runs only
        // when FormShow is used without that step.
        try {
            ProgramFolder = programFolderFor(QCoreApplication::applicationDirPath());
        } catch (const AppError& e) {
            reportError(e.message());
            return false;
        }
    }
    // 3. The database; without it there is nothing to do.
    bool connected = false;
    QString why; // why the database did not open
    // Cleared at each start, so that an earlier refusal cannot make a later failure look like the
    // user's choice.
    m_userEnded = false;
    // A server named in the settings takes precedence, and the local file is then not opened at
    // all. An empty setting leads to the file branch.
    if (const QString server = serverSetting(ProgramFolder); !server.isEmpty()) {
        m_author = IniFile(ProgramFolder + kInstallFile)
                       .readString(QStringLiteral("Web"), QStringLiteral("Autor"), kDefaultAuthorUrl);
        if (!PripojServer(server)) {
            // PripojServer returns false only when the user declines another try, so no further
            // error message is due here.
            m_userEnded = true;
            return false;
        }
        connected = true;
    } else {
        try {
            completePendingSwitch(ProgramFolder); // a password change or restore cut short
            // The settings read and the file opened belong to one password change.
            const FileUse use(ProgramFolder + kDatabaseFile, FileUse::Mode::Shared);
            // Without readable settings nothing is opened and connected stays false, which leads
            // to the message below. The shared hold on the file ends with this try block, after
            // the open.
            if (const auto settings = readInstallSettings(ProgramFolder)) {
                // Decode reads m_keyText, so it must be set before the call two lines below.
                m_keyText = settings->keyText;
                m_author = settings->author;
                QByteArray key = Decode(settings->enciphered);
                try {
                    dm->ADOConnection1.open(ProgramFolder + kDatabaseFile, std::move(key));
                    connected = true;
                } catch (const AppError& e) {
                    // Kept rather than reported here, so that the user sees one message with the
                    // cause in it instead of two.
                    why = e.message();
                }
                OPENSSL_cleanse(m_keyText.data(), size_t(m_keyText.size()));
                m_keyText.clear();
            }
        } catch (const AppError& e) {
            reportError(e.message()); // a corrupted enciphered password
        }
    }
    if (!connected) {
        // The cause goes with it: a full disk or a missing right is not a lost season.
        if (why.isEmpty())
            why = IniFile(ProgramFolder + kInstallFile).readError();
        // Both values are filled in by one arg call, so a percent sign with a digit inside the
        // cause is not taken for a place to fill. With a cause, the text has it on a line of its
        // own; with none, both places are empty and no blank line appears.
        MessageBox::error(this, QStringLiteral("Nepodarilo sa pripojiť k datábaze !\n%1%2Program sa ukončí")
                                    .arg(why, why.isEmpty() ? QString() : QStringLiteral("\n")));
        return false;
    }
    // The first start of a day keeps a copy of the database; a copy that fails is said once,
    // in the status strip, and the work goes on.
    try {
        dailyBackup(dm->ADOConnection1, ProgramFolder);
    } catch (const AppError& e) {
        // Shown without a time limit, so it stays until another message replaces it.
        statusBar()->showMessage(QStringLiteral("Automatická záloha sa nepodarila: %1").arg(e.message()));
    }
    lblUdaje->setText(UmiestnenieUdajov(dm->ADOConnection1));
    NastavUdaje();
    // The open lists follow what other officers save from here on.
    connect(&dm->Zmeny, &ChangeWatcher::followingChanged, this, &TfMain::NastavSledovanie,
            Qt::UniqueConnection);
    // The signal is connected before the watcher starts, so a change right at the start is not
    // missed. The next line sets the label from the present state, which needs no signal to have
    // come.
    dm->Zmeny.start();
    NastavSledovanie(dm->Zmeny.following());
    TransBtn1->setText(QStringLiteral("vytvoril:   ") + shownAddress(authorUrl()));
    // 4. A settings file that cannot be made is reported; the defaults still apply.
    if (!QFileInfo::exists(ProgramFolder + kSettingsFile)) {
        // Reached only when the file does not exist, so values the user has set are not
        // overwritten by the defaults.
        try {
            VytvorIniSubor(ProgramFolder);
        } catch (const AppError& e) {
            reportError(e.message());
        }
    }
    // 5 to 9. A list that fails to load is reported; the window still gets its date and time.
    try {
        // The rights are read before the list; if reading them fails, the list is not loaded
        // either, and the one message covers both. NastavPrava below runs in both cases.
        dm->Prava = currentRights(dm->ADOConnection1);
        // Rights granted or taken on the server while the program runs are mirrored at once.
        connect(dm, &Tdm::pravaZmenene, this, &TfMain::NastavPrava, Qt::UniqueConnection);
        NacitajComboMain();
    } catch (const AppError& e) {
        reportError(e.message());
    }
    NastavPrava();
    BrowseMode = BrowseList::None;
    const QDateTime now = Clock::now();
    Label2->setText(DateText(now));
    Label3->setText(TimeText(now));
    FormResize();
    HideWaitNotice();
    return true;
}

// Tries until the connection opens or the user gives up. There is no limit on the tries and no
// pause of its own; the question between two tries is what holds the loop.
bool TfMain::PripojServer(const QString& server)
{
    for (;;) {
        QString why;
        try {
            dm->ADOConnection1.openServer(server);
            return true;
        } catch (const AppError& e) {
            why = e.message();
        }
        // The reason names the server; trying again is worth it once it is up or the network is back.
        const QString text = QStringLiteral("Nepodarilo sa pripojiť k databáze na serveri.\n%1\n\n"
                                            "Skúsiť to znova, alebo ukončiť program?")
                                 .arg(why);
        if (MessageBox::choice(this, text, QStringLiteral("&Skúsiť znova"), QStringLiteral("&Ukončiť"),
                               QStringLiteral("Server")) != MessageBox::Yes)
            return false;
    }
}

QString TfMain::UmiestnenieUdajov(const Connection& c)
{
    if (c.isServer())
        return QStringLiteral("Údaje na serveri: %1").arg(c.location());
    return QStringLiteral("Údaje v súbore: %1").arg(QDir::toNativeSeparators(c.location()));
}

// Refills the list and marks the active competition. With no active one yet (id 0), the first row
// by name becomes active: for ids 7 and 3 in that order, 7 is taken and entry 0 selected. If 3 is
// already active, it stays so and entry 1 is selected. If no row has the active id, the selection
// is -1 and the box shows nothing.
void TfMain::NacitajComboMain()
{
    Query& w = dm->Work1;
    w.close();
    w.setSql(QStringLiteral("SELECT * FROM SUTAZ ORDER BY NAZOV COLLATE SLOVAK"));
    w.open();
    ComboBox1->clear();
    int selected = -1; // the list picks its first entry by itself: only the active one counts
    for (int i = 0; !w.eof(); ++i) {
        ComboBox1->addItem(w.asString(QStringLiteral("NAZOV")));
        if (ActiveCompetitionId == 0) {
            ActiveCompetitionId = int(w.asInteger(QStringLiteral("ID_SUTAZ")));
            ActiveCompetitionName = w.asString(QStringLiteral("NAZOV"));
            ActiveTeamCount = int(w.asInteger(QStringLiteral("POCET")));
        }
        if (w.asInteger(QStringLiteral("ID_SUTAZ")) == ActiveCompetitionId)
            selected = i;
        w.next();
    }
    // Set after the loop because addItem on an empty list selects the first entry by itself; this
    // puts the right one, or none, in its place.
    ComboBox1->setCurrentIndex(selected);
    w.close();
}

// Makes the chosen competition the active one. The row is read again instead of being remembered
// from the list, so the id and team count are those now in the database. The active values change
// only once the row is found; a missing one leaves the former competition active.
void TfMain::ComboBox1Change(int index)
{
    if (ComboBox1->count() == 0 || index < 0)
        return;
    Query& w = dm->Work1;
    w.close();
    w.setSql(QStringLiteral("SELECT * FROM SUTAZ WHERE NAZOV = ?"));
    w.addParam(ComboBox1->itemText(index));
    w.open();
    if (w.isEmpty()) {
        // Deleted by another copy of the program since the list was loaded.
        w.close();
        // Thrown after the shared query is closed, and turned into a message by the guarded
        // connection.
        throw AppError(
            QStringLiteral("Súťaž %1 sa v databáze už nenachádza").arg(ComboBox1->itemText(index)));
    }
    ActiveCompetitionId = int(w.asInteger(QStringLiteral("ID_SUTAZ")));
    ActiveTeamCount = int(w.asInteger(QStringLiteral("POCET")));
    ActiveCompetitionName = w.asString(QStringLiteral("NAZOV"));
    w.close();
    // Rights can differ between competitions, so they are applied again after the active one has
    // changed.
    NastavPrava();
    DlgInfo->setMessage(QStringLiteral("Súťaž ") + UpperCase(ActiveCompetitionName) +
                        QStringLiteral(" bola načítaná"));
    DlgInfo->execute();
}

void TfMain::Timer1Timer()
{
    Label3->setText(TimeText(Clock::now()));
    // The time's width changes, for example from 9:59 to 10:00, and its label is placed from the
    // right edge, so it has to be measured and moved again.
    FormResize();
    SledujUlozenia();
}

// Places everything by hand, since the client area has no layout. For a client of 792 by 554, the
// combo box starts at 792 - 6 - 260 = 526, its caption at 386, the link at 599, and the bottom bar
// at 514. Labels are sized to their text before they are moved, because their positions use their
// height or width.
void TfMain::FormResize()
{
    QWidget* client = centralWidget();
    const int w = client->width();
    const int h = client->height();
    Panel3->setGeometry(0, 0, w, kBarHeight);
    ComboBox1->setGeometry(w - 6 - 260, 8, 260, ComboBox1->sizeHint().height());
    Label4->adjustSize();
    Label4->move(ComboBox1->x() - 140, (kBarHeight - Label4->height()) / 2);
    TransBtn1->setGeometry(w - 187 - 6, kBarHeight + 4, 187, 32);
    Panel1->setGeometry(0, h - kBarHeight, w, kBarHeight);
    Label2->adjustSize();
    Label2->move(15, (kBarHeight - Label2->height()) / 2);
    Label3->adjustSize();
    Label3->move(w - 20 - Label3->width(), (kBarHeight - Label3->height()) / 2);
}

void TfMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    FormResize();
}

bool TfMain::FormCloseQuery()
{
    return MessageBox::question(this, QStringLiteral("Skutočne si želáte ukončiť prácu s programom ?")) ==
           MessageBox::Yes;
}

void TfMain::closeEvent(QCloseEvent* e)
{
    // Once closing has been confirmed, a repeated close event, such as one that quit() can cause,
    // passes without a second question.
    if (!m_closing && !FormCloseQuery()) {
        e->ignore();
        return;
    }
    m_closing = true;
    // Stopped before the connection closes, so that no tick works on a closed database.
    Timer1.stop();
    if (dm)
        dm->ADOConnection1.close();
    e->accept();
    QCoreApplication::quit();
}

void TfMain::execWindow(QDialog* window)
{
    // A window that closes right after a message box of its own leaves no window active, and
    // Alt+letter would do nothing until a click; so the main window takes the keyboard back.
    const auto giveBack = qScopeGuard([this] {
        activateWindow();
        raise();
        // A visible widget that already has the focus keeps it; the combo box takes it only when
        // there is none. The guard runs after exec returns and also when an exception leaves it.
        if (!focusWidget() || !focusWidget()->isVisible())
            ComboBox1->setFocus();
    });
    window->exec();
}

void TfMain::showBrowse(BrowseList mode)
{
    if (!m_browse)
        return;
    // Set before the window opens, since the same window serves all four lists and this value says
    // which one is meant.
    BrowseMode = mode;
    execWindow(m_browse);
}

void TfMain::Sa1Click()
{
    showBrowse(BrowseList::Competitions);
    // The modal window has closed by now, and competitions may have been added, renamed or deleted
    // in it, so the list is read again.
    NacitajComboMain();
}

void TfMain::Mu1Click()
{
    showBrowse(BrowseList::Teams);
}

void TfMain::Zpasy1Click()
{
    showBrowse(BrowseList::Matches);
}

void TfMain::Korekcia1Click()
{
    showBrowse(BrowseList::Corrections);
}

void TfMain::abuka1Click()
{
    if (m_table)
        execWindow(m_table);
}

void TfMain::Rozpis1Click()
{
    guarded([this] {
        if (m_planning)
            execWindow(m_planning);
    });
}

void TfMain::Vystupy1Click()
{
    guarded([this] {
        if (m_publish)
            execWindow(m_publish);
    });
}

void TfMain::Nastavenie2Click()
{
    if (m_settings)
        execWindow(m_settings);
}

// Falls back to the default when the setting is empty or has not been read yet.
QString TfMain::authorUrl() const
{
    return m_author.isEmpty() ? kDefaultAuthorUrl : m_author;
}

namespace {
// The one place through which pages and the guide are opened. Returning a reference lets
// setUrlOpener replace the function held in the static variable.
std::function<bool(const QUrl&)>& urlOpener()
{
    static std::function<bool(const QUrl&)> opener = [](const QUrl& u) {
        return QDesktopServices::openUrl(u);
    };
    return opener;
}

// The shell opens only web pages from the settings, never a file or a program.
void openWebPage(const QString& address)
{
    // fromUserInput adds http to a bare host name, so an address typed without a scheme is
    // accepted. A path on the disk becomes a file address and is refused below.
    QUrl url = QUrl::fromUserInput(address);
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        throw AppError(QStringLiteral("Adresa %1 nie je webová stránka").arg(address));
    urlOpener()(url);
}
} // namespace

void TfMain::setUrlOpener(std::function<bool(const QUrl&)> opener)
{
    // An empty function brings the desktop's own opener back, so a test can undo its replacement.
    urlOpener() = opener ? std::move(opener) : [](const QUrl& u) { return QDesktopServices::openUrl(u); };
}

QString TfMain::GuideFile(const QString& programDir)
{
    // The first file found wins, so a guide beside the program goes before an installed one. For a
    // program in /usr/bin, the second path leads to /usr/share/doc/ligovka/prirucka/index.html
    // once canonicalFilePath has resolved the "..".
    for (const char* relative : {"prirucka/index.html", "../share/doc/ligovka/prirucka/index.html"}) {
        const QFileInfo file(QDir(programDir).filePath(QLatin1String(relative)));
        if (file.isFile())
            return file.canonicalFilePath();
    }
    return {};
}

void TfMain::openGuide(const QString& programDir)
{
    const QString guide = GuideFile(programDir);
    if (guide.isEmpty()) {
        openWebPage(authorUrl() + QStringLiteral("/ligovka"));
        return;
    }
    // Goes to the opener directly, because openWebPage refuses file addresses.
    if (!urlOpener()(QUrl::fromLocalFile(guide)))
        MessageBox::error(
            this,
            QStringLiteral("Príručku sa nepodarilo otvoriť v prehliadači. Nájdete ju v súbore\n%1")
                .arg(QDir::toNativeSeparators(guide)),
            QStringLiteral("Manuál"));
}

void TfMain::Manul1Click()
{
    openGuide(QCoreApplication::applicationDirPath());
}

void TfMain::TransBtn1Click()
{
    openWebPage(authorUrl());
}

void TfMain::Koniec1Click()
{
    // Goes through closeEvent, so the user is asked here just as with the window's close button.
    close();
}

QString TfMain::DenVTyzdni(const QDateTime& d)
{
    static const char* const names[] = {"Pondelok", "Utorok", "Streda", "Štvrtok",
                                        "Piatok",   "Sobota", "Nedeľa"};
    // d must hold a valid date. Qt counts days from Monday as 1 to Sunday as 7, hence the -1;
    // VypisMesiac does the same with months from 1 to 12.
    return QString::fromUtf8(names[d.date().dayOfWeek() - 1]);
}

QString TfMain::VypisMesiac(const QDateTime& d)
{
    static const char* const names[] = {"Január", "Február", "Marec",     "Apríl",   "Máj",      "Jún",
                                        "Júl",    "August",  "September", "Október", "November", "December"};
    return QString::fromUtf8(names[d.date().month() - 1]);
}

QString TfMain::DateText(const QDateTime& d)
{
    return DenVTyzdni(d) + QStringLiteral("   ") + QString::number(d.date().day()) + QLatin1Char('.') +
           VypisMesiac(d) + QLatin1Char(' ') + QString::number(d.date().year());
}

QString TfMain::TimeText(const QDateTime& d)
{
    // Only the minutes are padded to two digits: five past nine gives 9:05.
    return QString::number(d.time().hour()) + QLatin1Char(':') +
           QStringLiteral("%1").arg(d.time().minute(), 2, 10, QLatin1Char('0'));
}

QString TfMain::UpperCase(const QString& s)
{
    return QLocale(QLocale::Slovak, QLocale::Slovakia).toUpper(s);
}

void TfMain::VytvorIniSubor(const QString& folder)
{
    IniFile ini(QDir(folder).filePath(kSettingsFile));
    ini.writeInteger(QStringLiteral("Body"), QStringLiteral("W"), 3);
    ini.writeInteger(QStringLiteral("Body"), QStringLiteral("T"), 1);
    ini.writeInteger(QStringLiteral("Body"), QStringLiteral("L"), 0);
    ini.writeBool(QStringLiteral("Body"), QStringLiteral("PlusMinus"), true);
}

// Gives the database key for the enciphered text of the settings. It depends on m_keyText, which
// FormShow fills just before the call and empties after the open.
QByteArray TfMain::Decode(const QString& enciphered)
{
    return decodePassword(enciphered, m_keyText);
}
