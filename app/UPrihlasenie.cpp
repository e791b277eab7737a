/*
 * Asks for a user name and password for a server and hands them over as a ServerLogin.
 * prihlasenieNaServer runs the dialog: it is accepted only when both fields are filled, and then
 * vezmiPrihlasenie takes the values out and empties the password field. The login passed in
 * supplies the user name to start with and receives the result.
 */
#include "app/UPrihlasenie.h"

#include "widgets/MessageBox.h"
#include "widgets/SlotGuard.h"
#include "widgets/WindowMakeup.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <openssl/crypto.h>

namespace {

// Overwrites a typed secret before its memory goes back: the field's own copy is dropped by
// clear(), this one is ours.
void wipe(QString& secret)
{
    // QString shares its data between copies. Detaching makes this string the sole owner, so the
    // overwriting does not reach another string's text.
    secret.detach();
    // The size is in bytes: 8 characters take 16. OPENSSL_cleanse is used because a plain fill of
    // memory about to be released may be optimised away.
    OPENSSL_cleanse(secret.data(), size_t(secret.size()) * sizeof(QChar));
    secret.clear();
}

} // namespace

TfPrihlasenie::TfPrihlasenie(const QString& server, const QString& why, const QString& user, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fPrihlasenie"));
    setWindowTitle(QStringLiteral("Prihlásenie na server"));
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText); // a host name is shown as it is, never as markup
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(340);
    Label1->setText(QStringLiteral("Server %1 žiada prihlásenie k údajom ligy.").arg(server));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setWordWrap(true);
    Label2->setStyleSheet(QStringLiteral("color: rgb(176, 0, 0); font-weight: bold"));
    Label2->setText(why);
    // Hidden on a first try, so the empty label takes no room in the layout.
    Label2->setVisible(!why.isEmpty());

    Edit1 = new QLineEdit(user, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(220);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Používateľ:"), Edit1);
    form->addRow(QStringLiteral("&Heslo:"), Edit2);

    // Our own buttons: Qt's Slovak catalogue does not name them all.
    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(MessageBox::kOkText, QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnZrusit = buttons->addButton(QStringLiteral("Zrušiť"), QDialogButtonBox::RejectRole);
    btnZrusit->setObjectName(QStringLiteral("btnZrusit"));
    connectGuarded(btnOK, &QPushButton::clicked, this, &TfPrihlasenie::btnOKClick);
    connect(btnZrusit, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addSpacing(6);
    layout->addLayout(form);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, btnOK);
    setTabOrder(btnOK, btnZrusit);
    // A known user leaves only the password to type.
    (user.isEmpty() ? Edit1 : Edit2)->setFocus();
}

// Covers the ways out that do not go through vezmiPrihlasenie, such as a cancel after the password
// was typed.
TfPrihlasenie::~TfPrihlasenie()
{
    Edit2->clear();
}

// The name is judged without its surrounding blanks, so blanks alone count as empty. The password
// is taken as typed, since a blank may belong to it.
void TfPrihlasenie::btnOKClick()
{
    if (Edit1->text().trimmed().isEmpty()) {
        MessageBox::error(this, QStringLiteral("Zadajte meno používateľa."));
        Edit1->setFocus();
        return;
    }
    if (Edit2->text().isEmpty()) {
        MessageBox::error(this, QStringLiteral("Zadajte heslo."));
        Edit2->setFocus();
        return;
    }
    accept();
}

ServerLogin TfPrihlasenie::vezmiPrihlasenie()
{
    ServerLogin login;
    login.user = Edit1->text().trimmed();
    QString typed = Edit2->text();
    // Cleared before wipe() so that the field no longer shares the text; a string still shared
    // would be copied by detach(), and only the copy overwritten.
    Edit2->clear();
    login.password = typed.toUtf8();
    wipe(typed);
    return login;
}

// On a cancel login keeps what the caller passed in; on acceptance it is replaced as a whole.
bool prihlasenieNaServer(const QString& server, const QString& why, ServerLogin& login)
{
    TfPrihlasenie dialog(server, why, login.user, QApplication::activeWindow());
    centreOnDesktop(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    login = dialog.vezmiPrihlasenie();
    return true;
}
