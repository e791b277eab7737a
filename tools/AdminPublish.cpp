// The output of the publishing commands: format and destination.
#include "tools/AdminPublish.h"

#include "core/publish/FragmentRenderer.h"
#include "core/publish/PageRenderer.h"
#include "core/publish/PrintDocument.h"
#include "core/store/Database.h"
#include "core/store/LeagueStore.h"
#include "core/table/HtmlFragment.h"
#include "core/util/Clock.h"
#include "tools/Admin.h"

#include <QSaveFile>

#include <cstdio>

namespace {

const QString kFormat = QStringLiteral("format");
const QString kOutput = QStringLiteral("output");

} // namespace

QList<QCommandLineOption> publishOptions()
{
    return {
        QCommandLineOption(kFormat,
                           QStringLiteral("HTML na vloženie do stránky (fragment), celá HTML stránka (page) "
                                          "alebo PDF na tlač (pdf)."),
                           QStringLiteral("fragment|page|pdf"), QStringLiteral("fragment")),
        QCommandLineOption(kOutput,
                           QStringLiteral("Súbor, do ktorého sa výstup zapíše; bez neho štandardný výstup."),
                           QStringLiteral("SÚBOR"))};
}

QString competitionName(Connection& connection, int competitionId)
{
    Query q(connection);
    return LeagueStore(q).competitionName({competitionId});
}

int checkPublishFormat(const QCommandLineParser& parser)
{
    const QString f = parser.value(kFormat);
    if (f == QLatin1String("fragment") || f == QLatin1String("page") || f == QLatin1String("pdf"))
        return -1;
    return adminFail(QStringLiteral("Neznámy formát %1: použite fragment, page alebo pdf.").arg(f), 2);
}

int writePublication(const QCommandLineParser& parser, const Publication& publication)
{
    const QString format = parser.value(kFormat);
    QByteArray bytes;
    if (format == QLatin1String("pdf"))
        bytes = publicationPdf(publication, Clock::now().date());
    else if (format == QLatin1String("page"))
        bytes = crlfUtf8(standalonePage(publication));
    else
        bytes = crlfUtf8(htmlFragment(publication));

    if (!parser.isSet(kOutput)) {
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
            std::fflush(stdout) != 0)
            return adminFail(QStringLiteral("Výstup sa nepodarilo zapísať."));
        return 0;
    }
    const QString path = parser.value(kOutput);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return adminFail(QStringLiteral("Súbor %1 sa nepodarilo zapísať.").arg(path));
    return 0;
}
