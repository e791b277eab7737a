// Ligovka: league records, tables and their HTML export.
#include "app/Application.h"
#include "app/UMain.h"
#include "app/UNastavenie.h"
#include "data/Udm.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    installSlovakTranslations(app);

    // Every window once, in this order; the data module first, since the windows take
    // their button pictures and queries from it.
    dm = new Tdm(&app);
    fMain = new TfMain;
    fNastavenie = new TfNastavenie(fMain);
    fMain->setWindows(nullptr, nullptr, fNastavenie);

    fMain->show();
    if (!fMain->FormShow())
        return 1;
    return app.exec();
}
