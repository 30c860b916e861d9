// The recording servers: every object logs into the factory that made it.
#include "platform/office/RecordingServers.h"

namespace office {

namespace {

class TRecordingSheet : public TWorksheet {
public:
    explicit TRecordingSheet(TRecordingServers& log) : log_(log) {}
    QString UsedRangeAddress() override
    {
        log_.Call(QStringLiteral("Sheet.UsedRange.Address"));
        return log_.UsedRange;
    }
    TValueArray RangeValue(const QString& address) override
    {
        log_.Call(QStringLiteral("Sheet.Range(%1).Value").arg(address));
        TRangeAddress range;
        if (!ParseRangeAddress(address, range))
            throw EOleException("Range(" + address.toStdString() + ") is no range");
        TValueArray values(std::size_t(range.Rows()), std::vector<TCellValue>(std::size_t(range.Columns())));
        for (int r = 0; r < range.Rows(); ++r)
            for (int c = 0; c < range.Columns(); ++c) {
                const std::size_t row = std::size_t(range.FirstRow - 1 + r),
                                  column = std::size_t(range.FirstColumn - 1 + c);
                if (row < log_.Sheet.size() && column < log_.Sheet[row].size())
                    values[std::size_t(r)][std::size_t(c)] = log_.Sheet[row][column];
            }
        return values;
    }
    void SetRangeValue(const QString& address, const TValueArray& values) override
    {
        log_.Call(QStringLiteral("Sheet.Range(%1).Value := %2").arg(address, TRecordingServers::Show(values)));
    }

private:
    TRecordingServers& log_;
};

class TRecordingWorkbook : public TWorkbook {
public:
    explicit TRecordingWorkbook(TRecordingServers& log) : log_(log), sheet_(log) {}
    TWorksheet& ActiveSheet() override
    {
        log_.Call(QStringLiteral("Workbook.ActiveSheet"));
        return sheet_;
    }
    TWorksheet& WorkSheetsAdd() override
    {
        log_.Call(QStringLiteral("Workbook.WorkSheets.Add"));
        return sheet_;
    }
    void SaveAs(const QString& fileName) override { log_.Call(QStringLiteral("Workbook.SaveAs(%1)").arg(fileName)); }
    void Close(bool saveChanges) override
    {
        log_.Call(QStringLiteral("Workbook.Close(SaveChanges=%1)").arg(saveChanges ? "True" : "False"));
    }

private:
    TRecordingServers& log_;
    TRecordingSheet sheet_;
};

class TRecordingExcel : public TSpreadsheetServer {
public:
    explicit TRecordingExcel(TRecordingServers& log) : log_(log), book_(log) {}
    TWorkbook& WorkBooksOpen(const QString& fileName) override
    {
        log_.Call(QStringLiteral("WorkBooks.Open(%1)").arg(fileName));
        return book_;
    }
    TWorkbook& WorkBooksAdd() override
    {
        log_.Call(QStringLiteral("WorkBooks.Add"));
        return book_;
    }
    void Quit() override { log_.Call(QStringLiteral("Excel.Quit")); }

private:
    TRecordingServers& log_;
    TRecordingWorkbook book_;
};

class TRecordingTable : public TWordTable {
public:
    explicit TRecordingTable(TRecordingServers& log) : log_(log) {}
    void CellInsertAfter(int row, int column, const QString& text) override
    {
        log_.Call(QStringLiteral("Cell(%1,%2).Range.InsertAfter(%3)").arg(row).arg(column).arg(text));
    }
    void CellSetAlignment(int row, int column, TParagraphAlignment alignment) override
    {
        log_.Call(QStringLiteral("Cell(%1,%2).Range.ParagraphFormat.Alignment := %3")
                      .arg(row)
                      .arg(column)
                      .arg(int(alignment)));
    }

private:
    TRecordingServers& log_;
};

class TRecordingDocument : public TWordDocument {
public:
    explicit TRecordingDocument(TRecordingServers& log) : log_(log), table_(log) {}
    TWordTable& TablesAdd(int start, int end, int numRows, int numColumns) override
    {
        log_.Call(QStringLiteral("Document.Tables.Add(Range(start=%1, end=%2), numrows=%3, numcolumns=%4)")
                      .arg(start)
                      .arg(end)
                      .arg(numRows)
                      .arg(numColumns));
        return table_;
    }
    void SaveAs(const QString& fileName) override { log_.Call(QStringLiteral("Document.SaveAs(%1)").arg(fileName)); }

private:
    TRecordingServers& log_;
    TRecordingTable table_;
};

class TRecordingWord : public TWordServer {
public:
    explicit TRecordingWord(TRecordingServers& log) : log_(log), document_(log) {}
    TWordDocument& DocumentsAdd() override
    {
        log_.Call(QStringLiteral("Documents.Add"));
        return document_;
    }
    void Quit() override { log_.Call(QStringLiteral("Word.Quit")); }

private:
    TRecordingServers& log_;
    TRecordingDocument document_;
};

}  // namespace

void TRecordingServers::Call(const QString& call)
{
    Log.append(call);
    if (FailAt == int(Log.size()))
        throw EOleException((call + QStringLiteral(" failed")).toStdString());
}

QString TRecordingServers::Show(const TValueArray& values)
{
    QStringList rows;
    for (const auto& row : values) {
        QStringList cells;
        for (const auto& cell : row)
            cells.append(VarToStr(cell, rtl::TFormatSettings::Classic()));
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows.join(QLatin1Char(';'));
}

std::unique_ptr<TSpreadsheetServer> TRecordingServers::CreateSpreadsheetServer(const QString& className)
{
    Log.append(QStringLiteral("CreateOleObject(%1)").arg(className));
    if (FailAt == int(Log.size()))
        return nullptr;
    return std::make_unique<TRecordingExcel>(*this);
}

std::unique_ptr<TWordServer> TRecordingServers::CreateWordServer(const QString& className)
{
    Log.append(QStringLiteral("CreateOleObject(%1)").arg(className));
    if (FailAt == int(Log.size()))
        return nullptr;
    return std::make_unique<TRecordingWord>(*this);
}

}  // namespace office
