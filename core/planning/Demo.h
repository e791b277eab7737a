#pragma once

#include <QByteArray>
#include <QString>

class Connection;

// An invented season so that a first start shows something real: the store's leagues
// (fillDemoLeagues), a football cup of one match, then two legs, then a final, and the hockeyball
// league's playoff after its regular season, both made and decided as the stage command and the
// match editor make them. Runs inside the caller's transaction.
void fillDemo(Connection& c);

// createInstallation (core/store/Installation.h) with the demo's records or with none.
void createInstallation(const QString& folder, QByteArray password, bool demo);
// initServerDatabase (core/store/Installation.h) with the demo's records or with none.
void initServerDatabase(Connection& c, bool demo);
