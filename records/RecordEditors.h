#pragma once

class QDialog;

// The editor the browse window opens for each list (BrowseMode 1 teams, 2 competitions,
// 3 matches, 4 point deductions). An editor is a modal dialog that keeps the hand-over
// contract: it reads IsNewRecord, CurrentRecordId and the current row of dm->Work1, never
// moves or reloads Work1, sets RecordSaved when the list is to be reloaded and, after an
// insert, puts the new key into CurrentRecordId.
void setRecordEditor(int mode, QDialog* editor);
QDialog* recordEditor(int mode); // nullptr when the mode has none
