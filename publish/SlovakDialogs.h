#pragma once

class QFileDialog;
class QPrintDialog;

// Qt's file and print dialogs with the texts that Debian's Slovak catalogue of Qt 6.4 leaves
// in English put into Slovak by hand.
void slovakFileDialog(QFileDialog& dialog);
void slovakPrintDialog(QPrintDialog& dialog);
