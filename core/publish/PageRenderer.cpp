/*
 * Wraps ready HTML lines in a page with a head and a heading; a publication is first rendered to
 * its fragment, then takes the same path.
 */
#include "core/publish/PageRenderer.h"

#include "core/publish/FragmentRenderer.h"
#include "core/table/HtmlFragment.h"

QStringList standalonePage(const QString& title, const QStringList& fragment)
{
    const QString t = htmlCellText(title);
    // The charset declared here binds whoever saves these strings to encode them as UTF-8.
    QStringList page{
        QStringLiteral("<!DOCTYPE html>"),
        QStringLiteral(R"(<html lang="sk">)"),
        QStringLiteral("<head>"),
        QStringLiteral(R"(<meta charset="utf-8">)"),
        QStringLiteral(R"(<meta name="viewport" content="width=device-width, initial-scale=1">)"),
        QStringLiteral("<title>%1</title>").arg(t),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral(R"(<h1 style="font-family: Verdana, sans-serif; font-size: 16px;">%1</h1>)").arg(t)};
    // The fragment's entries go in unescaped, so they must already be markup; an empty fragment
    // leaves just the heading.
    page << fragment << QStringLiteral("</body>") << QStringLiteral("</html>");
    return page;
}

QStringList standalonePage(const Publication& publication)
{
    return standalonePage(publication.title(), htmlFragment(publication));
}
