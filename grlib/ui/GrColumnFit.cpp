#include "grlib/ui/GrColumnFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace {

// The least a column keeps: its title with the header's own padding.
int TitleWidth(const QHeaderView& header, int column)
{
    return header.sectionSizeHint(column);
}

class ColumnFit : public QObject {
public:
    explicit ColumnFit(QTreeView& list) : QObject(&list), m_list(list) { list.viewport()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only as shown: before, the list has no width of its own yet.
        if (watched == m_list.viewport() && event->type() == QEvent::Resize && m_list.isVisible())
            GrFitColumnsNow(m_list);
        return false;
    }

private:
    QTreeView& m_list;
};

}  // namespace

void GrFitColumnsNow(QTreeView& list)
{
    QHeaderView& header = *list.header();
    const int room = list.viewport()->width();
    std::vector<int> sizes(static_cast<std::size_t>(header.count()), 0);
    std::vector<int> slack(sizes.size(), 0);
    int total = 0;
    int totalSlack = 0;
    for (int column = 0; column < header.count(); ++column) {
        if (header.isSectionHidden(column))
            continue;
        const auto i = static_cast<std::size_t>(column);
        sizes[i] = header.sectionSize(column);
        slack[i] = std::max(0, sizes[i] - TitleWidth(header, column));
        total += sizes[i];
        totalSlack += slack[i];
    }
    if (total <= room || totalSlack == 0 || room <= 0)
        return;
    const int take = std::min(total - room, totalSlack);
    int taken = 0;
    int slackSeen = 0;
    for (int column = 0; column < header.count(); ++column) {
        const auto i = static_cast<std::size_t>(column);
        if (slack[i] == 0)
            continue;
        slackSeen += slack[i];
        // Rounded so that the columns together give up exactly `take`.
        const int share = static_cast<int>(static_cast<long long>(take) * slackSeen / totalSlack) - taken;
        taken += share;
        header.resizeSection(column, sizes[i] - share);
    }
}

void GrShrinkColumnsToFit(QTreeView& list)
{
    new ColumnFit(list);
    if (list.isVisible())
        GrFitColumnsNow(list);
}
