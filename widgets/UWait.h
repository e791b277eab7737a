#pragma once

class QWidget;

// The wait notice facility. Nothing in the program shows a wait notice today, so hiding one
// only brings the main window to the front.
void setWaitMainWindow(QWidget* w);
void HideWaitNotice();
int waitNoticeCount();
