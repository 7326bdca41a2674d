/*
 * Hosts one settings page at a time on a temporary interface and replaces both as the choice
 * changes. Select ends the old page as cancelled, stores the new choice and hosts again; Ok,
 * Cancel and the destructor go through the same EndPage. Once a page has ended, m_interface is
 * null and a further ending does nothing and gives 0.
 */
#include "debugger/app/dialogs/DTargetCommDialogModel.h"

namespace {
constexpr int kPageOk = 1;
constexpr int kPageCancel = 2;
}  // namespace

DTargetCommDialogModel::DTargetCommDialogModel(const DCommChoice& current, const std::string& defaultName,
                                               int processorType)
    : DialogModel(DialogId::TargetCommunications),
      m_entries(ListDComms(defaultName, processorType)), m_choice(current), m_processorType(processorType)
{
    HostPage();
}

DTargetCommDialogModel::~DTargetCommDialogModel()
{
    EndPage(kPageCancel);
}

int DTargetCommDialogModel::Selected() const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].dllName == m_choice.dllName && m_entries[i].index == m_choice.index)
            return static_cast<int>(i);
    }
    return -1;
}

void DTargetCommDialogModel::HostPage()
{
    // Made like any other interface: a library of another version is refused before it is loaded.
    m_interface = MakeDCommHandle(m_choice.dllName, m_choice.index, m_processorType);
    if (m_interface)
        m_page = m_interface->CreateSettingsPage();
}

int DTargetCommDialogModel::EndPage(int status)
{
    if (!m_interface)
        return 0;
    // A refused OK returns with page and interface intact, so the values can be corrected; the
    // page's answer to a cancel is ignored.
    if (m_page) {
        const int rc = m_interface->EndSettingsPage(m_page, status);
        if (status == kPageOk && rc < 0)
            return rc;
        // The page goes before the interface that created it.
        m_page.reset();
    }
    m_interface.reset();
    return 0;
}

std::string DTargetCommDialogModel::Select(int position)
{
    if (position < 0 || position >= static_cast<int>(m_entries.size()))
        return {};
    const DCommEntry& entry = m_entries[static_cast<size_t>(position)];
    if (!entry.refusal.empty())
        return entry.refusal;
    if (entry.dllName == m_choice.dllName && entry.index == m_choice.index)
        return {};
    // HostPage does not clear m_page when no interface is made, so the old page has to end first.
    EndPage(kPageCancel);
    m_choice = {entry.dllName, entry.index};
    HostPage();
    return {};
}

int DTargetCommDialogModel::Ok()
{
    return EndPage(kPageOk);
}

void DTargetCommDialogModel::Cancel()
{
    EndPage(kPageCancel);
}
