// The card reader window's batch writer without the window: the batch of
// card numbers, and one tick that writes the next number to a blank card.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class TICardReader;

struct TCardNumberBatch {
  QString Amount, Prefix, Digit, Start;     // 数量, 前缀, 长度, 起始编号
  QString Number1, Number2;                 // digits to skip
  QString Mantissa1, Mantissa2, Mantissa3;  // endings to skip
};

// The numbers of a run: the prefix and the numbers from the start on,
// zero-filled to the length, until the amount is reached. A number with a
// skipped digit or ending is left out and the run widens by one; a number
// aLeaveOut names is left out and uses its place up. Empty on success, else
// the message; the numbers made before a shortage stay in oNumbers.
QString CardNumberRun(const TCardNumberBatch& aBatch, QStringList& oNumbers,
                      const std::function<bool(const QString&)>& aLeaveOut = {});

class TCardBatchWriter {
 public:
  // Empty on success, else the message to show. The numbers made before a
  // shortage stay in the list; the position is reset only on success.
  QString CreateCardNumbers(const TCardNumberBatch& aBatch);
  // One tick; answers false when the batch is through (the timer stops).
  // Label() shows the tick's result.
  bool AutoWriteNextCard(TICardReader& aReader);

  QStringList FCardList;
  int FWriteIndex = 1;  // counted from 1
  QString Label() const { return FLabel; }
  bool LabelShown() const { return FLabelShown; }

 private:
  QString FLabel;
  bool FLabelShown = false;
};

// Ten bytes 0xFF as the shops' code page reads them, or nothing.
bool IsBlankCardText(const QString& aText);
