// `ligovka-admin history`: who changed which record when, as the store recorded it.
#include "core/records/History.h"
#include "core/store/Database.h"
#include "tools/Admin.h"

#include <QTextStream>

namespace {

// Prints the recorded changes as tab-separated rows under a heading, optionally narrowed to one
// competition or to changes since a day. The command checks the date, opens the database, turns
// the competition's name into its id and lets History::entries do the selecting. A competition of
// 0 and a null date stand for no limit.
QString tableWord(const QString& table)
{
    if (table == QLatin1String("MUZSTVA"))
        return QStringLiteral("mužstvo");
    if (table == QLatin1String("SUTAZ"))
        return QStringLiteral("súťaž");
    if (table == QLatin1String("SUTAZ_MUZSTVA"))
        return QStringLiteral("člen súťaže");
    if (table == QLatin1String("VYSLEDKY"))
        return QStringLiteral("zápas");
    // A table without a word of its own is shown by its stored name, so its changes still appear
    // in the list.
    return table;
}

// Text from the records as a terminal shows it: a control character could move the cursor, clear
// the screen or retitle the window (an escape sequence), a direction override could turn the
// line around, a tab or a line break would split the columns. Each becomes a visible mark.
QString printable(const QString& text)
{
    QString out = text;
    for (QChar& ch : out) {
        const QChar::Category c = ch.category();
        if (c == QChar::Other_Control || c == QChar::Other_Format || c == QChar::Separator_Line ||
            c == QChar::Separator_Paragraph)
            ch = QChar::ReplacementCharacter;
    }
    return out;
}

} // namespace

int adminHistory(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Vypíše históriu zmien: kedy, kto, ktorý záznam a aké hodnoty mal pred zmenou a po nej."));
    parser.addOption(folderOption());
    const QCommandLineOption competitionOption(QStringLiteral("competition"),
                                               QStringLiteral("Len zmeny súťaže, jej členov a zápasov."),
                                               QStringLiteral("NÁZOV"));
    const QCommandLineOption sinceOption(QStringLiteral("since"), QStringLiteral("Len zmeny od tohto dňa."),
                                         QStringLiteral("RRRR-MM-DD"));
    parser.addOptions({competitionOption, sinceOption});
    if (const int code = parseAdminArguments(parser, QStringLiteral("history"), args); code >= 0)
        return code;
    QDate since;
    if (parser.isSet(sinceOption)) {
        since = QDate::fromString(parser.value(sinceOption), Qt::ISODate);
        if (!since.isValid())
            return adminFail(
                QStringLiteral("--since: „%1“ nie je deň v tvare RRRR-MM-DD.").arg(parser.value(sinceOption)),
                2);
    }
    Connection connection;
    if (!openAdminDatabase(connection, adminFolder(parser)))
        return 1;
    qint64 competition = 0;
    if (parser.isSet(competitionOption)) {
        competition = competitionIdByName(connection, parser.value(competitionOption));
        if (competition == 0)
            return 1;
    }
    QTextStream out(stdout);
    out << "Kedy\tKto\tZáznam\tZmena\tHodnoty\n";
    for (const History::Entry& e : History::entries(connection, competition, since)) {
        out << e.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << '\t' << printable(e.who) << '\t'
            << tableWord(e.table) << ' ' << e.record << '\t' << printable(e.change) << '\t'
            << printable(History::describeChange(e)) << '\n';
    }
    return 0;
}
