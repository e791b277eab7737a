#include "widgets/Shared.h"

int ActiveCompetitionId = 0;
QString ActiveCompetitionName;
int ActiveTeamCount = 0;
int BrowseMode = 0;
QString ProgramFolder;

bool IsNewRecord = false;
bool RecordSaved = false;
QString CurrentRecordId;
