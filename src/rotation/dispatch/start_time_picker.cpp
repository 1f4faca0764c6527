/*
 * Shows a small hour and minute panel under a time field and writes the checked time back as text.
 * The event filter on the field calls Open, which presets the boxes; Confirm validates and passes
 * the focus on, while Cancel returns it to the field with FSuppress set.
 */
#include "rotation/dispatch/start_time_picker.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "reception/reception_messages.h"

TStartTimePicker::TStartTimePicker(QLineEdit* aField, QWidget* aNext)
    : QFrame(aField->window()), FField(aField), FNext(aNext) {
  setObjectName(QStringLiteral("pnlStartTime"));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  auto* row = new QHBoxLayout(this);
  edtHour = new QLineEdit(this);
  edtMinute = new QLineEdit(this);
  for (QLineEdit* e : {edtHour, edtMinute}) {
    e->setMaxLength(2);
    // Limits typing to digits but still lets 99 or an empty box through; Confirm checks the range.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), e));
    e->setFixedWidth(36);
  }
  btnOk = new QPushButton(QStringLiteral(u"确定"), this);
  btnCancel = new QPushButton(QStringLiteral(u"取消"), this);
  row->addWidget(edtHour);
  row->addWidget(new QLabel(QStringLiteral(":"), this));
  row->addWidget(edtMinute);
  row->addWidget(btnOk);
  row->addWidget(btnCancel);
  hide();
  // textEdited fires for typing and not for setText, so the presets made by Open do not move the
  // focus.
  connect(edtHour, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t.size() == 2) {
      edtMinute->setFocus();
      edtMinute->selectAll();
    }
  });
  connect(edtMinute, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t.size() == 2) btnOk->setFocus();
  });
  connect(btnOk, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { Cancel(); });
  FField->installEventFilter(this);
}

void TStartTimePicker::Open() {
  const QStringList parts = FField->text().trimmed().split(u':');
  // value() gives an empty string for a missing part, so an empty field opens empty boxes.
  edtHour->setText(parts.value(0));
  edtMinute->setText(parts.value(1));
  adjustSize();
  move(FField->mapTo(parentWidget(), QPoint(0, FField->height())));
  show();
  raise();
  edtHour->setFocus();
  edtHour->selectAll();
}

bool TStartTimePicker::Confirm() {
  bool hourOk = false, minuteOk = false;
  const int hour = edtHour->text().trimmed().toInt(&hourOk);
  const int minute = edtMinute->text().trimmed().toInt(&minuteOk);
  // An empty box fails toInt and is refused too; 9 and 5 become "09:05".
  if (!hourOk || !minuteOk || hour < 0 || hour > 23 || minute < 0 || minute > 59) {
    ReceptionInfo(QStringLiteral(u"请输入正确的时间(时0-23,分0-59)!"));
    edtHour->setFocus();
    edtHour->selectAll();
    return false;
  }
  FField->setText(QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0')));
  hide();
  if (FNext) FNext->setFocus();
  return true;
}

void TStartTimePicker::Cancel() {
  hide();
  // Returning the focus raises FocusIn on the field, which would reopen the panel without this
  // flag.
  FSuppress = true;
  FField->setFocus();
  FSuppress = false;
}

bool TStartTimePicker::eventFilter(QObject* watched, QEvent* event) {
  // The mouse press matters when the field already has the focus, as after Cancel.
  if (watched == FField && !FSuppress && !isVisible() &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress))
    Open();
  return QFrame::eventFilter(watched, event);
}
