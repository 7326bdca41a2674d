#pragma once
#include <QDialog>

#include <functional>

class DCommSettingsPageWidget;
class DTargetCommDialogModel;
class QComboBox;
class QLabel;
class QVBoxLayout;

// "Target Communications": the interfaces to choose from in a drop-down list, and below it the
// settings page of the chosen one (or the placeholder text when it has none). OK stores the page
// (a refused field keeps the dialog open); the application then applies the choice.
class DTargetCommDialog : public QDialog {
    Q_OBJECT
public:
    DTargetCommDialog(DTargetCommDialogModel& model, QWidget* parent = nullptr);

    QComboBox* InterfaceList() const { return m_list; }
    // Null while the chosen interface has no page.
    DCommSettingsPageWidget* PageWidget() const { return m_page; }
    QLabel* Placeholder() const { return m_placeholder; }

    void accept() override;
    void reject() override;

private:
    void Chosen(int position);
    void ShowPage();

    DTargetCommDialogModel& m_model;
    QComboBox* m_list = nullptr;
    QWidget* m_area = nullptr;
    QVBoxLayout* m_areaLayout = nullptr;
    QLabel* m_placeholder = nullptr;
    DCommSettingsPageWidget* m_page = nullptr;
};

// Runs the dialog modally over `model`; true when ended with OK (the model then holds the choice).
// help, when given, is what the Help button and F1 do (the main window gives a dialog under it its
// help itself; before the main window exists the caller does).
bool RunTargetCommDialog(DTargetCommDialogModel& model, QWidget* parent, const std::function<void()>& help = {});
