// QELEdit: a small framed button control, a single-line edit with that button inside its right
// edge (an ellipsis edit), and a unit edit whose button opens a menu of units and which shows
// the chosen unit between the text and the button.
#pragma once

#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Types.h"

#include <QPointer>
#include <QStringList>
#include <QToolButton>
#include <functional>

namespace zebgrid {

class TEditButton : public QWidget {
    Q_OBJECT
public:
    explicit TEditButton(QWidget* parent);

    QString ButtonCaption() const { return button_->text(); }
    void SetButtonCaption(const QString& value) { button_->setText(value); }
    QIcon Glyph() const { return button_->icon(); }
    void SetGlyph(const QIcon& value) { button_->setIcon(value); }
    // The control that takes the focus after a click.
    QWidget* FocusControl() const { return focusControl_; }
    void SetFocusControl(QWidget* value) { focusControl_ = value; }
    QToolButton* SpeedButton() const { return button_; }

    std::function<void(QObject* Sender)> OnClick;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void released();
    QToolButton* button_;
    QPointer<QWidget> focusControl_;
};

class TEditBtn : public vcl::TCustomEdit {
    Q_OBJECT
public:
    explicit TEditBtn(QWidget* parent = nullptr);

    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool value) { editorEnabled_ = value; }
    bool RightAlign() const { return rightAlign_; }
    void SetRightAlign(bool value);
    QString ButtonCaption() const { return button_->ButtonCaption(); }
    void SetButtonCaption(const QString& value) { button_->SetButtonCaption(value); }
    QIcon Glyph() const { return button_->Glyph(); }
    void SetGlyph(const QIcon& value) { button_->SetGlyph(value); }
    // Room kept free left of the button.
    int UnitSpace() const { return unitSpace_; }
    void SetUnitSpace(int value);
    TEditButton* Button() const { return button_; }

    // The button's click; fires OnClickBtn with the inner button as the sender.
    virtual void ButtonClick(QObject* Sender);
    std::function<void(QObject* Sender)> OnClickBtn;

protected:
    bool CanPasteOrCut() const override { return editorEnabled_ && !isReadOnly(); }
    void resizeEvent(QResizeEvent* e) override;
    // The text ends this many pixels before the right edge.
    void layoutButton();

private:
    TEditButton* button_;
    int unitSpace_ = 0;
    bool rightAlign_ = false;
    bool editorEnabled_ = true;
};

class TUnitEditBtn : public TEditBtn {
    Q_OBJECT
public:
    explicit TUnitEditBtn(QWidget* parent = nullptr);

    const QString& UnitID() const { return unitID_; }
    void SetUnitID(const QString& value);
    const QStringList& Units() const { return units_; }
    void SetUnits(const QStringList& value) { units_ = value; }

    // Opens the menu of units below the button; a chosen entry becomes the UnitID.
    void ButtonClick(QObject* Sender) override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString unitID_;
    QStringList units_;
};

}  // namespace zebgrid
