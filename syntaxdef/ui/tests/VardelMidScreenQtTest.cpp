// Vardel on a 1024 x 768 screen with a 12-point desktop font: it fits with each section button
// beside its field, every text whole.
#include "VardelScreenFit.h"
#include "grlib/ui/testing/GrSmallScreen.h"

class VardelMidScreenQtTest : public QObject {
    Q_OBJECT
private slots:
    void DialogOpensInsideTheWorkArea() { CheckVardelOnScreen(QSize(1024, 768), VardelFit::ButtonsBeside); }
};

GR_SMALL_SCREEN_TEST_MAIN(VardelMidScreenQtTest, 1024, 768, 12)
#include "VardelMidScreenQtTest.moc"
