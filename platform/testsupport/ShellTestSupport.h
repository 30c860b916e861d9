// Fixtures for the shell tests: files in a temporary folder, prompts that answer from a script.
#pragma once

#include "platform/shell/ShellFileOperation.h"
#include "platform/shell/ShellVolumes.h"
#include "platform/testsupport/FolderSnapshot.h"
#include "platform/testsupport/TempDir.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <deque>
#include <filesystem>

namespace shelltest {

inline QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

using testsupport::bytesOf;
using testsupport::snapshot;

// Answers confirmations in order (Yes when the script runs out) and keeps every text shown.
struct ScriptedPrompts {
    std::deque<bool> answers;
    QStringList questions;
    QStringList errors;

    shell::OperationPrompts prompts()
    {
        return {[this](const QString& question) {
                    questions << question;
                    if (answers.empty())
                        return true;
                    bool answer = answers.front();
                    answers.pop_front();
                    return answer;
                },
                [this](const QString& message) { errors << message; },
                {}};
    }
};

// Volumes rooted in a test folder.
class FakeVolumes : public shell::VolumeSource {
public:
    QList<shell::Volume> list;
    QList<shell::Volume> volumes() const override { return list; }
};

}  // namespace shelltest
