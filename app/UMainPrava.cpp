// The main window and the login's rights on a server: what it may not change is disabled, and the
// status strip says the role.
#include "app/UMain.h"
#include "core/records/Rights.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

namespace {

void explain(QAction* action, bool enabledOtherwise, const QString& why)
{
    action->setEnabled(enabledOtherwise && why.isEmpty());
    action->setToolTip(why);
    action->setStatusTip(why);
}

QString roleText(const Rights& rights, qint64 competition)
{
    switch (rights.role) {
    case Role::Admin:
        return QStringLiteral("Rola: %1").arg(roleWord(rights.role));
    case Role::Reader:
        return QStringLiteral("Rola: %1; údaje môžete len prezerať.").arg(roleWord(rights.role));
    case Role::Editor:
        break;
    }
    if (rights.allows(Action::Result, competition))
        return QStringLiteral("Rola: %1 aktívnej súťaže").arg(roleWord(rights.role));
    return QStringLiteral("Rola: %1; aktívnu súťaž nemáte pridelenú, môžete ju len prezerať.")
        .arg(roleWord(rights.role));
}

} // namespace

void TfMain::NastavPrava()
{
    const bool server = dm && dm->ADOConnection1.isServer();
    const Rights rights = server ? dm->Prava : Rights();
    explain(Rozpis1, m_planning != nullptr, rights.whyNot(Action::Fixtures, ActiveCompetitionId));
    // An import adds matches to the active competition; the teams it would add to the competition
    // are the admin's, which the import itself tells when the file names any.
    QString importWhy = rights.whyNot(Action::Fixtures, ActiveCompetitionId);
    if (!importWhy.isEmpty() && rights.role == Role::Editor)
        importWhy = QStringLiteral("Túto súťaž nemáte pridelenú: zápasy importujete len do svojich súťaží.");
    explain(Import1, true, importWhy);
    if (!importWhy.isEmpty())
        Udaje1->setToolTipsVisible(true);
    lblPrava->setText(server ? roleText(rights, ActiveCompetitionId) : QString());
    lblPrava->setVisible(server);
}
