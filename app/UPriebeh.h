#pragma once

#include "core/records/MatchImport.h"

#include <QProgressDialog>

// How far a long import is, in the window: "Import zápasov: 12 000 z 40 000" with "Zrušiť".
// It appears only when the work lasts; until then the window goes on without it.
class TfPriebeh : public QProgressDialog
{
    Q_OBJECT
public:
    // What is counted: the lines of the file being checked, or the matches being stored.
    enum Counting { Riadky, Zapasy };

    TfPriebeh(Counting counting, QWidget* parent);

    // The progress to hand to planImport or importMatches: shows done of total and returns
    // false once "Zrušiť" was pressed.
    ImportProgress progress();
    bool step(qsizetype done, qsizetype total);

    // How long the work runs before the window appears; tests show it at once.
    static inline int ShowAfterMs = 500;

private:
    Counting m_counting;
};
