// The sign of life of a print on the printer: a progress dialog naming the page being printed
// and the pages in all, with a Cancel button, under an arrow-and-hourglass cursor.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace zebgrid {

class PrintProgress {
public:
    // The pages from .. to of a print of total pages; the dialog is modal over owner's window.
    PrintProgress(QWidget* owner, const QString& title, int from, int to, int total);
    ~PrintProgress();
    PrintProgress(const PrintProgress&) = delete;
    PrintProgress& operator=(const PrintProgress&) = delete;

    // A page starts. Both take the user's input (now and then between rows) and raise EAbort
    // once Cancel was pressed.
    void Page(int page);
    void Row();

private:
    void takeInput();
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer sinceInput_;
    int from_, total_;
    int savedCursor_;
};

}  // namespace zebgrid
