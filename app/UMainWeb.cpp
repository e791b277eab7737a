// The main window's web site: "Webová stránka…" and "Zverejniť na web" in the "Údaje" menu, the
// status strip's note of the last publish, and the publish after the program's own saves.
#include "app/UMain.h"
#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "net/Keyring.h"
#include "net/WebPublisher.h"
#include "publish/UWeb.h"
#include "widgets/MessageBox.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"

#include <QInputDialog>
#include <QLockFile>
#include <QMenu>
#include <QStatusBar>

namespace {
// One key for every copy of the program on the server's database: two never upload at once.
const QString kLockKey = QStringLiteral("hashtext('ligovka-web')");
} // namespace

TfMain::~TfMain()
{
    // A publish under way ends before the window it reports to.
    delete m_web;
}

void TfMain::buildWebMenu()
{
    Udaje1->addSeparator();
    Web1 = Udaje1->addAction(QStringLiteral("&Webová stránka…"));
    Web1->setObjectName(QStringLiteral("Web1"));
    connectGuarded(Web1, &QAction::triggered, this, &TfMain::Web1Click);
    ZverejnitWeb1 = Udaje1->addAction(QStringLiteral("Zverejniť na &web"));
    ZverejnitWeb1->setObjectName(QStringLiteral("ZverejnitWeb1"));
    connectGuarded(ZverejnitWeb1, &QAction::triggered, this, &TfMain::ZverejnitWeb1Click);

    lblWeb = new QLabel(this);
    lblWeb->setObjectName(QStringLiteral("lblWeb"));
    lblWeb->setTextFormat(Qt::PlainText);
    lblWeb->setContentsMargins(6, 0, 6, 0);
    lblWeb->hide();
    statusBar()->addPermanentWidget(lblWeb);

    m_web = new WebPublisher([this](QString& why) { return PripravWeb(why); }, this);
    connect(m_web, &WebPublisher::statusChanged, this, [this](const QString& status) {
        lblWeb->setText(status);
        lblWeb->setToolTip(m_web->statusDetail());
        lblWeb->setVisible(!status.isEmpty());
    });
    m_web->setHostQuestion([this](const QString& host, const QString& fingerprint) {
        return MessageBox::options(
                   this,
                   QStringLiteral(
                       "Server %1 ešte nie je medzi známymi servermi. Odtlačok jeho kľúča je\n%2\n\n"
                       "Porovnajte ho s odtlačkom, ktorý uvádza správca servera. "
                       "Dôverovať tomuto serveru a zapamätať si jeho kľúč?")
                       .arg(host, fingerprint),
                   {QStringLiteral("&Dôverovať"), QStringLiteral("&Nedôverovať")}, 1,
                   QStringLiteral("Neznámy server")) == 0;
    });
    m_web->setLock([this] { return ZamkniWeb(); }, [this] { OdomkniWeb(); });
}

void TfMain::Web1Click()
{
    TfWeb f(ProgramFolder, this);
    f.FormShow();
    f.exec();
}

void TfMain::ZverejnitWeb1Click()
{
    if (WebSettings::read(ProgramFolder).place.isEmpty()) {
        TfWeb f(ProgramFolder, this);
        f.FormShow();
        if (f.exec() != QDialog::Accepted || WebSettings::read(ProgramFolder).place.isEmpty())
            return;
    }
    m_web->publishNow();
}

std::optional<PublishJob> TfMain::PripravWeb(QString& why)
{
    if (!dm || !dm->ADOConnection1.connected())
        return std::nullopt;
    const WebSettings s = WebSettings::read(ProgramFolder);
    if (s.place.isEmpty()) {
        why = QStringLiteral("nie je nastavené, kam sa má stránka zverejniť (Údaje – Webová stránka).");
        return std::nullopt;
    }
    const auto place = PublishPlace::parse(s.place, &why);
    if (!place)
        return std::nullopt;
    PublishJob job;
    job.place = *place;
    job.login.caFile = s.caFile;
    job.localManifest = localManifestPath(ProgramFolder, *place);
    if (place->kind == PublishPlace::Kind::Ftp) {
        if (!m_webPlainConfirmed)
            m_webPlainConfirmed =
                MessageBox::options(this,
                                    QStringLiteral("FTP bez šifrovania posiela heslo aj súbory čitateľne pre "
                                                   "každého na ceste k serveru %1. Napriek tomu zverejniť?")
                                        .arg(place->describe()),
                                    {QStringLiteral("&Zverejniť"), QStringLiteral("&Nezverejniť")}, 1,
                                    QStringLiteral("Nešifrované spojenie")) == 0;
        if (!m_webPlainConfirmed) {
            why = QStringLiteral("nešifrované FTP nebolo potvrdené.");
            return std::nullopt;
        }
        job.login.plainConfirmed = true;
    }
    if (place->remote()) {
        if (const auto kept = Keyring::password(place->text())) {
            job.login.password = *kept;
        } else if (place->kind != PublishPlace::Kind::Sftp) {
            // SFTP logs in with the user's keys or agent; FTP needs the password, asked once a session.
            QInputDialog ask(this);
            ask.setWindowTitle(QStringLiteral("Heslo k serveru"));
            ask.setLabelText(QStringLiteral("Heslo k serveru %1:").arg(place->describe()));
            ask.setTextEchoMode(QLineEdit::Password);
            ask.setOkButtonText(MessageBox::kOkText);
            ask.setCancelButtonText(QStringLiteral("Zrušiť"));
            if (ask.exec() != QDialog::Accepted || ask.textValue().isEmpty()) {
                why = QStringLiteral("chýba heslo k serveru.");
                return std::nullopt;
            }
            job.login.password = ask.textValue().toUtf8();
            Keyring::store(place->text(), job.login.password);
        }
    }
    // The site is made here, from the window's own connection; only the sending is the worker's.
    Query q(dm->ADOConnection1);
    job.files = buildSite(LeagueStore(q, ProgramFolder), s.site);
    return job;
}

bool TfMain::ZamkniWeb()
{
    if (dm->ADOConnection1.isServer()) {
        Query q(dm->ADOConnection1);
        q.setSql(
            QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(%1) THEN 1 ELSE 0 END AS L").arg(kLockKey));
        q.open();
        return q.asInteger(QStringLiteral("L")) == 1;
    }
    // Two copies over one file: a lock file beside it.
    m_webLock = std::make_unique<QLockFile>(ProgramFolder + QStringLiteral("web.lock"));
    if (m_webLock->tryLock(0))
        return true;
    m_webLock.reset();
    return false;
}

void TfMain::OdomkniWeb()
{
    if (m_webLock) {
        m_webLock.reset();
        return;
    }
    try {
        Query q(dm->ADOConnection1);
        q.setSql(QStringLiteral("SELECT pg_advisory_unlock(%1) AS L").arg(kLockKey));
        q.open();
    } catch (const AppError&) {
        // A lost connection has let go of the lock with the session.
    }
}

void TfMain::SledujUlozenia()
{
    if (!dm || !dm->ADOConnection1.connected() || !m_web)
        return;
    try {
        Query q(dm->ADOConnection1);
        q.setSql(QStringLiteral("SELECT COALESCE(MAX(ID), 0) AS N FROM HISTORIA"));
        q.open();
        const qint64 last = q.asInteger(QStringLiteral("N"));
        const bool first = m_historia < 0;
        if (!first && last <= m_historia)
            return;
        bool own = first;
        if (!first) {
            // Only this copy's saves: the copy that saved publishes them.
            q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM HISTORIA WHERE ID > ? AND KTO = ?"));
            q.addParam(m_historia);
            q.addParam(dm->ADOConnection1.userName());
            q.open();
            own = q.asInteger(QStringLiteral("N")) > 0;
        }
        m_historia = last;
        // At the start too: what a copy ended before publishing goes out now.
        if (own && WebSettings::read(ProgramFolder).automatic)
            m_web->changed();
    } catch (const AppError&) {
        // The server is away; the change watcher says so in the strip, and the next tick looks again.
    }
}
