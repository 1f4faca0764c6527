// The board's note panel "便签(播报类型:提醒)": a memo whose lines are
// spoken through the companion service's voice prompt. It takes the place
// of the prior-queue pages while shown.
#pragma once
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class TBoardNotePanel : public QWidget {
  Q_OBJECT

 public:
  explicit TBoardNotePanel(QWidget* aParent);
  // A double click in the memo: the caret's whole line selected and, when
  // not empty, spoken once; the text spoken.
  QString SpeakCaretLine();

  QPlainTextEdit* mmTag = nullptr;
  QPushButton *bbtnSpeak = nullptr, *bbtnClearTag = nullptr, *bbtnCloseTag = nullptr;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
};
