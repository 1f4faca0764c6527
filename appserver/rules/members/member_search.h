// The member searches' narrowing: the members that may hold a text as a
// part of their name, telephone, mobile or spell code, read from the
// indexes that the member table's triggers keep (a trigram index for parts
// of three characters and more, a table of one- and two-character parts).
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/variant.h"

class TDatabase;

namespace MemberSearch {

struct TNarrowing {
  // "c.F_ID IN (...)" on the search's T_CLIENT c, or empty when the indexes
  // cannot narrow the texts (the search then reads every member).
  QString condition;
  std::vector<Variant> params;
};

// The members that may hold any of `texts` (each as the search's LIKE
// looks for it, wildcards literal) in a searched column, and those whose
// card number or inner card id is `cardNumber` when it is given. Only a
// narrowing: the search's own conditions still decide, so its rows and
// order stay what they were.
TNarrowing Candidates(const TDatabase& db, const QStringList& texts, const QString& cardNumber = QString());

}  // namespace MemberSearch
