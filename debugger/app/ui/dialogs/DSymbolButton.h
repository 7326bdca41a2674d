#pragma once
#include <QToolButton>

#include <string>

class DDialogContext;

// The small button beside an address or expression field that picks a symbol from the symbol list
// ("Select Symbol"). Every such field in the debugger has one, with the same picture: a list of
// names, the letters A, B and C each followed by a line.
class DSymbolButton : public QToolButton {
    Q_OBJECT
public:
    DSymbolButton(DDialogContext& frame, QWidget* parent);

    // Runs Select Symbol; true when a symbol was chosen (its qualified name in `name`), and then
    // `picked` is emitted too.
    bool Pick(std::string& name);

    // The picture, drawn in the palette's text colour.
    static QIcon Icon(const QFont& font, const QPalette& palette);

signals:
    void picked(const QString& qualifiedName);

protected:
    void changeEvent(QEvent* event) override;

private:
    DDialogContext& m_frame;
};
