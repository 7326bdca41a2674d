/*
 * Builds a settings page at run time from a list of field descriptions and keeps the two in step.
 * The constructor walks the fields, makes an editor for each one that is not hidden and places it
 * in its group. From then on the editors' signals write each change straight into the page, and a
 * toggled check box also refreshes which editors are enabled. Hexadecimal editors work more
 * closely with their field, which decides about each typed character. When the page refuses its
 * values, ShowRefusal reports the reason and leads the user to the field concerned.
 */
#include "debugger/app/ui/dialogs/DCommSettingsPageWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

#include "debugger/app/ui/dialogs/DialogLayout.h"
#include "debugger/target/DCommSettingsPage.h"
#include "grlib/GrErrors.h"
#include "grlib/ui/GrMessageBoxes.h"

namespace {

// A hexadecimal edit takes only what the field accepts: each typed character goes through it.
class HexEdit : public QLineEdit {
public:
    // The width is measured for one character more than the field has digits, which leaves room
    // for the caret: a 2-digit field is as wide as "DDD" plus the style's frame.
    HexEdit(DCommSettingsField& field, QWidget* parent) : QLineEdit(parent), m_field(field)
    {
        setText(GrTextToQt(field.Text()));
        setMaxLength(field.Digits());
        // As wide as its digits (and the caret), not the whole row: a 2-digit register address
        // reads as one.
        QStyleOptionFrame frame;
        initStyleOption(&frame);
        const QSize text(fontMetrics().horizontalAdvance(QString(field.Digits() + 1, QLatin1Char('D'))),
                         fontMetrics().height());
        setFixedWidth(style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, this).width());
    }

protected:
    // Printable characters are offered to the field first and the edit then shows the field's
    // text, so the field can refuse or rewrite them. Keys such as Backspace and Ctrl combinations
    // such as paste take the normal path, and the field is brought in line afterwards.
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString text = event->text();
        if (text.size() == 1 && text[0].isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
            // Typing replaces a selection. The deletion emits textChanged, and the connection made
            // in MakeField hands the shortened text to the field, so TypeChar then works on what
            // is left.
            if (hasSelectedText())
                del();
            // The field types at the end of its text, as the edit does with the caret there.
            if (cursorPosition() != this->text().size() || !m_field.TypeChar(text[0].toLatin1())) {
                QApplication::beep();
                return;
            }
            setText(GrTextToQt(m_field.Text()));
            return;
        }
        QLineEdit::keyPressEvent(event);
        // The base class has already changed the edit here. The new text goes to the field and is
        // read back, so the edit ends up showing the field's version of it.
        if (this->text() != GrTextToQt(m_field.Text())) {
            m_field.SetText(GrTextFromQt(this->text()));
            setText(GrTextToQt(m_field.Text()));
        }
    }

private:
    DCommSettingsField& m_field;
};

// A check box's text in lines no wider than `columns` average characters, broken between words: the
// page's long check boxes take two lines rather than widening the page past its area.
QString WrapCheckBoxText(const QString& text, const QFontMetrics& metrics, int columns)
{
    const int limit = metrics.averageCharWidth() * columns;
    // The '&' of a mnemonic is not drawn, so it must not count towards the width. The lambda takes
    // its argument by value, so the mark is removed from a copy and stays in the label.
    const auto shown = [&metrics](QString line) { return metrics.horizontalAdvance(line.remove(QLatin1Char('&'))); };
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // A break needs something already on the line, so a single word wider than the limit gets
        // a line to itself and no empty line is produced. With an average width of 6 pixels and 40
        // columns the limit is 240: a line of 200 that would grow to 250 with the next word ends
        // before that word.
        if (!line.isEmpty() && shown(longer) > limit) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

DCommSettingsPageWidget::DCommSettingsPageWidget(DCommSettingsPage& page, QWidget* parent)
    : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("SettingsPage"));
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* fieldsColumn = new QVBoxLayout;
    // A page of text only gives the text the whole width.
    const bool hasFields = std::any_of(page.fields.begin(), page.fields.end(),
                                       [](const DCommSettingsField& field) { return !field.IsHidden(); });
    if (hasFields)
        columns->addLayout(fieldsColumn, 1);

    QMap<QString, QFormLayout*> groups;
    QFormLayout* loose = nullptr;
    // Indexed like page.fields, with null left in place for hidden fields, so an index means the
    // same field in both.
    m_fields.assign(page.fields.size(), nullptr);
    for (int i = 0; i < static_cast<int>(page.fields.size()); ++i) {
        const DCommSettingsField& field = page.Field(i);
        if (field.IsHidden())
            continue;
        QFormLayout* form = nullptr;
        const QString group = GrTextToQt(field.Group());
        if (group.isEmpty()) {
            if (!loose) {
                loose = new QFormLayout;
                fieldsColumn->addLayout(loose);
            }
            form = loose;
        } else if (groups.contains(group)) {
            form = groups.value(group);
        } else {
            // The first field of a group creates its box, which fixes the box's place in the
            // column. Later fields with the same group name join it even if others came between:
            // groups A, B, A give two boxes, with both A fields in the first.
            auto* box = new QGroupBox(group, this);
            form = new QFormLayout(box);
            fieldsColumn->addWidget(box);
            groups.insert(group, form);
        }
        QWidget* editor = MakeField(i);
        m_fields[static_cast<size_t>(i)] = editor;
        if (field.GetKind() == DCommSettingsField::Kind::CheckBox) {
            form->addRow(QString(), editor);   // under the fields, not under the labels
        } else {
            auto* label = new QLabel(GrTextToQt(field.Label()), this);
            label->setBuddy(editor);
            form->addRow(label, editor);
        }
    }
    QList<QFormLayout*> forms = groups.values();
    if (loose)
        forms << loose;
    dialog_layout::AlignFieldColumns(forms);
    fieldsColumn->addStretch(1);
    if (!page.description.empty()) {
        // The page's text names menu items as the menus write them: the '&' of a mnemonic is not shown.
        QString description = GrTextToQt(page.description);
        // Each '&' is dropped and the character after it kept: "&File" becomes "File", and "&&"
        // becomes a single "&".
        description.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
        auto* text = new QLabel(description, this);
        text->setObjectName(QStringLiteral("PageDescription"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        columns->addWidget(text, 1);
    }
    // Needs the finished m_fields, since it goes through every editor that was made.
    UpdateEnabled();
}

// The connections made here capture the field by reference, so the page must outlive this widget
// and its fields must not move in memory. Initial values are set before connecting, so filling an
// editor does not write back to its field.
QWidget* DCommSettingsPageWidget::MakeField(int index)
{
    DCommSettingsField& field = m_page.Field(index);
    const QString name = QStringLiteral("Field%1").arg(index);
    switch (field.GetKind()) {
    case DCommSettingsField::Kind::Text:
    case DCommSettingsField::Kind::Number: {
        auto* edit = new QLineEdit(GrTextToQt(field.Text()), this);
        edit->setObjectName(name);
        connect(edit, &QLineEdit::textChanged, this,
                [&field](const QString& text) { field.SetText(GrTextFromQt(text)); });
        return edit;
    }
    case DCommSettingsField::Kind::HexNumber: {
        auto* edit = new HexEdit(field, this);
        edit->setObjectName(name);
        connect(edit, &QLineEdit::textChanged, this, [&field](const QString& text) {
            // HexEdit also sets its text from the field. The comparison keeps such an echo from
            // being written into the field again.
            if (GrTextToQt(field.Text()) != text)
                field.SetText(GrTextFromQt(text));
        });
        return edit;
    }
    case DCommSettingsField::Kind::Choice: {
        auto* list = new QComboBox(this);
        list->setObjectName(name);
        for (const std::string& choice : field.Choices())
            list->addItem(GrTextToQt(choice));
        list->setEditable(field.IsEditable());
        list->setCurrentIndex(field.Value());
        if (field.IsEditable()) {
            list->setEditText(GrTextToQt(field.Text()));
            // A long entry (a port's /dev/serial/by-id name) scrolls in the field rather than
            // widening the page past the dialog.
            list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            list->setMinimumContentsLength(kEditableListColumns);
        }
        // Just one of these two connections acts for a given list: a fixed list reports the chosen
        // position, an editable one its text. Choosing an entry in an editable list changes the
        // edit text too, so that choice also arrives as text.
        connect(list, &QComboBox::currentIndexChanged, this, [&field, list](int position) {
            if (!list->isEditable())
                field.SetValue(position);
        });
        connect(list, &QComboBox::editTextChanged, this, [&field, list](const QString& text) {
            if (list->isEditable())
                field.SetText(GrTextFromQt(text));
        });
        return list;
    }
    case DCommSettingsField::Kind::CheckBox: {
        auto* box = new QCheckBox(this);
        box->setText(WrapCheckBoxText(GrTextToQt(field.Label()), box->fontMetrics(), kCheckBoxColumns));
        box->setObjectName(name);
        box->setChecked(field.Checked());
        connect(box, &QCheckBox::toggled, this, [this, &field](bool on) {
            field.SetValue(on ? 1 : 0);
            // The state of other fields may depend on this box, so the value is stored first and
            // then all editors are checked again.
            UpdateEnabled();
        });
        return box;
    }
    }
    return nullptr;
}

void DCommSettingsPageWidget::UpdateEnabled()
{
    for (int i = 0; i < static_cast<int>(m_fields.size()); ++i) {
        // Hidden fields have no editor and are skipped.
        if (QWidget* editor = m_fields[static_cast<size_t>(i)])
            editor->setEnabled(m_page.IsEnabled(i));
    }
}

QWidget* DCommSettingsPageWidget::FieldWidget(int index) const
{
    // An index out of range gives null just as a hidden field does, so ShowRefusal can pass on the
    // failing field's index without checking it.
    if (index < 0 || index >= static_cast<int>(m_fields.size()))
        return nullptr;
    return m_fields[static_cast<size_t>(index)];
}

void DCommSettingsPageWidget::ShowRefusal()
{
    const std::string message = m_page.ValidationMessage();
    // An empty message shows no box, but the failing field still gets the focus.
    if (!message.empty()) {
        GrMessageBoxes boxes(this);
        boxes.ErrorMessage(message);
    }
    // After the box: the field the user has to mend has the focus, its text selected.
    if (QWidget* editor = FieldWidget(m_page.FailingField())) {
        editor->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->selectAll();
        else if (auto* list = qobject_cast<QComboBox*>(editor); list && list->lineEdit())
            list->lineEdit()->selectAll();
    }
}
