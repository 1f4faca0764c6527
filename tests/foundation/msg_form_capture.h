// Runs an action that may show the message window modally: while the window
// is up, inspects it (the caller's function) and presses its OK button.
#pragma once
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "foundation/msg_form.h"

struct TShownMsgForm {
  bool Shown = false;
  QString Title, Version, Msg, Location;
  bool StackTraceVisible = false;
  int Result = 0;
};

inline TShownMsgForm RunShowingMsgForm(const std::function<void()>& aAction,
                                       const std::function<void(TMsgForm*)>& aInside = {}) {
  TShownMsgForm shown;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TMsgForm* form = CurrentMsgForm();
    if (form == nullptr || !form->isVisible()) return;
    poll.stop();
    shown.Shown = true;
    shown.Title = form->Title();
    shown.Version = form->Version();
    shown.Msg = form->Msg();
    shown.Location = form->LastExceptionText();
    shown.StackTraceVisible = form->btnStackTrace->isVisibleTo(form);
    if (aInside) aInside(form);
    form->btnOK->click();
    shown.Result = form->result();
  });
  poll.start();
  aAction();
  poll.stop();
  return shown;
}
