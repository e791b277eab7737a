// Ligovka: league records, tables and their HTML export.
#include "app/UMain.h"
#include "app/UNastavenie.h"
#include "core/data/Privacy.h"
#include "core/data/Udm.h"
#include "records/RecordEditors.h"
#include "records/UBrowse.h"
#include "records/UHladaj.h"
#include "records/UOprKorekcia.h"
#include "records/UPriOprMuzstvo.h"
#include "records/UPriOprSutaz.h"
#include "records/UPriOprZapas.h"
#include "table/UExport.h"
#include "table/UTabulka.h"
#include "widgets/Application.h"
#include "widgets/WindowMakeup.h"

int main(int argc, char** argv)
{
    keepMemoryPrivate();
    TApplication app(argc, argv);
    installSlovakTranslations(app);

    // Every window once, in this order; the data module first, since the windows take
    // their queries from it. The modal windows belong to the main window.
    dm = new Tdm(&app);
    fMain = new TfMain;
    BrowseGrid = new TBrowseGrid(fMain);
    fPriOprMuzstvo = new TfPriOprMuzstvo(fMain);
    fPriOprSutaz = new TfPriOprSutaz(fMain);
    fPriOprZapas = new TfPriOprZapas(fMain);
    fTabulka = new TfTabulka(fMain);
    fKorekcia = new TfKorekcia(fMain);
    fHladaj = new TfHladaj(fMain);
    fExport = new TfExport(fMain);
    fNastavenie = new TfNastavenie(fMain);

    setRecordEditor(1, fPriOprMuzstvo);
    setRecordEditor(2, fPriOprSutaz);
    setRecordEditor(3, fPriOprZapas);
    setRecordEditor(4, fKorekcia);
    fMain->setWindows(BrowseGrid, fTabulka, fNastavenie);

    centreOnDesktop(fMain);
    fMain->show();
    if (!fMain->FormShow())
        return 1;
    return app.exec();
}
