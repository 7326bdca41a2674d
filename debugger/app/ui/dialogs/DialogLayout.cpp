#include "debugger/app/ui/dialogs/DialogLayout.h"

#include "grlib/ui/GrCloseButton.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace dialog_layout {

namespace {

// How far right of the forms' shared column a form's labels start: a group box's frame and its
// layout's margin, or only the margin of a form that stands loose in the column.
int LabelInset(QFormLayout* form)
{
    int inset = form->contentsMargins().left();
    if (auto* box = qobject_cast<QGroupBox*>(form->parentWidget()); box && box->layout() == form)
        inset += box->contentsMargins().left();
    return inset;
}

int WidestLabel(QFormLayout* form)
{
    int widest = 0;
    for (int row = 0; row < form->rowCount(); ++row) {
        if (QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole); label && label->widget())
            widest = std::max(widest, label->widget()->sizeHint().width());
    }
    return widest;
}

}  // namespace

void AlignFieldColumns(const QList<QFormLayout*>& forms)
{
    int fieldStart = 0;
    for (QFormLayout* form : forms) {
        // The style's own box frames are known once the box is polished.
        if (QWidget* parent = form->parentWidget())
            parent->ensurePolished();
        fieldStart = std::max(fieldStart, LabelInset(form) + WidestLabel(form));
    }
    for (QFormLayout* form : forms) {
        const int width = fieldStart - LabelInset(form);
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            if (label && label->widget()) {
                label->widget()->setMinimumWidth(width);
            } else if (field && !form->itemAt(row, QFormLayout::SpanningRole)) {
                // A row without a label (a check box under the fields) starts where they do.
                auto* spacer = new QWidget(form->parentWidget());
                spacer->setFixedSize(width, 0);
                form->setWidget(row, QFormLayout::LabelRole, spacer);
            }
        }
    }
}

void LookAsClose(QPushButton* button)
{
    GrLookAsClose(button);
}

}  // namespace dialog_layout
