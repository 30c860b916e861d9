// The window's file error texts in Portuguese.
#include "generator/app/FileErrors.h"

#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <cstring>

namespace tavirexo {

namespace {

// Turns English file error lines into Portuguese just before a box shows them.
// TPortugueseFileErrorServices stands in front of the application services it finds in force and
// hands message and exception texts to PortugueseFileErrors, which works line by line. A line is
// recognised by its opening words; the file name is copied as it stands, and a line that fits no
// pattern comes back unchanged. A system reason at the end is first traced back to its error
// number, and the number then selects the Portuguese phrase.
struct TPhrase {
    const char* english;
    const char* portuguese;
};

// The operations of the file error texts the window can show, longest first where one begins
// another.
const TPhrase kOperations[] = {
    {"Cannot open file for writing", "Não foi possível abrir para gravação o arquivo"},
    {"Cannot open file", "Não foi possível abrir o arquivo"},
    {"Cannot read file", "Não foi possível ler o arquivo"},
    {"Cannot create file", "Não foi possível criar o arquivo"},
    {"Cannot write file", "Não foi possível gravar o arquivo"},
    {"Cannot replace file", "Não foi possível substituir o arquivo"},
    {"Cannot keep the previous file", "Não foi possível guardar o arquivo anterior"},
    {"Cannot change directory", "Não foi possível abrir a pasta"},
    {"Cannot open directory", "Não foi possível abrir a pasta"},
    {"File already closed", "O arquivo já estava fechado"},
    {"Stream read error", "Erro de leitura do arquivo"},
    {"Stream write error", "Erro de gravação do arquivo"},
    {"Stream seek error", "Erro de posicionamento no arquivo"},
    {"Stream error", "Erro no arquivo"},
};

// The settings file's failure names its file without an operation of the list above.
constexpr const char* kUnableToWrite = "Unable to write to ";

struct TSystemError {
    int error;
    const char* portuguese;
};

// Keyed by error number, so the table does not depend on the wording or language of the system's
// own texts. A number absent here still gets the general phrase of PortugueseSystemError.
const TSystemError kSystemErrors[] = {
    {EPERM, "Operação não permitida"},
    {ENOENT, "O arquivo ou a pasta não existe"},
    {EACCES, "Permissão negada"},
    {EROFS, "O sistema de arquivos é somente leitura"},
    {ENOSPC, "Não há espaço livre no dispositivo"},
    {EDQUOT, "A cota de disco foi excedida"},
    {EISDIR, "É uma pasta"},
    {ENOTDIR, "Não é uma pasta"},
    {ENAMETOOLONG, "O nome do arquivo é longo demais"},
    {ELOOP, "Há níveis demais de links simbólicos"},
    {EEXIST, "O arquivo já existe"},
    {ENOTEMPTY, "A pasta não está vazia"},
    {EIO, "Erro de entrada/saída"},
    {EFBIG, "O arquivo é grande demais"},
    {EMFILE, "Há arquivos abertos demais"},
    {ENFILE, "Há arquivos abertos demais no sistema"},
    {EBUSY, "O dispositivo ou recurso está ocupado"},
    {ETXTBSY, "O arquivo está em uso"},
    {EINVAL, "Argumento inválido"},
    {EXDEV, "A pasta está em outro dispositivo"},
    {ENOMEM, "Não há memória suficiente"},
    {EAGAIN, "O recurso está temporariamente indisponível"},
    {EINTR, "A operação foi interrompida"},
    {ENODEV, "O dispositivo não existe"},
    {ENXIO, "O dispositivo ou endereço não existe"},
    {ESTALE, "O arquivo em rede não é mais válido"},
    {EOVERFLOW, "Valor grande demais para o tipo de dado"},
    {ERANGE, "O resultado está fora do intervalo"},
    {EBADF, "Descritor de arquivo inválido"},
};

// The last error number the system knows a text for, for finding a reason by its text.
constexpr int kLastSystemError = 200;

// The system's reason at the end of `rest` ("<file>: <reason>"): its error number, and the
// length of the file part; 0 when it ends with none.
int trailingSystemError(const QString& rest, qsizetype& fileLength)
{
    int found = 0;
    qsizetype longest = 0;
    for (int error = 1; error <= kLastSystemError; ++error) {
        const QString reason = QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
        // The longest match wins, so a reason that is also the tail of a longer one cannot leave
        // part of the longer one in the file name. The size test demands at least one character
        // before the colon. strerror answers in the process's locale, so a reason worded in
        // another language finds no number.
        if (reason.size() > longest && rest.size() > reason.size() && rest.endsWith(reason)) {
            found = error;
            longest = reason.size();
        }
    }
    // Without a match longest is still 0, and the whole of rest counts as the file part.
    fileLength = rest.size() - longest;
    return found;
}

QString portugueseLine(const QString& line)
{
    // The generated unit cannot hold a name whose bytes are not UTF-8.
    static const QRegularExpression unwritable(
        QStringLiteral("^Cannot write (.+): Line (\\d+): Invalid UTF-8 text(\\.?)$"));
    // The three-argument arg fills all places in one pass, so a file name that contains "%2" is
    // not itself filled in. The third capture carries the closing full stop over, or nothing.
    if (const auto match = unwritable.match(line); match.hasMatch())
        return QString::fromUtf8("Não foi possível gravar %1: a linha %2 tem um texto que não é UTF-8%3")
            .arg(match.captured(1), match.captured(2), match.captured(3));
    if (line.startsWith(QLatin1String(kUnableToWrite)))
        return QString::fromUtf8("Não foi possível gravar o arquivo ") + line.mid(std::strlen(kUnableToWrite));
    for (const TPhrase& phrase : kOperations) {
        // The colon and space belong to the match, so "Cannot open file" does not claim a line
        // that begins "Cannot open file for writing: ".
        const QString english = QLatin1String(phrase.english) + QStringLiteral(": ");
        if (!line.startsWith(english))
            continue;
        QString rest = line.mid(english.size());
        // The exception box ends its text with a full stop.
        const bool stop = rest.endsWith('.');
        qsizetype fileLength = 0;
        int error = trailingSystemError(rest, fileLength);
        // The stop is removed only after a search with it has failed. "Cannot open file: /a/b.txt:
        // Permission denied." leaves a rest of 28 characters; without the stop it has 27, the
        // reason with its colon takes 19, and fileLength becomes 8, which is "/a/b.txt".
        if (error == 0 && stop) {
            rest.chop(1);
            error = trailingSystemError(rest, fileLength);
        }
        QString text = QString::fromUtf8(phrase.portuguese) + QStringLiteral(": ");
        // rest may have lost its full stop by now, so an unknown reason is copied from line
        // instead.
        if (error == 0)
            return text + line.mid(english.size());
        return text + rest.left(fileLength) + QStringLiteral(": ") + PortugueseSystemError(error) +
               (stop ? QStringLiteral(".") : QString());
    }
    return line;
}

}  // namespace

QString PortugueseSystemError(int error)
{
    // A number outside the table, say 150, gives "Erro 150 do sistema".
    for (const TSystemError& known : kSystemErrors)
        if (known.error == error)
            return QString::fromUtf8(known.portuguese);
    return QString::fromUtf8("Erro %1 do sistema").arg(error);
}

QString PortugueseFileErrors(const QString& text)
{
    // Empty parts are kept by split, so blank lines and a final line break survive the join.
    QStringList lines = text.split('\n');
    for (QString& line : lines)
        line = portugueseLine(line);
    return lines.join('\n');
}

// The order of the members matters: inner_ must be fetched before scope_ puts this object in
// force. The other way round inner_ would be this object, and every forwarded call would call
// itself without end.
TPortugueseFileErrorServices::TPortugueseFileErrorServices(const int& portuguese)
    : portuguese_(portuguese), inner_(vcl::Services()), scope_(*this)
{}

TPortugueseFileErrorServices::~TPortugueseFileErrorServices() = default;

QString TPortugueseFileErrorServices::shown(const QString& text) const
{
    // Read through the reference at each call, so a change of language counts from the next box
    // on. The referenced int must outlive this object.
    return portuguese_ == 1 ? PortugueseFileErrors(text) : text;
}

int TPortugueseFileErrorServices::MessageDlg(const QString& text, vcl::TMsgDlgType type, vcl::TMsgDlgButtons buttons,
                                             int helpContext)
{
    return inner_.MessageDlg(shown(text), type, buttons, helpContext);
}

void TPortugueseFileErrorServices::ShowMessage(const QString& text) { inner_.ShowMessage(shown(text)); }

bool TPortugueseFileErrorServices::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    // The caption and prompt are passed on untranslated, and value goes through by reference so
    // that the inner services can fill in the answer.
    return inner_.InputQuery(caption, prompt, value);
}

void TPortugueseFileErrorServices::MessageBeep(unsigned type) { inner_.MessageBeep(type); }

vcl::TCursor TPortugueseFileErrorServices::ScreenCursor() const { return inner_.ScreenCursor(); }

void TPortugueseFileErrorServices::SetScreenCursor(vcl::TCursor cursor) { inner_.SetScreenCursor(cursor); }

bool TPortugueseFileErrorServices::OpenURL(const QString& url) { return inner_.OpenURL(url); }

void TPortugueseFileErrorServices::ShowException(const QString& text) { inner_.ShowException(shown(text)); }

}  // namespace tavirexo
