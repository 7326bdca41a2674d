#include "grlib/ui/GrColumnFit.h"

#include <QEvent>
#include <QResizeEvent>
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

    // A column narrowed to fit: the width it had before (chosen by the user or stored) and the width
    // it was given, which tells whether the user has resized it since.
    struct Narrowed {
        int wanted = 0;
        int given = -1;
    };
    std::vector<Narrowed> narrowed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only as shown: before, the list has no width of its own yet.
        // Only a change of width: a column the user widens past the list brings a scroll bar that
        // makes the list lower, and must not be narrowed again for it.
        if (watched == m_list.viewport() && event->type() == QEvent::Resize && m_list.isVisible()) {
            const auto* resize = static_cast<QResizeEvent*>(event);
            if (resize->size().width() != resize->oldSize().width())
                GrFitColumnsNow(m_list);
        }
        return false;
    }

private:
    QTreeView& m_list;
};

// The fitter GrShrinkColumnsToFit gave the list, if any.
ColumnFit* FitOf(QTreeView& list)
{
    for (QObject* child : list.children())
        if (auto* fit = dynamic_cast<ColumnFit*>(child))
            return fit;
    return nullptr;
}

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
    ColumnFit* fit = FitOf(list);
    if (fit && fit->narrowed.size() < sizes.size())
        fit->narrowed.resize(sizes.size());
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
        if (fit && share > 0) {
            ColumnFit::Narrowed& was = fit->narrowed[i];
            if (was.given != sizes[i])
                was.wanted = sizes[i];
            was.given = sizes[i] - share;
        }
        header.resizeSection(column, sizes[i] - share);
    }
}

void GrShrinkColumnsToFit(QTreeView& list)
{
    new ColumnFit(list);
    if (list.isVisible())
        GrFitColumnsNow(list);
}

void GrUnfitColumns(QTreeView& list)
{
    ColumnFit* fit = FitOf(list);
    if (!fit)
        return;
    QHeaderView& header = *list.header();
    for (int column = 0; column < header.count() && static_cast<std::size_t>(column) < fit->narrowed.size();
         ++column) {
        const ColumnFit::Narrowed& was = fit->narrowed[static_cast<std::size_t>(column)];
        if (was.given >= 0 && header.sectionSize(column) == was.given)
            header.resizeSection(column, was.wanted);
    }
    fit->narrowed.clear();
}
