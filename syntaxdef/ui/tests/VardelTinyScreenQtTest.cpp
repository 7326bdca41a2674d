// Vardel on a 640 x 480 screen with a 12-point desktop font: too small for all of it even with the
// section buttons under their fields, so its controls scroll, every text whole and in reach.
#include "VardelScreenFit.h"
#include "grlib/ui/testing/GrSmallScreen.h"

class VardelTinyScreenQtTest : public QObject {
    Q_OBJECT
private slots:
    void DialogOpensInsideTheWorkArea() { CheckVardelOnScreen(QSize(640, 480), VardelFit::ButtonsUnderScroll); }
};

GR_SMALL_SCREEN_TEST_MAIN(VardelTinyScreenQtTest, 640, 480, 12)
#include "VardelTinyScreenQtTest.moc"
