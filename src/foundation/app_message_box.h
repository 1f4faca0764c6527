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

// The boxes most windows show, under AppCaption: a notice (the information
// icon unless another is given), an error, and a Yes/No question that is
// true only for 是 (aNoByDefault makes 否 the default button).
void AppInfo(const QString& aText, unsigned aIcon = MB::ICONINFORMATION);
void AppError(const QString& aText);
bool AppAsk(const QString& aText, bool aNoByDefault = false);

// A message's lines as Qt breaks them: the program's texts break a line
// with CR LF or a lone CR, Qt with LF only.
QString MessageLines(const QString& aText);
