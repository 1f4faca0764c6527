// TDPFingerPrintEnroll: enrols up to ten fingers of one person in a small
// dialog around the reader's enrolment control, enciphers each template at
// once (FingerHasher) and reports the run when the dialog closes. The
// enrolment control here is a simulated one that tests and the demo drive:
// its finger numbers are 1 to 10 for the fingers in TFinger order, its mask
// bit n the finger of ordinal n.
#pragma once
#include <QDialog>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QAbstractButton;
class QLabel;

enum class TFinger {
  LeftLittleFinger,
  LeftRingFinger,
  LeftMiddleFinger,
  LeftIndexFinger,
  LeftThumb,
  RightThumb,
  RightIndexFinger,
  RightMiddleFinger,
  RightRingFinger,
  RightLittleFinger
};
inline constexpr int FingerCount = 10;
// A set of fingers, bit n for the finger of ordinal n.
using TFingerSet = uint16_t;
inline constexpr TFingerSet FingerBit(TFinger f) { return TFingerSet(1u << int(f)); }
using TFingerPrints = std::array<QString, FingerCount>;

// The stored label of a finger ("左手小指" ...); aText is kept for a value
// outside the ten.
void FingerNameToText(TFinger aFinger, QString& aText);
QString FingerNameToText(TFinger aFinger);

// The enrolment control: raises Enrolled and Deleted as the user scans or
// removes a finger.
// On screen it shows the ten fingers: the user picks a free one and lays
// it on the attached reader, which the control holds meanwhile.
class TSimulatedEnrollmentControl : public QWidget {
  Q_OBJECT

 public:
  explicit TSimulatedEnrollmentControl(QWidget* aParent = nullptr);
  int MaxEnrollFingerCount = 10;
  uint32_t EnrolledFingersMask = 0;
  // A finger scanned: its template object's serialised bytes. Refused
  // (false) for a finger number of no finger, a taken finger or a full mask.
  bool Enroll(int aFingerNumber, const QByteArray& aTemplateBytes);
  bool Delete(int aFingerNumber);

 signals:
  void Enrolled(int aFingerNumber, const QByteArray& aTemplateBytes);
  void Deleted(int aFingerNumber);

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void hideEvent(QHideEvent* aEvent) override;

 private:
  void Captured(const QString& aFeatures);
  void ShowFingers();
  std::array<QAbstractButton*, FingerCount> FButtons{};
  QLabel* FHint = nullptr;
  QMetaObject::Connection FReaderLink;
};

// The serialised template object of the simulated reader for a capture's
// features (what a later capture of the same finger compares with).
QByteArray SimulatedTemplateBytes(const QString& aFeatures);

class TDPEnrollForm : public QDialog {
  Q_OBJECT

 public:
  explicit TDPEnrollForm(QWidget* aOwner);
  TSimulatedEnrollmentControl* Control() const { return FControl; }

 private:
  TSimulatedEnrollmentControl* FControl;
};

class TDPFingerPrintEnroll : public QObject {
  Q_OBJECT

 public:
  using TFingerPrintEnrollEvent = std::function<void(TDPFingerPrintEnroll*, TFinger, const QString&)>;
  using TFingerPrintDeleteEvent = std::function<void(TDPFingerPrintEnroll*, TFinger)>;
  using TFingerPrintAfterExecuteEvent =
      std::function<void(TDPFingerPrintEnroll*, const TFingerPrints&, TFingerSet, bool)>;

  explicit TDPFingerPrintEnroll(QWidget* aOwner);
  ~TDPFingerPrintEnroll() override;

  int MaxFingerPrintsAllowed() const;
  void SetMaxFingerPrintsAllowed(int aValue);
  TFingerSet EnrolledFingers() const;
  void SetEnrolledFingers(TFingerSet aValue);
  const TFingerPrints& FingerPrints() const { return FEnrolledFingerPrints; }

  bool Execute(bool ClearFingerPrints);
  bool Execute(TFingerSet aEnrolledFingers);

  TFingerPrintEnrollEvent OnFingerEnroll;
  TFingerPrintDeleteEvent OnFingerPrintDeleted;
  TFingerPrintAfterExecuteEvent AfterExecute;

  TDPEnrollForm* Form() const { return FForm; }

  // Run on the dialog once it shows (tests and the demo scan fingers and
  // close it there); empty: the dialog waits for the user.
  static std::function<void(TDPEnrollForm&)>& WhenShown();

 private:
  void Clear();
  void FingerEnrolled(int aFingerNumber, const QByteArray& aTemplateBytes);
  void FingerDeleted(int aFingerNumber);

  TDPEnrollForm* FForm;
  TFingerPrints FEnrolledFingerPrints;
};
