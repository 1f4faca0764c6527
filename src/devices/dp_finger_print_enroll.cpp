#include "devices/dp_finger_print_enroll.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <bit>
#include <optional>

#include "devices/dp_finger_print_reader.h"
#include "devices/finger_hasher.h"

namespace {

std::optional<TFinger> FingerOfNumber(int aNumber) {
  if (aNumber < 1 || aNumber > FingerCount) return std::nullopt;
  return TFinger(aNumber - 1);
}

QString BytesAsUtf16(const QByteArray& aBytes) {
  QString text;
  for (qsizetype i = 0; i + 1 < aBytes.size(); i += 2)
    text.append(QChar(char16_t(uchar(aBytes[i]) | (uchar(aBytes[i + 1]) << 8))));
  return text;
}

}  // namespace

void FingerNameToText(TFinger aFinger, QString& aText) {
  static const char16_t* const labels[FingerCount] = {u"左手小指", u"左手无名指", u"左手中指", u"左手食指",
                                                      u"左手拇指", u"右手拇指",   u"右手食指", u"右手中指",
                                                      u"右手无名指", u"右手小指"};
  const int i = int(aFinger);
  if (i >= 0 && i < FingerCount) aText = QString::fromUtf16(labels[i]);
}

QString FingerNameToText(TFinger aFinger) {
  QString text;
  FingerNameToText(aFinger, text);
  return text;
}

QByteArray SimulatedTemplateBytes(const QString& aFeatures) {
  QByteArray bytes;
  for (const QChar c : aFeatures) {
    bytes.append(char(c.unicode() & 0xFF));
    bytes.append(char(c.unicode() >> 8));
  }
  return bytes;
}

TSimulatedEnrollmentControl::TSimulatedEnrollmentControl(QWidget* aParent) : QWidget(aParent) {
  auto* layout = new QVBoxLayout(this);
  FHint = new QLabel(this);
  FHint->setObjectName(QStringLiteral("lblHint"));
  FHint->setAlignment(Qt::AlignCenter);
  layout->addWidget(FHint);
  // The left hand's fingers above, the right hand's below.
  auto* hands = new QGridLayout;
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < FingerCount; ++i) {
    auto* button = new QPushButton(FingerNameToText(TFinger(i)), this);
    button->setObjectName(QStringLiteral("btnFinger%1").arg(i + 1));
    button->setCheckable(true);
    group->addButton(button, i);
    hands->addWidget(button, i / 5, i % 5);
    FButtons[size_t(i)] = button;
  }
  layout->addLayout(hands);
  layout->addStretch(1);
  connect(group, &QButtonGroup::idClicked, this, [this] { ShowFingers(); });
}

void TSimulatedEnrollmentControl::showEvent(QShowEvent* aEvent) {
  QWidget::showEvent(aEvent);
  // No finger is picked at first.
  QButtonGroup* group = FButtons[0]->group();
  group->setExclusive(false);
  for (QAbstractButton* b : FButtons) b->setChecked(false);
  group->setExclusive(true);
  ShowFingers();
  HoldFingerReaders(true);
  if (TFingerReaderDevice* reader = AttachedFingerReader())
    FReaderLink = connect(reader, &TFingerReaderDevice::Captured, this, &TSimulatedEnrollmentControl::Captured);
}

void TSimulatedEnrollmentControl::hideEvent(QHideEvent* aEvent) {
  disconnect(FReaderLink);
  HoldFingerReaders(false);
  QWidget::hideEvent(aEvent);
}

// A press on the reader enrols the finger picked.
void TSimulatedEnrollmentControl::Captured(const QString& aFeatures) {
  for (int i = 0; i < FingerCount; ++i)
    if (FButtons[size_t(i)]->isChecked() && FButtons[size_t(i)]->isEnabled()) {
      if (!aFeatures.isEmpty()) Enroll(i + 1, SimulatedTemplateBytes(aFeatures));
      break;
    }
  ShowFingers();
}

void TSimulatedEnrollmentControl::ShowFingers() {
  bool picked = false;
  for (int i = 0; i < FingerCount; ++i) {
    QAbstractButton* b = FButtons[size_t(i)];
    const bool taken = (EnrolledFingersMask & (1u << i)) != 0;
    b->setEnabled(!taken);
    b->setText(FingerNameToText(TFinger(i)) + (taken ? QStringLiteral(u"(已登记)") : QString()));
    picked = picked || (b->isChecked() && !taken);
  }
  FHint->setText(picked ? QStringLiteral(u"请将手指放在指纹仪上") : QStringLiteral(u"请选择要登记的手指"));
}

bool TSimulatedEnrollmentControl::Enroll(int aFingerNumber, const QByteArray& aTemplateBytes) {
  const std::optional<TFinger> finger = FingerOfNumber(aFingerNumber);
  if (!finger) return false;
  const uint32_t bit = 1u << int(*finger);
  if ((EnrolledFingersMask & bit) != 0 || std::popcount(EnrolledFingersMask & 0x3FF) >= MaxEnrollFingerCount)
    return false;
  EnrolledFingersMask |= bit;
  emit Enrolled(aFingerNumber, aTemplateBytes);
  return true;
}

bool TSimulatedEnrollmentControl::Delete(int aFingerNumber) {
  const std::optional<TFinger> finger = FingerOfNumber(aFingerNumber);
  if (!finger || (EnrolledFingersMask & (1u << int(*finger))) == 0) return false;
  EnrolledFingersMask &= ~(1u << int(*finger));
  emit Deleted(aFingerNumber);
  return true;
}

TDPEnrollForm::TDPEnrollForm(QWidget* aOwner) : QDialog(aOwner) {
  setObjectName(QStringLiteral("DPEnrollForm"));
  setWindowTitle(QString());
  resize(500, 400);
  auto* layout = new QVBoxLayout(this);
  FControl = new TSimulatedEnrollmentControl(this);
  FControl->setObjectName(QStringLiteral("EnrollmentControl"));
  layout->addWidget(FControl, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("确认"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  layout->addLayout(bottom);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

std::function<void(TDPEnrollForm&)>& TDPFingerPrintEnroll::WhenShown() {
  static std::function<void(TDPEnrollForm&)> hook;
  return hook;
}

TDPFingerPrintEnroll::TDPFingerPrintEnroll(QWidget* aOwner) : QObject(aOwner), FForm(new TDPEnrollForm(aOwner)) {
  Clear();
  connect(FForm->Control(), &TSimulatedEnrollmentControl::Enrolled, this, &TDPFingerPrintEnroll::FingerEnrolled);
  connect(FForm->Control(), &TSimulatedEnrollmentControl::Deleted, this, &TDPFingerPrintEnroll::FingerDeleted);
}

TDPFingerPrintEnroll::~TDPFingerPrintEnroll() { delete FForm; }

int TDPFingerPrintEnroll::MaxFingerPrintsAllowed() const { return FForm->Control()->MaxEnrollFingerCount; }

void TDPFingerPrintEnroll::SetMaxFingerPrintsAllowed(int aValue) {
  FForm->Control()->MaxEnrollFingerCount = std::clamp(aValue, 0, FingerCount);
}

TFingerSet TDPFingerPrintEnroll::EnrolledFingers() const {
  return TFingerSet(FForm->Control()->EnrolledFingersMask & 0xFFFF);
}

void TDPFingerPrintEnroll::SetEnrolledFingers(TFingerSet aValue) { FForm->Control()->EnrolledFingersMask = aValue; }

void TDPFingerPrintEnroll::Clear() {
  for (QString& t : FEnrolledFingerPrints) t.clear();
  FForm->Control()->EnrolledFingersMask = 0;
}

bool TDPFingerPrintEnroll::Execute(bool ClearFingerPrints) {
  if (ClearFingerPrints) Clear();
  if (const auto& hook = WhenShown())
    QTimer::singleShot(0, FForm, [this, hook] { hook(*FForm); });
  const bool ok = FForm->exec() == QDialog::Accepted;
  FForm->hide();
  if (AfterExecute) AfterExecute(this, FEnrolledFingerPrints, EnrolledFingers(), ok);
  return ok;
}

bool TDPFingerPrintEnroll::Execute(TFingerSet aEnrolledFingers) {
  Clear();
  SetEnrolledFingers(aEnrolledFingers);
  return Execute(false);
}

void TDPFingerPrintEnroll::FingerEnrolled(int aFingerNumber, const QByteArray& aTemplateBytes) {
  const std::optional<TFinger> finger = FingerOfNumber(aFingerNumber);
  if (!finger) return;
  const QString stored = FingerHasher().Encrypt(BytesAsUtf16(aTemplateBytes));
  FEnrolledFingerPrints[size_t(*finger)] = stored;
  if (OnFingerEnroll) OnFingerEnroll(this, *finger, stored);
}

void TDPFingerPrintEnroll::FingerDeleted(int aFingerNumber) {
  const std::optional<TFinger> finger = FingerOfNumber(aFingerNumber);
  if (!finger) return;
  FEnrolledFingerPrints[size_t(*finger)].clear();
  if (OnFingerPrintDeleted) OnFingerPrintDeleted(this, *finger);
}
