/*
 * Fills the scoring dialog from the server or from the local settings file and writes back only
 * what the user changed. Each real showing runs FormShow, which loads the values, locks the fields
 * when the login may not change them, and remembers in m_shown what the fields then display. OK
 * compares the fields with m_shown, so FormShow has to run before BitBtn1Click. On a server the
 * save goes through saveOnServer, which builds on the points kept in m_server; otherwise the
 * changed keys go straight into the settings file.
 */
#include "app/UNastavenie.h"

#include "core/records/Rights.h"
#include "core/store/Installation.h"
#include "core/store/LeagueStore.h"
#include "core/util/Error.h"
#include "core/util/IniFile.h"
#include "widgets/Edits.h"
#include "widgets/Fonts.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

TfNastavenie* fNastavenie = nullptr;

namespace {
// The section of the settings file that holds the keys W, T, L and PlusMinus.
const QString kBody = QStringLiteral("Body");
} // namespace

TfNastavenie::TfNastavenie(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fNastavenie"));
    setWindowTitle(QStringLiteral("Nastavenie"));
    setFixedSize(278, 198);
    setBackground(this, QColor(0, 128, 128));

    auto* panel = new QFrame(this);
    panel->setGeometry(8, 8, 262, 138);
    panel->setFrameShape(QFrame::StyledPanel);
    setBackground(panel, QColor(255, 255, 225));

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setVerticalSpacing(6);
    auto field = [&](int row, const QString& caption, const char* name) {
        auto* l = new QLabel(caption, panel);
        l->setFont(boldSans(13));
        auto* e = new TNumEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(32);
        e->setMaxLength(3);
        // Stored points may lie outside this range and then cannot be displayed as they are, which
        // is why saving compares with m_shown and not with the stored numbers.
        e->setRange(0, 999);
        e->setAcceptSign(true); // a minus may be typed; leaving the field sets the value to 0
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1);
        return e;
    };
    PB1 = field(0, QStringLiteral("Počet bodov za výhru"), "PB1");
    PB2 = field(1, QStringLiteral("Počet bodov za remízu"), "PB2");
    PB3 = field(2, QStringLiteral("Počet bodov za prehru"), "PB3");
    CheckBox1 = new QCheckBox(QStringLiteral("Počítať aj +/- body"), panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setFont(boldSans(13));
    grid->addWidget(CheckBox1, 3, 0, 1, 2);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(40, 156, 90, 30);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Späť"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(148, 156, 90, 30);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, &TfNastavenie::BitBtn1Click);
    connectGuarded(BitBtn2, &QPushButton::clicked, this, &TfNastavenie::BitBtn2Click);

    setTabOrder(PB1, PB2);
    setTabOrder(PB2, PB3);
    setTabOrder(PB3, CheckBox1);
    setTabOrder(CheckBox1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

void TfNastavenie::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) { // not when the window system merely shows it again
        centreOnDesktop(this);
        // FormShow may query the server and fail, and Qt does not support exceptions leaving an
        // event handler, hence the guarded call.
        guarded([this] { FormShow(); });
    }
}

// Without a data module the dialog works with the local settings file.
bool TfNastavenie::onServer() const
{
    return dm && dm->ADOConnection1.isServer();
}

void TfNastavenie::FormShow()
{
    // On a server the points are the server's, the same for every officer; only an admin
    // changes them, and the server itself refuses anyone else.
    const bool server = onServer();
    // An empty reason means the points may be changed, which on a local file is always so. The
    // same text then serves as the tool tip of everything that is locked.
    const QString why = server ? dm->Prava.whyNot(Action::ChangePoints) : QString();
    for (TNumEdit* e : {PB1, PB2, PB3}) {
        e->setReadOnly(!why.isEmpty());
        e->setToolTip(why);
    }
    CheckBox1->setEnabled(why.isEmpty());
    CheckBox1->setToolTip(why);
    BitBtn1->setEnabled(why.isEmpty());
    BitBtn1->setToolTip(why);
    if (server) {
        Query q(dm->ADOConnection1);
        m_server = LeagueStore(q).footballPoints();
        PB1->setValue(m_server.W);
        PB2->setValue(m_server.T);
        PB3->setValue(m_server.L);
        CheckBox1->setChecked(m_server.PlusMinus);
    } else {
        const IniFile ini(ProgramFolder + kSettingsFile);
        // A missing key falls back to 3, 1 and 0 points with plus/minus on, the same values Shown
        // starts with.
        PB1->setValue(ini.readInteger(kBody, QStringLiteral("W"), 3));
        PB2->setValue(ini.readInteger(kBody, QStringLiteral("T"), 1));
        PB3->setValue(ini.readInteger(kBody, QStringLiteral("L"), 0));
        CheckBox1->setChecked(ini.readBool(kBody, QStringLiteral("PlusMinus"), true));
    }
    // Read back from the fields, not from the source, so that a value a field had to alter on
    // display does not later pass for the user's edit.
    m_shown = {PB1->value(), PB2->value(), PB3->value(), CheckBox1->isChecked()};
    (why.isEmpty() ? static_cast<QWidget*>(PB1) : BitBtn2)->setFocus();
}

// Starts from the points loaded by FormShow and replaces just the edited ones. With 3, 1, 0 on the
// server and 2 typed for a win, 2, 1, 0 is saved.
void TfNastavenie::saveOnServer()
{
    Scoring points = m_server;
    if (PB1->value() != m_shown.win)
        points.W = int(PB1->value());
    if (PB2->value() != m_shown.draw)
        points.T = int(PB2->value());
    if (PB3->value() != m_shown.loss)
        points.L = int(PB3->value());
    if (CheckBox1->isChecked() != m_shown.plusMinus)
        points.PlusMinus = CheckBox1->isChecked();
    // An OK without changes writes nothing and needs no right, so it returns before the check
    // below.
    if (points.W == m_server.W && points.T == m_server.T && points.L == m_server.L &&
        points.PlusMinus == m_server.PlusMinus)
        return;
    // The right is checked again at the moment of saving, apart from the button's state set when
    // the dialog was shown.
    if (const QString why = dm->Prava.whyNot(Action::ChangePoints); !why.isEmpty())
        throw AppError(why);
    Query q(dm->ADOConnection1);
    LeagueStore(q).saveServerPoints(points);
}

void TfNastavenie::BitBtn1Click()
{
    // A field still being edited keeps its rule: below 0 becomes 0.
    for (TNumEdit* e : {PB1, PB2, PB3})
        e->validateValue();
    if (onServer()) {
        // An exception from here skips accept, so the dialog stays open with the typed values.
        saveOnServer();
        accept();
        return;
    }
    // Only what the user changed: a value the fields cannot show (W=1000, L=-1) stays in the
    // file as it was, and so does every table computed from it.
    IniFile ini(ProgramFolder + kSettingsFile);
    // With no W in the file the field shows 3; leaving it alone adds no key, so the default goes
    // on applying.
    if (PB1->value() != m_shown.win)
        ini.writeInteger(kBody, QStringLiteral("W"), int(PB1->value()));
    if (PB2->value() != m_shown.draw)
        ini.writeInteger(kBody, QStringLiteral("T"), int(PB2->value()));
    if (PB3->value() != m_shown.loss)
        ini.writeInteger(kBody, QStringLiteral("L"), int(PB3->value()));
    if (CheckBox1->isChecked() != m_shown.plusMinus)
        ini.writeBool(kBody, QStringLiteral("PlusMinus"), CheckBox1->isChecked());
    accept();
}

// Nothing needs undoing: the edits live only in the fields, and the next showing fills them anew.
void TfNastavenie::BitBtn2Click()
{
    reject();
}
