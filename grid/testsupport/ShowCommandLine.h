// The command line of a show program: --help, the options it adds and up to a number of
// arguments. An unknown option or an argument too many ends the program with a message and
// exit status 1, so a mistyped option never becomes the name of a file written.
#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zebtest {

struct ShowArgument {
    QString name;
    QString description;
};

// Ends the program as an unknown option does: the message, the usage, status 1.
[[noreturn]] inline void ShowUsageError(const QCommandLineParser& parser, const QString& message)
{
    std::fprintf(stderr, "%s\n\n%s", qPrintable(message), qPrintable(parser.helpText()));
    std::exit(1);
}

// The arguments given (at most arguments.size()); options are read from parser afterwards.
inline QStringList ShowArguments(QCommandLineParser& parser, const QCoreApplication& app, const QString& description,
                                 const std::vector<ShowArgument>& arguments = {})
{
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    for (const ShowArgument& argument : arguments)
        parser.addPositionalArgument(argument.name, argument.description, QStringLiteral("[%1]").arg(argument.name));
    parser.process(app);
    QStringList given = parser.positionalArguments();
    if (given.size() > qsizetype(arguments.size()))
        ShowUsageError(parser, QStringLiteral("Unexpected argument '%1'.").arg(given[qsizetype(arguments.size())]));
    return given;
}

}  // namespace zebtest
