// TAboutProperty: the property editor of the explorer controls' About property.
//
// The inspector shows the row "(About)" with a dialog button that cannot be typed over; the
// button shows a message naming the controls and their version. Register puts the editor into
// the development environment's registry (platform/ide) for properties named About of type
// TAboutProperty*, as a design-time package of the controls would.
#pragma once

#include "platform/ide/PropertyEditors.h"

#include <QMetaType>

namespace vorn {
class TAboutProperty;
}
Q_DECLARE_OPAQUE_POINTER(vorn::TAboutProperty*)

namespace vorn {

class TAboutProperty : public ide::TPropertyEditor {
public:
    void Edit() override;
    ide::TPropertyAttributes GetAttributes() const override;
    QString GetValue() const override;

    // The message Edit shows.
    static QString AboutText();
    // Registers the editor for the About properties.
    static void Register();
};

}  // namespace vorn
