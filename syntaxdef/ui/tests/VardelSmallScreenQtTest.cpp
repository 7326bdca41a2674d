// Vardel on an 800 x 600 screen with a 12-point desktop font: it fits with the section buttons
// under their fields, every text whole.
#include "VardelScreenFit.h"
#include "grlib/ui/testing/GrSmallScreen.h"

class VardelSmallScreenQtTest : public QObject {
    Q_OBJECT
private slots:
    void DialogOpensInsideTheWorkArea() { CheckVardelOnScreen(QSize(800, 600), VardelFit::ButtonsUnder); }
};

GR_SMALL_SCREEN_TEST_MAIN(VardelSmallScreenQtTest, 800, 600, 12)
#include "VardelSmallScreenQtTest.moc"
