/*
 * Keeps the interface list, the model and the settings page in step. A choice in the list goes to
 * the model, and ShowPage then builds a widget for the page the model offers or shows the
 * placeholder. The page belongs to the model and the widget only refers to it, so the widget is
 * deleted whenever the page changes or the dialog ends. RunTargetCommDialog runs it all modally,
 * for direct callers and for the dialog registry.
 */
#include "debugger/app/ui/dialogs/DTargetCommDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "debugger/app/dialogs/DTargetCommDialogModel.h"
#include "debugger/app/ui/dialogs/DCommSettingsPageWidget.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "grlib/ui/GrMessageBoxes.h"

DTargetCommDialog::DTargetCommDialog(DTargetCommDialogModel& model, QWidget* parent)
    : QDialog(parent), m_model(model)
{
    setObjectName(QStringLiteral("TargetCommDialog"));
    setWindowTitle(QStringLiteral("Target Communications"));
    auto* layout = new QVBoxLayout(this);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Interface"), this);
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("InterfaceList"));
    // Added in the model's order, so a list position is also the entry's position in Selected()
    // and Select().
    for (const DCommEntry& entry : model.Entries())
        m_list->addItem(GrTextToQt(entry.name));
    m_list->setCurrentIndex(model.Selected());
    m_list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(m_list);
    row->addWidget(label);
    row->addWidget(m_list, 1);
    layout->addLayout(row);

    // The area every page covers, whatever the interface.
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("PageArea"));
    const QFontMetrics metrics(font());
    m_area->setMinimumSize(metrics.averageCharWidth() * DCommSettingsPageWidget::kAreaColumns,
                           metrics.height() * DCommSettingsPageWidget::kAreaLines);
    m_areaLayout = new QVBoxLayout(m_area);
    m_areaLayout->setContentsMargins(0, 0, 0, 0);
    m_placeholder = new QLabel(QStringLiteral("Dialog for interface goes here"), m_area);
    m_placeholder->setObjectName(QStringLiteral("Placeholder"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setForegroundRole(QPalette::PlaceholderText);
    m_areaLayout->addWidget(m_placeholder);
    layout->addWidget(m_area, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
    // Stays disabled unless someone supplies the help, as RunTargetCommDialog does when it is
    // given a function.
    buttons->button(QDialogButtonBox::Help)->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // `activated` comes only from the user's choice, not from setCurrentIndex, so putting the list
    // back after a refusal does not call Chosen again.
    connect(m_list, &QComboBox::activated, this, &DTargetCommDialog::Chosen);
    ShowPage();
    // With a page the focus goes from the list into the page.
    m_list->setFocus(Qt::OtherFocusReason);
    if (m_page) {
        // The first enabled field gets the focus; fields without a widget are passed over. If none
        // qualifies, the list keeps it. The Tab reason makes a line edit select its text, ready to
        // be typed over.
        for (size_t i = 0; i < m_model.Page()->fields.size(); ++i) {
            QWidget* field = m_page->FieldWidget(static_cast<int>(i));
            if (field && field->isEnabled()) {
                field->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
}

void DTargetCommDialog::Chosen(int position)
{
    // An empty string means the choice was taken. On a refusal the function returns before
    // ShowPage, so the present page widget stays as it is.
    const std::string refusal = m_model.Select(position);
    if (!refusal.empty()) {
        // A library of another version: the list goes back to the interface still chosen.
        m_list->setCurrentIndex(m_model.Selected());
        GrMessageBoxes boxes(this);
        boxes.ErrorMessage(refusal);
        return;
    }
    ShowPage();
}

void DTargetCommDialog::ShowPage()
{
    // The old page's widget goes first: its page is gone already, or about to be.
    delete m_page;
    // Cleared at once, because the model may have no page for the new choice and PageWidget() must
    // then give null.
    m_page = nullptr;
    if (DCommSettingsPage* page = m_model.Page()) {
        m_page = new DCommSettingsPageWidget(*page, m_area);
        m_areaLayout->addWidget(m_page);
        m_placeholder->hide();
    } else {
        m_placeholder->show();
    }
}

void DTargetCommDialog::accept()
{
    // Anything but 0 is a refusal: the page widget shows it and the dialog stays open. The widget
    // is therefore deleted only after OK has succeeded.
    if (m_model.Ok() != 0) {
        if (m_page)
            m_page->ShowRefusal();
        return;
    }
    // The page is gone with the model's OK.
    delete m_page;
    m_page = nullptr;
    QDialog::accept();
}

// Escape and the window's close button come here too, so the model hears of each cancelling. The
// widget goes before Cancel, while its page still exists; no refusal can follow that would need
// it.
void DTargetCommDialog::reject()
{
    delete m_page;
    m_page = nullptr;
    m_model.Cancel();
    QDialog::reject();
}

bool RunTargetCommDialog(DTargetCommDialogModel& model, QWidget* parent, const std::function<void()>& help)
{
    DTargetCommDialog dialog(model, parent);
    // An empty function leaves the Help button disabled and F1 without a shortcut. Both
    // connections are tied to the dialog and end with it.
    if (help) {
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
            QPushButton* button = buttons->button(QDialogButtonBox::Help);
            button->setEnabled(true);
            QObject::connect(button, &QPushButton::clicked, &dialog, help);
        }
        auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
        QObject::connect(key, &QShortcut::activated, &dialog, help);
    }
    return dialog.exec() == QDialog::Accepted;
}

namespace {

bool RunRegistered(DTargetCommDialogModel& model, DebuggerWindow& window)
{
    // Leaves out the help function, so a dialog run through the registry starts with its Help
    // button disabled.
    return RunTargetCommDialog(model, window.Widget());
}

const bool registered = (debugger_windows::RegisterDialog(DialogId::TargetCommunications, &RunRegistered), true);

}  // namespace
