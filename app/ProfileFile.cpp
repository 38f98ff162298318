#include "app/ProfileFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdio>

namespace {

// Far above any real settings file (a few hundred bytes), far below what would hurt to hold in memory.
constexpr qint64 kMaxBytes = 1 << 20;

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LEBom("\xFF\xFE");
const QByteArray kUtf16BEBom("\xFE\xFF");

void Say(const QString& path, const char* what)
{
    std::fprintf(stderr, "ostrel: %s: %s\n", qPrintable(path), what);
}

} // namespace

ProfileFile::ProfileFile(QString filePath)
    : path(std::move(filePath))
{
}

ProfileFile::Kind ProfileFile::KindOfPath() const
{
    const QFileInfo info(path); // follows a symlink to what it names
    if (!info.exists())
        return info.isSymLink() ? Kind::Other : Kind::Missing;
    return info.isFile() ? Kind::Regular : Kind::Other;
}

std::string ProfileFile::Read()
{
    encoding = Encoding::Plain;
    damaged = false;
    switch (KindOfPath()) {
    case Kind::Missing:
        return {};
    case Kind::Other:
        Say(path, "not a regular file; the default settings are used and it is never written");
        return {};
    case Kind::Regular:
        break;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > kMaxBytes) {
        Say(path, "too large to be a settings file; the default settings are used");
        damaged = true;
        return {};
    }
    const QByteArray bytes = file.read(kMaxBytes);

    QString decoded;
    bool decodeError = false;
    const auto decode = [&](QStringConverter::Encoding from, qsizetype bomSize) {
        QStringDecoder decoder(from, QStringDecoder::Flag::Stateless);
        decoded = decoder(bytes.mid(bomSize));
        decodeError = decoder.hasError();
    };
    std::string text;
    if (bytes.startsWith(kUtf16LEBom) || bytes.startsWith(kUtf16BEBom)) {
        const bool little = bytes.startsWith(kUtf16LEBom);
        encoding = little ? Encoding::Utf16LE : Encoding::Utf16BE;
        decode(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, 2);
        text = decoded.toStdString();
    } else if (bytes.startsWith(kUtf8Bom)) {
        encoding = Encoding::Utf8WithBom;
        text = bytes.mid(kUtf8Bom.size()).toStdString();
    } else {
        text = bytes.toStdString();
    }
    // The reader stops at a NUL byte: what follows it would be lost by the next save.
    damaged = decodeError || text.find('\0') != std::string::npos;
    return text;
}

bool ProfileFile::Write(const std::string& text)
{
    const Kind kind = KindOfPath();
    if (kind == Kind::Other) {
        Say(path, "not a regular file; the settings are not saved");
        return false;
    }
    if (kind == Kind::Regular && damaged && !KeepDamagedCopy())
        return false;

    QByteArray bytes;
    switch (encoding) {
    case Encoding::Plain:
        bytes = QByteArray::fromStdString(text);
        break;
    case Encoding::Utf8WithBom:
        bytes = kUtf8Bom + QByteArray::fromStdString(text);
        break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool little = encoding == Encoding::Utf16LE;
        QStringEncoder encoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        bytes = (little ? kUtf16LEBom : kUtf16BEBom) + QByteArray(encoder(QString::fromStdString(text)));
        break;
    }
    }

    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Unbuffered, so a disk that fills up shows as a short write here, before anything replaces the old file.
    // A short write is retried, so that a full disk answers with its reason rather than a short count.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qint64 done = 0; written && done < bytes.size();) {
        const qint64 now = file.write(bytes.constData() + done, bytes.size() - done);
        written = now > 0;
        done += std::max<qint64>(now, 0);
    }
    // The reason is read before cancelling, which would put its own words in its place.
    QString error = file.errorString();
    if (!written)
        file.cancelWriting();
    else if (!file.commit()) {
        written = false;
        error = file.errorString();
    }
    if (!written) {
        // Nobody is asked about it, as before; the file keeps what it held.
        std::fprintf(stderr, "ostrel: the settings could not be saved to %s: %s\n", qPrintable(path),
                     qPrintable(error));
        return false;
    }
    damaged = false;
    return true;
}

// A file whose text could not all be read is kept whole beside the new one, under a name no other file has.
bool ProfileFile::KeepDamagedCopy()
{
    const QString copy = path + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    if (!QFile::copy(path, copy)) {
        Say(path, "holds text that cannot be read and could not be copied aside; the settings are not saved");
        return false;
    }
    std::fprintf(stderr, "ostrel: %s held text that cannot be read; it is kept as %s\n", qPrintable(path),
                 qPrintable(copy));
    return true;
}
