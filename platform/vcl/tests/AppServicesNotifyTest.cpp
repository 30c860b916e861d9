// TGuardedApplication: an exception that escapes an event handler ends in the sink, and the
// event loop goes on. Its own program: the application object is the one under test.
#include "platform/vcl/AppServices.h"

#include "platform/rtl/Exceptions.h"

#include <QEvent>
#include <QObject>
#include <gtest/gtest.h>

using namespace vcl;

namespace {
class Throwing : public QObject {
public:
    int seen = 0;
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++seen;
        throw rtl::EInOutError("Cannot open file: test.txt");
    }
};
}  // namespace

TEST(GuardedApplication, EscapingExceptionsGoToTheSink)
{
    int argc = 1;
    char name[] = "appservices_notify";
    char* argv[] = {name, nullptr};
    TGuardedApplication app(argc, argv);
    RecordingAppServices rec;
    ScopedAppServices scope(rec);
    Throwing target;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &event));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(target.seen, 2);
    EXPECT_EQ(rec.Messages(), (QStringList{"Cannot open file: test.txt.", "Cannot open file: test.txt."}));
}
