#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

// Turns single-byte text of the Windows-1252 code page into Unicode: "Côte d'Ivoire" is
// spelled with the byte 0xF4.
QString decodeWindows1252(const QByteArray &bytes);

// Reads the item list one line at a time. A line ends at CR LF or at a lone CR; a lone LF is
// part of the line, and a terminator at the very end of the file makes no extra empty line.
// Every failure is a Failure with the description the error report shows.
class ItemListReader {
public:
    // The longest line kept, in bytes; the rest of a longer line is read past and dropped,
    // so a file with no line ends cannot fill the memory. No country name comes near it.
    static constexpr qint64 kMaxLineBytes = qint64{64} * 1024;

    // The most of a file that is read, in bytes; what lies beyond is treated as past its end.
    // Reading stops after the 49th line anyway, and 49 lines of the longest kept length fit
    // well within it, so this only bounds the time spent on a file of a few enormous lines
    // (or on a sparse file of zeros that claims terabytes). A device such as /dev/zero is
    // never read at all: only an ordinary file is opened.
    static constexpr qint64 kMaxFileBytes = qint64{16} * 1024 * 1024;

    explicit ItemListReader(QString path);  // a file on disk
    explicit ItemListReader(QByteArray bytes);  // the same text held in memory
    ~ItemListReader();

    void open();
    bool atEnd();
    QString readLine();

private:
    static constexpr qint64 kChunkBytes = qint64{64} * 1024;
    bool fill();  // makes at least one unread byte available, unless the file has ended

    QString m_path;
    std::unique_ptr<QIODevice> m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_bytesRead = 0;
};
