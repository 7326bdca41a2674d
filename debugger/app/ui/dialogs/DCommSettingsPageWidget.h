#pragma once
#include <QWidget>

#include <vector>

class DCommSettingsPage;

// Draws an interface's settings page from its description: the text beside the fields, then each
// field by its kind (edit, hexadecimal edit, drop-down list, check box), grouped under their group
// boxes. Every edit goes into the page at once, so the interface reads what the user sees; a field
// enabled by a check box follows it. A long check box text takes more than one line and an editable
// list scrolls a long entry, so the page keeps to its area.
class DCommSettingsPageWidget : public QWidget {
    Q_OBJECT
public:
    // The size of the area a page covers in the Target Communications dialog, in characters of the
    // dialog's font (300 x 136 dialog units).
    static constexpr int kAreaColumns = 75;
    static constexpr int kAreaLines = 17;
    // The characters an editable list shows before its text scrolls.
    static constexpr int kEditableListColumns = 16;
    // The widest line of a check box's text, in average characters: a longer text takes more lines.
    static constexpr int kCheckBoxColumns = 40;

    DCommSettingsPageWidget(DCommSettingsPage& page, QWidget* parent = nullptr);

    // The widget that edits field `index` (null for a hidden field).
    QWidget* FieldWidget(int index) const;
    // After a refused OK: the focus goes to the failing field and its message is shown.
    void ShowRefusal();

private:
    QWidget* MakeField(int index);
    void UpdateEnabled();

    DCommSettingsPage& m_page;
    std::vector<QWidget*> m_fields;
};
