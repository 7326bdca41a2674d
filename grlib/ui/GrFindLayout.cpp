/*
 * Builds the widget skeleton of a find dialog and hands back pointers to its parts;
 * GrMakeFindLayout() has to run first, because GrAddFindDirection() finds the dialog and the
 * groups row through the struct it filled.
 */
#include "grlib/ui/GrFindLayout.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

GrFindLayout GrMakeFindLayout(QDialog& dialog)
{
    GrFindLayout made;
    auto* layout = new QHBoxLayout(&dialog);
    made.column = new QVBoxLayout;
    made.fields = new QFormLayout;
    made.column->addLayout(made.fields);
    made.groups = new QHBoxLayout;
    made.options = new QGroupBox(QStringLiteral("Options"), &dialog);
    made.optionList = new QVBoxLayout(made.options);
    made.groups->addWidget(made.options, 1);
    made.column->addLayout(made.groups);
    // Takes up the spare height so the form and groups stay at the top; what is appended to the
    // column later lands below it.
    made.column->addStretch(1);
    layout->addLayout(made.column, 1);
    made.buttons = new QDialogButtonBox(Qt::Vertical, &dialog);
    layout->addWidget(made.buttons);
    return made;
}

QGroupBox* GrAddFindDirection(GrFindLayout& layout, QRadioButton* up, QRadioButton* down)
{
    auto* direction = new QGroupBox(QStringLiteral("Direction"), layout.options->parentWidget());
    auto* buttons = new QHBoxLayout(direction);
    // Radio buttons exclude one another among siblings, so both need this box as their parent.
    up->setParent(direction);
    down->setParent(direction);
    buttons->addWidget(up);
    buttons->addWidget(down);
    layout.groups->addWidget(direction);
    return direction;
}
