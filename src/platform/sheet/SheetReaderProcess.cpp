#include "SheetReaderProcess.h"

#include "SheetReply.h"
#include "XlsWorkbook.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <new>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif
#if defined(Q_OS_WIN)
#include <fcntl.h>
#include <io.h>
#endif

// Under AddressSanitizer the process reserves terabytes of address space, so an address
// space limit would stop it from starting; its allocator is limited by ASAN_OPTIONS instead.
#if defined(__SANITIZE_ADDRESS__)
#define SR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SR_ADDRESS_SANITIZER 1
#endif
#endif

namespace sheet {

namespace {

constexpr int DefaultTimeoutMs = 30'000;
constexpr qsizetype MaxReplyBytes = 64ll * 1024 * 1024;

QString& programPath()
{
    static QString path;
    return path;
}

int& readTimeoutMs()
{
    static int timeout = DefaultTimeoutMs;
    return timeout;
}

void limitReaderResources()
{
#if defined(Q_OS_UNIX)
    constexpr rlim_t ReaderCpuSeconds = 30;
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit cpu{ReaderCpuSeconds, ReaderCpuSeconds};
    setrlimit(RLIMIT_CPU, &cpu);
#if !defined(SR_ADDRESS_SANITIZER)
    constexpr rlim_t ReaderAddressSpace = 1024ull * 1024 * 1024;
    const rlimit memory{ReaderAddressSpace, ReaderAddressSpace};
    setrlimit(RLIMIT_AS, &memory);
#endif
#endif
}

QByteArray readerReply(const QString& path, const char* sheetName)
{
    try {
        XlsWorkbook book(path);
        if (!sheetName)
            return reply::encodeSheetNames(book.sheetNames());
        return reply::encodeTable(book.readSheet(QString::fromUtf8(sheetName)));
    } catch (const SheetError& e) {
        return reply::encodeRefusal(QString::fromStdString(e.what()));
    } catch (const std::bad_alloc&) {
        return reply::encodeRefusal(QStringLiteral("读取文件所需的内存超过限制"));
    }
}

// Runs the reader on the arguments and returns what it wrote, or throws SheetError when
// it could not start, ran too long, wrote too much or did not end normally, and
// ReadCancelled when the progress (told the time waited of the time allowed) said stop.
QByteArray runReader(const QStringList& arguments, const ReadProgress& progress)
{
    if (programPath().isEmpty())
        throw SheetError(QStringLiteral("未设置读取 .xls 文件的程序"));
    QProcess process;
    process.setProgram(programPath());
    process.setArguments(QStringList{QString::fromLatin1(ReadSheetOption)} + arguments);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only matters when the reader is built with AddressSanitizer: a huge allocation then
    // fails as it would under the address space limit, and the .xls library's leaks on
    // damaged files are no finding.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               asan + (asan.isEmpty() ? QString() : QStringLiteral(":"))
                   + QStringLiteral("detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=1024"));
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(readTimeoutMs()))
        throw SheetError(QStringLiteral("无法启动读取 .xls 文件的程序"));

    const auto end = [&process] {
        process.kill();
        process.waitForFinished(readTimeoutMs());
    };
    const auto stop = [&end](const QString& reason) {
        end();
        throw SheetError(reason);
    };
    QByteArray out;
    const QDeadlineTimer deadline(readTimeoutMs());
    while (process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired())
            stop(QStringLiteral("读取文件超时"));
        if (progress && !progress(readTimeoutMs() - deadline.remainingTime(), readTimeoutMs())) {
            end();
            throw ReadCancelled();
        }
        process.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 100)));
        out += process.readAllStandardOutput();
        if (out.size() > MaxReplyBytes)
            stop(QStringLiteral("文件内容过多"));
    }
    out += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw SheetError(QStringLiteral("文件已损坏，读取时出错"));
    return out;
}

} // namespace

int runSheetReader(int argc, char** argv)
{
    limitReaderResources();
    if (argc < 3 || argc > 4)
        return 2;
    const QByteArray out = readerReply(QFile::decodeName(argv[2]), argc == 4 ? argv[3] : nullptr);
#if defined(Q_OS_WIN)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const bool written = std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout) == std::size_t(out.size());
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

void setSheetReaderProgram(const QString& path)
{
    programPath() = path;
}

void setSheetReaderTimeout(int milliseconds)
{
    readTimeoutMs() = milliseconds;
}

ReaderProcessWorkbook::ReaderProcessWorkbook(const QString& path, const ReadProgress& progress)
    : m_path(path), m_names(reply::decodeSheetNames(runReader({path}, progress)))
{
}

SheetTable ReaderProcessWorkbook::readSheet(const QString& name, const ReadProgress& progress)
{
    if (!m_names.contains(name))
        throw SheetError(QStringLiteral("没有工作表 %1").arg(name));
    return reply::decodeTable(runReader({m_path, name}, progress));
}

} // namespace sheet
