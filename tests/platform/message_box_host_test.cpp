/*
 * Checks how message box flags turn into icon, buttons and default button, how file filters are
 * rewritten for Qt, and how the scripted answerer of the tests behaves when a dialog comes that
 * nobody announced. The answerer is itself meant to fail tests, so its checks catch the expected
 * gtest failure and then look at the answer it gave. Those answers are the refusal values that the
 * style test pins down.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/message_box_host.h"
#include "tests/support/dialog_answerer.h"

namespace {

TEST(MessageBoxStyle, FlagsGiveIconButtonsAndDefault) {
  using I = TMsgIcon;
  // The parts of the flags add up independently. For 0x243 the 3 gives the buttons Yes, No and
  // Cancel, the 0x40 the information icon and the 0x200 makes the third button, Cancel, the
  // default.
  const struct {
    unsigned flags;
    I icon;
    std::vector<int> buttons;
    // An esc of 0 means that Escape answers nothing, as for Yes/No boxes. It is Cancel where there
    // is one, and OK where that is the only button.
    int def, esc;
    bool topmost;
  } cases[] = {
      {0x0, I::None, {ID::OK}, ID::OK, ID::OK, false},
      {0x10, I::Error, {ID::OK}, ID::OK, ID::OK, false},
      {0x40, I::Information, {ID::OK}, ID::OK, ID::OK, false},
      {0x4, I::None, {ID::YES, ID::NO}, ID::YES, 0, false},
      {0x14, I::Error, {ID::YES, ID::NO}, ID::YES, 0, false},
      {0x24, I::Question, {ID::YES, ID::NO}, ID::YES, 0, false},
      {0x34, I::Warning, {ID::YES, ID::NO}, ID::YES, 0, false},
      {0x44, I::Information, {ID::YES, ID::NO}, ID::YES, 0, false},
      {0x104, I::None, {ID::YES, ID::NO}, ID::NO, 0, false},
      {0x124, I::Question, {ID::YES, ID::NO}, ID::NO, 0, false},
      {0x134, I::Warning, {ID::YES, ID::NO}, ID::NO, 0, false},
      {0x144, I::Information, {ID::YES, ID::NO}, ID::NO, 0, false},
      {0x40134, I::Warning, {ID::YES, ID::NO}, ID::NO, 0, true},
      {0x133, I::Warning, {ID::YES, ID::NO, ID::CANCEL}, ID::NO, ID::CANCEL, false},
      {0x243, I::Information, {ID::YES, ID::NO, ID::CANCEL}, ID::CANCEL, ID::CANCEL, false},
      {0x1, I::None, {ID::OK, ID::CANCEL}, ID::OK, ID::CANCEL, false},
      {0x2, I::None, {ID::ABORT, ID::RETRY, ID::IGNORE}, ID::ABORT, 0, false},
      {0x5, I::None, {ID::RETRY, ID::CANCEL}, ID::RETRY, ID::CANCEL, false},
      {0x1030, I::Warning, {ID::OK}, ID::OK, ID::OK, true},       // system modal
      {0x2040, I::Information, {ID::OK}, ID::OK, ID::OK, false},  // task modal
      {0x204, I::None, {ID::YES, ID::NO}, ID::YES, 0, false},     // third button of two: the first
  };
  for (const auto& c : cases) {
    const TMessageBoxStyle s = MessageBoxStyle(c.flags);
    SCOPED_TRACE(testing::Message() << std::hex << "flags 0x" << c.flags);
    EXPECT_EQ(s.icon, c.icon);
    EXPECT_EQ(s.buttons, c.buttons);
    EXPECT_EQ(s.defaultButton, c.def);
    EXPECT_EQ(s.escapeButton, c.esc);
    EXPECT_EQ(s.topmost, c.topmost);
  }
  // The refusal is the answer that agrees to the least: Cancel if the box has it, else No, and OK
  // when there is no choice. It does not depend on the default button, which is Yes for 0x24.
  EXPECT_EQ(MessageBoxStyle(0x24).refusal, ID::NO);
  EXPECT_EQ(MessageBoxStyle(0x243).refusal, ID::CANCEL);
  EXPECT_EQ(MessageBoxStyle(0x40).refusal, ID::OK);
}

TEST(MessageBoxStyle, ButtonTextsAndFileFilters) {
  EXPECT_EQ(MessageBoxButtonText(ID::OK), QStringLiteral("确定"));
  EXPECT_EQ(MessageBoxButtonText(ID::CANCEL), QStringLiteral("取消"));
  EXPECT_EQ(MessageBoxButtonText(ID::YES), QStringLiteral("是(&Y)"));
  EXPECT_EQ(MessageBoxButtonText(ID::NO), QStringLiteral("否(&N)"));
  EXPECT_EQ(MessageBoxButtonText(ID::ABORT), QStringLiteral("中止(&A)"));
  EXPECT_EQ(MessageBoxButtonText(ID::RETRY), QStringLiteral("重试(&R)"));
  EXPECT_EQ(MessageBoxButtonText(ID::IGNORE), QStringLiteral("忽略(&I)"));

  // Names and patterns alternate between the bars. Semicolons between patterns become spaces, and
  // *.* becomes *, because in Qt *.* would leave out names without a dot.
  EXPECT_EQ(FileDialogFilter(QStringLiteral("Excel文件|*.xls;*.xlsx|所有文件|*.*")),
            QStringLiteral("Excel文件 (*.xls *.xlsx);;所有文件 (*)"));
  // Text already in Qt's form passes through unchanged.
  EXPECT_EQ(FileDialogFilter(QStringLiteral("Images (*.png *.jpg);;Text (*.txt)")),
            QStringLiteral("Images (*.png *.jpg);;Text (*.txt)"));
  EXPECT_EQ(FileDialogFilter(QString()), QString());
}

TEST(DialogAnswerer, UnexpectedBoxFailsTheTestAndAnswersCautiously) {
  TDialogAnswerer answerer;
  int answer = 0;
  // The macro swallows the one failure it expects and compares part of its text. Being the
  // non-fatal kind, it may use local variables such as answer.
  EXPECT_NONFATAL_FAILURE(answer = answerer.MessageBox(nullptr, "删除这张单?", "岚舟软件提示", 0x124),
                          "unexpected message box \"岚舟软件提示\": \"删除这张单?\" flags 0x124");
  EXPECT_EQ(answer, ID::NO);
  EXPECT_NONFATAL_FAILURE(answer = answerer.MessageBox(nullptr, "保存?", "岚舟软件提示", 0x243),
                          "unexpected");
  EXPECT_EQ(answer, ID::CANCEL);

  // An answer of another kind, or a button the box lacks.
  answerer.AnswerInput("x");
  EXPECT_NONFATAL_FAILURE(answer = answerer.MessageBox(nullptr, "继续?", "t", 0x24),
                          "input query was scripted");
  EXPECT_EQ(answer, ID::NO);
  // Drops what was scripted so far, as an answer left over would fail the test when answerer is
  // destroyed.
  answerer.Clear();
  answerer.Answer(ID::YES);
  EXPECT_NONFATAL_FAILURE(answer = answerer.MessageBox(nullptr, "已完成", "t", 0x40), "no button");
  EXPECT_EQ(answer, ID::OK);

  QString value = "keep";
  bool ok = true;
  EXPECT_NONFATAL_FAILURE(ok = answerer.InputQuery(nullptr, "c", "p", &value, false),
                          "unexpected input query");
  EXPECT_FALSE(ok);
  EXPECT_EQ(value, "keep");
  // The box without a Yes button and the input query both count, although each of them failed.
  EXPECT_EQ(answerer.Calls().size(), 2u);  // since Clear()
}

TEST(DialogAnswerer, UnusedAnswerFailsTheTest) {
  // The inner block is needed: the failure comes from the destructor, which must run while the
  // macro is still listening.
  EXPECT_NONFATAL_FAILURE(
      {
        TDialogAnswerer answerer;
        answerer.Answer(ID::YES);
      },
      "1 scripted answer(s) left unused; the next was for a message box");
}

}  // namespace
