// The message boxes of the reception windows: caption "岚舟软件提示",
// the information icon; questions are Yes/No with No the default.
#pragma once
#include <QString>

#include "platform/message_box_host.h"

// A notice; the information icon unless another is given.
void ReceptionInfo(const QString& aText, unsigned aIcon = MB::ICONINFORMATION);
// True only for Yes.
bool ReceptionAsk(const QString& aText);
// The input query under the reception's caption or the given one; false
// when cancelled.
bool ReceptionInput(const QString& aCaption, const QString& aPrompt, QString& ioValue);
