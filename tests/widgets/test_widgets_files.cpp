// The one dialog that picks a file or a folder: the ending a saved name gets, and the folder it
// opens in.
#include "tests/common/ModalDialog.h"
#include "widgets/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QStringList kPdf{QStringLiteral("Dokument PDF (*.pdf)")};
const QStringList kPictures{QStringLiteral("Obrázok PNG (*.png)"), QStringLiteral("Obrázok SVG (*.svg)")};
const QStringList kCsv{QStringLiteral("Súbor CSV (*.csv)")};

QString documents()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

// Types `name` into the dialog's name field with the type `filter` chosen, as the user does, and
// accepts; the folder the dialog opened in goes to `opensIn`.
auto typeName(const QString& name, const QString& filter, QString* opensIn = nullptr)
{
    return [=](QFileDialog* d) {
        if (opensIn)
            *opensIn = d->directory().absolutePath();
        if (!filter.isEmpty())
            d->selectNameFilter(filter);
        auto* field = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(field);
        field->setText(name);
        static_cast<QDialog*>(d)->accept(); // as the accept button does
    };
}

} // namespace

class TestWidgetsFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void savedNameGetsItsEnding_data()
    {
        QTest::addColumn<int>("ending");
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QStringList>("suffixes");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        const int none = int(Ending::WhenNone), listed = int(Ending::UnlessListed);
        const QStringList csv{QStringLiteral("csv")}, pdf{QStringLiteral("pdf")};
        const QStringList pictures{QStringLiteral("png"), QStringLiteral("svg")};
        QTest::newRow("a bare name gets the type's") << none << kCsv << csv << 0 << "zapasy"
                                                     << "zapasy.csv";
        QTest::newRow("another ending stays") << none << kCsv << csv << 0 << "zapasy.txt"
                                              << "zapasy.txt";
        QTest::newRow("PDF: another ending gets .pdf") << listed << kPdf << pdf << 0 << "rozpis.txt"
                                                       << "rozpis.txt.pdf";
        QTest::newRow("PDF: its own ending in capitals stays") << listed << kPdf << pdf << 0 << "ROZPIS.PDF"
                                                               << "ROZPIS.PDF";
        QTest::newRow("picture: the ending of the type chosen")
            << listed << kPictures << pictures << 1 << "graf.txt"
            << "graf.txt.svg";
        QTest::newRow("picture: either own ending stays")
            << listed << kPictures << pictures << 0 << "graf.svg"
            << "graf.svg";
    }

    void savedNameGetsItsEnding()
    {
        QFETCH(int, ending);
        QFETCH(QStringList, filters);
        QFETCH(QStringList, suffixes);
        QFETCH(int, chosen);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        const FilePick pick{.title = QStringLiteral("Uložiť"),
                            .objectName = QStringLiteral("dlgSubor"),
                            .filters = filters,
                            .suffixes = suffixes,
                            .ending = Ending(ending)};
        QString path;
        QVERIFY(driveModal<QFileDialog>([&] { path = pickFileToSave(nullptr, pick); },
                                        typeName(dir.filePath(typed), filters.at(chosen))));
        QCOMPARE(path, dir.filePath(saved));
    }

    // Qt's own dialog, every text set by us, and no question of its own about an existing file.
    void dialogIsOursAndSlovak()
    {
        QString accept, cancel, name;
        bool native = true, confirms = true;
        QVERIFY(driveModal<QFileDialog>(
            [&] {
                pickFileToOpen(nullptr, {.title = QStringLiteral("Import zápasov"),
                                         .objectName = QStringLiteral("dlgSubor"),
                                         .filters = kCsv});
            },
            [&](QFileDialog* d) {
                accept = d->labelText(QFileDialog::Accept);
                cancel = d->labelText(QFileDialog::Reject);
                name = d->objectName();
                native = !d->testOption(QFileDialog::DontUseNativeDialog);
                confirms = !d->testOption(QFileDialog::DontConfirmOverwrite);
                d->reject();
            }));
        QCOMPARE(accept, QStringLiteral("&Otvoriť"));
        QCOMPARE(cancel, QStringLiteral("&Zrušiť"));
        QCOMPARE(name, QStringLiteral("dlgSubor"));
        QVERIFY(!native);
        QVERIFY(!confirms);
    }

    // The next pick opens where the last one went; a folder gone since, or no memory at all,
    // opens the documents folder. A cancelled pick changes nothing.
    void folderIsRemembered()
    {
        QTemporaryDir dir;
        QString remembered;
        const FilePick pick{.title = QStringLiteral("Export"),
                            .filters = kCsv,
                            .suffixes = {QStringLiteral("csv")},
                            .folder = &remembered};
        QString opensIn;
        QVERIFY(driveModal<QFileDialog>([&] { pickFileToSave(nullptr, pick); },
                                        typeName(dir.filePath(QStringLiteral("a.csv")), {}, &opensIn)));
        QCOMPARE(opensIn, documents());
        QCOMPARE(remembered, dir.path());
        QVERIFY(driveModal<QFileDialog>([&] { pickFileToSave(nullptr, pick); },
                                        [&](QFileDialog* d) {
                                            opensIn = d->directory().absolutePath();
                                            d->reject();
                                        }));
        QCOMPARE(opensIn, dir.path());
        QCOMPARE(remembered, dir.path());
        remembered = dir.filePath(QStringLiteral("nie-je"));
        QVERIFY(driveModal<QFileDialog>([&] { pickFolder(nullptr, pick); },
                                        [&](QFileDialog* d) {
                                            opensIn = d->directory().absolutePath();
                                            d->reject();
                                        }));
        QCOMPARE(opensIn, documents());
    }
};

QTEST_MAIN(TestWidgetsFiles)
#include "test_widgets_files.moc"
