/*
 * Lets the user edit a pane's font and colours in modal dialogs and changes the settings only
 * after OK. The font dialog works on its own widgets: every change of face or size redraws the
 * sample, and ApplyTo() carries the result into the settings. The colour path has no class of its
 * own; GrEditColor() runs the dialog that GrMakeColorDialog() prepares and stores the chosen
 * colour itself.
 */
#include "grlib/ui/GrFontColorDialogs.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrPaneFont.h"

GrFontDialog::GrFontDialog(const GrFontAndColor& settings, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(GrTextToQt(settings.Section()));
    m_face = new QFontComboBox(this);
    m_face->setFontFilters(QFontComboBox::MonospacedFonts);
    m_face->setEditable(false);
    m_face->setCurrentFont(GrPaneFont(settings));
    m_size = new QSpinBox(this);
    m_size->setRange(4, 72);
    m_size->setSuffix(tr(" pt"));
    // A size of zero or less would be clamped to 4 by the spin box, so the default size takes its
    // place.
    m_size->setValue(settings.PointSize() > 0 ? settings.PointSize() : GrFontAndColor::kDefaultPointSize);
    m_sample = new QLabel(this);
    m_sample->setText(QStringLiteral("0123456789 ABCDEF abcdef\nMOV A,#0FFh ; 8051"));
    m_sample->setFrameShape(QFrame::StyledPanel);
    m_sample->setAutoFillBackground(true);
    m_sample->setBackgroundRole(QPalette::Base);
    m_sample->setMargin(fontMetrics().horizontalAdvance(QLatin1Char('0')));
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    auto* faceLabel = new QLabel(tr("&Font:"), this);
    faceLabel->setBuddy(m_face);
    auto* sizeLabel = new QLabel(tr("&Size:"), this);
    sizeLabel->setBuddy(m_size);
    form->addRow(faceLabel, m_face);
    form->addRow(sizeLabel, m_size);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_sample, 1);
    layout->addWidget(m_buttons);

    // Connected after the boxes have their first values, so filling them does not redraw the
    // sample; the direct call below draws it once.
    connect(m_face, &QFontComboBox::currentFontChanged, this, [this] { ShowSample(); });
    connect(m_size, qOverload<int>(&QSpinBox::valueChanged), this, [this] { ShowSample(); });
    ShowSample();
}

QString GrFontDialog::FaceName() const
{
    return m_face->currentFont().family();
}

int GrFontDialog::PointSize() const
{
    return m_size->value();
}

void GrFontDialog::ShowSample()
{
    m_sample->setFont(GrPaneFont(GrTextFromQt(FaceName()), PointSize()));
    // Room for the largest size, so that the dialog does not jump while the size changes.
    QFont largest = m_sample->font();
    // Room is kept for 72 / 3 = 24 points: two lines, as the sample text has, plus the margin
    // above and below.
    largest.setPointSize(m_size->maximum() / 3);
    const QFontMetrics metrics(largest);
    m_sample->setMinimumHeight(metrics.lineSpacing() * 2 + 2 * m_sample->margin());
}

void GrFontDialog::ApplyTo(GrFontAndColor& settings) const
{
    settings.SetFont(GrTextFromQt(FaceName()), PointSize());
}

int GrEditFont(GrFontAndColor& settings, QWidget* parent)
{
    GrFontDialog dialog(settings, parent);
    const int result = dialog.exec();
    if (result == QDialog::Accepted)
        dialog.ApplyTo(settings);
    return result;
}

int GrEditColor(GrFontAndColor& settings, int index, QWidget* parent)
{
    // Owned here although it may also have a parent: deleting a child takes it off its parent's
    // list, so it is not deleted twice.
    std::unique_ptr<QColorDialog> dialog(GrMakeColorDialog(settings, index, parent));
    if (!dialog)
        return QDialog::Rejected;
    const int result = dialog->exec();
    // selectedColor() holds a colour only once the dialog was accepted, so it is read in this
    // branch alone.
    if (result == QDialog::Accepted)
        settings.SetColor(index, GrFromQColor(dialog->selectedColor()));
    return result;
}

// The caller has to delete the dialog, or leave that to `parent` if there is one.
QColorDialog* GrMakeColorDialog(const GrFontAndColor& settings, int index, QWidget* parent)
{
    if (!settings.HasColor(index))
        return nullptr;
    auto* dialog = new QColorDialog(GrToQColor(settings.GetColor(index)), parent);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setWindowTitle(GrTextToQt(settings.ColorDialogCaption(index)));
    return dialog;
}
