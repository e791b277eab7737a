#include "app/UNovaDatabaza.h"

#include "core/store/Installation.h"
#include "core/store/ProgramFolder.h"
#include "widgets/MessageBox.h"
#include "widgets/SlotGuard.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool blankOrControl(QChar c)
{
    return c.unicode() <= 32 || c.isSpace() || c.category() == QChar::Other_Control;
}

QLineEdit* passwordField(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    e->setMinimumWidth(220);
    return e;
}

} // namespace

TfNovaDatabaza::TfNovaDatabaza(const QString& folder, QWidget* parent) : QDialog(parent), m_folder(folder)
{
    setObjectName(QStringLiteral("fNovaDatabaza"));
    setWindowTitle(QStringLiteral("Nová databáza"));
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText); // the folder's name is shown as it is, never as markup
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(360);
    Label1->setText(
        QStringLiteral("Ligovka sa spúšťa prvý raz.\nDatabázu a nastavenia vytvorí v priečinku\n%1\n\n"
                       "Zvoľte heslo, ktorým sa databáza zašifruje.")
            .arg(QDir::toNativeSeparators(QDir(folder).absolutePath())));
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Heslo1 = passwordField(this, "Heslo1");
    Heslo2 = passwordField(this, "Heslo2");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Heslo:"), Heslo1);
    form->addRow(QStringLiteral("Heslo &znova:"), Heslo2);

    CheckBox1 = new QCheckBox(QStringLiteral("Naplniť &ukážkovou sezónou"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    // Our own buttons: Qt's Slovak catalogue does not name them all.
    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnZrusit = buttons->addButton(QStringLiteral("Zrušiť"), QDialogButtonBox::RejectRole);
    btnZrusit->setObjectName(QStringLiteral("btnZrusit"));
    connectGuarded(btnOK, &QPushButton::clicked, this, &TfNovaDatabaza::btnOKClick);
    connect(btnZrusit, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addSpacing(6);
    layout->addLayout(form);
    layout->addWidget(CheckBox1);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(Heslo1, Heslo2);
    setTabOrder(Heslo2, CheckBox1);
    setTabOrder(CheckBox1, btnOK);
    setTabOrder(btnOK, btnZrusit);
    Heslo1->setFocus();
}

QString TfNovaDatabaza::passwordRefusal(const QString& password)
{
    if (password.isEmpty())
        return QStringLiteral("Zadajte heslo.");
    // The program trims the deciphered password, so a blank at either end would lock it out.
    if (blankOrControl(password.front()) || blankOrControl(password.back()))
        return QStringLiteral("Heslo nesmie začínať ani končiť medzerou ani riadiacim znakom.");
    return QString();
}

void TfNovaDatabaza::refuse(QLineEdit* field, const QString& text)
{
    MessageBox::error(this, text);
    field->setFocus();
    field->selectAll();
}

void TfNovaDatabaza::btnOKClick()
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
    Heslo1->clear();
    Heslo2->clear();
    accept();
}
