#pragma once

#include "core/publish/Bracket.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>

// The bracket as pictures and as paper, drawn by the bracket's painter.

// An SVG drawing of the whole bracket, one point a pixel.
QByteArray bracketSvg(const Bracket& bracket);

// A picture of the whole bracket at 96 dots per inch, on white.
QImage bracketImage(const Bracket& bracket);

// A4 landscape: up to 32 teams (the third place too) on one page; a larger bracket on as many
// pages as keep its names readable, a 64-team one in two halves meeting on the second page; the
// groups of a group stage on pages before it. Every page ends with the day printed and its number.
QByteArray bracketPdf(const Bracket& bracket, const QDate& printed);

// The bracket in the format "fragment", "page", "pdf", "svg" or "png", as a file holds it (HTML
// in UTF-8 with CR LF). Throws AppError for another format.
QByteArray bracketFile(const Bracket& bracket, const QString& format, const QDate& printed);
