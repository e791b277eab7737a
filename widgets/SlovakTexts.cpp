/*
 * Answers Qt's requests for translated texts from a fixed table compiled into the program, so no
 * catalogue file is needed for them. The table is turned into a hash on first use, and translate()
 * looks up context and source text together. Texts that are not in the table are left to Qt's
 * other translators.
 */
#include "widgets/SlovakTexts.h"

#include <QHash>
#include <QLocale>

namespace {

// The source must match Qt's text exactly, "&" and case included: "Select All" and "&Select All"
// are different entries.
struct Text
{
    const char* context;
    const char* source;
    const char* slovak;
};

// The access keys are those of Qt's Slovak catalogue where it has the text.
constexpr Text kTexts[] = {
    {"QLineEdit", "&Undo", "&Späť"},
    {"QLineEdit", "&Redo", "Zn&ovu"},
    {"QLineEdit", "Cu&t", "Vys&trihnúť"},
    {"QLineEdit", "&Copy", "&Kopírovať"},
    {"QLineEdit", "&Paste", "V&ložiť"},
    {"QLineEdit", "Delete", "Odstrániť"},
    {"QLineEdit", "Select All", "Vybrať všetko"},
    {"QAbstractSpinBox", "&Select All", "&Vybrať všetko"},
    {"QAbstractSpinBox", "&Step up", "Krok &hore"},
    {"QAbstractSpinBox", "Step &down", "Krok &dole"},
    {"QWidgetTextControl", "&Undo", "&Späť"},
    {"QWidgetTextControl", "&Redo", "Zn&ovu"},
    {"QWidgetTextControl", "Cu&t", "Vys&trihnúť"},
    {"QWidgetTextControl", "&Copy", "&Kopírovať"},
    {"QWidgetTextControl", "Copy &Link Location", "Kopírovať &adresu odkazu"},
    {"QWidgetTextControl", "&Paste", "V&ložiť"},
    {"QWidgetTextControl", "Delete", "Odstrániť"},
    {"QWidgetTextControl", "Select All", "Vybrať všetko"},
    // Standard buttons of Qt's own dialogs; Qt 6 asks them in this context.
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "&Yes", "&Áno"},
    {"QPlatformTheme", "&No", "&Nie"},
    {"QPlatformTheme", "Yes to &All", "Áno pre &všetko"},
    {"QPlatformTheme", "N&o to All", "Nie pre vš&etko"},
    {"QPlatformTheme", "Cancel", "Zrušiť"},
    {"QPlatformTheme", "Close", "Zavrieť"},
    {"QPlatformTheme", "Save", "Uložiť"},
    {"QPlatformTheme", "Open", "Otvoriť"},
    {"QPlatformTheme", "Apply", "Použiť"},
    {"QPlatformTheme", "Help", "Pomocník"},
    {"QPlatformTheme", "Reset", "Obnoviť"},
    {"QPlatformTheme", "Abort", "Prerušiť"},
    {"QPlatformTheme", "Retry", "Skúsiť znova"},
    {"QPlatformTheme", "Ignore", "Ignorovať"},
    {"QPlatformTheme", "Discard", "Zahodiť"},
};

QString key(const char* context, const char* source)
{
    // The zero character keeps the two parts apart, so that "ab" with "c" and "a" with "bc" give
    // different keys.
    return QLatin1String(context) + QChar(0) + QString::fromUtf8(source);
}

const QHash<QString, QString>& table()
{
    // Built once, at the first lookup, and only read afterwards; initialising a local static is
    // thread-safe in C++.
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> h;
        // Of two entries with the same context and source the later one would win, since insert()
        // replaces the value.
        for (const Text& x : kTexts)
            h.insert(key(x.context, x.source), QString::fromUtf8(x.slovak));
        return h;
    }();
    return t;
}

} // namespace

QString TSlovakTexts::translate(const char* context, const char* sourceText, const char* disambiguation,
                                int n) const
{
    Q_UNUSED(disambiguation);
    // The table holds no plural forms, so the count does not affect the result.
    Q_UNUSED(n);
    if (!context || !sourceText)
        return {};
    // A missing key yields a null string, which Qt takes as "no translation here" and tries the
    // next translator, or in the end shows the source text.
    return table().value(key(context, sourceText));
}

QLocale slovakLocale()
{
    return QLocale(QLocale::Slovak, QLocale::Slovakia);
}
