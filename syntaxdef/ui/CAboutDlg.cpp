/*
 * Lays out the enlarged icon beside the text from kAboutText, with OK below, entirely in the
 * constructor; OK ends the dialog through accept.
 */
#include "syntaxdef/ui/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "syntaxdef/ui/VardelIcon.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Vardel"));

    auto* icon = new QLabel(this);
    // Twice the style's large icon: 32 pixels become 64.
    const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize) * 2;
    icon->setPixmap(VardelIcon().pixmap(iconSize, iconSize));
    auto* text = new QLabel(QString::fromLatin1(kAboutText), this);
    text->setObjectName(QStringLiteral("aboutText"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    row->addWidget(text, 1, Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // The window takes the size its contents ask for and cannot be resized, so a longer text
    // widens it by itself.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
