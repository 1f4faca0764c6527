// Runs an action that shows a window modally and drives the window while it
// is up: RunWhileShown for any window, RunShowingMsgForm for the message
// window (inspected, then its OK button pressed).
#pragma once
#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "foundation/msg_form.h"

// The modal window of type W now up, else null.
template <class W>
W* ActiveModal() {
  return qobject_cast<W*>(QApplication::activeModalWidget());
}

// Runs aAction; the first time aFind answers a visible window while it runs
// (polled from the window's own event loop), hands it to aInside, which
// closes it. Answers whether that happened.
template <class W>
bool RunWhileShown(const std::function<void()>& aAction, const std::function<void(W*)>& aInside,
                   W* (*aFind)() = &ActiveModal<W>) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    W* window = aFind();
    if (window == nullptr || !window->isVisible()) return;
    poll.stop();
    seen = true;
    aInside(window);
  });
  poll.start();
  aAction();
  poll.stop();
  return seen;
}

struct TShownMsgForm {
  bool Shown = false;
  QString Title, Version, Msg, Location;
  bool StackTraceVisible = false;
  int Result = 0;
};

inline TShownMsgForm RunShowingMsgForm(const std::function<void()>& aAction,
                                       const std::function<void(TMsgForm*)>& aInside = {}) {
  TShownMsgForm shown;
  shown.Shown = RunWhileShown<TMsgForm>(
      aAction,
      [&](TMsgForm* form) {
        shown.Title = form->Title();
        shown.Version = form->Version();
        shown.Msg = form->Msg();
        shown.Location = form->LastExceptionText();
        shown.StackTraceVisible = form->btnStackTrace->isVisibleTo(form);
        if (aInside) aInside(form);
        form->btnOK->click();
        shown.Result = form->result();
      },
      &CurrentMsgForm);
  return shown;
}
