#pragma once

#include "core/records/BrowseList.h"

#include <QString>

// Process-wide state kept by the main window and read by the other windows.
extern int ActiveCompetitionId; // ID_SUTAZ of the active competition, 0 for none
extern QString ActiveCompetitionName;
extern int ActiveTeamCount;
extern BrowseList BrowseMode;
extern QString ProgramFolder; // with a trailing separator

// Hand-over between the browse window and the editors.
extern bool IsNewRecord;
extern bool RecordSaved;
extern QString CurrentRecordId;
