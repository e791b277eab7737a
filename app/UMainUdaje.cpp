// The main window's "Údaje" menu: backups by hand, restore, password change, import and export.
#include "app/UMain.h"
#include "app/UPriebeh.h"
#include "app/UUdaje.h"
#include "core/planning/Stages.h"
#include "core/records/MatchImport.h"
#include "core/records/Rights.h"
#include "core/store/Backup.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/store/ServerCopy.h"
#include "core/util/Clock.h"
#include "core/util/Error.h"
#include "core/util/Password.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>

namespace {

// Puts the text into the shared DlgOK dialog and runs it. While that pointer is null the notice is
// skipped without an error, so nothing but the message may depend on this call.
void noticeOk(const QString& text)
{
    if (DlgOK) {
        DlgOK->setMessage(text);
        DlgOK->execute();
    }
}

// Reads the whole file into memory. A file that cannot be opened ends in an AppError naming its
// path, so an empty result means the file gave no bytes, not that it was missing.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Súbor %1 sa nedá otvoriť.").arg(QDir::toNativeSeparators(path)));
    return f.readAll();
}

// Compares canonical paths, so "data/../liga.mdb" and "liga.mdb", or a symbolic link and its
// target, count as one file. Qt returns an empty canonical path for a file that does not exist;
// without the first test two missing files would look the same.
bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

// Must run before NastavUdaje, NastavPrava and buildWebMenu: the first two set the state of the
// actions stored here, and the last appends its own entries to Udaje1.
void TfMain::buildDataMenu()
{
    Udaje1 = menuBar()->addMenu(QStringLiteral("  &Údaje  "));
    Udaje1->setObjectName(QStringLiteral("Udaje1"));
    auto entry = [this](const QString& caption, const char* name, void (TfMain::*handler)()) {
        QAction* a = Udaje1->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connectGuarded(a, &QAction::triggered, this, handler);
        return a;
    };
    Zalohovat1 = entry(QStringLiteral("&Zálohovať…"), "Zalohovat1", &TfMain::Zalohovat1Click);
    Obnovit1 = entry(QStringLiteral("&Obnoviť zo zálohy…"), "Obnovit1", &TfMain::Obnovit1Click);
    Heslo1 = entry(QStringLiteral("Zmeniť &heslo…"), "Heslo1", &TfMain::Heslo1Click);
    Udaje1->addSeparator();
    Import1 = entry(QStringLiteral("&Import zápasov…"), "Import1", &TfMain::Import1Click);
    Export1 = entry(QStringLiteral("&Export…"), "Export1", &TfMain::Export1Click);
}

void TfMain::NastavUdaje()
{
    // On a server the file's own backups and password have no meaning: the copy to this computer
    // stays, the rest is the server administrator's.
    const bool server = dm && dm->ADOConnection1.isServer();
    // Pairs each action with the text that explains why it is off on a server, so a further
    // file-only entry needs just one more row.
    const struct
    {
        QAction* action;
        QString reason;
    } fileOnly[] = {
        {Obnovit1, QStringLiteral("Údaje sú na serveri: obnovu zo zálohy robí správca servera. "
                                  "Kópiu na tento počítač urobí „Zálohovať…“.")},
        {Heslo1, QStringLiteral("Údaje sú na serveri: chráni ich prihlásenie na server, heslo mení "
                                "správca servera.")},
    };
    // Both states are written on each call: on a file the actions are enabled again and the old
    // reasons are cleared.
    for (const auto& [action, reason] : fileOnly) {
        action->setEnabled(!server);
        action->setToolTip(server ? reason : QString());
        action->setStatusTip(server ? reason : QString());
    }
    const QString copy = QStringLiteral("Kópia údajov zo servera do nového súboru na tomto počítači.");
    Zalohovat1->setToolTip(server ? copy : QString());
    Zalohovat1->setStatusTip(server ? copy : QString());
    // A QMenu does not show the tool tips of its actions unless told to, so the reasons set above
    // would stay unseen.
    Udaje1->setToolTipsVisible(server);
}

// The server's variant of the backup: a full copy goes into a folder, under a password chosen for
// that copy. Cancelling either dialog returns before the download starts.
void TfMain::ZalohujServer()
{
    const QString folder = vyberPriecinok(this, QStringLiteral("Zálohovať údaje zo servera do priečinka"));
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    // One of the two files is enough to refuse the folder. The check comes before the password
    // dialog, so nobody chooses a password for a copy that cannot be written there.
    if (QFileInfo::exists(dir.filePath(kDatabaseFile)) || QFileInfo::exists(dir.filePath(kInstallFile)))
        throw AppError(QStringLiteral("V priečinku %1 už je databáza Ligovky. Vyberte prázdny priečinok.")
                           .arg(QDir::toNativeSeparators(folder)));
    TfHeslo ask(TfHeslo::NovaKopia, this);
    if (ask.exec() != QDialog::Accepted)
        return;
    downloadFromServer(dm->ADOConnection1, folder, ask.vezmiHeslo());
    noticeOk(QStringLiteral("Záloha bola uložená"));
    statusBar()->showMessage(
        QStringLiteral("Kópia údajov zo servera je v priečinku %1").arg(QDir::toNativeSeparators(folder)));
}

void TfMain::Zalohovat1Click()
{
    if (dm->ADOConnection1.isServer()) {
        ZalohujServer();
        return;
    }
    const QString path =
        vyberSubor(this, QStringLiteral("Zálohovať databázu"), QStringLiteral("Databáza Ligovky (*.mdb)"),
                   QStringLiteral("mdb"), true, backupName(Clock::now()));
    if (path.isEmpty())
        return;
    // Asked before the question about overwriting, so that a Yes there can never replace the
    // database in use.
    if (sameFile(path, ProgramFolder + kDatabaseFile))
        throw AppError(QStringLiteral("Záloha nemôže prepísať samotnú databázu. Vyberte iný súbor."));
    if (QFileInfo::exists(path) &&
        MessageBox::question(
            this, QStringLiteral("Súbor %1 už existuje. Nahradiť ho?").arg(QDir::toNativeSeparators(path))) !=
            MessageBox::Yes)
        return;
    // The guard holds a reference to the key and wipes it on every way out, also when writeBackup
    // throws.
    QByteArray key = installedPassword(ProgramFolder);
    const auto guard = qScopeGuard([&key] { wipeSecret(key); });
    writeBackup(dm->ADOConnection1, key, path);
    noticeOk(QStringLiteral("Záloha bola uložená"));
}

// Checks the chosen backup completely before anything is replaced. The installed password is tried
// first, then one the user types; restoreDatabase runs only after the counts of both databases
// were shown and the answer was Yes.
void TfMain::Obnovit1Click()
{
    TfObnova list(this);
    if (list.exec() != QDialog::Accepted)
        return;
    const QString file = list.vybranySubor();
    QByteArray password = installedPassword(ProgramFolder);
    const auto guard = qScopeGuard([&password] { wipeSecret(password); });
    // Stays empty in just one case that goes on: the backup needs another password. Any other
    // AppError ends the method below.
    std::optional<DatabaseCounts> copy;
    try {
        copy = checkRestorable(file, password);
    } catch (const OtherPasswordNeeded&) {
    } catch (const AppError& e) {
        MessageBox::error(this, e.message() + QStringLiteral(" Nič som nezmenil."));
        return;
    }
    if (!copy) {
        // A copy made before a password change: its own password opens it.
        wipeSecret(password);
        // The old password was wiped by hand because the assignment below replaces it, and the
        // guard sees only the value the variable holds at the end.
        TfHeslo ask(TfHeslo::Zaloha, this);
        if (ask.exec() != QDialog::Accepted)
            return;
        password = ask.vezmiHeslo();
        try {
            copy = checkRestorable(file, password);
        } catch (const AppError& e) {
            MessageBox::error(this, e.message() + QStringLiteral(" Nič som nezmenil."));
            return;
        }
    }
    const DatabaseCounts now = countRecords(dm->ADOConnection1);
    if (MessageBox::question(this, QStringLiteral("Súčasné údaje (%1) sa nahradia údajmi zo zálohy %2 (%3).\n"
                                                  "Súčasná databáza sa predtým uloží do priečinka zalohy.\n\n"
                                                  "Nahradiť údaje zálohou?")
                                       .arg(countsText(now), QDir::toNativeSeparators(file),
                                            countsText(*copy))) != MessageBox::Yes)
        return;
    bezSpojenia([&] { restoreDatabase(ProgramFolder, file, password); });
    // The restored file has its own competitions: the first in name order becomes active.
    ActiveCompetitionId = 0;
    // An ID kept from the replaced database could belong to a different competition in the
    // restored one, so ID, name and team count are all reset before the list is loaded again.
    ActiveCompetitionName.clear();
    ActiveTeamCount = 0;
    NacitajComboMain();
    noticeOk(QStringLiteral("Údaje boli obnovené zo zálohy"));
}

// The dialog in its Zmena mode is the one that deals with the passwords; here an accepted result
// is merely announced.
void TfMain::Heslo1Click()
{
    TfHeslo dialog(TfHeslo::Zmena, this);
    if (dialog.exec() == QDialog::Accepted)
        noticeOk(QStringLiteral("Heslo databázy bolo zmenené"));
}

// Works in two passes over the same bytes: planImport yields the plan for the preview, and
// importMatches stores only after the preview was accepted.
void TfMain::Import1Click()
{
    if (ActiveCompetitionId == 0)
        throw AppError(QStringLiteral("Najprv vyberte aktívnu súťaž, do ktorej sa zápasy načítajú."));
    const QString path = vyberSubor(this, QStringLiteral("Import zápasov"),
                                    QStringLiteral("Súbory CSV (*.csv *.txt);;Všetky súbory (*)"),
                                    QStringLiteral("csv"), false);
    if (path.isEmpty())
        return;
    // Read once and used by both passes, so the stored matches come from the previewed content
    // even if the file changes on disk meanwhile.
    const QByteArray bytes = readFile(path);
    ImportPlan plan;
    {
        // The block ends the progress window's life before the preview opens.
        TfPriebeh checking(TfPriebeh::Riadky, this);
        plan = planImport(dm->ADOConnection1, ActiveCompetitionId, bytes, checking.progress());
    }
    if (plan.cancelled)
        return;
    if (!plan.fileError.isEmpty())
        throw AppError(plan.fileError + QStringLiteral(" Nič som neuložil."));
    // An editor adds matches; teams new to the competition are the admin's to add.
    const bool addTeams = !dm->ADOConnection1.isServer() || dm->Prava.allows(Action::ChangeCompetition);
    // With a file naming two teams unknown to the competition, an editor on a server gets an error
    // listing both and nothing is stored. On a local file addTeams is true and the import goes on.
    if (!addTeams && !(plan.newTeams.isEmpty() && plan.newMembers.isEmpty()))
        throw AppError(QStringLiteral("Súbor uvádza mužstvá, ktoré v súťaži nie sú: %1. Do súťaže ich pridá "
                                      "správca ligy, potom import zopakujte. Nič som neuložil.")
                           .arg((plan.newTeams + plan.newMembers).join(QStringLiteral(", "))));
    TfImport preview(plan, path, this);
    if (preview.exec() != QDialog::Accepted)
        return;
    // The server's records are kept by its own backups; the import is one transaction there.
    if (!dm->ADOConnection1.isServer()) {
        // A failed automatic backup does not stop the import; it is only reported in the status
        // strip.
        try {
            automaticBackup(dm->ADOConnection1, ProgramFolder);
        } catch (const AppError& e) {
            statusBar()->showMessage(QStringLiteral("Automatická záloha sa nepodarila: %1").arg(e.message()));
        }
    }
    ImportPlan stored;
    {
        // The watcher of others' saves would read this import's rows before they are committed,
        // and after "Zrušiť" count history that the roll-back takes away again.
        const bool watching = dm->Zmeny.started();
        dm->Zmeny.stop();
        // Declared before the progress window, so it runs after that window is gone, and also when
        // importMatches throws. A watcher that was not running beforehand stays stopped.
        const auto watchAgain = qScopeGuard([watching] {
            if (watching)
                dm->Zmeny.start();
        });
        TfPriebeh storing(TfPriebeh::Zapasy, this);
        // The ties the file's matches decide send their winners on, or the file is refused.
        stored = importMatches(dm->ADOConnection1, ActiveCompetitionId, bytes, addTeams, storing.progress(),
                               [](Connection& c) { Stages::advanceAllWinners(c, ActiveCompetitionId); });
    }
    if (stored.cancelled) {
        noticeOk(QStringLiteral("Import je zrušený; nič sa neuložilo"));
        return;
    }
    // New members raise the competition's count, which the table's rows follow.
    Query count(dm->ADOConnection1);
    count.setSql(QStringLiteral("SELECT POCET FROM SUTAZ WHERE ID_SUTAZ = ?"));
    count.addParam(ActiveCompetitionId);
    count.open();
    // If the query finds no row, the count held so far is kept.
    if (!count.isEmpty())
        ActiveTeamCount = int(count.asInteger(QStringLiteral("POCET")));
    noticeOk(QStringLiteral("Uložených zápasov: %1").arg(stored.matches.size()));
}

void TfMain::Export1Click()
{
    TfExportUdajov dialog(this);
    dialog.exec();
}
