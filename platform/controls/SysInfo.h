// TSysInfo: a dialog with this machine's facts: system, kernel, processor, memory, disk.
//
// Stands in for the freeware TSysInfo, which showed the Windows resources (free memory, GDI and
// user resources). Linux has no such resource heaps; the dialog shows what the system reports
// instead (/proc/meminfo, the root volume, the processor count).
#pragma once

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QDialog;

namespace controls {

class TSysInfo : public QObject {
public:
    explicit TSysInfo(QObject* parent = nullptr);

    // The facts shown, as (name, value) lines.
    static std::vector<std::pair<QString, QString>> Facts();
    // The dialog, not yet shown (owned by the caller).
    QDialog* CreateDialog(QWidget* parent) const;
    // Shows it modally.
    void Execute(QWidget* parent = nullptr) const;
};

}  // namespace controls
