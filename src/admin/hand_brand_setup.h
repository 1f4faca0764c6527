// Hand tags without windows: the numbering of the continuous entry, the
// checks of a tag's number, card id and locker card against the shop's
// tags and the staff cards, and the editor's record.
#pragma once
#include <QString>

class TClientDataSet;

inline const QString HandBrandCardLengthText =
    QStringLiteral(u"您输入的卡号长度不正确,请核对,卡号长度应该为10位数!");
inline const QString HandBrandNotNumericText =
    QStringLiteral(u"您的手牌编号不是数字类型, 无法进行连续新增,请手工新增!");

// The number after aSaved: one above it, or with aSkipFour the first larger
// number without the digit 4, zero-padded to aSaved's length; empty (and
// oNumeric false) when aSaved is not a whole number.
QString NextHandBrandNumber(const QString& aSaved, bool aSkipFour, bool* oNumeric = nullptr);

// The refusal of a tag's values against the tags of aTags (another tag:
// any for a new one, another F_ID when editing) and the staff cards of
// aWorkers; empty when none.
QString HandBrandNumberRefusal(TClientDataSet* aTags, const QString& aNumber, const QString& aOwnID);
QString HandBrandCardRefusal(TClientDataSet* aTags, TClientDataSet* aWorkers, const QString& aCardID,
                             const QString& aOwnID);
QString LockerCardRefusal(TClientDataSet* aTags, const QString& aLockerCard, const QString& aOwnID);

// The editor's tag in a dataset.
class THandBrandRecord {
 public:
  explicit THandBrandRecord(TClientDataSet* aTag) : FTag(aTag) {}

  // Loads the tag; empty: a new tag with the defaults (state "空闲", gender
  // "随意", CurrentShopID) and the values given.
  void SetID(const QString& aID, const QString& aShop = QString(), const QString& aType = QString(),
             const QString& aState = QString(), const QString& aGender = QString(), const QString& aNumber = QString());
  QString ID() const { return FID; }
  bool IsNew() const { return FID.isEmpty(); }

  enum class TResult { Saved, Refused };
  // The card id's length, the id drawn (kind 117, once), the save. A
  // refused save keeps the drawn id.
  TResult Save(QString& oText);
  // After a new tag was saved: the next one, continuing the number when
  // aContinuous. oText: the non-numeric message; answers the number.
  QString StartNext(bool aContinuous, bool aSkipFour, QString& oText);

 private:
  TClientDataSet* FTag;
  QString FID;
};
