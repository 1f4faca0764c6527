// A shown window's keys as the operator presses them: Enter in a box moves
// the focus on, Esc takes it back to a box, and neither closes the window.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Enter in aBox (given the focus first): the focus went to another control
// of the same window, which is still shown.
inline bool EnterMovesOnFrom(QWidget* aBox) {
  QApplication::setActiveWindow(aBox->window());
  aBox->setFocus();
  if (!aBox->hasFocus()) return false;
  QTest::keyClick(aBox, Qt::Key_Return);
  QWidget* now = QApplication::focusWidget();
  return now && now != aBox && now->window() == aBox->window() && aBox->window()->isVisible();
}

// Esc in the focused control: the focus is in aBox and the window stays.
inline bool EscapeGoesBackTo(QWidget* aBox) {
  QWidget* from = QApplication::focusWidget();
  if (!from) return false;
  QTest::keyClick(from, Qt::Key_Escape);
  return aBox->hasFocus() && aBox->window()->isVisible();
}

// Each window the table makes (named for a failure) is shown, and Enter in
// its grid moves the focus on.
template <class TForm>
void ExpectEnterMovesOnFromEachGrid(
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<TForm>()>>>& aWindows) {
  for (const auto& [name, make] : aWindows) {
    const std::unique_ptr<TForm> form = make();
    form->show();
    EXPECT_TRUE(EnterMovesOnFrom(form->grid)) << name;
  }
}
