#include "publish/UVystupy.h"

#include "charts/UStatistiky.h"
#include "core/publish/BracketData.h"

#include "core/publish/FragmentRenderer.h"
#include "core/publish/OutputTable.h"
#include "core/publish/PrintDocument.h"
#include "core/publish/SaveFailure.h"
#include "core/records/ChangeWatcher.h"
#include "core/table/HtmlFragment.h"
#include "core/util/Clock.h"
#include "core/util/Error.h"
#include "publish/SlovakDialogs.h"
#include "publish/UPavuk.h"
#include "widgets/FileDialogs.h"
#include "widgets/Fonts.h"
#include "widgets/Images.h"
#include "widgets/LiveRefresh.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"
#include "widgets/WindowMakeup.h"

#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <limits>

TfVystupy* fVystupy = nullptr;

namespace {

const QPageLayout kA4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 12),
                      QPageLayout::Millimeter);

// Milliseconds between two slices of a long output, and before the next one after a key or a click.
constexpr int kSliceInterval = 5;
constexpr int kSlicesAfterInput = 150;

// A file name from the title: the characters no file system takes become blanks.
QString fileNameFor(const QString& title)
{
    QString name = title;
    name.replace(QRegularExpression(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])")), QStringLiteral(" "));
    return name.simplified() + QStringLiteral(".pdf");
}

} // namespace

TfVystupy::TfVystupy(QWidget* parent)
    : QDialog(parent), m_slices(new QTimer(this)), m_live(new LiveRefresh(this, [this] { Obnov(); }))
{
    setObjectName(QStringLiteral("fVystupy"));
    setWindowTitle(QStringLiteral("Výstupy"));
    setModal(true);
    resize(760, 600);
    setFont(uiFontPoints(QStringLiteral("MS Sans Serif"), 9));

    Label1 = new QLabel(QStringLiteral("Č&o:"), this);
    CB1 = new QComboBox(this);
    CB1->setObjectName(QStringLiteral("CB1"));
    for (const OutputEntry& o : outputTable())
        CB1->addItem(QString::fromUtf8(o.name), int(o.what));
    Label1->setBuddy(CB1);

    Label2 = new QLabel(QStringLiteral("&Dátum:"), this);
    DateEdit1 = new QDateEdit(this);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setLocale(QLocale(QLocale::Slovak, QLocale::Slovakia));
    DateEdit1->setDisplayFormat(QStringLiteral("d. M. yyyy"));
    DateEdit1->setCalendarPopup(true);
    DateEdit1->setMinimumWidth(120);
    Label2->setBuddy(DateEdit1);

    Label3 = new QLabel(QStringLiteral("&Mužstvo:"), this);
    CB2 = new QComboBox(this);
    CB2->setObjectName(QStringLiteral("CB2"));
    CB2->setMinimumWidth(180);
    Label3->setBuddy(CB2);
    Label4 = new QLabel(QStringLiteral("&Rozmer:"), this);
    SpinSirka = new QSpinBox(this);
    SpinSirka->setObjectName(QStringLiteral("SpinSirka"));
    SpinVyska = new QSpinBox(this);
    SpinVyska->setObjectName(QStringLiteral("SpinVyska"));
    for (QSpinBox* spin : {SpinSirka, SpinVyska}) {
        spin->setRange(200, 10000);
        spin->setSingleStep(100);
        spin->setSuffix(QStringLiteral(" px"));
    }
    SpinSirka->setValue(1200);
    SpinVyska->setValue(750);
    SpinSirka->setToolTip(QStringLiteral("Šírka obrázka"));
    SpinVyska->setToolTip(QStringLiteral("Výška obrázka"));
    Label4->setBuddy(SpinSirka);

    Preview1 = new QTextBrowser(this);
    Preview1->setObjectName(QStringLiteral("Preview1"));
    Preview1->setOpenLinks(false);
    Preview1->setReadOnly(true);
    Preview1->setContextMenuPolicy(Qt::NoContextMenu); // Qt's own menu would speak English
    Preview1->setStyleSheet(QStringLiteral("QTextBrowser { background: white; }"));
    // A large league's table is laid out at one width whether it fits the preview or not: a
    // scroll bar that came and went would make the preview lay it out twice.
    Preview1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    btnKopiruj = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                                 QStringLiteral("&Kopírovať HTML"), this);
    btnKopiruj->setObjectName(QStringLiteral("btnKopiruj"));
    btnPdf = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                             QStringLiteral("&Uložiť PDF…"), this);
    btnPdf->setObjectName(QStringLiteral("btnPdf"));
    btnTlac = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                              QStringLiteral("&Tlačiť…"), this);
    btnTlac->setObjectName(QStringLiteral("btnTlac"));
    btnObrazok = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                 QStringLiteral("Uložiť &obrázok…"), this);
    btnObrazok->setObjectName(QStringLiteral("btnObrazok"));
    btnStatistiky = new QPushButton(QStringLiteral("Š&tatistiky…"), this);
    btnStatistiky->setObjectName(QStringLiteral("btnStatistiky"));
    btnPavuk = new QPushButton(QStringLiteral("P&avúk…"), this);
    btnPavuk->setObjectName(QStringLiteral("btnPavuk"));
    btnPavuk->setToolTip(QStringLiteral("Vyraďovacie fázy súťaže ako pavúk, so skupinami pred nimi"));
    btnSpat = new QPushButton(ImageList1(1), QStringLiteral("&Späť"), this);
    btnSpat->setObjectName(QStringLiteral("btnSpat"));
    for (QPushButton* b : {btnKopiruj, btnPdf, btnTlac, btnObrazok, btnStatistiky, btnPavuk, btnSpat}) {
        b->setAutoDefault(false);
        b->setMinimumSize(130, 33);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(CB1, 1);
    top->addSpacing(16);
    top->addWidget(Label2);
    top->addWidget(DateEdit1);
    top->addSpacing(16);
    top->addWidget(Label3);
    top->addWidget(CB2);
    top->addSpacing(16);
    top->addWidget(Label4);
    top->addWidget(SpinSirka);
    top->addWidget(new QLabel(QStringLiteral("×"), this));
    top->addWidget(SpinVyska);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnKopiruj);
    buttons->addWidget(btnPdf);
    buttons->addWidget(btnTlac);
    buttons->addWidget(btnObrazok);
    buttons->addStretch(1);
    buttons->addWidget(btnStatistiky);
    buttons->addWidget(btnPavuk);
    buttons->addWidget(btnSpat);
    auto* layout = new QGridLayout(this);
    layout->addLayout(top, 0, 0);
    layout->addWidget(Preview1, 1, 0);
    layout->addLayout(buttons, 2, 0);
    layout->setRowStretch(1, 1);
    // The chart's fields and buttons make the rows wider than the first size: open at a size
    // that holds them, so that showing the window does not change it.
    resize(size().expandedTo(minimumSizeHint()));
    setTabOrder(CB1, DateEdit1);
    setTabOrder(DateEdit1, CB2);
    setTabOrder(CB2, SpinSirka);
    setTabOrder(SpinSirka, SpinVyska);
    setTabOrder(SpinVyska, Preview1);
    setTabOrder(Preview1, btnKopiruj);
    setTabOrder(btnKopiruj, btnPdf);
    setTabOrder(btnPdf, btnTlac);
    setTabOrder(btnTlac, btnObrazok);
    setTabOrder(btnObrazok, btnStatistiky);
    setTabOrder(btnStatistiky, btnPavuk);
    setTabOrder(btnPavuk, btnSpat);

    connectGuarded(CB1, &QComboBox::currentIndexChanged, this, &TfVystupy::CB1Change);
    connectGuarded(DateEdit1, &QDateEdit::dateChanged, this, [this] { DateEdit1Change(); });
    connectGuarded(btnKopiruj, &QPushButton::clicked, this, [this] { btnKopirujClick(); });
    connectGuarded(btnPdf, &QPushButton::clicked, this, [this] { btnPdfClick(); });
    connectGuarded(btnTlac, &QPushButton::clicked, this, [this] { btnTlacClick(); });
    connectGuarded(btnObrazok, &QPushButton::clicked, this, [this] { btnObrazokClick(); });
    connectGuarded(btnStatistiky, &QPushButton::clicked, this, [this] { btnStatistikyClick(); });
    connectGuarded(btnPavuk, &QPushButton::clicked, this, [this] { btnPavukClick(); });
    connectGuarded(CB2, &QComboBox::currentIndexChanged, this, [this] {
        if (outputEntry(chosen()).forTeam)
            ukaz();
    });
    connectGuarded(btnSpat, &QPushButton::clicked, this, [this] { btnSpatClick(); });
    // A slice now and then, so that keys, the mouse and painting are answered in between; none
    // while a dialog of ours is open above the window, such as the one saving the PDF.
    m_slices->setInterval(kSliceInterval);
    connectGuarded(m_slices, &QTimer::timeout, this, [this] {
        if (m_slices->interval() != kSliceInterval)
            m_slices->setInterval(kSliceInterval);
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != this)
            return;
        if (!pridajCast())
            m_slices->stop();
    });
    qApp->installEventFilter(this);
}

bool TfVystupy::eventFilter(QObject* watched, QEvent* event)
{
    // What the user does comes first: the slices wait a moment after each key and click, so
    // that a shortcut or a button pressed while a long output fills the preview (its pressed
    // look shown for a tenth of a second) is not held behind one.
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        if (m_slices->isActive())
            m_slices->start(kSlicesAfterInput);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TfVystupy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        centreOnDesktop(this);
        guarded([this] { FormShow(); });
    }
}

void TfVystupy::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Closed while a long output was still coming: nothing more is added, and a fixture list
    // read in parts lets go of its statement. The next opening builds the output anew.
    if (!event->spontaneous()) {
        m_slices->stop();
        if (m_reading) {
            m_reading.reset();
            m_publication.reset();
            m_fragment.reset();
        }
    }
}

void TfVystupy::FormShow()
{
    m_publication.reset();
    LeagueStore store(dm->Work2);
    // The day to publish is most often the last one played. Only that day is read here; each
    // output loads its own rows when it is chosen.
    const QDate day = ActiveCompetitionId != 0
                          ? defaultPublishDate(store, {ActiveCompetitionId}, Clock::now().date())
                          : Clock::now().date();
    const QSignalBlocker blockDate(DateEdit1);
    const QSignalBlocker blockChoice(CB1);
    const QSignalBlocker blockTeam(CB2);
    // The teams of a card in Slovak alphabetical order.
    CB2->clear();
    if (ActiveCompetitionId != 0) {
        Standings members;
        members.setMembers(LeagueStore(dm->Work3).members({ActiveCompetitionId}));
        QList<Tmuzstva> teams(members.muzstva.cbegin(), members.muzstva.cend());
        QCollator slovak{QLocale(QLocale::Slovak, QLocale::Slovakia)};
        slovak.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(teams.begin(), teams.end(), [&](const Tmuzstva& a, const Tmuzstva& b) {
            return slovak.compare(a.nazov, b.nazov) < 0;
        });
        for (const Tmuzstva& t : teams)
            CB2->addItem(t.nazov, qint64(t.id_muzstvo));
    }
    DateEdit1->setDate(day);
    CB1->setCurrentIndex(0);
    CB1Change(0);
    CB1->setFocus();
    m_live->follow([](const QList<RecordChange>& changes) {
        return concerns(changes, standingsTables(), ActiveCompetitionId);
    });
}

void TfVystupy::Obnov()
{
    const int top = Preview1->verticalScrollBar()->value();
    const int left = Preview1->horizontalScrollBar()->value();
    // The place kept may lie beyond the first slice.
    ukaz(top > 0);
    Preview1->verticalScrollBar()->setValue(top);
    Preview1->horizontalScrollBar()->setValue(left);
}

Output TfVystupy::chosen() const
{
    return Output(CB1->currentData().toInt());
}

void TfVystupy::CB1Change(int)
{
    const OutputEntry& output = outputEntry(chosen());
    DateEdit1->setEnabled(output.forDay);
    Label2->setEnabled(output.forDay);
    CB2->setEnabled(output.forTeam);
    Label3->setEnabled(output.forTeam);
    for (QWidget* w : std::initializer_list<QWidget*>{Label4, SpinSirka, SpinVyska})
        w->setEnabled(output.chart);
    ukaz();
}

void TfVystupy::DateEdit1Change()
{
    if (outputEntry(chosen()).forDay)
        ukaz();
}

namespace {

// The preview's slices: an output of a few screens goes in whole; of a longer one the first
// slice fills a tall screen, and each further one takes a few milliseconds.
constexpr int kWholeRows = 150;
constexpr int kFirstRows = 40;
constexpr int kSliceRows = 30;
// Matches read a turn while the rest of a fixture list is read: a few milliseconds' work.
constexpr int kReadRows = 500;

// Where a slice from the section `from` of about `rows` rows ends: at least one section.
int sliceEnd(const Publication& p, int from, int rows)
{
    int end = from;
    for (int taken = 0; end < p.sections.size() && (end == from || taken < rows); ++end)
        taken += int(p.sections.at(end).rows.size()) + 1;
    return end;
}

int firstSlice(const Publication& p)
{
    const int sections = int(p.sections.size());
    return sliceEnd(p, 0, kWholeRows) >= sections ? sections : sliceEnd(p, 0, kFirstRows);
}

} // namespace

void TfVystupy::ukaz(bool whole)
{
    m_slices->stop();
    m_publication.reset();
    m_reading.reset();
    m_fragment.reset();
    if (ActiveCompetitionId == 0) {
        ukazChybu(QStringLiteral("Nie je vybraná žiadna súťaž."));
        return;
    }
    LeagueStore store(dm->Work2, ProgramFolder);
    try {
        // A long fixture list shows its first days at once; the rest is read by the first slice.
        if (!whole && outputEntry(chosen()).inParts) {
            m_publication = scheduleOpening(store, {ActiveCompetitionId}, ActiveCompetitionName, kWholeRows);
            if (m_publication)
                m_reading = std::make_unique<ScheduleReading>(dm->ADOConnection1, Scope{ActiveCompetitionId},
                                                              ActiveCompetitionName);
        }
        if (!m_publication)
            m_publication = loadPublication(store, {ActiveCompetitionId}, ActiveCompetitionName, chosen(),
                                            DateEdit1->date(), store.scoring({ActiveCompetitionId}), nullptr,
                                            CB2->currentData().toLongLong());
    } catch (const AppError& e) {
        // Nothing to publish for this choice: the preview says why.
        ukazChybu(e.message());
        return;
    }
    const int sections = int(m_publication->sections.size());
    ukazDokument(whole       ? sections
                 : m_reading ? sliceEnd(*m_publication, 0, kFirstRows)
                             : firstSlice(*m_publication));
    for (QPushButton* b : {btnKopiruj, btnPdf, btnTlac})
        b->setEnabled(true);
    btnObrazok->setEnabled(m_publication->chart.has_value() && m_publication->sections.isEmpty());
    if (m_reading || m_shownSections < sections)
        m_slices->start();
}

void TfVystupy::ukazDokument(int sections)
{
    // The preview shows the document itself, not a copy, and with a null page size the editor
    // does not lay it out as it takes it, at its natural width, only at its own: a fixture list
    // of a large league is laid out once.
    m_shownSections = sections;
    std::unique_ptr<QTextDocument> doc =
        publicationDocument(*m_publication, nullptr, QSizeF(0, 0), m_shownSections);
    // Nobody edits the preview: the slices added leave nothing to undo.
    doc->setUndoRedoEnabled(false);
    // Asked before the swap: the editor deletes its own first document itself, so only one of
    // ours is left to delete, and the old pointer is not to be read afterwards.
    QTextDocument* previous = Preview1->document();
    const bool previousIsOurs = previous && previous->parent() == Preview1;
    doc->setParent(Preview1);
    Preview1->setDocument(doc.release());
    // Taking a large document apart takes a while: after the new one is shown.
    if (previousIsOurs)
        previous->deleteLater();
}

bool TfVystupy::dokonci()
{
    return citaj(std::numeric_limits<int>::max()) || m_publication.has_value();
}

bool TfVystupy::citaj(int rows)
{
    if (!m_reading)
        return false;
    Publication whole;
    try {
        if (m_reading->read(rows))
            return true;
        whole = m_reading->publication();
    } catch (const AppError& e) {
        m_reading.reset();
        m_publication.reset();
        m_fragment.reset();
        ukazChybu(e.message());
        return false;
    }
    m_reading.reset();
    const int kept = m_shownSections;
    const bool unchanged = m_publication->sections.first(kept) == whole.sections.mid(0, kept);
    m_publication = std::move(whole);
    m_fragment.reset();
    // Changed in the meantime, by another program copy: the days shown are shown anew.
    if (!unchanged) {
        const int top = Preview1->verticalScrollBar()->value();
        ukazDokument(std::min(kept, int(m_publication->sections.size())));
        Preview1->verticalScrollBar()->setValue(top);
    }
    return true;
}

const QStringList& TfVystupy::zlomok()
{
    if (!m_fragment)
        m_fragment = htmlFragment(*m_publication);
    return *m_fragment;
}

const std::optional<Publication>& TfVystupy::publication()
{
    dokonci();
    return m_publication;
}

bool TfVystupy::pridajCast()
{
    // The rest of the output is read first, a few hundred matches a turn.
    if (m_reading)
        return citaj(kReadRows);
    if (!m_publication || m_shownSections >= m_publication->sections.size())
        return false;
    const int end = sliceEnd(*m_publication, m_shownSections, kSliceRows);
    appendPublicationSections(*Preview1->document(), *m_publication, m_shownSections, end);
    m_shownSections = end;
    return end < m_publication->sections.size();
}

void TfVystupy::ukazChybu(const QString& text)
{
    m_slices->stop();
    Preview1->setPlainText(text);
    for (QPushButton* b : {btnKopiruj, btnPdf, btnTlac, btnObrazok})
        b->setEnabled(false);
}

void TfVystupy::btnKopirujClick()
{
    if (!dokonci())
        return;
    if (m_publication->chart && m_publication->sections.isEmpty()) {
        // A chart goes out as a picture, for a document, and as its HTML, for a web page.
        auto* mime = new QMimeData;
        mime->setImageData(QImage::fromData(chartFile(*m_publication->chart, QStringLiteral("png"),
                                                      QSize(SpinSirka->value(), SpinVyska->value()))));
        mime->setHtml(crlfText(zlomok()));
        mime->setText(crlfText(zlomok()));
        QGuiApplication::clipboard()->setMimeData(mime);
        noticeDone(QStringLiteral("Obrázok a HTML sú v schránke"));
        return;
    }
    QGuiApplication::clipboard()->setText(crlfText(zlomok()));
    noticeDone(QStringLiteral("HTML je v schránke"));
}

namespace {
// The folder the last PDF went to, for as long as the program runs.
QString lastPdfFolder;
} // namespace

QString TfVystupy::vyberSubor(const QString& suggested)
{
    return pickFileToSave(this, {.title = QStringLiteral("Uložiť PDF"),
                                 .objectName = QStringLiteral("dlgUlozPdf"),
                                 .filters = {QStringLiteral("Dokument PDF (*.pdf)")},
                                 .suffixes = {QStringLiteral("pdf")},
                                 .ending = Ending::UnlessListed,
                                 .suggested = suggested,
                                 .folder = &lastPdfFolder});
}

void TfVystupy::btnPdfClick()
{
    if (!m_publication)
        return;
    // A publication read whole goes into its PDF while the user chooses where the PDF goes: a
    // long table takes longer to lay out and draw than the dialog takes to answer.
    std::optional<PdfInMaking> early;
    if (!m_reading)
        early.emplace(*m_publication, Clock::now().date());
    const QString path = vyberSubor(fileNameFor(m_publication->title()));
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) &&
        MessageBox::question(
            this, QStringLiteral("Súbor %1 už existuje. Nahradiť ho?").arg(QDir::toNativeSeparators(path))) !=
            MessageBox::Yes)
        return;
    // A fixture list shown from its first days is read whole first.
    if (!dokonci())
        return;
    // Made again when the publication has changed since (another program copy saved a result)
    // or the day has turned, the footer's date being the day it is saved.
    const QDate today = Clock::now().date();
    const QByteArray pdf =
        early && early->isOf(*m_publication, today) ? early->take() : publicationPdf(*m_publication, today);
    // Written beside the target and renamed at the end: a failure leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) {
        MessageBox::error(this, saveFailureText(path, saveFacts(path, pdf.size())));
        return;
    }
    noticeDone(QStringLiteral("PDF uložené: %1").arg(QDir::toNativeSeparators(path)));
}

void TfVystupy::btnTlacClick()
{
    if (!m_publication)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(kA4);
    printer.setDocName(m_publication->title());
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgTlac"));
    dialog.setWindowTitle(QStringLiteral("Tlač"));
    slovakPrintDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || !dokonci())
        return;
    printPublication(*m_publication, printer, Clock::now().date());
}

QString TfVystupy::vyberObrazok(const QString& suggested)
{
    return pickFileToSave(
        this, {.title = QStringLiteral("Uložiť obrázok"),
               .objectName = QStringLiteral("dlgUlozObrazok"),
               .filters = {QStringLiteral("Obrázok PNG (*.png)"), QStringLiteral("Obrázok SVG (*.svg)")},
               .suffixes = {QStringLiteral("png"), QStringLiteral("svg")},
               .ending = Ending::UnlessListed,
               .suggested = suggested});
}

void TfVystupy::btnObrazokClick()
{
    if (!m_publication || !m_publication->chart)
        return;
    QString suggested = fileNameFor(m_publication->title());
    suggested.chop(4);
    const QString path = vyberObrazok(suggested + QStringLiteral(".png"));
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) &&
        MessageBox::question(
            this, QStringLiteral("Súbor %1 už existuje. Nahradiť ho?").arg(QDir::toNativeSeparators(path))) !=
            MessageBox::Yes)
        return;
    ChartData chart = *m_publication->chart;
    chart.title = m_publication->competition + QStringLiteral(" – ") + chart.title;
    const QByteArray bytes =
        chartFile(chart, QFileInfo(path).suffix().toLower(), QSize(SpinSirka->value(), SpinVyska->value()));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        MessageBox::error(
            this, QStringLiteral("Súbor %1 sa nepodarilo uložiť.").arg(QDir::toNativeSeparators(path)));
}

void TfVystupy::btnStatistikyClick()
{
    TfStatistiky statistiky(this);
    statistiky.exec();
}

void TfVystupy::btnPavukClick()
{
    if (ActiveCompetitionId == 0)
        return;
    const auto bracket = [] {
        return loadBracket(LeagueStore(dm->Work2, ProgramFolder), ActiveCompetitionId);
    };
    TfPavuk pavuk(bracket(), this);
    // A result another copy saves moves the bracket on while it is open, as it does the tables.
    LiveRefresh live(&pavuk, [&pavuk, &bracket] { pavuk.setBracket(bracket()); });
    live.follow([](const QList<RecordChange>& changes) {
        return concerns(changes, standingsTables(), ActiveCompetitionId);
    });
    pavuk.exec();
}

void TfVystupy::btnSpatClick()
{
    close();
}
