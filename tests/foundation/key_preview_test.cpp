// The window's key preview: presses and releases from every kind of control
// reach it once and before the control, a consumed key stops there, and the
// keys of a window it opens stay that window's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOption>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include "foundation/key_preview.h"

namespace {

struct TPreviewed : QDialog {
  QStringList Seen;  // "P<key>" and "R<key>"
  QLineEdit* Edit = new QLineEdit(this);
  QList<QWidget*> Controls;
  TPreviewed() {
    auto* l = new QVBoxLayout(this);
    Controls = {Edit, new QDateEdit(this), new QSpinBox(this), new QTableWidget(2, 2, this), new QComboBox(this),
                new QPushButton(QStringLiteral("x"), this)};
    for (QWidget* w : Controls) l->addWidget(w);
    InstallKeyPreview(this, [this](QKeyEvent* e) {
      Seen << (e->type() == QEvent::KeyPress ? u'P' : u'R') + QString::number(e->key(), 16);
      return e->key() == Qt::Key_F6 || e->key() == Qt::Key_Slash;
    });
  }
};

TEST(KeyPreview, SeesEveryControlsKeysOnceAndFirst) {
  TPreviewed form;
  form.show();
  const QString f6 = QString::number(Qt::Key_F6, 16), a = QString::number(Qt::Key_A, 16);
  for (QWidget* w : form.Controls) {
    form.Seen.clear();
    w->setFocus();
    QTest::keyClick(w, Qt::Key_F6);
    EXPECT_EQ(form.Seen, QStringList({u'P' + f6, u'R' + f6})) << w->metaObject()->className();
  }
  // Sent to the window itself, and a key the preview lets pass, which the
  // control leaves and the window gets again: still once.
  form.Seen.clear();
  QTest::keyClick(&form, Qt::Key_F6);
  QTest::keyClick(form.Controls[3], Qt::Key_A);
  EXPECT_EQ(form.Seen, QStringList({u'P' + f6, u'R' + f6, u'P' + a, u'R' + a}));
  // A consumed key never reaches the field; another one does.
  form.Edit->setFocus();
  QTest::keyClicks(form.Edit, QStringLiteral("1/2"));
  EXPECT_EQ(form.Edit->text(), QStringLiteral("12"));
}

TEST(KeyPreview, LeavesTheKeysOfAnOpenedWindowAndEndsWithItsForm) {
  auto* form = new TPreviewed;
  auto* child = new QDialog(form);
  auto* edit = new QLineEdit(child);
  QTest::keyClick(edit, Qt::Key_F6);
  EXPECT_TRUE(form->Seen.isEmpty());
  delete form;  // the child went with it
  QLineEdit other;
  QTest::keyClick(&other, Qt::Key_F6);  // no preview of a freed window runs
}

// The program's delivery (its notify) runs ShowKeyboardFocus and
// TypeOverDateSection for every event.
struct TDelivery : QObject {
  TDelivery() { qApp->installEventFilter(this); }
  bool eventFilter(QObject* aReceiver, QEvent* aEvent) override {
    ShowKeyboardFocus(aReceiver, aEvent);
    TypeOverDateSection(aReceiver, aEvent);
    return false;
  }
};

bool ShowsFocusFrame(QWidget* aControl) {
  QStyleOption option;
  option.initFrom(aControl);
  return aControl->hasFocus() && (option.state & QStyle::State_KeyboardFocusChange);
}

struct TEnterForm : QDialog {
  void MoveOn() { focusNextChild(); }
};

TEST(KeyPreview, FocusMovedOnByEnterShowsItsFrame) {
  TDelivery delivery;
  TEnterForm form;
  auto* l = new QVBoxLayout(&form);
  auto* edit = new QLineEdit(&form);
  auto* box = new QCheckBox(QStringLiteral("x"), &form);
  for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(box)}) l->addWidget(w);
  InstallEnterMovesOn(&form, [&] { form.MoveOn(); });
  form.show();
  QApplication::setActiveWindow(&form);
  edit->setFocus(Qt::MouseFocusReason);
  // As a window clicked into shows no frames yet.
  form.setAttribute(Qt::WA_KeyboardFocusChange, false);
  EXPECT_FALSE(ShowsFocusFrame(edit));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(ShowsFocusFrame(box));
}

// A box clicked into (no section selected) or wholly selected takes a
// typed year, month or time as a box entered by Tab does; Qt alone refuses
// every digit there.
TEST(KeyPreview, TypingIntoADateBoxTypesOverItsSection) {
  TDelivery delivery;
  struct Case {
    const char* format;
    int cursor;  // -1: the whole text selected
    const char* keys;
    const char* shown;
  };
  const QDate day(2027, 1, 10);
  const Case cases[] = {
      {"yyyy/MM", 0, "202612", "2026/12"},
      {"yyyy/MM", 2, "202612", "2026/12"},
      {"yyyy/MM", -1, "202612", "2026/12"},
      {"yyyy/MM", 6, "3", "2027/03"},
      {"yyyy-MM-dd", 1, "20261231", "2026-12-31"},
      {"yyyy-MM-dd", 9, "25", "2027-01-25"},
      {"yyyy-MM-dd HH:mm", 12, "1830", "2027-01-10 18:30"},
      {"yyyy-MM-dd HH:mm:ss", 0, "2026", "2026-01-10 09:05:00"},
  };
  for (const Case& c : cases) {
    QWidget window;
    auto* box = new QDateTimeEdit(QDateTime(day, QTime(9, 5, 0)), &window);
    box->setDisplayFormat(QString::fromLatin1(c.format));
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus(Qt::MouseFocusReason);
    auto* line = box->findChild<QLineEdit*>();
    if (c.cursor < 0)
      line->selectAll();
    else
      line->setCursorPosition(c.cursor);
    QTest::keyClicks(box, QString::fromLatin1(c.keys));
    EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << c.format << " at " << c.cursor;
    EXPECT_EQ(box->dateTime().toString(box->displayFormat()), QString::fromLatin1(c.shown)) << c.format;
  }
  // A read-only box stays as it is.
  QWidget window;
  auto* box = new QDateEdit(day, &window);
  box->setReadOnly(true);
  window.show();
  box->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(box, QStringLiteral("2026"));
  EXPECT_EQ(box->date(), day);
}

}  // namespace
