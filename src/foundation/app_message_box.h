// The program's message box: every notice, refusal, error and yes/no
// question goes through AppMessageBox, and so through the message-box host
// in force (the Qt dialogs, or a test's answerer).
#pragma once
#include <QString>

#include "platform/message_box_host.h"

// The caption of nearly every box, and that of the checkout memo reminder.
inline const QString AppCaption = QStringLiteral(u"岚舟软件提示");
inline const QString MemoCaption = QStringLiteral(u"备忘录");

// Shows Text in a box titled Caption, modal to the program's windows, with
// the message-box Flags (MB::...); answers the id of the button pressed
// (ID::OK 1, ID::CANCEL 2, ID::YES 6, ID::NO 7, ...).
int AppMessageBox(const QString& Text, const QString& Caption, unsigned Flags);
