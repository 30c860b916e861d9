// TRadioGroup on a QGroupBox with a QButtonGroup.
#include "grid/demo/RadioGroup.h"

#include "platform/vcl/EventGuard.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace qeldemo {

// Lays out one radio button per item, filling each column downwards, and gives each button its
// item index as group id, so that checkedId serves directly as ItemIndex. User clicks reach
// OnClick through idClicked, which setChecked does not emit, so SetItemIndex stays silent.
TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setVerticalSpacing(2);
    // Rounds up: 5 items in 2 columns give (5 + 1) / 2 = 3 rows, so item 3 goes to row 0 of column
    // 1.
    const int perColumn = (int(items.size()) + columns - 1) / std::max(columns, 1);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        layout->addWidget(button, perColumn > 0 ? i % perColumn : 0, perColumn > 0 ? i / perColumn : 0);
        buttons_ << button;
    }
    connect(group_, &QButtonGroup::idClicked, this, [this](int) {
        vcl::GuardEvent([this] {
            if (OnClick)
                OnClick();
        });
    });
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

void TRadioGroup::SetItemIndex(int index)
{
    // value gives null for an index out of range, so any such index clears the group just as -1
    // does.
    if (QRadioButton* button = buttons_.value(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last button by itself.
    group_->setExclusive(false);
    for (QRadioButton* button : buttons_)
        button->setChecked(false);
    group_->setExclusive(true);
}

}  // namespace qeldemo
