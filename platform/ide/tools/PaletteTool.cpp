// palette: lists what component package libraries put on the palette.
//
//   palette LIBRARY...
// One block per library: its file name, then one line per class with the page, the class,
// "visual" or "non-visual", and the size of its palette bitmap. Exit status 1 when a library
// cannot be loaded (the reason goes to standard error); the others are still listed.
#include "platform/ide/Package.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList libraries = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (libraries.isEmpty()) {
        err << "usage: palette LIBRARY...\n";
        return 2;
    }
    int status = 0;
    for (const QString& library : libraries) {
        try {
            ide::TPackage package = ide::TPackage::Load(library);
            out << package.Name() << '\n';
            for (const ide::TPaletteEntry& e : package.Entries()) {
                const QImage bitmap = e.Bitmap();
                out << "  " << qSetFieldWidth(10) << Qt::left << e.Page << qSetFieldWidth(16) << e.Class.ClassName
                    << qSetFieldWidth(12) << (e.Class.Visual ? "visual" : "non-visual") << qSetFieldWidth(0)
                    << (bitmap.isNull() ? QStringLiteral("no bitmap")
                                        : QStringLiteral("bitmap %1x%2").arg(bitmap.width()).arg(bitmap.height()))
                    << '\n';
            }
        } catch (const ide::EPackageError& e) {
            out.flush();
            err << "palette: " << QString::fromStdString(e.Message()) << '\n';
            status = 1;
        }
    }
    return status;
}
