#pragma once

#include "core/records/BrowseList.h"

class QDialog;

// The editor the browse window opens for each list. An editor is a modal dialog that keeps the hand-over
// contract: it reads IsNewRecord, CurrentRecordId and the current row of dm->Work1, never
// moves or reloads Work1, sets RecordSaved when the list is to be reloaded and, after an
// insert, puts the new key into CurrentRecordId.
void setRecordEditor(BrowseList mode, QDialog* editor);
QDialog* recordEditor(BrowseList mode); // nullptr when the mode has none
