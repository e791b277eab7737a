/*
 * Sets up the program's folder at the first start, either with a new encrypted database or with
 * the settings of a server connection. OK goes to vytvorSubor or pripojServer by the chosen radio
 * button; each checks its fields, prepares the folder, writes the installation and only then
 * accepts the dialog. For a server the connection is tried before anything is written, and the
 * login used for it is kept in m_login. The caller collects it with vezmiPrihlasenie; whatever
 * remains is wiped by the destructor.
 */
#include "app/UNovaDatabaza.h"

#include "app/UPrihlasenie.h"
#include "app/UUdaje.h"
#include "core/planning/Demo.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/store/ProgramFolder.h"
#include "core/util/Error.h"
#include "widgets/MessageBox.h"
#include "widgets/SlotGuard.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>
#include <openssl/crypto.h>

namespace {

// The three tests overlap on purpose: codes up to 32 cover the space and the low control
// characters, isSpace adds blanks such as the no-break space (160), and the category adds controls
// such as DEL (127).
bool blankOrControl(QChar c)
{
    return c.unicode() <= 32 || c.isSpace() || c.category() == QChar::Other_Control;
}

QLineEdit* lineField(QWidget* parent, const char* name, bool password = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (password)
        e->setEchoMode(QLineEdit::Password);
    e->setMinimumWidth(220);
    return e;
}

// OPENSSL_cleanse overwrites the bytes in a way the compiler may not drop as a useless write;
// clear alone would just let go of them. The user name is left in place.
void wipeLogin(ServerLogin& login)
{
    OPENSSL_cleanse(login.password.data(), size_t(login.password.size()));
    login.password.clear();
}

} // namespace

// An empty prompt is replaced by prihlasenieNaServer, so m_ask can be called later without a test.
TfNovaDatabaza::TfNovaDatabaza(const QString& folder, QWidget* parent, ServerLoginPrompt ask)
    : QDialog(parent), m_folder(folder), m_ask(ask ? std::move(ask) : ServerLoginPrompt(prihlasenieNaServer))
{
    setObjectName(QStringLiteral("fNovaDatabaza"));
    setWindowTitle(QStringLiteral("Nová databáza"));
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText); // the folder's name is shown as it is, never as markup
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(360);
    Label1->setText(QStringLiteral("Ligovka sa spúšťa prvý raz.\nJej súbory budú v priečinku\n%1")
                        .arg(QDir::toNativeSeparators(QDir(folder).absolutePath())));
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);

    rbSubor = new QRadioButton(QStringLiteral("&Nová databáza v tomto počítači"), this);
    rbSubor->setObjectName(QStringLiteral("rbSubor"));
    rbSubor->setChecked(true);
    rbServer = new QRadioButton(QStringLiteral("&Pripojiť sa na server"), this);
    rbServer->setObjectName(QStringLiteral("rbServer"));

    // The file: a password chosen twice, and the demo season if wanted.
    pnlSubor = new QWidget(this);
    pnlSubor->setObjectName(QStringLiteral("pnlSubor"));
    auto* fileHint = new QLabel(QStringLiteral("Zvoľte heslo, ktorým sa databáza zašifruje."), pnlSubor);
    Heslo1 = lineField(pnlSubor, "Heslo1", true);
    Heslo2 = lineField(pnlSubor, "Heslo2", true);
    CheckBox1 = new QCheckBox(QStringLiteral("Naplniť &ukážkovou sezónou"), pnlSubor);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto* fileForm = new QFormLayout;
    fileForm->addRow(QStringLiteral("&Heslo:"), Heslo1);
    fileForm->addRow(QStringLiteral("Heslo &znova:"), Heslo2);
    auto* fileLayout = new QVBoxLayout(pnlSubor);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->addWidget(fileHint);
    fileLayout->addLayout(fileForm);
    fileLayout->addWidget(CheckBox1);

    // The server: where it is and who logs in; the password is asked when the server wants it
    // and never written down.
    pnlServer = new QWidget(this);
    pnlServer->setObjectName(QStringLiteral("pnlServer"));
    auto* serverHint = new QLabel(
        QStringLiteral("Databázu na serveri PostgreSQL pripraví správca ligy (ligovka-admin server "
                       "init). Heslo sa opýta pri pripojení a nikam sa neuloží."),
        pnlServer);
    serverHint->setWordWrap(true);
    edServer = lineField(pnlServer, "edServer");
    sePort = new QSpinBox(pnlServer);
    sePort->setObjectName(QStringLiteral("sePort"));
    // Port 0 cannot be entered; 5432 is PostgreSQL's usual port.
    sePort->setRange(1, 65535);
    sePort->setValue(5432);
    sePort->setGroupSeparatorShown(false);
    edDatabaza = lineField(pnlServer, "edDatabaza");
    edPouzivatel = lineField(pnlServer, "edPouzivatel");
    edCertifikat = lineField(pnlServer, "edCertifikat");
    // Only a hint: a field left untouched hands an empty text to serverConnection, not this path.
    edCertifikat->setPlaceholderText(QStringLiteral("~/.postgresql/root.crt"));
    edCertifikat->setToolTip(QStringLiteral("Certifikát autority, ktorá podpísala certifikát servera; server "
                                            "sa bez overenia nepripojí."));
    btnCertifikat = new QPushButton(QStringLiteral("&Vybrať…"), pnlServer);
    btnCertifikat->setObjectName(QStringLiteral("btnCertifikat"));
    auto* certificate = new QHBoxLayout;
    certificate->addWidget(edCertifikat, 1);
    certificate->addWidget(btnCertifikat);
    auto* serverForm = new QFormLayout;
    serverForm->addRow(QStringLiteral("&Server:"), edServer);
    serverForm->addRow(QStringLiteral("P&ort:"), sePort);
    serverForm->addRow(QStringLiteral("&Databáza:"), edDatabaza);
    serverForm->addRow(QStringLiteral("Po&užívateľ:"), edPouzivatel);
    // A row of a layout gets no buddy by itself: the label's mnemonic needs one.
    auto* certificateLabel = new QLabel(QStringLiteral("&Certifikát autority:"), pnlServer);
    certificateLabel->setBuddy(edCertifikat);
    serverForm->addRow(certificateLabel, certificate);
    auto* serverLayout = new QVBoxLayout(pnlServer);
    serverLayout->setContentsMargins(0, 0, 0, 0);
    serverLayout->addWidget(serverHint);
    serverLayout->addLayout(serverForm);
    // Matches rbSubor being checked from the start. The toggled handler below runs on a change
    // only, so it would not hide this panel by itself.
    pnlServer->hide();

    // Our own buttons: Qt's Slovak catalogue does not name them all.
    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnZrusit = buttons->addButton(QStringLiteral("Zrušiť"), QDialogButtonBox::RejectRole);
    btnZrusit->setObjectName(QStringLiteral("btnZrusit"));
    // Connected to our own handler and not to accept, so a refused entry leaves the dialog open.
    connectGuarded(btnOK, &QPushButton::clicked, this, &TfNovaDatabaza::btnOKClick);
    connect(btnZrusit, &QPushButton::clicked, this, &QDialog::reject);
    connectGuarded(btnCertifikat, &QPushButton::clicked, this, &TfNovaDatabaza::zvolCestu);
    // The two radio buttons exclude each other, so following rbServer alone covers both
    // directions.
    connect(rbServer, &QRadioButton::toggled, this, [this](bool server) {
        pnlSubor->setVisible(!server);
        pnlServer->setVisible(server);
        (server ? edServer : Heslo1)->setFocus();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addSpacing(6);
    layout->addWidget(rbSubor);
    layout->addWidget(rbServer);
    layout->addSpacing(6);
    layout->addWidget(pnlSubor);
    layout->addWidget(pnlServer);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    // Keeps the window at the size its layout asks for, so it grows and shrinks as the panels
    // change places.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // One chain serves both choices, since the Tab key passes over the fields of the hidden panel.
    setTabOrder(rbSubor, rbServer);
    setTabOrder(rbServer, Heslo1);
    setTabOrder(Heslo1, Heslo2);
    setTabOrder(Heslo2, CheckBox1);
    setTabOrder(CheckBox1, edServer);
    setTabOrder(edServer, sePort);
    setTabOrder(sePort, edDatabaza);
    setTabOrder(edDatabaza, edPouzivatel);
    setTabOrder(edPouzivatel, edCertifikat);
    setTabOrder(edCertifikat, btnCertifikat);
    setTabOrder(btnCertifikat, btnOK);
    setTabOrder(btnOK, btnZrusit);
    Heslo1->setFocus();
}

TfNovaDatabaza::~TfNovaDatabaza()
{
    wipeLogin(m_login);
}

// Returns the reason the password cannot be used, or an empty text when it can. Blanks inside are
// allowed: "a b" passes, "ab " does not.
QString TfNovaDatabaza::passwordRefusal(const QString& password)
{
    // Has to come first, because front and back need at least one character.
    if (password.isEmpty())
        return QStringLiteral("Zadajte heslo.");
    // The program trims the deciphered password, so a blank at either end would lock it out.
    if (blankOrControl(password.front()) || blankOrControl(password.back()))
        return QStringLiteral("Heslo nesmie začínať ani končiť medzerou ani riadiacim znakom.");
    return QString();
}

void TfNovaDatabaza::refuse(QWidget* field, const QString& text)
{
    MessageBox::error(this, text);
    field->setFocus();
    // Selects the refused text so that typing replaces it; other kinds of fields only get the
    // focus.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

void TfNovaDatabaza::btnOKClick()
{
    if (rbServer->isChecked())
        pripojServer();
    else
        vytvorSubor();
}

// Both passwords are compared exactly, with no trimming. The folder is prepared before the
// installation is written into it.
void TfNovaDatabaza::vytvorSubor()
{
    if (const QString why = passwordRefusal(Heslo1->text()); !why.isEmpty()) {
        refuse(Heslo1, why);
        return;
    }
    if (Heslo2->text() != Heslo1->text()) {
        refuse(Heslo2, QStringLiteral("Heslá sa nezhodujú. Zadajte to isté heslo dvakrát."));
        return;
    }
    makePrivateFolder(m_folder);
    createInstallation(m_folder, Heslo1->text().toUtf8(), CheckBox1->isChecked());
    // Reached only after the installation was created. If that throws, the typed passwords stay in
    // the fields and the dialog stays open for another try.
    Heslo1->clear();
    Heslo2->clear();
    accept();
}

void TfNovaDatabaza::pripojServer()
{
    if (edServer->text().trimmed().isEmpty()) {
        refuse(edServer, QStringLiteral("Zadajte server: jeho meno alebo adresu."));
        return;
    }
    if (edDatabaza->text().trimmed().isEmpty()) {
        refuse(edDatabaza, QStringLiteral("Zadajte databázu ligy na serveri."));
        return;
    }
    QString setting;
    // The settings are put together from all five fields, yet on an error the focus goes to the
    // server field, whichever of them was the cause.
    try {
        setting = serverConnection({edServer->text(), sePort->value(), edDatabaza->text(),
                                    edPouzivatel->text(), edCertifikat->text()});
    } catch (const AppError& e) {
        refuse(edServer, e.message());
        return;
    }
    // The settings are written only for a server that took the login and holds a league: the
    // connection is tried as the program will make it, with the certificate check of every start.
    wipeLogin(m_login);
    // Wraps the usual prompt to keep a copy of the login. If the server asks again after a wrong
    // password, the earlier copy is wiped and replaced, so after a successful connection m_login
    // holds the last answer. When no prompt was needed it stays empty.
    Connection::setLoginPrompt([this](const QString& server, const QString& why, ServerLogin& login) {
        if (!m_ask(server, why, login))
            return false;
        wipeLogin(m_login);
        m_login.user = login.user;
        m_login.password = login.password;
        return true;
    });
    // The prompt set above refers to this dialog and must not outlive it, so every way out of the
    // method, exceptions included, puts m_ask in its place.
    const auto restore = qScopeGuard([this] { Connection::setLoginPrompt(m_ask); });
    Connection c;
    try {
        c.openServer(setting);
    } catch (const AppError& e) {
        // A login that did not lead to a connection must not be left for vezmiPrihlasenie to hand
        // out.
        wipeLogin(m_login);
        MessageBox::error(
            this, QStringLiteral("Nepodarilo sa pripojiť k databáze na serveri.\n%1").arg(e.message()));
        edServer->setFocus();
        return;
    }
    // The connection was only a trial; what lasts are the settings written below.
    c.close();
    // The settings name the server and its login: a folder made for them is its owner's only.
    makePrivateFolder(m_folder);
    createServerInstallation(m_folder, setting);
    accept();
}

// Hands the login over and leaves an empty one behind, so a second call returns nothing useful and
// the destructor has no password left to wipe. From here on the wiping is up to the caller.
ServerLogin TfNovaDatabaza::vezmiPrihlasenie()
{
    return std::exchange(m_login, ServerLogin{});
}

void TfNovaDatabaza::zvolCestu()
{
    const QString path = vyberSubor(this, QStringLiteral("Certifikát autority"),
                                    QStringLiteral("Certifikáty (*.crt *.pem);;Všetky súbory (*)"),
                                    QStringLiteral("crt"), false);
    // A cancelled choice gives an empty path and leaves the text typed so far.
    if (!path.isEmpty())
        edCertifikat->setText(QDir::toNativeSeparators(path));
}
