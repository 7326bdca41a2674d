#pragma once
#include <QComboBox>

#include <cstdint>

// A drop-down list of the 19 lexer colours in table order: each item's text is the colour's
// name, its data the colour number. It draws its items itself, in one of two modes: a swatch in
// the left quarter with the name beside it, or the whole item filled with the colour (the names
// stay the items' texts, for the tooltip and for finding an item by typing).
class CColorCombo : public QComboBox {
    Q_OBJECT
public:
    enum class Mode { Swatch, Fill };

    explicit CColorCombo(Mode mode, QWidget* parent = nullptr);

    Mode DrawMode() const { return m_mode; }
    // The selected item's colour number; 0 when nothing is selected.
    std::uint8_t SelectedColour() const;
    // -1 when nothing is selected.
    int SelectedNumber() const;
    // Selects the item of colour `number`; with no such item the selection stays.
    void SelectColour(int number);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Fill();
    void ShowNameAsTooltip();

    Mode m_mode;
};
