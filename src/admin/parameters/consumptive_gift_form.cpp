/*
 * Edits the four shop parameters of the gift campaign in a small dialog: a switch, a start date,
 * an end date and a time of day. The constructor fills the boxes from ShopParameter, and SaveGift
 * turns them back into text, compares that with what FLists holds and sends it only on a
 * difference. Dates and time can also be unset: a date box shows this by standing on NoDate, the
 * time box through the flag FTimeNodeSet.
 */
#include "admin/parameters/consumptive_gift_form.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeEdit>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"

namespace {

// A date box's lowest date: the box stands empty (the parameter unset).
const QDate NoDate(1900, 1, 1);

}  // namespace

TConsumptiveGiftForm::TConsumptiveGiftForm(QWidget* aOwner) : QDialog(aOwner) {
  setWindowTitle(QStringLiteral(u"返优惠活动参数设置"));
  chkEnableConsumptiveGift = new QCheckBox(QStringLiteral(u"是否启用返优惠活动"), this);
  cxdeStartTime = new QDateEdit(this);
  cxdeEndTime = new QDateEdit(this);
  cxteTimeNode = new QTimeEdit(this);
  for (QDateEdit* d : {cxdeStartTime, cxdeEndTime}) {
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The special text appears only while the box stands on its minimum date, so this minimum and
    // NoDate must stay the same. The text is a blank because Qt treats an empty one as no special
    // text.
    d->setMinimumDate(NoDate);
    d->setSpecialValueText(QStringLiteral(" "));
    d->setCalendarPopup(true);
    // An empty box's calendar opens on this month.
    d->calendarWidget()->installEventFilter(this);
  }
  cxteTimeNode->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  auto* form = new QFormLayout(this);
  form->addRow(chkEnableConsumptiveGift);
  form->addRow(QStringLiteral(u"开始时间"), cxdeStartTime);
  form->addRow(QStringLiteral(u"结束时间"), cxdeEndTime);
  form->addRow(QStringLiteral(u"返优惠时间点"), cxteTimeNode);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton(QStringLiteral(u"保存(&S)"), this);
  auto* close = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  buttons->addWidget(save);
  buttons->addWidget(close);
  form->addRow(buttons);
  connect(save, &QPushButton::clicked, this, [this] {
    // An exception must not leave a slot and pass through Qt's event loop, so a failed save is
    // reported here and the dialog stays open.
    try {
      SaveGift();
    } catch (const std::exception& e) {
      RaiseApplicationException(e);
    }
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  FLists.ShopID = CurrentShopID;
  FLists.LoadShop();
  // The values this workstation loaded last.
  chkEnableConsumptiveGift->setChecked(ShopParameter.EnableConsumptiveGift);
  cxdeStartTime->setDate(QDate::fromString(ShopParameter.ConsumptiveGiftStartDateTime.left(10), QStringLiteral("yyyy-MM-dd")));
  cxdeEndTime->setDate(QDate::fromString(ShopParameter.ConsumptiveGiftEndtDateTime.left(10), QStringLiteral("yyyy-MM-dd")));
  // An unset parameter stays unset until its box is changed: the boxes
  // cannot stand empty otherwise, and an unchanged window sends nothing.
  const auto date = [](const QString& aText) {
    // Only the first ten characters are read, so "2024-05-01 08:00:00" gives 1 May 2024. Empty or
    // unreadable text, and anything up to 1900-01-01, becomes NoDate.
    const QDate d = QDate::fromString(aText.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() && d > NoDate ? d : NoDate;
  };
  cxdeStartTime->setDate(date(ShopParameter.ConsumptiveGiftStartDateTime));
  cxdeEndTime->setDate(date(ShopParameter.ConsumptiveGiftEndtDateTime));
  const QTime node = QTime::fromString(ShopParameter.ConsumptiveGiftTimeNode, QStringLiteral("HH:mm:ss"));
  // The box has to show some time, so 00:00:00 may mean either midnight or unset; this flag tells
  // the two apart when saving.
  FTimeNodeSet = node.isValid();
  cxteTimeNode->setTime(node.isValid() ? node : QTime(0, 0));
  // Connected only after the time is loaded, as setTime would otherwise raise the flag itself.
  // Once raised, it stays so for the life of the dialog.
  connect(cxteTimeNode, &QTimeEdit::timeChanged, this, [this] { FTimeNodeSet = true; });
}

// Without this, the calendar of an empty box would open on January 1900. Only the page shown is
// moved, not the selected date, so looking at the calendar leaves the parameter unset. The event
// is then passed on as usual.
bool TConsumptiveGiftForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::Show)
    for (QDateEdit* d : {cxdeStartTime, cxdeEndTime})
      if (aWatched == d->calendarWidget() && d->date() <= NoDate) {
        const QDate today = QDate::currentDate();
        d->calendarWidget()->setCurrentPage(today.year(), today.month());
      }
  return QDialog::eventFilter(aWatched, aEvent);
}

// Turns NoDate back into empty text, the counterpart of the loading step in the constructor.
QString TConsumptiveGiftForm::DateText(const QDateEdit* aBox) {
  return aBox->date() <= NoDate ? QString() : aBox->date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Returns true only after a successful save; false covers both a failed save and nothing to send.
// The message box appears only if a save was tried.
bool TConsumptiveGiftForm::SaveGift() {
  const std::map<QString, QString> values = {
      {QStringLiteral("EnableConsumptiveGift"), chkEnableConsumptiveGift->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
      {QStringLiteral("ConsumptiveGiftStartDateTime"), DateText(cxdeStartTime)},
      {QStringLiteral("ConsumptiveGiftEndtDateTime"), DateText(cxdeEndTime)},
      {QStringLiteral("ConsumptiveGiftTimeNode"), FTimeNodeSet ? cxteTimeNode->text() : QString()}};
  // Nothing changed: nothing sent, nothing shown.
  QStringList ids;
  for (const auto& [id, value] : values) ids << id;
  const std::map<QString, QString> stored = FLists.ShopValues(ids);
  bool changed = false;
  for (const auto& [id, value] : values) {
    const auto it = stored.find(id);
    // A parameter that ShopValues did not return does not count as changed. One difference is
    // enough: if just the end date moves from 2024-05-01 to 2024-05-31, all four values are sent
    // together.
    changed = changed || (it != stored.end() && it->second != value);
  }
  if (!changed) return false;
  bool saved = false;
  // SaveShopValues reports twice: the returned text is what the operator reads, and saved picks
  // the icon and the result. It must therefore run before the message box is built.
  const QString text = FLists.SaveShopValues(values, saved);
  AppMessageBox(text, AppCaption, saved ? MB::ICONINFORMATION : MB::ICONERROR);
  return saved;
}
