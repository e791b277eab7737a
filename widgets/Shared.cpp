/*
 * Defines the shared globals; at start no competition, list or record is set.
 */
#include "widgets/Shared.h"

int ActiveCompetitionId = 0;
QString ActiveCompetitionName;
int ActiveTeamCount = 0;
BrowseList BrowseMode = BrowseList::None;
QString ProgramFolder;

bool IsNewRecord = false;
bool RecordSaved = false;
QString CurrentRecordId;
