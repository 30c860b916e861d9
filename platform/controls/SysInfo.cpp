// TSysInfo: facts from QSysInfo, /proc/meminfo and QStorageInfo in a small form.
#include "platform/controls/SysInfo.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace controls {

namespace {

// "MemTotal:  16318412 kB" -> megabytes, or -1.
qint64 memInfoMegabytes(const QByteArray& text, const QByteArray& key)
{
    for (const QByteArray& line : text.split('\n')) {
        // The colon is part of the match, so a longer name that merely starts with the key is
        // passed over. The first matching line decides the result, even when its number cannot be
        // read.
        if (!line.startsWith(key + ':'))
            continue;
        // simplified() strips the padding and leaves single blanks, so the number is the first
        // part: "16318412 kB" gives 16318412, and 16318412 / 1024 is 15935 whole megabytes.
        QList<QByteArray> parts = line.mid(key.size() + 1).simplified().split(' ');
        bool ok = false;
        const qint64 kb = parts.value(0).toLongLong(&ok);
        return ok ? kb / 1024 : -1;
    }
    return -1;
}

QString megabytes(qint64 mb) { return mb < 0 ? QStringLiteral("?") : QStringLiteral("%1 MB").arg(mb); }

}  // namespace

TSysInfo::TSysInfo(QObject* parent) : QObject(parent) {}

std::vector<std::pair<QString, QString>> TSysInfo::Facts()
{
    std::vector<std::pair<QString, QString>> facts;
    facts.emplace_back("System", QSysInfo::prettyProductName());
    facts.emplace_back("Kernel", QSysInfo::kernelType() + ' ' + QSysInfo::kernelVersion());
    facts.emplace_back("Processor", QSysInfo::currentCpuArchitecture());
    facts.emplace_back("Processors", QString::number(QThread::idealThreadCount()));
    QFile meminfo("/proc/meminfo");
    // When the file cannot be opened the text is empty, both lookups return -1 and megabytes()
    // shows "?" for them; the other facts are not affected.
    QByteArray text = meminfo.open(QIODevice::ReadOnly) ? meminfo.readAll() : QByteArray();
    facts.emplace_back("Memory", megabytes(memInfoMegabytes(text, "MemTotal")));
    facts.emplace_back("Free memory", megabytes(memInfoMegabytes(text, "MemAvailable")));
    QStorageInfo root = QStorageInfo::root();
    facts.emplace_back("Disk /", megabytes(root.bytesTotal() / (1024 * 1024)));
    facts.emplace_back("Free disk /", megabytes(root.bytesAvailable() / (1024 * 1024)));
    facts.emplace_back("Host", QSysInfo::machineHostName());
    return facts;
}

QDialog* TSysInfo::CreateDialog(QWidget* parent) const
{
    // With a parent, Qt also deletes the dialog along with that parent. A caller that deletes it
    // earlier is fine, since a destroyed child leaves its parent's list.
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle("System Information");
    auto* layout = new QVBoxLayout(dialog);
    auto* form = new QFormLayout;
    for (const auto& [name, value] : Facts()) {
        auto* label = new QLabel(value);
        // The fact's name becomes the object name, so the label with its value can be found by it.
        label->setObjectName(name);
        form->addRow(name + ':', label);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    return dialog;
}

void TSysInfo::Execute(QWidget* parent) const
{
    // Deletes the dialog as soon as exec() returns; otherwise each call would leave a hidden
    // dialog behind until the parent goes.
    const std::unique_ptr<QDialog> dialog(CreateDialog(parent));
    dialog->exec();
}

}  // namespace controls
