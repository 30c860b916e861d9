// The page notebook.
#include "platform/vcl/Notebook.h"

namespace vcl {

TNotebook::TNotebook(QWidget* parent) : QStackedWidget(parent) {}

TNotebook::~TNotebook() = default;

}  // namespace vcl
