/*
 * Holds one worker's record in two client data sets, the worker row and his contacts, and takes it
 * from loading to saving. Load or StartNew fills both sets, the caller edits them, and Save runs
 * Check, completes the row, sends the changes of both sets in one call and merges the change logs
 * only once the server has accepted them. FArchivesID ties the steps together: while it is empty
 * the record counts as new, which alters the checks, what is sent and what happens after the save.
 * The free functions before the class work on their arguments alone, apart from CardRightsOf,
 * which moves the cursor of the list it is given.
 */
#include "staff/worker_edit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/lunar_calendar.h"
#include "foundation/popedom.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_memory_data_rule.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/worker_image_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/batch_dispose_rule.h"

namespace {

constexpr int ContactAutoIDTable = 93;

QString WorkerText(TClientDataSet& d, const char* f) { return d.FieldByName(QString::fromLatin1(f))->AsString(); }

// A row already in edit or insert state is left alone, so a caller can write fields without
// knowing who opened the row before.
void EditWorkerRow(TClientDataSet& d) {
  if (d.State() != dsEdit && d.State() != dsInsert) d.Edit();
}

// A refusal is a positive error count or exactly -1; 0 and other negative values pass as accepted.
bool WorkerSaveRefused(int aErrors) { return aErrors > 0 || aErrors == -1; }

}  // namespace

bool CardTypeHasRights(int aCardType) { return aCardType == 1 || aCardType == 2 || aCardType == 3 || aCardType == 5; }

std::vector<TCardRight> CardRightsOf(TClientDataSet* aRights, int aCardType) {
  std::vector<TCardRight> out;
  // A missing or closed list and a card type without rights both give an empty result, not an
  // error.
  if (!aRights || !aRights->Active() || !CardTypeHasRights(aCardType)) return out;
  for (int i = 0; i < aRights->RecordCount(); ++i) {
    // Record numbers start at 1, hence i + 1. The walk moves the list's own cursor and does not
    // put it back, so code that shares the list must not count on its current row afterwards.
    aRights->SetRecNo(i + 1);
    if (aRights->FieldByName(QStringLiteral("F_TYPE"))->AsInteger() != aCardType) continue;
    out.push_back({aRights->FieldByName(QStringLiteral("F_NAME"))->AsString(),
                   aRights->FieldByName(QStringLiteral("F_VALUE"))->AsInteger()});
  }
  return out;
}

QString CardRightsString(int aCount, const std::vector<int>& aGranted) {
  // A negative count gives an empty string. With count 4 and granted {2, 4, 9} the text goes from
  // "5555" to "5656": positions 2 and 4 are set and 9 is dropped because it lies outside.
  QString out(std::max(aCount, 0), u'5');
  for (int p : aGranted)
    if (p >= 1 && p <= out.size()) out[p - 1] = u'6';
  return out;
}

// A position outside the string reads as not granted, so an empty or short rights string grants
// nothing beyond its length.
bool CardRightGranted(const QString& aRights, int aPosition) {
  return aPosition >= 1 && aPosition <= aRights.size() && aRights[aPosition - 1] == u'6';
}

int HeadShipTraitBits(const std::vector<bool>& aChecked) {
  int bits = 0;
  // Stops after bit 30, because bit 31 is the sign bit of an int. Ticks {true, false, true} give 1
  // + 4 = 5.
  for (size_t i = 0; i < aChecked.size() && i < 31; ++i)
    if (aChecked[i]) bits |= 1 << i;
  return bits;
}

QString HeadShipTraitFlag(const QStringList& aNames, const std::vector<bool>& aChecked) {
  QString out;
  // The shorter of the two lists ends the loop, so a name without a tick, or a tick without a
  // name, is ignored.
  for (qsizetype i = 0; i < aNames.size() && size_t(i) < aChecked.size(); ++i)
    if (aChecked[size_t(i)]) out += aNames[i];
  return out;
}

QString ZodiacOfLunarYear(int aLunarYear) {
  static const QString animals = QStringLiteral(u"鼠牛虎兔龙蛇马羊猴鸡狗猪");
  // The remainder takes the sign of its left side in C++, so 12 is added before the second
  // remainder to keep the index within 0 to 11. For 2000, 1996 % 12 = 4, the fifth animal; for
  // year 3, -1 becomes 11, the last one.
  return QString(animals[((aLunarYear - 4) % 12 + 12) % 12]);
}

// Going through the lunar year matters for births early in the calendar year: 1 January 2000 still
// lies in lunar year 1999 and gives "兔", not "龙".
QString ZodiacOfBirthDate(const QDate& aBorn) {
  const TLunarDate lunar = LunarDateOf(aBorn);
  return lunar.IsValid() ? ZodiacOfLunarYear(lunar.Year) : QString();
}

bool IsPlainFileName(const QString& aName) {
  if (aName.isEmpty() || aName == u"." || aName == u"..") return false;
  // Both kinds of slash, the drive colon and control characters are refused, as is ".." anywhere,
  // so "a..b" fails too. Names that pass are appended to the photo folder, and these rules keep
  // the result directly inside it.
  for (QChar c : aName)
    if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32) return false;
  return !aName.contains(QStringLiteral(".."));
}

// Number and name are typed text, so a slash in either makes the whole name unusable. Callers take
// the empty answer as "no photo".
QString WorkerPhotoName(const QString& aNumber, const QString& aName) {
  const QString name = aNumber + aName + QStringLiteral(".jpg");
  return IsPlainFileName(name) ? name : QString();
}

QString WorkerThumbnailPath(const QString& aPicture) {
  // Only the file name is lower-cased: the folders keep their case, which
  // counts on this file system.
  const qsizetype slash = std::max(aPicture.lastIndexOf(u'/'), aPicture.lastIndexOf(u'\\')) + 1;
  // Without a separator slash is 0, so the folder part is empty and the whole text is treated as
  // the file name.
  const QString folder = aPicture.left(slash), lower = aPicture.mid(slash).toLower();
  // The order of the extensions decides, not their place in the name: "x.png.jpg" matches ".jpg"
  // first and gives "x.png_wexo.jpg". "/Pics/AB.JPG" gives "/Pics/ab_wexo.jpg".
  for (const char* ext : {".jpg", ".jpeg", ".bmp", ".gif", ".png"}) {
    const qsizetype at = lower.indexOf(QLatin1String(ext));
    if (at >= 0) return folder + lower.left(at) + QStringLiteral("_wexo") + lower.mid(at);
  }
  return QString();
}

TWorkerEdit::TWorkerEdit()
    : FWorker(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))),
      FContacts(std::make_unique<TClientDataSet>(QStringLiteral("cdsContactPerson"))) {}

TWorkerEdit::~TWorkerEdit() = default;

// Callers append the file name directly, so the result has to end in a separator. One is added to
// the default folder, while LocalPhotoPath is used exactly as set and must bring its own.
QString TWorkerEdit::PhotoFolder() {
  return SystemParameter.LocalPhotoPath.isEmpty() ? LocalPhotoFolder() + u'/' : SystemParameter.LocalPhotoPath;
}

QString TWorkerEdit::StoredPhotoName() const {
  // F_PHOTOPATH goes through the same name test as a freshly built name, because Load joins it to
  // the photo folder and may write a file there.
  const QString stored = FWorker->Active() && !FWorker->IsEmpty() ? WorkerText(*FWorker, "F_PHOTOPATH") : QString();
  return IsPlainFileName(stored) ? stored : QString();
}

// Built from the number and name now in the row, not from F_PHOTOPATH, so changing either one
// points to a different file.
QString TWorkerEdit::PhotoFile() const {
  const QString name = WorkerPhotoName(WorkerText(*FWorker, "F_ID").trimmed(), WorkerText(*FWorker, "F_NAME").trimmed());
  return name.isEmpty() ? QString() : PhotoFolder() + name;
}

void TWorkerEdit::StartNew() {
  FArchivesID.clear();
  FLoadedPhoto.clear();
  TWorkerRuleClient rule;
  // Both sets are replaced before Append, so neither the previous worker's row nor his contacts
  // remain in the new record.
  FWorker->SetData(rule.GetRemoteByID(QString()));
  FContacts->SetData(rule.GetContactPersonByWorkerID(QString()));
  FWorker->Append();
  auto set = [this](const char* f, const Variant& v) { FWorker->FieldByName(QString::fromLatin1(f))->SetAsVariant(v); };
  set("F_SEX", Variant(QStringLiteral(u"男")));
  set("F_STATE", Variant(QStringLiteral(u"正常")));
  set("F_JOINDATE", Variant(RoutineNow().DatePart()));
  for (const char* f : {"F_DEDUCTQUOTIETY", "F_NAMEDEDUCTQUOTIETY"}) set(f, Variant(100));
  for (const char* f : {"F_DEDUCTQUOTIETYTYPE", "F_NAMEDEDUCTQUOTIETYTYPE"}) set(f, Variant(QStringLiteral("%")));
  for (const char* f : {"F_INDEX", "F_INDEXTYPE", "F_SALARY", "F_STATURE", "F_ISARCHIVES", "F_ISCONTRACT", "F_ISMARRY",
                        "F_HEADSHIPTRAIT", "F_ATTID", "F_ISRECOMMEND"})
    set(f, Variant(0));
  set("F_ISDEDUCTENABLE", Variant(1));
  // From here on later lines override earlier ones: the shop of the last new worker saved wins
  // over CurrentShopID, and his sex wins over the default "男". Moving these lines above the
  // defaults would lose the carried values.
  if (!CurrentShopID.isEmpty()) set("F_SHOPID", Variant(CurrentShopID));
  if (!FHeadShipID.isEmpty()) set("F_HEADSHIPID", Variant(FHeadShipID));
  if (!FWorkerSex.isEmpty()) set("F_SEX", Variant(FWorkerSex));
  if (!FWorkerShop.isEmpty()) set("F_SHOPID", Variant(FWorkerShop));
}

void TWorkerEdit::Load(const QString& aArchivesID) {
  // Temporary contact keys start again with each load, since the rows that used the earlier ones
  // are replaced.
  FContactAutoID = -10000;
  if (aArchivesID.isEmpty()) {
    StartNew();
    return;
  }
  TWorkerRuleClient rule;
  FWorker->SetData(rule.GetRemoteByID(aArchivesID));
  FContacts->SetData(rule.GetContactPersonByWorkerID(aArchivesID));
  // An id for which no row comes back leaves FArchivesID empty, so IsNew() answers true and the
  // photo lookup is skipped.
  FArchivesID = FWorker->IsEmpty() ? QString() : aArchivesID;
  FLoadedPhoto.clear();
  const QString name = StoredPhotoName();
  if (FArchivesID.isEmpty() || name.isEmpty()) return;
  const QString file = PhotoFolder() + name;
  // A local file always wins; the server's copy is fetched only when the file is missing and
  // images are kept in the database.
  if (!QFileInfo::exists(file) && SystemParameter.SaveImageToDB) {
    TClientDataSet image(QStringLiteral("cdsWorkerImage"));
    image.SetData(TWorkerImageRuleClient().GetByWorkerID(aArchivesID));
    if (!image.IsEmpty()) {
      // Opening a file for writing does not create its folders, so they are made first.
      QDir().mkpath(QFileInfo(file).absolutePath());
      QFile out(file);
      if (out.open(QIODevice::WriteOnly)) out.write(image.FieldByName(QStringLiteral("F_IMAGE"))->AsBytes());
    }
  }
  // Tested again because the file may still be absent after a fetch that brought no image or could
  // not be written. Only an existing file is offered for display.
  if (QFileInfo::exists(file)) FLoadedPhoto = file;
}

void TWorkerEdit::AppendContact() {
  FContacts->Append();
  // Keys run -10000, -9999 and so on, which keeps unsaved contacts apart from each other until
  // Save passes the set to AssignAutoIDs.
  FContacts->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(FContactAutoID++);
  // Only a placeholder: when an existing worker is saved, Save writes his number into the inserted
  // contacts.
  FContacts->FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(QStringLiteral("WorkerID"));
}

TWorkerSaveAnswer TWorkerEdit::NumberLeft(const QString& aNumber) {
  TWorkerSaveAnswer out;
  const QString number = aNumber.trimmed();
  if (number.isEmpty()) return out;
  const QString archive = GetWorkerArchivesID(number);
  // An existing worker may keep his own number; without this exit he would be reported as a
  // duplicate of himself.
  if (!IsNew() && archive == FArchivesID) return out;
  TClientDataSet found(QStringLiteral("cdsFind"));
  found.SetData(TWorkerRuleClient().GetByID(archive));
  if (!archive.isEmpty() && !found.IsEmpty()) {
    out.Focus = QStringLiteral("F_ID");
    // Without popedom 155, a number that belongs to another shop's worker is answered as not of
    // this shop instead of as already taken.
    if (!HasPopedom(155) && WorkerText(found, "F_SHOPID") != CurrentShopID)
      out.Message = QStringLiteral(u"工号：%1不是本店职员!").arg(number);
    else
      out.Message = QStringLiteral(u"该编号已存在，请检查！");
    return out;
  }
  if (IsNew()) {
    // StartNew replaces the whole row, so the number has to be written after it, and entries made
    // before the number are dropped. On an existing record a free number changes nothing here.
    StartNew();
    FWorker->FieldByName(QStringLiteral("F_ID"))->SetAsString(number);
  }
  return out;
}

// Save stops when either Message or Focus is filled, so a question answered with No can stop it
// silently by setting Focus alone. The tests on the number come first because they need no server
// call, and the first failure ends the check.
TWorkerSaveAnswer TWorkerEdit::Check() {
  TWorkerSaveAnswer out;
  const QString number = WorkerText(*FWorker, "F_ID").trimmed();
  if (number.isEmpty()) return {false, QStringLiteral(u"员工工号不能为空！"), false, QStringLiteral("F_ID")};
  if (number.contains(u'\\') || number.contains(u'\''))
    return {false, QStringLiteral(u"非法字符！"), false, QStringLiteral("F_ID")};
  const QString card = WorkerText(*FWorker, "F_CARDID").trimmed();
  if (!card.isEmpty()) {
    // The hand brand list is optional: when it is absent or not open, this test is skipped and
    // only the check against other workers remains.
    TClientDataSet* tags = CdsDSSM ? CdsDSSM->cdsHandBrand() : nullptr;
    if (tags && tags->Active() && !tags->Lookup(QStringLiteral("F_CARDID"), Variant(card), QStringLiteral("F_ID")).isEmptyOrNull())
      return {false, QStringLiteral(u"卡号:%1已经被手牌占用！").arg(card), false, QStringLiteral("F_CARDID")};
    QString holder;
    const QString stored = FWorker->FieldByName(QStringLiteral("F_ARCHIVESID"))->AsString();
    if (TWorkerRuleClient().CheckCardIdIsUsed(stored, card, holder))
      return {false, QStringLiteral(u"卡号:%1已经被%2号员工使用！").arg(card, holder), false, QStringLiteral("F_CARDID")};
  }
  if (!ShopParameter.IsUseATT) return out;
  TField* att = FWorker->FieldByName(QStringLiteral("F_ATTID"));
  if (att->IsNull() || att->AsString().trimmed().isEmpty()) {
    // No is the default button, so pressing Enter by reflex does not let a record through without
    // an attendance number.
    if (AppMessageBox(QStringLiteral(u"考勤号是有误！是否继续？"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) !=
        ID::YES)
      return {false, QString(), false, QStringLiteral("F_ATTID")};
    // Save has ended editing before calling Check, so the row must be opened again before the
    // field is cleared.
    EditWorkerRow(*FWorker);
    att->Clear();
    out.Saved = true;  // the question answered: the save goes on
    return out;
  }
  TField* shop = FWorker->FieldByName(QStringLiteral("F_SHOPID"));
  // The server is asked only when the attendance number or the shop differs from the loaded value,
  // or when the record is new. A changed shop counts because the number must be free within the
  // shop; it is ignored while CurrentShopID is empty.
  const bool attChanged = att->AsVariant() != att->OldValue() || IsNew();
  const bool shopChanged = shop->AsVariant() != shop->OldValue() && !CurrentShopID.isEmpty();
  if (attChanged || shopChanged) {
    TClientDataSet holders(QStringLiteral("cdsAtt"));
    holders.SetData(TWorkerRuleClient().GetWorkerByAttId(att->AsInteger(), shop->AsString()));
    // A holder with this worker's own archives id is no conflict. A new record has no id to
    // compare, so any holder found blocks it.
    for (holders.First(); !holders.Eof(); holders.Next())
      if (WorkerText(holders, "F_ARCHIVESID") != FArchivesID || IsNew())
        return {false,
                QStringLiteral(u"【店号:%1】内的【考勤号:%2】已经存在！\r请重新输入").arg(shop->AsString()).arg(att->AsInteger()),
                false, QStringLiteral("F_ATTID")};
  }
  return out;
}

TWorkerSaveAnswer TWorkerEdit::Save(const TWorkerSaveInput& aInput) {
  // Editing ends before the checks; EditWorkerRow opens the row again for the fields that Save
  // fills in itself.
  FWorker->CheckBrowseMode();
  if (TWorkerSaveAnswer check = Check(); !check.Message.isEmpty() || !check.Focus.isEmpty()) return check;
  EditWorkerRow(*FWorker);
  TField* archive = FWorker->FieldByName(QStringLiteral("F_ARCHIVESID"));
  // The archives id is drawn only after the checks have passed. If the server then refuses the
  // save, the row keeps its id and the next attempt uses it again.
  if (archive->AsString().isEmpty())
    archive->SetAsString(TAutoIDRuleClient().GetNewArchivesId(WorkerText(*FWorker, "F_SHOPID")));
  const QString photo = WorkerPhotoName(WorkerText(*FWorker, "F_ID").trimmed(), WorkerText(*FWorker, "F_NAME").trimmed());
  if (aInput.IsPhoto && !photo.isEmpty()) FWorker->FieldByName(QStringLiteral("F_PHOTOPATH"))->SetAsString(photo);
  // A worker whose state is "离职" gives up his card even if one is still entered, and a blank card
  // becomes null instead of spaces.
  if (WorkerText(*FWorker, "F_CARDID").trimmed().isEmpty() || WorkerText(*FWorker, "F_STATE") == QStringLiteral(u"离职"))
    FWorker->FieldByName(QStringLiteral("F_CARDID"))->Clear();
  TField* rights = FWorker->FieldByName(QStringLiteral("F_POPEDOMVALUE"));
  if (aInput.Rights.isEmpty()) rights->Clear(); else rights->SetAsString(aInput.Rights);
  TField* flag = FWorker->FieldByName(QStringLiteral("F_HEADSHIPFLAG"));
  // When the worker queue is not in use, the traits passed in are ignored and any stored ones are
  // reset.
  if (ShopParameter.IsUseWorkerQueue) {
    if (aInput.TraitFlag.isEmpty()) flag->Clear(); else flag->SetAsString(aInput.TraitFlag);
    FWorker->FieldByName(QStringLiteral("F_HEADSHIPTRAIT"))->SetAsInteger(aInput.TraitBits);
  } else {
    flag->Clear();
    FWorker->FieldByName(QStringLiteral("F_HEADSHIPTRAIT"))->SetAsInteger(0);
  }
  FWorker->Post();
  const QString number = WorkerText(*FWorker, "F_ID").trimmed();
  // Has to be read before MergeChangeLog, which makes the present values the old ones. An inserted
  // row has no old value, so oldNumber is then empty.
  const Variant stored = FWorker->FieldByName(QStringLiteral("F_ID"))->OldValue();
  const QString oldNumber = stored.isEmptyOrNull() ? QString() : stored.toString().trimmed();
  Variant contacts;
  if (!IsNew()) {
    FContacts->CheckBrowseMode();
    // Only inserted contacts get the number, in place of the placeholder from AppendContact; this
    // must come before Delta is taken, or the placeholder would be sent.
    for (FContacts->First(); !FContacts->Eof(); FContacts->Next())
      if (FContacts->UpdateStatus() == usInserted) {
        FContacts->Edit();
        FContacts->FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(number);
        FContacts->Post();
      }
    AssignAutoIDs(FContacts.get(), ContactAutoIDTable, 1);
    if (FContacts->ChangeCount() > 0) contacts = FContacts->Delta();
  }
  const bool workerChanged = FWorker->ChangeCount() > 0;
  // A part without changes goes to the server as an empty variant, not as an empty delta.
  const Variant worker = workerChanged ? FWorker->Delta() : Variant();
  int errors = 0;
  QString message;
  TWorkerRuleClient().Save(worker, contacts, errors, message);
  // Leaving before the change logs are merged keeps all edits pending, so the user can correct the
  // record and save again.
  if (WorkerSaveRefused(errors)) return {false, QStringLiteral(u"保存信息时有错误产生，请检查！") + message, true, QString()};
  // The roster is copied only after the save is accepted, and only when the source number belongs
  // to a known worker.
  if (!aInput.CopyFrom.isEmpty()) {
    TSharedMemoryDataRule::PushWorkerToMemoryData();
    if (!GetWorkerArchivesID(aInput.CopyFrom).isEmpty()) CopyWorkerDispose(aInput.CopyFrom, number);
  }
  // Logged only when an existing worker's number has changed, such as 12 to 15; other edits write
  // no row here.
  if (SystemParameter.IsDataUpLoad && workerChanged && !IsNew() && oldNumber != number) {
    TWexoLog log;
    log.Start();
    log.CreateDataUploadLog(QStringLiteral("T_WORKER"), number, QStringLiteral(u"修改员工"),
                            QStringLiteral(u"原工号:%1 -> 更改后工号:%2").arg(oldNumber, number), QString(), QString(),
                            QStringList());
    log.Commit();
  }
  const bool wasNew = IsNew();
  // The accepted changes become the base state, so the next Save sends only what is edited after
  // this point.
  FWorker->MergeChangeLog();
  FContacts->MergeChangeLog();
  if (!wasNew) FArchivesID = archive->AsString();
  // Must come before the reset below, because StorePhoto takes the number and the photo's name
  // from the current row, which Load replaces.
  if (aInput.IsPhoto && SystemParameter.SaveImageToDB) {
    const QString failed = StorePhoto(aInput.Thumbnail);
    if (!failed.isEmpty()) return {false, failed, false, QString()};
  }
  if (wasNew) {
    // Taken from the row before Load discards it; StartNew puts these three into the next new
    // record, so similar workers can be entered in a row.
    FHeadShipID = WorkerText(*FWorker, "F_HEADSHIPID");
    FWorkerSex = WorkerText(*FWorker, "F_SEX");
    FWorkerShop = WorkerText(*FWorker, "F_SHOPID");
    Load(QString());
  }
  return {true, QString(), false, QString()};
}

// The photo file (and thumbnail) into the server's copy, for the worker
// number; the message of a refusal, else empty.
QString TWorkerEdit::StorePhoto(const QString& aThumbnail) {
  const QString file = PhotoFile();
  if (file.isEmpty()) return QString();
  const QString number = WorkerText(*FWorker, "F_ID").trimmed();
  TWorkerImageRuleClient rule;
  TClientDataSet image(QStringLiteral("cdsWorkerImage"));
  image.SetData(rule.GetByWorkerID(number));
  // The existing image row of this number is updated, and one is added only when there is none.
  if (image.IsEmpty()) {
    image.Append();
    image.FieldByName(QStringLiteral("F_WORKERID"))->SetAsString(number);
  } else {
    image.Edit();
  }
  QFile photo(file);
  // A photo that cannot be opened leaves the stored image as it was; the thumbnail below is
  // handled the same way.
  if (photo.open(QIODevice::ReadOnly)) image.FieldByName(QStringLiteral("F_IMAGE"))->SetAsBytes(photo.readAll());
  if (!aThumbnail.isEmpty()) {
    QFile thumb(aThumbnail);
    if (thumb.open(QIODevice::ReadOnly)) image.FieldByName(QStringLiteral("F_BREVIARYIMAGE"))->SetAsBytes(thumb.readAll());
  }
  image.Post();
  // With nothing to send, the server call is spared and the answer counts as success.
  if (image.ChangeCount() == 0) return QString();
  int errors = 0;
  QString message;
  rule.Save(image.Delta(), errors, message);
  return WorkerSaveRefused(errors) ? QStringLiteral(u"保存照片到数据库有错误产生,请检查！") + message : QString();
}
