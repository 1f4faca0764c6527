/*
 * Builds the note memo with its buttons and speaks lines from it. The speak button goes through
 * SpeakNoteLine, which prefers a selection. A double click is caught by the event filter, which
 * moves the caret to the clicked spot before SpeakCaretLine selects and speaks that line.
 */
#include "roomboard/board_note_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "roomboard/board_technician_services.h"
#include "roomboard/board_worker_calls.h"

TBoardNotePanel::TBoardNotePanel(QWidget* aParent) : QWidget(aParent) {
  setObjectName(QStringLiteral("pnlTag"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* title = new QHBoxLayout;
  auto* caption = new QLabel(QStringLiteral("便签(播报类型:提醒)"), this);
  caption->setObjectName(QStringLiteral("lblTag"));
  title->addWidget(caption, 1);
  bbtnSpeak = new QPushButton(QStringLiteral("播报"), this);
  bbtnSpeak->setObjectName(QStringLiteral("bbtnSpeak"));
  bbtnSpeak->setToolTip(QStringLiteral("语音播报"));
  bbtnClearTag = new QPushButton(QStringLiteral("清空"), this);
  bbtnClearTag->setObjectName(QStringLiteral("bbtnClearTag"));
  bbtnCloseTag = new QPushButton(QStringLiteral("X"), this);
  bbtnCloseTag->setObjectName(QStringLiteral("bbtnCloseTag"));
  for (QPushButton* b : {bbtnSpeak, bbtnClearTag, bbtnCloseTag}) title->addWidget(b);
  column->addLayout(title);
  mmTag = new QPlainTextEdit(this);
  mmTag->setObjectName(QStringLiteral("mmTag"));
  // Mouse events of a scroll area arrive at its viewport, so a filter on the memo itself would
  // miss the double click.
  mmTag->viewport()->installEventFilter(this);
  column->addWidget(mmTag, 1);
  connect(bbtnSpeak, &QPushButton::clicked, this, [this] { SpeakNoteLine(mmTag); });
  connect(bbtnClearTag, &QPushButton::clicked, mmTag, &QPlainTextEdit::clear);
}

QString TBoardNotePanel::SpeakCaretLine() {
  QTextCursor c = mmTag->textCursor();
  // The first move sets the anchor at the start and the second stretches the selection to the end.
  // A block is a whole paragraph, even when it wraps over several visible rows.
  c.movePosition(QTextCursor::StartOfBlock);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  mmTag->setTextCursor(c);
  const QString text = c.selectedText();
  if (!text.isEmpty()) BoardTechnician::SpeakText(text, 1);
  return text;
}

bool TBoardNotePanel::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == mmTag->viewport() && aEvent->type() == QEvent::MouseButtonDblClick) {
    mmTag->setTextCursor(mmTag->cursorForPosition(static_cast<QMouseEvent*>(aEvent)->position().toPoint()));
    SpeakCaretLine();
    // Swallowing the event keeps the editor from selecting the clicked word in place of the line.
    return true;
  }
  return QWidget::eventFilter(aWatched, aEvent);
}
