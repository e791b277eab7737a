#pragma once

#include "tests/common/TestFolder.h"

#include <QTimer>
#include <QVariant>
#include <QWidget>

// A test program folder with notices, message boxes answered and the hand-over state reset.
class EditorFixture
{
public:
    EditorFixture();
    ~EditorFixture();

    TestFolder folder;
    QWidget owner; // stands in for the main window the notices belong to
    // Closes a message box that a test did not answer beforehand, so that the test fails on
    // its checks instead of hanging; MessageBox::count() still tells that it was shown.
    QTimer unansweredBox;

    // Opens dm->Work1 on the list of a browse mode and stands on the row whose key is `key`
    // (0: on the first row, as for adding).
    static void openList(const QString& sql, const QString& keyField, qint64 key);
    // One value of a query on the test database.
    static QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Makes the database refuse every write of this kind on the table (INSERT, UPDATE, DELETE).
    static void refuse(const QString& what, const QString& table);
};

// The lists of the four browse modes, as the browse window opens them.
QString teamsList();
QString competitionsList();
QString matchesList(qint64 competition);
QString correctionsList(qint64 competition);
