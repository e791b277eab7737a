#pragma once

#include "core/publish/Bracket.h"

#include <QDialog>

class BracketView;
class QPushButton;
class QScrollArea;

// "Pavúk": a competition's knockout stages drawn as a bracket, with the group tables before
// them; its HTML copied for a web page, or the bracket saved as PDF, picture or HTML.
class TfPavuk : public QDialog
{
    Q_OBJECT
public:
    explicit TfPavuk(const Bracket& bracket, QWidget* parent = nullptr);

    QScrollArea* ScrollBox1;
    BracketView* Pavuk1;
    QPushButton* btnKopiruj;
    QPushButton* btnUloz;
    QPushButton* btnSpat;

    // Shows the bracket anew, after a result saved meanwhile.
    void setBracket(const Bracket& bracket);
    const Bracket& bracket() const { return m_bracket; }

    void btnKopirujClick();
    void btnUlozClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Bracket m_bracket;
};
