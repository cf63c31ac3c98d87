#include "util/SponsorTree.h"

#include <QHash>
#include <algorithm>

namespace tvx {

QVector<TreeMember> downlineInTreeOrder(const QVector<SponsorLink>& links, const QString& root) {
  const int count = int(links.size());
  QHash<QString, int> index;  // number -> position in `links`; the root after them when absent
  index.reserve(count + 1);
  for (int i = 0; i < count; ++i) index.insert(links[i].id, i);
  const int n = index.contains(root) ? count : count + 1;
  if (n > count) index.insert(root, count);
  const auto idOf = [&](int i) -> const QString& { return i < count ? links[i].id : root; };

  // each sponsor's members as one run of positions, in the order of their numbers (digits compare
  // as the database compares them)
  QVector<int> sponsorOf(count, -1);
  QVector<int> start(n + 1, 0);
  for (int i = 0; i < count; ++i) {
    if (links[i].sponsor.isEmpty() || links[i].sponsor == links[i].id) continue;
    const auto s = index.constFind(links[i].sponsor);
    if (s == index.constEnd()) continue;
    sponsorOf[i] = *s;
    ++start[*s + 1];
  }
  for (int i = 0; i < n; ++i) start[i + 1] += start[i];
  QVector<int> members(start[n]);
  {
    QVector<int> fill(start.begin(), start.end() - 1);
    for (int i = 0; i < count; ++i)
      if (sponsorOf[i] >= 0) members[fill[sponsorOf[i]]++] = i;
  }
  for (int s = 0; s < n; ++s)
    if (start[s + 1] - start[s] > 1)
      std::sort(members.begin() + start[s], members.begin() + start[s + 1],
                [&](int a, int b) { return idOf(a) < idOf(b); });

  QVector<TreeMember> out;
  out.reserve(n);
  QVector<bool> visited(n, false);
  // the walk: a stack of members still to visit, the next one on top
  QVector<QPair<int, int>> stack{{index.value(root), 0}};
  while (!stack.isEmpty()) {
    const auto [m, level] = stack.takeLast();
    if (visited[m]) continue;  // a ring of sponsors comes back here
    visited[m] = true;
    out.append({idOf(m), level});
    for (int k = start[m + 1] - 1; k >= start[m]; --k) stack.append({members[k], level + 1});
  }
  return out;
}

}  // namespace tvx
