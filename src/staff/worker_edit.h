// One worker's record without the window: the card rights string, the title
// trait bits, the zodiac, the photo file names, and the record with its
// contacts loaded, checked in order and saved in one call.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TClientDataSet;

// Card types 1, 2, 3 and 5 carry rights; 4 ("茶水卡") and none do not.
bool CardTypeHasRights(int aCardType);
struct TCardRight {
  QString Name;
  int Position = 0;  // in the rights string, from 1
};
// The rights of a card type in the shared card rights list (F_TYPE, F_NAME,
// F_VALUE), in the list's order.
std::vector<TCardRight> CardRightsOf(TClientDataSet* aRights, int aCardType);
// aCount times "5", with "6" at each granted position that lies within it.
QString CardRightsString(int aCount, const std::vector<int>& aGranted);
bool CardRightGranted(const QString& aRights, int aPosition);

// The trait at list position i is bit 1 << i; the flag joins the chosen
// names without a separator (empty when none is chosen).
int HeadShipTraitBits(const std::vector<bool>& aChecked);
QString HeadShipTraitFlag(const QStringList& aNames, const std::vector<bool>& aChecked);

// The zodiac of a lunar year (2000 gives "龙"); of a birth date through its
// lunar year, empty when the date cannot be converted.
QString ZodiacOfLunarYear(int aLunarYear);
QString ZodiacOfBirthDate(const QDate& aBorn);

// A name that is a plain file name: no folder, no separator, not "." or "..".
bool IsPlainFileName(const QString& aName);
// The photo's file name: number + name + ".jpg"; empty when that is not a
// plain file name.
QString WorkerPhotoName(const QString& aNumber, const QString& aName);
// The thumbnail beside a picture: its file name in lower case with "_wexo" before
// the first of ".jpg", ".jpeg", ".bmp", ".gif", ".png" found; empty when it
// has none of them.
QString WorkerThumbnailPath(const QString& aPicture);

struct TWorkerSaveInput {
  QString Rights;               // the card rights string (empty: none)
  int TraitBits = 0;
  QString TraitFlag;
  bool IsPhoto = false;         // a photo was taken or imported
  QString Thumbnail;            // SpicStr of the last import
  QString CopyFrom;             // worker number whose month roster is copied
};

struct TWorkerSaveAnswer {
  bool Saved = false;
  QString Message;  // empty: nothing to show
  bool Error = false;  // shown with the error icon
  QString Focus;    // the field whose box takes the focus
};

class TWorkerEdit {
 public:
  TWorkerEdit();
  ~TWorkerEdit();

  // An empty id starts a new record with the defaults and the carried title,
  // sex and shop; any other loads that worker and his contacts.
  void Load(const QString& aArchivesID);
  bool IsNew() const { return FArchivesID.isEmpty(); }
  QString ArchivesID() const { return FArchivesID; }
  TClientDataSet& Worker() { return *FWorker; }
  TClientDataSet& Contacts() { return *FContacts; }
  // A new contact row with its temporary key.
  void AppendContact();

  // Leaving the number box with aNumber: the message to show (empty: none)
  // and whether the box keeps the focus. A free number on a new record
  // starts a fresh record that carries it.
  TWorkerSaveAnswer NumberLeft(const QString& aNumber);

  // The photo folder, put before a photo's file name (LocalPhotoPath as the
  // shop set it, else the photo folder beside the program, as for members),
  // and the file of the record (empty when its name is not a plain file
  // name); the file to show after loading, fetched from the server's copy
  // when missing (empty: no picture).
  static QString PhotoFolder();
  QString PhotoFile() const;
  QString LoadedPhoto() const { return FLoadedPhoto; }
  QString StoredPhotoName() const;

  // 保存(&S): the checks in order, then the worker and contacts in one
  // call, the roster copy, the change-log row and the photo store.
  TWorkerSaveAnswer Save(const TWorkerSaveInput& aInput);

 private:
  TWorkerSaveAnswer Check();
  QString StorePhoto(const QString& aThumbnail);
  void StartNew();
  QString FArchivesID;
  QString FLoadedPhoto;
  int FContactAutoID = -10000;
  QString FHeadShipID, FWorkerSex, FWorkerShop;  // of the last new worker saved
  std::unique_ptr<TClientDataSet> FWorker, FContacts;
};
