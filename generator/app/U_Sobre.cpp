// About box and splash form: picture, animation, 3-D product line.
#include "generator/app/U_Sobre.h"

#include "platform/controls/GifAnimator.h"
#include "platform/controls/LabelEffect.h"
#include "platform/controls/OfficeCaption.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

// The pictures live in the library's resources; a static library must register them itself.
static void initResources() { Q_INIT_RESOURCE(tavirexo); }

namespace tavirexo {

namespace {

// The parent owns the returned label through Qt's object tree, so a form keeps the pointer without
// deleting it.
QLabel* picture(QWidget* parent, const QRect& bounds)
{
    // This has to come before the ":/" path is read; with the resources unregistered the pixmap
    // would be null and the label empty.
    initResources();
    auto* image = new QLabel(parent);
    image->setObjectName("Image1");
    // The aspect ratio is kept, so a picture that is not square is smaller than the label on one
    // side instead of being stretched to fill it.
    image->setPixmap(
        QPixmap(":/tavirexo/tavirexo.png").scaled(bounds.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->setGeometry(bounds);
    return image;
}

// Does not register the resources itself. It relies on picture() having run before it, and both
// forms call the two in that order.
controls::TRxGIFAnimator* animation(QWidget* parent, const QRect& bounds)
{
    auto* gif = new controls::TRxGIFAnimator(parent);
    gif->setObjectName("RxGIFAnimator1");
    gif->SetLoop(true);
    gif->LoadFromFile(":/tavirexo/tavirexo.gif");
    gif->setGeometry(bounds);
    return gif;
}

controls::TLabelEffect* label3d(QWidget* parent, const QString& text, const QRect& bounds, int pointSize)
{
    auto* label = new controls::TLabelEffect(parent);
    label->setText(text);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    label->setGeometry(bounds);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// Everything under the caption bar is placed relative to `top`, so a change of the bar's height
// moves the contents and the form's size together. The OK button ends at top + 157, five pixels
// above the bottom edge.
TFrm_Sobre::TFrm_Sobre(QWidget* parent) : QDialog(parent)
{
    setObjectName("Frm_Sobre");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const int top = controls::TMSOfficeCaption::kBarHeight;
    setFixedSize(265, 162 + top);
    MSOfficeCaption1 = new controls::TMSOfficeCaption(this);
    MSOfficeCaption1->setObjectName("MSOfficeCaption1");
    MSOfficeCaption1->setGeometry(0, 0, 265, top);
    MSOfficeCaption1->SetAppName("Sobre o");
    MSOfficeCaption1->SetCaption("Tavirexo");
    MSOfficeCaption1->SetCompanyText("-");

    Image1 = picture(this, QRect(10, top + 10, 64, 64));
    RxGIFAnimator1 = animation(this, QRect(190, top + 18, 48, 48));
    LabelEffect1 = label3d(this, QString::fromUtf8("Tavirexo versão 1.2"), QRect(10, top + 80, 245, 24), 11);
    LabelEffect1->setObjectName("LabelEffect1");
    LabelEffect2 = label3d(this, "Produzido no Brasil", QRect(10, top + 104, 245, 22), 9);
    LabelEffect2->setObjectName("LabelEffect2");

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(95, top + 132, 75, 25);
    BitBtn1->setDefault(true);
    // The value 1 is QDialog::Accepted, so a modal caller sees the same result from a click and
    // from Escape.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(1); });
}

// QDialog by itself would reject on Escape and return 0. Clicking the button instead gives the
// accepted result; Escape with a modifier and other keys keep the base class's handling.
void TFrm_Sobre::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BitBtn1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The constructor sets the Portuguese texts, so this is called after it and replaces them in
// place. Positions and sizes stay, which means a new text must fit the bounds chosen there.
void TFrm_Sobre::ApplyEnglishTexts()
{
    MSOfficeCaption1->SetAppName("About ");
    MSOfficeCaption1->SetCaption("Tavirexo version 1.2");
    MSOfficeCaption1->SetCompanyText("-");
    LabelEffect1->setText("Tavirexo version 1.2");
    LabelEffect2->setText("Made in Brazil");
}

TFrm_Abertura::TFrm_Abertura(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("Frm_Abertura");
    setFixedSize(273, 134);
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(0, 0, 273, 134);
    // The children belong to the panel, so their bounds are relative to it; it covers the whole
    // form from 0, 0.
    Image1 = picture(Panel1, QRect(12, 12, 80, 80));
    RxGIFAnimator1 = animation(Panel1, QRect(210, 22, 48, 48));
    LabelEffect1 = label3d(Panel1, QString::fromUtf8("Tavirexo versão 1.2"), QRect(12, 98, 249, 26), 12);
    // There may be no primary screen, and then the position is left to the window system. On an
    // available area of 1920 x 1080 at the origin, the centre 959, 539 less 136, 66 puts the
    // corner at 823, 473.
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

}  // namespace tavirexo
