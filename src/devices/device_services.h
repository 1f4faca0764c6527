// What the devices' windows need of other modules, and what they offer:
// service slots (foundation/service_slot.h).
#pragma once
#include <QString>
#include <functional>

#include "foundation/service_slot.h"

class QWidget;
class TClientDataSet;

// The member windows the call log opens: the member list searched through
// the find-member dialog prefilled with a phone, and a member's history.
struct TCallerMemberWindows {
  std::function<void(QWidget* aOwner, const QString& aPhone)> OpenMemberInfo;
  std::function<void(QWidget* aOwner, const QString& aClientID)> ShowMemberHistory;
};
WEXO_SERVICE_SLOT(TCallerMemberWindows);

// A new reservation for a caller (its member number fixed when given).
struct TCallerReservation {
  std::function<void(QWidget* aOwner, const QString& aClientID, const QString& aName, const QString& aPhone)>
      NewReservation;
};
WEXO_SERVICE_SLOT(TCallerReservation);

// The card-payment window's member number box: whether the window is open,
// and the member number typed into it followed by Enter.
struct TCardPaymentNumberBox {
  std::function<bool()> IsOpen;
  std::function<void(const QString& aClientID)> EnterMemberID;
};
WEXO_SERVICE_SLOT(TCardPaymentNumberBox);

// The cashier's checkout paid by the member's stored-value card.
struct TStoredValueCardCheckout {
  std::function<void(QWidget* aOwner, const QString& aClientID)> CheckoutByCard;
};
WEXO_SERVICE_SLOT(TStoredValueCardCheckout);

// The webcam snapshot window, for the member and worker editors: a picture
// saved as a JPEG file at aFileName; false when cancelled.
struct TWebcamPhotoService {
  std::function<bool(QWidget* aOwner, const QString& aFileName)> TakePhoto;
};
WEXO_SERVICE_SLOT(TWebcamPhotoService);

// The snapshot viewer for a business list: the records of its rows (kind 1
// to 7, the key column named), the list's current row shown first.
struct TCaptureViewer {
  std::function<void(QWidget* aOwner, TClientDataSet* aRows, const QString& aKeyIDFieldName, int aType)> SetData;
};
WEXO_SERVICE_SLOT(TCaptureViewer);
