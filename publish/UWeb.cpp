/*
 * Builds the window that edits the site settings and moves them between its fields and the
 * settings kept for `m_folder`. The constructor only lays out and connects the widgets; FormShow
 * then fills them from WebSettings and from the competitions in the database, and has to run
 * before Ulozit, which rebuilds the selection from that list. Ulozit checks the place and both
 * colours first and writes afterwards, so a refused entry leaves the stored settings as they were.
 * The password takes a path of its own: it goes to the keyring under the text of the place, not
 * into the settings object.
 */
#include "publish/UWeb.h"

#include "core/store/LeagueStore.h"
#include "net/Keyring.h"
#include "net/PublishPlace.h"
#include "widgets/FileDialogs.h"
#include "widgets/MessageBox.h"
#include "widgets/SlotGuard.h"
#include "widgets/Udm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
QLineEdit* field(QWidget* parent, const char* name, const QString& placeholder = {})
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setPlaceholderText(placeholder);
    return e;
}

// Accepts empty text or exactly six hex digits after "#": "#1a5276" passes, while "#fff" and
// "1a5276" are refused. Ulozit passes trimmed text, so a field holding only spaces counts as
// empty.
bool colourOrEmpty(const QString& text)
{
    static const QRegularExpression colour(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return text.isEmpty() || colour.match(text).hasMatch();
}
} // namespace

TfWeb::TfWeb(QString folder, QWidget* parent) : QDialog(parent), m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("fWeb"));
    setWindowTitle(QStringLiteral("Webová stránka"));
    edNazov = field(this, "edNazov", QStringLiteral("názov ligy"));
    lbSutaze = new QListWidget(this);
    lbSutaze->setObjectName(QStringLiteral("lbSutaze"));
    lbSutaze->setMinimumHeight(120);
    edObrazok = field(this, "edObrazok", QStringLiteral("bez obrázka"));
    btnObrazok = new QPushButton(QStringLiteral("&Vybrať…"), this);
    btnObrazok->setObjectName(QStringLiteral("btnObrazok"));
    edFarba = field(this, "edFarba", QStringLiteral("#1a5276"));
    edPozadie = field(this, "edPozadie", QStringLiteral("#ffffff"));
    edMiesto = field(this, "edMiesto",
                     QStringLiteral("priečinok, sftp://meno@server/cesta alebo ftps://meno@server/cesta"));
    // The placeholder tells the user what an empty field means here: Ulozit then leaves the
    // keyring alone.
    edHeslo = field(this, "edHeslo", QStringLiteral("nezmenené"));
    edHeslo->setEchoMode(QLineEdit::Password);
    edCertifikat = field(this, "edCertifikat", QStringLiteral("certifikáty systému"));
    cbAutomaticky = new QCheckBox(QStringLiteral("Zverejňovať &automaticky po každom uložení"), this);
    cbAutomaticky->setObjectName(QStringLiteral("cbAutomaticky"));
    btnOK = new QPushButton(QStringLiteral("&Uložiť"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnZrusit = new QPushButton(QStringLiteral("&Zrušiť"), this);
    btnZrusit->setObjectName(QStringLiteral("btnZrusit"));

    auto* image = new QHBoxLayout;
    image->addWidget(edObrazok, 1);
    image->addWidget(btnObrazok);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Názov stránky:"), edNazov);
    // Ulozit stores an empty list when nothing is ticked, so the note explains what that choice
    // means for the site.
    auto* note =
        new QLabel(QStringLiteral("Keď nie je vybraná žiadna, sú na stránke súťaže aktívnej sezóny."), this);
    note->setWordWrap(true);
    form->addRow(QStringLiteral("&Súťaže:"), lbSutaze);
    form->addRow(QString(), note);
    form->addRow(QStringLiteral("&Obrázok v hlavičke:"), image);
    form->addRow(QStringLiteral("&Farba zvýraznenia:"), edFarba);
    form->addRow(QStringLiteral("Farba &pozadia:"), edPozadie);
    form->addRow(QStringLiteral("&Miesto:"), edMiesto);
    form->addRow(QStringLiteral("&Heslo:"), edHeslo);
    form->addRow(QStringLiteral("&Certifikát autority (FTPS):"), edCertifikat);
    form->addRow(QString(), cbAutomaticky);
    // A row of a layout gets no buddy by itself: its access key goes to the file's name.
    if (auto* l = qobject_cast<QLabel*>(form->labelForField(image)))
        l->setBuddy(edObrazok);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnZrusit);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);
    resize(560, sizeHint().height());

    // The window closes only when Ulozit returned true; after a refused entry it stays open with
    // everything typed.
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] {
        if (Ulozit())
            accept();
    });
    connect(btnZrusit, &QPushButton::clicked, this, &QDialog::reject);
    connectGuarded(btnObrazok, &QPushButton::clicked, this, [this] {
        // Only the kinds the site can carry in its header: any other would fail every publish.
        const QString file =
            pickFileToOpen(this, {.title = QStringLiteral("Obrázok v hlavičke"),
                                  .objectName = QStringLiteral("dlgObrazok"),
                                  .filters = {QStringLiteral("Obrázky (*.png *.jpg *.jpeg *.gif *.webp)")}});
        // An empty name comes back when nothing was picked, and the path already in the field then
        // stays.
        if (!file.isEmpty())
            edObrazok->setText(file);
    });
}

// Discards whatever the fields held and reads everything anew, so it can run each time the window
// is opened.
void TfWeb::FormShow()
{
    const WebSettings s = WebSettings::read(m_folder);
    edNazov->setText(s.site.title);
    edObrazok->setText(s.site.headerImage);
    edFarba->setText(s.site.accentColour);
    edPozadie->setText(s.site.backgroundColour);
    edMiesto->setText(s.place);
    // A stored password is not shown, and one typed earlier but not saved does not linger for the
    // next save.
    edHeslo->clear();
    edCertifikat->setText(s.caFile);
    cbAutomaticky->setChecked(s.automatic);
    lbSutaze->clear();
    Query q(dm->ADOConnection1);
    // In the Slovak order of names, as the store lists them.
    for (const CompetitionSummary& c : LeagueStore(q).competitions()) {
        auto* item = new QListWidgetItem(c.name, lbSutaze);
        // The id travels with the row because Ulozit stores ids, not the names shown.
        item->setData(Qt::UserRole, c.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Setting a state is also what makes the list draw a tick box for the row.
        item->setCheckState(s.site.competitions.contains(c.id) ? Qt::Checked : Qt::Unchecked);
    }
    edNazov->setFocus();
}

// Works in two stages: checks that may return false with the focus on the offending field, then
// the writing. An empty place is valid and is stored as empty.
bool TfWeb::Ulozit()
{
    // Starting from the stored settings rather than a blank object carries through anything in
    // them that has no field in this window.
    WebSettings s = WebSettings::read(m_folder);
    QString why;
    const QString placeText = edMiesto->text().trimmed();
    std::optional<PublishPlace> place;
    if (!placeText.isEmpty()) {
        place = PublishPlace::parse(placeText, &why);
        if (!place) {
            MessageBox::error(this, why);
            edMiesto->setFocus();
            return false;
        }
    }
    // The first wrong colour stops the loop, so the user gets one message at a time, with the
    // focus on the field it concerns.
    for (QLineEdit* e : {edFarba, edPozadie}) {
        if (!colourOrEmpty(e->text().trimmed())) {
            MessageBox::error(this, QStringLiteral("Farbu zadajte v tvare #RRGGBB, napríklad #1a5276."));
            e->setFocus();
            return false;
        }
    }
    s.site.title = edNazov->text().trimmed();
    s.site.headerImage = edObrazok->text().trimmed();
    s.site.accentColour = edFarba->text().trimmed();
    s.site.backgroundColour = edPozadie->text().trimmed();
    // Rebuilt from the ticks alone, in list order: an id stored earlier whose competition is no
    // longer listed drops out here.
    s.site.competitions.clear();
    for (int i = 0; i < lbSutaze->count(); ++i)
        if (lbSutaze->item(i)->checkState() == Qt::Checked)
            s.site.competitions.append(lbSutaze->item(i)->data(Qt::UserRole).toInt());
    // The parsed place's own text is stored instead of the typed one, and the same text is the key
    // for the password below, so the two match.
    s.place = place ? place->text() : QString();
    s.caFile = edCertifikat->text().trimmed();
    s.automatic = cbAutomaticky->isChecked();
    s.write(m_folder);
    // A password is kept only for a remote place; with a folder, or with the field left empty, the
    // keyring is not touched.
    if (place && place->remote() && !edHeslo->text().isEmpty()) {
        // Kept by the keyring when the session has one; otherwise for this session only.
        Keyring::store(place->text(), edHeslo->text().toUtf8());
        edHeslo->clear();
    }
    return true;
}
