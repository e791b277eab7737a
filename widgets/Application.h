#pragma once

#include <QApplication>

// The program's application object: its title is "Turnajka", and every failure that a
// handler does not catch itself ends up in notify(), which reports it and lets the program go on.
class TApplication : public QApplication
{
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

inline const QString kApplicationTitle = QStringLiteral("Turnajka");

// The program-wide error box: error icon, caption "Turnajka", the text with "." added when
// it does not end in one.
void reportError(const QString& text);

// Qt's own texts in Slovak (message-box buttons, date picker, context menus).
void installSlovakTranslations(QCoreApplication& app);
