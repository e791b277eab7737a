/*
 * Gathers the dialogs through which league data is restored, protected, imported and exported,
 * with the file pickers and the reconnecting helper they rely on. The restore and import dialogs
 * only collect a decision: they end in accept or reject and leave the action to whoever opened
 * them. Changing the password and writing an export happen inside the dialog, which stays open
 * when that work fails. The pickers share one remembered folder, and work that needs the database
 * closed goes through bezSpojenia, which opens the program's connection again afterwards. Keys
 * read from the installation are wiped when their scope ends.
 */
#include "app/UUdaje.h"
#include "core/util/Password.h"

#include "app/UNovaDatabaza.h"
#include "core/publish/ListExport.h"
#include "core/store/Database.h"
#include "core/store/FileUse.h"
#include "core/store/Installation.h"
#include "core/table/Standings.h"
#include "core/util/Error.h"
#include "widgets/Edits.h"
#include "widgets/FileDialogs.h"
#include "widgets/Fonts.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kTeal(0, 128, 128);
const QColor kCream(255, 255, 225);

QString lastFolder; // where the user last picked a file, for the whole run

// The button belongs to its parent, but the caller still has to put it into a layout and connect
// it.
QPushButton* button(QWidget* parent, QStyle::StandardPixmap icon, const QString& text, const char* name)
{
    auto* b = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(100);
    return b;
}

// A read-only list with whole-row selection and Slovak column captions.
QTableWidget* list(QWidget* parent, const QStringList& header)
{
    // The captions alone fix the number of columns, so each row given to addRow must bring its
    // cells in the same order.
    auto* t = new QTableWidget(0, int(header.size()), parent);
    t->setObjectName(QStringLiteral("LV1"));
    t->setHorizontalHeaderLabels(header);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    // Tab leaves the list for the next control instead of walking through its cells.
    t->setTabKeyNavigation(false);
    return t;
}

// Appends one row at the end; the table takes ownership of the items. An invalid colour, the
// default, leaves the text in the colour of the palette.
void addRow(QTableWidget* t, const QStringList& cells, const QColor& colour = QColor())
{
    const int row = t->rowCount();
    t->insertRow(row);
    for (int i = 0; i < cells.size(); ++i) {
        auto* item = new QTableWidgetItem(cells.at(i));
        if (colour.isValid())
            item->setForeground(colour);
        t->setItem(row, i, item);
    }
}

// A negative count is shown as a dash, so it stays distinct from a real zero: -1 gives "–", 0
// gives "0".
QString countText(qint64 n)
{
    return n < 0 ? QStringLiteral("–") : QString::number(n);
}

} // namespace

// The filter string holds one or more filters separated by ";;", so "Databáza Ligovky
// (*.mdb);;Všetky súbory (*)" becomes two entries. Callers in this file treat an empty result as a
// cancelled pick and must not go on with it.
QString vyberSubor(QWidget* parent, const QString& title, const QString& filter, const QString& suffix,
                   bool save, const QString& suggested)
{
    // The picker gets the address of lastFolder, the same variable vyberPriecinok hands over, so
    // file and folder picks have one starting place in common.
    const FilePick pick{.title = title,
                        .objectName = QStringLiteral("dlgSubor"),
                        .filters = filter.split(QStringLiteral(";;")),
                        .suffixes = {suffix},
                        .suggested = suggested,
                        .folder = &lastFolder};
    return save ? pickFileToSave(parent, pick) : pickFileToOpen(parent, pick);
}

QString vyberPriecinok(QWidget* parent, const QString& title)
{
    return pickFolder(parent,
                      {.title = title, .objectName = QStringLiteral("dlgSubor"), .folder = &lastFolder});
}

// Runs the work while the program's own connection is closed. The guard is set up before the work
// starts, so the connection is opened again whether the work returns or throws; an exception from
// the work still reaches the caller, after the attempt to reconnect. Queries on dm->ADOConnection1
// must not be used inside the work.
void bezSpojenia(const std::function<void()>& work)
{
    dm->ADOConnection1.close();
    const auto reopen = qScopeGuard([] {
        QString why;
        try {
            // The shared use of the file is held until the connection is open, then released at
            // the end of the block. It is taken only after the work has ended, so it does not
            // stand in the way of work that needs the file for itself.
            const FileUse use(ProgramFolder + kDatabaseFile, FileUse::Mode::Shared);
            // The password is read now and not before the work, because the work may have changed
            // it; a key remembered from earlier would then no longer open the file.
            QByteArray key = installedPassword(ProgramFolder);
            const auto wipe = qScopeGuard([&key] { wipeSecret(key); });
            dm->ADOConnection1.open(ProgramFolder + kDatabaseFile, key);
        } catch (const AppError& e) {
            // The guard may be running while another exception unwinds the stack, and one more
            // leaving its destructor would end the program. A failed reopening is therefore kept
            // as text and shown, not thrown.
            why = e.message();
        }
        if (!why.isEmpty())
            MessageBox::error(nullptr, QStringLiteral("Nepodarilo sa pripojiť k datábaze !\n%1").arg(why));
    });
    work();
}

// --- Restore -------------------------------------------------------------------------------

TfObnova::TfObnova(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fObnova"));
    setWindowTitle(QStringLiteral("Obnoviť zo zálohy"));
    resize(560, 340);
    setBackground(this, kTeal);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Automatické zálohy, najnovšie prvé:"), this);
    caption->setFont(boldSans(13));
    caption->setStyleSheet(QStringLiteral("color: white"));
    layout->addWidget(caption);
    LV1 = list(this, {QStringLiteral("Dátum"), QStringLiteral("Čas"), QStringLiteral("Mužstvá"),
                      QStringLiteral("Súťaže"), QStringLiteral("Zápasy")});
    caption->setBuddy(LV1);
    layout->addWidget(LV1);
    auto* buttons = new QHBoxLayout;
    btnObnov = button(this, QStyle::SP_DialogOkButton, QStringLiteral("&Obnoviť"), "btnObnov");
    btnObnov->setDefault(true);
    btnInySubor = button(this, QStyle::SP_DirOpenIcon, QStringLiteral("&Iný súbor…"), "btnInySubor");
    btnSpat = button(this, QStyle::SP_ArrowBack, QStringLiteral("Späť"), "btnSpat");
    buttons->addWidget(btnObnov);
    buttons->addWidget(btnInySubor);
    buttons->addStretch();
    buttons->addWidget(btnSpat);
    layout->addLayout(buttons);
    connectGuarded(btnObnov, &QPushButton::clicked, this, &TfObnova::btnObnovClick);
    connectGuarded(btnInySubor, &QPushButton::clicked, this, &TfObnova::btnInySuborClick);
    connectGuarded(btnSpat, &QPushButton::clicked, this, &QDialog::reject);
    connectGuarded(LV1, &QTableWidget::cellDoubleClicked, this, &TfObnova::btnObnovClick);
}

void TfObnova::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window
    // returns. Skipping them keeps the window where the user moved it and the selection as it was;
    // each show by the program itself loads the list anew.
    if (!e->spontaneous()) {
        centreOnDesktop(this);
        guarded([this] { FormShow(); });
    }
}

void TfObnova::FormShow()
{
    // Forgets the choice of an earlier showing, so a cancelled dialog cannot leave the previous
    // path behind.
    m_file.clear();
    QByteArray key = installedPassword(ProgramFolder);
    const auto guard = qScopeGuard([&key] { wipeSecret(key); });
    // Rows are added in the order of m_backups and the table is not sortable, so a row number is
    // also the index into m_backups. btnObnovClick depends on this; sorting the table would make
    // it pick another backup.
    m_backups = listBackups(ProgramFolder, key);
    LV1->setRowCount(0);
    for (const BackupInfo& b : m_backups)
        addRow(LV1,
               {b.taken.toString(QStringLiteral("d.M.yyyy")), b.taken.toString(QStringLiteral("H:mm:ss")),
                countText(b.teams), countText(b.competitions), countText(b.matches)});
    LV1->resizeColumnsToContents();
    // Selecting the first row also makes it the current one, which is what btnObnovClick reads.
    // Without any backup only another file can be chosen, so the focus goes to that button.
    if (!m_backups.isEmpty())
        LV1->selectRow(0);
    btnObnov->setEnabled(!m_backups.isEmpty());
    (m_backups.isEmpty() ? static_cast<QWidget*>(btnInySubor) : LV1)->setFocus();
}

void TfObnova::btnObnovClick()
{
    // Also reached by a double click in the list. The current row is -1 when there is none, and
    // the check keeps the index inside m_backups.
    const int row = LV1->currentRow();
    if (row < 0 || row >= m_backups.size())
        return;
    m_file = m_backups.at(row).path;
    accept();
}

void TfObnova::btnInySuborClick()
{
    // A cancelled pick leaves m_file empty and this dialog open, so the user can still choose from
    // the list.
    m_file = vyberSubor(this, QStringLiteral("Obnoviť zo súboru"),
                        QStringLiteral("Databáza Ligovky (*.mdb);;Všetky súbory (*)"), QStringLiteral("mdb"),
                        false);
    if (!m_file.isEmpty())
        accept();
}

// --- Passwords -----------------------------------------------------------------------------

TfHeslo::TfHeslo(Mode mode, QWidget* parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("fHeslo"));
    setWindowTitle(mode == Zmena    ? QStringLiteral("Zmeniť heslo")
                   : mode == Zaloha ? QStringLiteral("Heslo zálohy")
                                    : QStringLiteral("Heslo kópie"));
    setBackground(this, kTeal);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    setBackground(panel, kCream);
    auto* grid = new QGridLayout(panel);
    // Builds one caption and password field in the given grid row. Both widgets are returned
    // because the modes that do not need a row must hide its caption together with its field.
    auto field = [&](int row, const QString& caption, const char* name) {
        auto* l = new QLabel(caption, panel);
        l->setFont(boldSans(13));
        auto* e = new TAdpEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        e->setMinimumWidth(200);
        l->setBuddy(e);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1);
        return std::pair{l, e};
    };
    Edit1 = field(0,
                  mode == Zmena    ? QStringLiteral("&Súčasné heslo:")
                  : mode == Zaloha ? QStringLiteral("&Heslo zálohy:")
                                   : QStringLiteral("&Heslo kópie:"),
                  "Edit1")
                .second;
    // The second field changes its meaning with the mode: the repeated password for a new copy,
    // the new password for a change. BitBtn1Click compares accordingly, Edit1 with Edit2 in the
    // first case and Edit2 with Edit3 in the second.
    auto [l2, e2] = field(
        1, mode == NovaKopia ? QStringLiteral("Heslo &znova:") : QStringLiteral("&Nové heslo:"), "Edit2");
    auto [l3, e3] = field(2, QStringLiteral("Nové heslo &znova:"), "Edit3");
    Edit2 = e2;
    Edit3 = e3;
    // All three fields exist in every mode and the unused ones are only hidden, so vycisti can
    // clear them without asking for the mode. A change shows three rows, a new copy two, a
    // backup's password one.
    if (mode != Zmena) {
        for (QWidget* w : {static_cast<QWidget*>(l3), static_cast<QWidget*>(e3)})
            w->hide();
    }
    if (mode == Zaloha) {
        for (QWidget* w : {static_cast<QWidget*>(l2), static_cast<QWidget*>(e2)})
            w->hide();
    }
    BitBtn1 = button(this, QStyle::SP_DialogOkButton, QStringLiteral("OK"), "BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, QStyle::SP_ArrowBack, QStringLiteral("Späť"), "BitBtn2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // The window follows the size its layout needs, so hidden rows leave no gap and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TfHeslo::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    new TEnterAsTab(this);
    Edit1->setFocus();
}

TfHeslo::~TfHeslo()
{
    // The fields are child widgets, deleted only by the base class after this body, so they can
    // still be emptied here. This covers a cancelled dialog too.
    vycisti();
}

void TfHeslo::vycisti()
{
    for (TAdpEdit* e : {Edit1, Edit2, Edit3})
        e->clear();
}

// Hands the first field over as UTF-8 and empties all fields, so a second call returns an empty
// array. The copy must be taken before the clearing, and the caller becomes responsible for wiping
// it. After a successful change of password there is nothing left to take, as BitBtn1Click has
// already cleared the fields.
QByteArray TfHeslo::vezmiHeslo()
{
    QByteArray password = Edit1->text().toUtf8();
    vycisti();
    return password;
}

void TfHeslo::BitBtn1Click()
{
    // The password of a backup is accepted as typed, even empty; whether it fits is not decided in
    // this dialog.
    if (m_mode == Zaloha) {
        accept();
        return;
    }
    if (m_mode == NovaKopia) {
        // The same rule as for a new database decides whether the password can be used. It is
        // asked before the two entries are compared, so an unusable password is reported as such
        // even when the repetition differs as well.
        if (const QString why = TfNovaDatabaza::passwordRefusal(Edit1->text()); !why.isEmpty()) {
            MessageBox::error(this, why);
            Edit1->setFocus();
            Edit1->selectAll();
            return;
        }
        if (Edit1->text() != Edit2->text()) {
            MessageBox::error(this, QStringLiteral("Heslá sa nezhodujú. Zadajte to isté heslo dvakrát."));
            Edit2->clear();
            Edit2->setFocus();
            return;
        }
        accept();
        return;
    }
    // Only the equality of the two new entries is checked here; the current password and the rules
    // for the new one are left to changePassword, whose refusal arrives as an AppError.
    if (Edit2->text() != Edit3->text()) {
        MessageBox::error(this,
                          QStringLiteral("Nové heslá sa nezhodujú. Zadajte nové heslo dvakrát rovnako."));
        Edit3->clear();
        Edit2->setFocus();
        Edit2->selectAll();
        return;
    }
    QByteArray current = Edit1->text().toUtf8();
    QByteArray fresh = Edit2->text().toUtf8();
    // Set up before the try block so that both copies are wiped on every way out, the return after
    // a refusal included.
    const auto guard = qScopeGuard([&] {
        wipeSecret(current);
        wipeSecret(fresh);
    });
    try {
        // The connection is closed for the change and reopened before the handler below runs. If
        // both the change and the reopening fail, the user therefore sees the connection's message
        // first and the reason of the refusal second.
        bezSpojenia([&] { changePassword(ProgramFolder, current, fresh); });
    } catch (const AppError& e) {
        // A wrong current password or one the rules refuse: the fields stay for another try.
        MessageBox::error(this, e.message());
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    // The fields are emptied only after success; after a refusal the user can correct what was
    // typed.
    vycisti();
    accept();
}

// --- Import preview ------------------------------------------------------------------------

TfImport::TfImport(const ImportPlan& plan, const QString& file, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fImport"));
    setWindowTitle(QStringLiteral("Import zápasov"));
    resize(720, 480);
    setBackground(this, kCream);
    auto* layout = new QVBoxLayout(this);
    // Both names go into one call of arg, which replaces the places in a single pass. With two
    // chained calls, a file name containing "%2" would be filled with the competition's name.
    Label1 = new QLabel(
        QStringLiteral("Súbor %1 do súťaže %2:").arg(QFileInfo(file).fileName(), ActiveCompetitionName),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(boldSans(13));
    layout->addWidget(Label1);
    LV1 = list(this, {QStringLiteral("Riadok"), QStringLiteral("Dátum"), QStringLiteral("Domáci"),
                      QStringLiteral("Hostia"), QStringLiteral("Skóre"), QStringLiteral("Poznámka")});
    layout->addWidget(LV1);

    // Every line of the file in its order: stored, skipped or refused.
    struct Line
    {
        int number;
        QStringList cells;
        QColor colour;
    };
    QList<Line> lines;
    auto matchCells = [](const ImportedMatch& m, const QString& note) {
        // A match without home goals has no score at all and leaves the cell empty. Otherwise the
        // forfeit mark and the set scores follow only when present: 3 and 1 with a forfeit and no
        // sets give "3:1 K".
        const QString score =
            m.homeGoals.isNull()
                ? QString()
                : QStringLiteral("%1:%2%3%4")
                      .arg(m.homeGoals.toString(), m.awayGoals.toString(),
                           m.forfeit ? QStringLiteral(" K") : QString(),
                           m.sets.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(setScoresText(m.sets)));
        return QStringList{QString::number(m.line),
                           m.date.toString(QStringLiteral("d.M.yyyy")),
                           m.home,
                           m.away,
                           score,
                           note};
    };
    for (const ImportedMatch& m : plan.matches)
        lines.append({m.line,
                      matchCells(m, m.homeGoals.isNull() ? QStringLiteral("bez výsledku") : QString()),
                      QColor()});
    for (const ImportedMatch& m : plan.skipped)
        lines.append(
            {m.line, matchCells(m, QStringLiteral("už uložený, preskočí sa")), QColor(Qt::darkGray)});
    // A refused line has no match to show, only its number and the reason; the empty cells keep
    // the reason in the last column.
    for (const RefusedLine& r : plan.refused)
        lines.append({r.line,
                      {QString::number(r.line), QString(), QString(), QString(), QString(),
                       QStringLiteral("odmietnutý: ") + r.reason},
                      QColor(Qt::red)});
    // The sort is stable, so entries with the same line number would keep the order in which they
    // were appended.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.number < b.number; });
    for (const Line& l : lines)
        addRow(LV1, l.cells, l.colour);
    LV1->resizeColumnsToContents();

    QStringList notes;
    if (!plan.newTeams.isEmpty())
        notes << QStringLiteral("Nové mužstvá (vytvoria sa a pridajú do súťaže): %1")
                     .arg(plan.newTeams.join(QStringLiteral(", ")));
    if (!plan.newMembers.isEmpty())
        notes << QStringLiteral("Mužstvá, ktoré sa pridajú do súťaže: %1")
                     .arg(plan.newMembers.join(QStringLiteral(", ")));
    Label2 = new QLabel(notes.join(QLatin1Char('\n')), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    // With no new teams or members the label is hidden and takes no room in the layout.
    Label2->setVisible(!notes.isEmpty());
    layout->addWidget(Label2);

    // Storing is offered only when the plan is in order and brings at least one match. A file with
    // 5 skipped lines and nothing else gives false: the summary says there is nothing to store,
    // and Enter falls on the "no" button.
    const bool ok = plan.ok() && !plan.matches.isEmpty();
    QString summary = QStringLiteral("Uloží sa zápasov: %1, preskočí sa: %2, chybných riadkov: %3.")
                          .arg(plan.matches.size())
                          .arg(plan.skipped.size())
                          .arg(plan.refused.size());
    // Refused lines are tested first, because the advice to correct the file matters even when
    // other matches could be stored: one refused line beside ten good ones still shows it.
    if (!plan.refused.isEmpty())
        summary += QStringLiteral("\nChybné riadky opravte v súbore a načítajte ho znova; nič sa neuloží.");
    else if (plan.matches.isEmpty())
        summary += QStringLiteral("\nNie je čo uložiť.");
    else
        summary += QStringLiteral("\nUložiť zápasy do súťaže?");
    Label3 = new QLabel(summary, this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(boldSans(13));
    layout->addWidget(Label3);

    auto* buttons = new QHBoxLayout;
    btnAno = button(this, QStyle::SP_DialogYesButton, MessageBox::kYesText, "btnAno");
    btnNie = button(this, QStyle::SP_DialogNoButton, MessageBox::kNoText, "btnNie");
    btnAno->setEnabled(ok);
    (ok ? btnAno : btnNie)->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(btnAno);
    buttons->addWidget(btnNie);
    layout->addLayout(buttons);
    connectGuarded(btnAno, &QPushButton::clicked, this, &QDialog::accept);
    connectGuarded(btnNie, &QPushButton::clicked, this, &QDialog::reject);
}

// --- Export --------------------------------------------------------------------------------

TfExportUdajov::TfExportUdajov(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fExportUdajov"));
    setWindowTitle(QStringLiteral("Export"));
    setBackground(this, kTeal);
    // Radio buttons exclude each other only within the same parent, so each box keeps its own
    // choice and the two can be combined freely. The list of choices must not be empty, since the
    // first one is checked, and its order fixes the indexes used below.
    auto group = [this](const QString& title, const QList<std::pair<QString, const char*>>& choices) {
        auto* box = new QGroupBox(title, this);
        box->setFont(boldSans(13));
        setBackground(box, kCream);
        auto* l = new QVBoxLayout(box);
        QList<QRadioButton*> out;
        for (const auto& [text, name] : choices) {
            auto* r = new QRadioButton(text, box);
            r->setObjectName(QString::fromLatin1(name));
            l->addWidget(r);
            out << r;
        }
        out.first()->setChecked(true);
        return std::pair{box, out};
    };
    auto [what, whats] = group(QStringLiteral("Čo"), {{QStringLiteral("&Mužstvá"), "RB1"},
                                                      {QStringLiteral("&Zápasy aktívnej súťaže"), "RB2"},
                                                      {QStringLiteral("&Tabuľka aktívnej súťaže"), "RB3"}});
    auto [format, formats] =
        group(QStringLiteral("Formát"), {{QStringLiteral("&CSV (oddelené bodkočiarkou)"), "RBCsv"},
                                         {QStringLiteral("Zošit &Excel (.xlsx)"), "RBXlsx"}});
    RB1 = whats.at(0);
    RB2 = whats.at(1);
    RB3 = whats.at(2);
    RBCsv = formats.at(0);
    RBXlsx = formats.at(1);
    btnUloz = button(this, QStyle::SP_DialogSaveButton, QStringLiteral("&Uložiť…"), "btnUloz");
    btnUloz->setDefault(true);
    btnSpat = button(this, QStyle::SP_ArrowBack, QStringLiteral("Späť"), "btnSpat");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnUloz);
    buttons->addWidget(btnSpat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addWidget(format);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connectGuarded(btnUloz, &QPushButton::clicked, this, &TfExportUdajov::btnUlozClick);
    connectGuarded(btnSpat, &QPushButton::clicked, this, &QDialog::reject);
}

void TfExportUdajov::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        centreOnDesktop(this);
        guarded([this] { FormShow(); });
    }
}

void TfExportUdajov::FormShow()
{
    // The lists of a competition need one to be active.
    const bool competition = ActiveCompetitionId != 0;
    RB2->setEnabled(competition);
    RB3->setEnabled(competition);
    // A disabled radio button keeps its check, and btnUlozClick looks only at the check. Without
    // this step a choice left from an earlier showing could ask for the lists of competition 0.
    if (!competition)
        RB1->setChecked(true);
    btnUloz->setFocus();
}

void TfExportUdajov::btnUlozClick()
{
    // The sheet is built before the file is asked for, so an error while reading the data comes up
    // before the user has chosen a name and before any file is touched.
    ExportSheet sheet;
    QString name;
    Query q(dm->ADOConnection1);
    LeagueStore store(q, ProgramFolder);
    const Scope scope{ActiveCompetitionId};
    if (RB1->isChecked()) {
        sheet = teamsSheet(store);
        name = QStringLiteral("muzstva");
    } else if (RB2->isChecked()) {
        sheet = matchesSheet(store, scope);
        name = QStringLiteral("zapasy");
    } else {
        sheet = tableSheet(openedTable(store, scope, store.scoring(scope), kOverall), kOverall);
        name = QStringLiteral("tabulka");
    }
    const bool xlsx = RBXlsx->isChecked();
    // The suggested name carries no extension; the suffix for the chosen format is passed beside
    // it.
    const QString path =
        vyberSubor(this, QStringLiteral("Export"),
                   xlsx ? QStringLiteral("Zošit Excel (*.xlsx)") : QStringLiteral("Súbor CSV (*.csv)"),
                   xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv"), true, name);
    if (path.isEmpty())
        return;
    // Any answer but yes ends the attempt with nothing written, and the dialog stays open for
    // another name or format.
    if (QFileInfo::exists(path) &&
        MessageBox::question(
            this, QStringLiteral("Súbor %1 už existuje. Nahradiť ho?").arg(QDir::toNativeSeparators(path))) !=
            MessageBox::Yes)
        return;
    if (xlsx) {
        writeXlsx(sheet, path);
    } else {
        // QSaveFile writes to a temporary file and replaces the target only in commit, so a
        // failure on the way leaves an existing file as it was. The three steps are joined by ||,
        // so the first one that fails skips the rest and leads to the error.
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(csvText(sheet)) < 0 || !f.commit())
            throw AppError(QStringLiteral("Súbor %1 sa nedá zapísať.").arg(QDir::toNativeSeparators(path)));
    }
    // The notice is shown only when its dialog exists; without it the export still ends as
    // successful.
    if (DlgOK) {
        DlgOK->setMessage(QStringLiteral("Súbor bol zapísaný"));
        DlgOK->execute();
    }
    accept();
}
