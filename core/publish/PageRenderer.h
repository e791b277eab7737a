#pragma once

#include "core/publish/Outputs.h"

#include <QStringList>

// The fragment as a complete UTF-8 HTML5 page, for a league without a content system.
QStringList standalonePage(const QString& title, const QStringList& fragment);
// The output's own fragment on a page headed by its title.
QStringList standalonePage(const Publication& publication);
