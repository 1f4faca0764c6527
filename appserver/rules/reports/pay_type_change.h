// The journals' change of a record's pay type.
#pragma once
#include <QString>

class TDatabase;

// The fixed statements of one kind of record, given by the folder owning
// its tables, each binding the record's id last: the record's pay type,
// its payment rows counted, and the two updates setting the type.
struct TPayTypeStatements {
  const char16_t* type;
  const char16_t* payments;
  const char16_t* setType;
  const char16_t* setPaymentType;
};

// A record paid one way gets another pay type, on the record and on its
// payment row together; a record paid several ways, by stored value or on
// credit, and an unknown one, are refused (false, nothing changes).
bool ChangeSinglePayType(TDatabase& aDb, const TPayTypeStatements& aStatements, const QString& aID,
                         const QString& aType);
