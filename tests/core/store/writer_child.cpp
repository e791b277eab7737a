// A second copy of the program for the tests of shared files: it writes to an installation
// flat out as the editors do and prints the key of every write it saw confirmed.
//   inserts FOLDER N COMPETITION HOME AWAY   N match results
//   holds FOLDER N COMPETITION HOME AWAY     the same, the file kept open in between: "otvorene"
//                                           once open, then the writes after a line on standard
//                                           input, then "hotovo" and the close after another line
//   saves FOLDER N TEAM...                  N new competitions with these member teams
//   crash FOLDER N                          N teams, then killed before it closes the file
//   edits FOLDER N MATCH...                 N changes of these matches, each loaded just before:
//                                           "S id version" saved, "C id" refused as changed
#include "core/records/EditorData.h"
#include "core/store/Database.h"
#include "core/store/Installation.h"
#include "core/util/Error.h"

#include <QCoreApplication>
#include <QDate>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3)
        return 2;
    const bool hold = args.at(0) == QLatin1String("holds");
    const QString command = hold ? QStringLiteral("inserts") : args.at(0);
    const int n = args.at(2).toInt();
    Connection c;
    try {
        openInstallation(c, args.at(1));
    } catch (const AppError& e) {
        std::fprintf(stderr, "open: %s\n", qPrintable(e.message()));
        return 1;
    }
    // Waits for the test's word to go on.
    const auto waitForWord = [] {
        char line[16];
        return std::fgets(line, sizeof line, stdin) != nullptr;
    };
    if (hold) {
        std::printf("otvorene\n");
        std::fflush(stdout);
        if (!waitForWord())
            return 1;
    }
    Query work2(c);
    Query work3(c);
    int failures = 0;
    for (int i = 0; i < n; ++i) {
        try {
            qint64 id = 0;
            if (command == QLatin1String("inserts")) {
                EditorData::Match m;
                m.date = QDate(2026, 8, 1).addDays(i % 300);
                m.home = args.at(4).toLongLong();
                m.away = args.at(5).toLongLong();
                m.homeGoals = i % 5;
                m.awayGoals = i % 3;
                id = EditorData::insertMatch(work2, args.at(3).toLongLong(), m).id;
            } else if (command == QLatin1String("saves")) {
                QList<qint64> members;
                for (const QString& t : args.mid(3))
                    members.append(t.toLongLong());
                const QString name =
                    QStringLiteral("Súťaž %1 %2").arg(QCoreApplication::applicationPid()).arg(i);
                id = EditorData::saveCompetition(work2, work3, true, 0, 0, name, int(members.size()), members)
                         .id;
            } else if (command == QLatin1String("edits")) {
                const qint64 match = args.at(3 + i % (args.size() - 3)).toLongLong();
                work2.close();
                work2.setSql(QStringLiteral("SELECT * FROM VYSLEDKY WHERE ID = ?"));
                work2.setParams({match});
                work2.open();
                EditorData::Match m;
                m.date = work2.asDate(QStringLiteral("DATUM"));
                m.home = work2.asInteger(QStringLiteral("HOME"));
                m.away = work2.asInteger(QStringLiteral("AWAY"));
                m.homeGoals = i % 7;
                m.awayGoals = QCoreApplication::applicationPid() % 5;
                const qint64 loaded = work2.asInteger(QStringLiteral("VERZIA"));
                const SaveOutcome outcome = EditorData::updateMatch(work2, match, m, loaded);
                if (outcome.saved())
                    std::printf("S %lld %lld\n", static_cast<long long>(match),
                                static_cast<long long>(outcome.version));
                else
                    std::printf("C %lld\n", static_cast<long long>(match));
                continue;
            } else if (command == QLatin1String("crash")) {
                id = EditorData::insertTeam(work2, QStringLiteral("Mužstvo %1").arg(i)).id;
            } else {
                return 2;
            }
            std::printf("%lld\n", static_cast<long long>(id));
        } catch (const AppError& e) {
            ++failures;
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    std::fflush(stdout);
    if (hold) {
        std::printf("hotovo\n");
        std::fflush(stdout);
        if (!waitForWord())
            return 1;
    }
    if (command == QLatin1String("crash"))
        std::raise(SIGKILL); // the log is never folded into the file
    return failures == 0 ? 0 : 1;
}
