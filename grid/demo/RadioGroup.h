// TRadioGroup: the class library's radio group, a captioned frame of exclusive radio buttons in
// columns, with ItemIndex naming the checked one (-1 for none) and OnClick after a user's choice.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QRadioButton;

namespace qeldemo {

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent = nullptr);

    int ItemIndex() const;
    // Checks item index; -1 unchecks every item. Fires no OnClick, as in the class library.
    void SetItemIndex(int index);
    int Count() const { return int(buttons_.size()); }
    QRadioButton* Button(int index) const { return buttons_.value(index); }

    // After the user checks an item.
    std::function<void()> OnClick;

private:
    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
};

}  // namespace qeldemo
