/*
 * Shows a bracket in a modal window and hands it out as HTML on the clipboard or as a file. The
 * window keeps the bracket itself for copying and saving, while the view keeps the scene it draws;
 * setBracket renews both, so that what is saved matches what is seen. Saving goes from the chosen
 * path to a format by the file's ending, then asks before replacing a file, makes the bytes and
 * writes them. Leaving at any step before the writing touches nothing on the disk.
 */
#include "publish/UPavuk.h"

#include "core/publish/BracketFiles.h"
#include "core/publish/BracketRenderer.h"
#include "core/publish/SaveFailure.h"
#include "core/table/HtmlFragment.h"
#include "core/util/Clock.h"
#include "publish/BracketView.h"
#include "widgets/FileDialogs.h"
#include "widgets/Fonts.h"
#include "widgets/Images.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/SlotGuard.h"
#include "widgets/WindowMakeup.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>

namespace {

// The folder the last bracket went to, for as long as the program runs.
QString lastBracketFolder;

// The file types "Uložiť…" offers, each with its ending and the format bracketFile makes of it.
struct SaveType
{
    const char* filter;
    // Compared with the lowercased ending of the chosen path, so it has to be in lower case and
    // without the dot.
    const char* suffix;
    const char* format;
};
// The two HTML types differ only by their ending: "x.html" is saved as "page", "x.htm" as
// "fragment". An ending listed twice would take the format of its last row.
const SaveType kSaveTypes[] = {
    {"Dokument PDF (*.pdf)", "pdf", "pdf"},
    {"Obrázok PNG (*.png)", "png", "png"},
    {"Obrázok SVG (*.svg)", "svg", "svg"},
    {"Webová stránka HTML (*.html)", "html", "page"},
    {"HTML na vloženie do stránky (*.htm)", "htm", "fragment"},
};

} // namespace

TfPavuk::TfPavuk(const Bracket& bracket, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fPavuk"));
    setWindowTitle(QStringLiteral("Pavúk"));
    setModal(true);
    resize(1000, 700);
    setFont(uiFontPoints(QStringLiteral("MS Sans Serif"), 9));

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setBackgroundRole(QPalette::Base);
    ScrollBox1->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    ScrollBox1->setFocusPolicy(Qt::NoFocus); // the drawing takes the keys
    Pavuk1 = new BracketView;
    Pavuk1->setObjectName(QStringLiteral("Pavuk1"));
    // The scroll area takes ownership and makes the view a child of its viewport, the place from
    // which BracketView finds its way back to the area.
    ScrollBox1->setWidget(Pavuk1);

    btnKopiruj = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                                 QStringLiteral("&Kopírovať HTML"), this);
    btnKopiruj->setObjectName(QStringLiteral("btnKopiruj"));
    btnUloz =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Uložiť…"), this);
    btnUloz->setObjectName(QStringLiteral("btnUloz"));
    btnSpat = new QPushButton(ImageList1(1), QStringLiteral("&Späť"), this);
    btnSpat->setObjectName(QStringLiteral("btnSpat"));
    for (QPushButton* b : {btnKopiruj, btnUloz, btnSpat}) {
        // Without this, Enter in the dialog would press one of the buttons.
        b->setAutoDefault(false);
        b->setMinimumSize(130, 33);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnKopiruj);
    buttons->addWidget(btnUloz);
    buttons->addStretch(1);
    buttons->addWidget(btnSpat);
    auto* layout = new QGridLayout(this);
    layout->addWidget(ScrollBox1, 0, 0);
    layout->addLayout(buttons, 1, 0);
    layout->setRowStretch(0, 1);
    setTabOrder(Pavuk1, btnKopiruj);
    setTabOrder(btnKopiruj, btnUloz);
    setTabOrder(btnUloz, btnSpat);

    connectGuarded(btnKopiruj, &QPushButton::clicked, this, [this] { btnKopirujClick(); });
    connectGuarded(btnUloz, &QPushButton::clicked, this, [this] { btnUlozClick(); });
    connect(btnSpat, &QPushButton::clicked, this, &QDialog::close);

    // Needs Pavuk1 to exist already, as the bracket is passed straight on to it.
    setBracket(bracket);
    // The keys for scrolling and zooming work from the start, without a click into the drawing
    // first.
    Pavuk1->setFocus();
}

void TfPavuk::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as after minimising; the window then
    // stays where the user had put it.
    QDialog::showEvent(event);
    // Made to fit a small screen, its buttons always within reach.
    if (!event->spontaneous())
        centreOnDesktop(this);
}

void TfPavuk::setBracket(const Bracket& bracket)
{
    // A copy of its own, so copying and saving do not depend on how long the caller's bracket
    // lives.
    m_bracket = bracket;
    Pavuk1->setBracket(bracket);
}

void TfPavuk::btnKopirujClick()
{
    QGuiApplication::clipboard()->setText(crlfText(bracketFragment(m_bracket).split(QLatin1Char('\n'))));
    noticeDone(QStringLiteral("HTML je v schránke"));
}

void TfPavuk::btnUlozClick()
{
    QStringList filters;
    QStringList suffixes;
    for (const SaveType& t : kSaveTypes) {
        // Filters and suffixes are filled in the same turn of the loop, so that equal positions in
        // the two lists belong together.
        filters.append(QString::fromUtf8(t.filter));
        suffixes.append(QString::fromLatin1(t.suffix));
    }
    // The characters no file system takes become blanks.
    QString suggested = m_bracket.title;
    // "Liga 1/2: A" becomes "Liga 1 2  A" here, and simplified() below makes it "Liga 1 2 A". A
    // title with nothing but such characters ends up empty and gives way to "pavuk.pdf".
    suggested.replace(QRegularExpression(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])")), QStringLiteral(" "));
    suggested = suggested.simplified();
    const QString path =
        pickFileToSave(this, {.title = QStringLiteral("Uložiť pavúka"),
                              .objectName = QStringLiteral("dlgUlozPavuk"),
                              .filters = filters,
                              .suffixes = suffixes,
                              .ending = Ending::UnlessListed,
                              .suggested = suggested.isEmpty() ? QStringLiteral("pavuk.pdf")
                                                               : suggested + QStringLiteral(".pdf"),
                              .folder = &lastBracketFolder});
    if (path.isEmpty())
        return;
    // What follows the last dot counts, in either case: "finale.2.PDF" gives "pdf".
    const QString suffix = QFileInfo(path).suffix().toLower();
    QString format;
    for (const SaveType& t : kSaveTypes)
        if (suffix == QLatin1String(t.suffix))
            format = QString::fromLatin1(t.format);
    // The user may type an ending that is not in the table, or none; there is no format to fall
    // back on, so nothing is saved.
    if (format.isEmpty()) {
        MessageBox::error(this, QStringLiteral("Pavúka možno uložiť ako PDF, PNG, SVG alebo HTML."));
        return;
    }
    if (QFileInfo::exists(path) &&
        MessageBox::question(
            this, QStringLiteral("Súbor %1 už existuje. Nahradiť ho?").arg(QDir::toNativeSeparators(path))) !=
            MessageBox::Yes)
        return;
    // The bytes are complete before the file is opened, and their size is what the write below is
    // checked against.
    const QByteArray bytes = bracketFile(m_bracket, format, Clock::now().date());
    // Written beside the target and renamed at the end: a failure leaves the old file whole.
    QSaveFile file(path);
    // The tests run in order and stop at the first failure, so a short write is not committed;
    // QSaveFile then drops its temporary file when it goes out of scope.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        MessageBox::error(this, saveFailureText(path, saveFacts(path, bytes.size())));
        return;
    }
    noticeDone(QStringLiteral("Pavúk uložený: %1").arg(QDir::toNativeSeparators(path)));
}
