#pragma once
// A distributor's downline in sponsor-tree order, from one read of every customer's sponsor:
// the distributor first (level 0), then each member followed by its whole downline, members of
// one sponsor in the byte order of their numbers. Every customer appears at most once, so a
// customer who sponsors itself, or a ring of sponsors, ends the walk there instead of looping;
// a customer without a sponsor (an empty one) simply heads no branch. Linear in the customers.
#include <QString>
#include <QVector>

namespace tvx {

struct TreeMember {
  QString id;
  int level = 0;
  friend bool operator==(const TreeMember&, const TreeMember&) = default;
};

struct SponsorLink {
  QString id;       // CUST_ID
  QString sponsor;  // CUST_IS
};

// The downline of `root` over the links (any order); the root alone when nobody names it.
QVector<TreeMember> downlineInTreeOrder(const QVector<SponsorLink>& links, const QString& root);

}  // namespace tvx
