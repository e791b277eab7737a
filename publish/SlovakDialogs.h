#pragma once

class QPrintDialog;

// Qt's print dialog with the texts that Debian's Slovak catalogue of Qt 6.4 leaves
// in English put into Slovak by hand.
void slovakPrintDialog(QPrintDialog& dialog);
