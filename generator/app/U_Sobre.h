// The About box (TFrm_Sobre) and the splash form shown while the program starts (TFrm_Abertura).
#pragma once

#include <QDialog>
#include <QFrame>

class QLabel;
class QPushButton;

namespace controls {
class TLabelEffect;
class TMSOfficeCaption;
class TRxGIFAnimator;
}  // namespace controls

namespace tavirexo {

class TFrm_Sobre : public QDialog {
public:
    explicit TFrm_Sobre(QWidget* parent = nullptr);

    // The texts of an English run.
    void ApplyEnglishTexts();

    controls::TMSOfficeCaption* MSOfficeCaption1;
    QLabel* Image1;
    controls::TRxGIFAnimator* RxGIFAnimator1;
    controls::TLabelEffect* LabelEffect1;  // product line
    controls::TLabelEffect* LabelEffect2;  // "Produzido no Brasil"
    QPushButton* BitBtn1;

protected:
    // The OK button is the cancel button too: Escape presses it.
    void keyPressEvent(QKeyEvent* event) override;
};

class TFrm_Abertura : public QWidget {
public:
    explicit TFrm_Abertura(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* Image1;
    controls::TRxGIFAnimator* RxGIFAnimator1;
    controls::TLabelEffect* LabelEffect1;
};

}  // namespace tavirexo
