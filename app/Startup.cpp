#include "app/Startup.h"

#include "app/UMain.h"
#include "app/UNastavenie.h"
#include "app/UNovaDatabaza.h"
#include "app/UPrihlasenie.h"
#include "core/store/Database.h"
#include "core/store/ProgramFolder.h"
#include "core/util/Error.h"
#include "planning/URozpis.h"
#include "publish/UVystupy.h"
#include "records/RecordEditors.h"
#include "records/UBrowse.h"
#include "records/UHladaj.h"
#include "records/UOprKorekcia.h"
#include "records/UPriOprMuzstvo.h"
#include "records/UPriOprSutaz.h"
#include "records/UPriOprZapas.h"
#include "table/UExport.h"
#include "table/UTabulka.h"
#include "widgets/ServerWait.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>
#include <QTextStream>
#include <openssl/crypto.h>

#include <memory>
#include <utility>

int answerCommandLine(const QStringList& args, QTextStream& out)
{
    for (const QString& a : args) {
        if (a == QLatin1String("--version") || a == QLatin1String("-v")) {
            out << "ligovka " << LIGOVKA_VERSION << "\n";
            return 0;
        }
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << "Použitie: ligovka [VOĽBA]\n\n"
                   "Evidencia športových líg: mužstvá, súťaže, výsledky zápasov, tabuľky,\n"
                   "rozpis zápasov a výstupy (HTML, PDF, tlač).\n\n"
                   "Voľby:\n"
                   "  --folder PRIEČINOK  databáza a nastavenia z tohto priečinka, napríklad\n"
                   "                      kópie stiahnutej zo servera\n"
                   "  -h, --help          vypíše túto pomoc\n"
                   "  -v, --version       vypíše verziu programu\n\n"
                   "Príručku otvorí ponuka „Manuál“. Príkazy pre skripty: ligovka-admin --help\n";
            return 0;
        }
    }
    return -1;
}

QString folderFromCommandLine(const QStringList& args)
{
    QString folder;
    bool named = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--folder")) {
            named = true;
            folder = args.value(i + 1);
            ++i;
        } else if (args.at(i).startsWith(QLatin1String("--folder="))) {
            named = true;
            folder = args.at(i).mid(9);
        }
    }
    if (!named)
        return {};
    // An empty value is most often a shell variable never set: the user's own data would open.
    if (folder.trimmed().isEmpty())
        throw AppError(
            QStringLiteral("Voľba --folder má prázdnu hodnotu; zadajte priečinok alebo voľbu vynechajte."));
    if (!QFileInfo(folder).isDir())
        throw AppError(QStringLiteral("Priečinok %1 neexistuje.").arg(folder));
    return QDir(folder).absolutePath() + QLatin1Char('/');
}

QIcon ligovkaIcon()
{
    QIcon icon;
    for (int size : {48, 128, 256})
        icon.addFile(QStringLiteral(":/icons/ligovka-%1.png").arg(size), QSize(size, size));
    return icon;
}

StartResult startLigovka(const QString& programDir, const QString& named)
{
    // The user data folder is made only once there is something to put in it.
    QString folder = named;
    if (folder.isEmpty() && !guarded([&] { folder = programFolderFor(programDir, false); }))
        return StartResult::Failed;
    // The login the first start gave a server answers the main window's first ask: the officer
    // types the password once. Its bytes are wiped when the start is over.
    auto typed = std::make_shared<ServerLogin>();
    const auto wipe = qScopeGuard([&typed] {
        OPENSSL_cleanse(typed->password.data(), size_t(typed->password.size()));
        typed->password.clear();
        Connection::setLoginPrompt(prihlasenieNaServer);
    });
    // Nothing to lose yet: offer to make the database instead of failing to open it. A folder
    // with either file keeps the usual way, so a damaged or locked installation is never replaced.
    if (isNewInstallation(folder)) {
        TfNovaDatabaza first(folder);
        centreOnDesktop(&first);
        if (first.exec() != QDialog::Accepted)
            return StartResult::Cancelled;
        *typed = first.vezmiPrihlasenie();
    }
    ProgramFolder = folder;
    // A server that wants a password the settings do not give asks the user in a dialog.
    Connection::setLoginPrompt([typed](const QString& server, const QString& why, ServerLogin& login) {
        if (why.isEmpty() && !typed->password.isEmpty()) {
            login = std::exchange(*typed, ServerLogin{});
            return true;
        }
        return prihlasenieNaServer(server, why, login);
    });
    // A statement the server does not answer at once never freezes the windows.
    installServerWait();

    // Every window once, in this order; the data module first, since the windows take
    // their queries from it. The modal windows belong to the main window.
    dm = new Tdm(QCoreApplication::instance());
    fMain = new TfMain;
    BrowseGrid = new TBrowseGrid(fMain);
    fPriOprMuzstvo = new TfPriOprMuzstvo(fMain);
    fPriOprSutaz = new TfPriOprSutaz(fMain);
    fPriOprZapas = new TfPriOprZapas(fMain);
    fTabulka = new TfTabulka(fMain);
    fKorekcia = new TfKorekcia(fMain);
    fHladaj = new TfHladaj(fMain);
    fExport = new TfExport(fMain);
    fNastavenie = new TfNastavenie(fMain);
    fRozpis = new TfRozpis(fMain);
    fVystupy = new TfVystupy(fMain);

    setRecordEditor(BrowseList::Teams, fPriOprMuzstvo);
    setRecordEditor(BrowseList::Competitions, fPriOprSutaz);
    setRecordEditor(BrowseList::Matches, fPriOprZapas);
    setRecordEditor(BrowseList::Corrections, fKorekcia);
    fMain->setWindows(BrowseGrid, fTabulka, fNastavenie);
    fMain->setPlanningWindow(fRozpis);
    fMain->setPublishWindow(fVystupy);

    centreOnDesktop(fMain);
    fMain->show();
    if (fMain->FormShow())
        return StartResult::Running;
    // Ending instead of waiting for an unreachable server is the user's choice, no failure.
    return fMain->ukoncenePouzivatelom() ? StartResult::Cancelled : StartResult::Failed;
}

void endLigovka()
{
    for (BrowseList mode :
         {BrowseList::Teams, BrowseList::Competitions, BrowseList::Matches, BrowseList::Corrections})
        setRecordEditor(mode, nullptr);
    delete fMain; // the windows it owns go with it
    fMain = nullptr;
    BrowseGrid = nullptr;
    fPriOprMuzstvo = nullptr;
    fPriOprSutaz = nullptr;
    fPriOprZapas = nullptr;
    fTabulka = nullptr;
    fKorekcia = nullptr;
    fHladaj = nullptr;
    fExport = nullptr;
    fNastavenie = nullptr;
    delete dm;
    dm = nullptr;
    ProgramFolder.clear();
}
