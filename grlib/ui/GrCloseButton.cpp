/*
 * Asks the button's own style for the hint and the picture, so a style set on one button counts.
 */
#include "grlib/ui/GrCloseButton.h"

#include <QPushButton>
#include <QStyle>

void GrLookAsClose(QPushButton* button)
{
    button->setText(QStringLiteral("&Close"));
    QStyle* style = button->style();
    if (style->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, button))
        button->setIcon(style->standardIcon(QStyle::SP_DialogCloseButton, nullptr, button));
}
