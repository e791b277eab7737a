#pragma once

#include <QLocale>
#include <QTranslator>

// Qt's own texts that the program's windows show (context menus of the fields, the spin
// arrows' entries, standard buttons), in Slovak. It answers whether or not Qt's Slovak
// catalogue is installed, and also where that catalogue lacks a text.
class TSlovakTexts : public QTranslator
{
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};

// The locale of the texts a date field's calendar shows (month and day names).
QLocale slovakLocale();
