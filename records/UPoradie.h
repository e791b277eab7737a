#pragma once

#include "core/table/TieRule.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;

// "Vlastné poradie": the user builds both lists of a competition's rule for teams level on
// points from the criteria and the options.
class TfPoradie : public QDialog
{
    Q_OBJECT
public:
    explicit TfPoradie(QWidget* parent = nullptr);

    // One list's part of the window: the criteria to tick and order, and the options.
    struct ListPart
    {
        QListWidget* criteria = nullptr;
        QCheckBox* opakovat = nullptr;
        QCheckBox* lenOdohrate = nullptr;
        QCheckBox* spolocne = nullptr;
        QCheckBox* vyhryPredBodmi = nullptr;
    };
    ListPart Running;
    ListPart Finished;
    QPushButton* btnOK;
    QPushButton* btnZrus;

    void setRule(const TieRule& rule);
    TieRule rule() const;

private:
    ListPart makePart(const QString& title, const QString& name, class QGridLayout* grid, int column);
};
