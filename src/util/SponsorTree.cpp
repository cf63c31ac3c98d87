#include "util/SponsorTree.h"

#include <QHash>
#include <algorithm>

namespace tvx {

QVector<TreeMember> downlineInTreeOrder(const QVector<SponsorLink>& links, const QString& root) {
  // members of each sponsor, as indices into `links`, in the byte order of their numbers (the
  // order the database gives numbers of digits)
  QVector<QByteArray> keys;
  keys.reserve(links.size());
  for (const SponsorLink& l : links) keys.append(l.id.toUtf8());
  QHash<QString, QVector<int>> members;
  members.reserve(links.size());
  for (int i = 0; i < links.size(); ++i)
    if (!links[i].sponsor.isEmpty() && links[i].sponsor != links[i].id) members[links[i].sponsor].append(i);
  for (QVector<int>& m : members)
    std::sort(m.begin(), m.end(), [&](int a, int b) { return keys[a] < keys[b]; });

  QVector<TreeMember> out;
  QHash<QString, bool> visited;
  // the walk: a stack of members still to visit, the next one on top
  QVector<TreeMember> stack{{root, 0}};
  while (!stack.isEmpty()) {
    TreeMember m = stack.takeLast();
    if (visited.contains(m.id)) continue;  // a ring of sponsors comes back here
    visited.insert(m.id, true);
    const auto below = members.constFind(m.id);
    out.append(m);
    if (below == members.constEnd()) continue;
    for (auto it = below->crbegin(); it != below->crend(); ++it) stack.append({links[*it].id, m.level + 1});
  }
  return out;
}

}  // namespace tvx
