#include "board/ItemList.h"

#include "base/Failure.h"
#include "base/LocalFile.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <array>

namespace {

// The characters of bytes 0x80 to 0x9F, where Windows-1252 differs from Latin-1. The five
// bytes the code page leaves unassigned keep their own value, as Windows does.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QString decodeWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

ItemListReader::ItemListReader(QString path) : m_path(std::move(path)) {}

ItemListReader::ItemListReader(QByteArray bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    m_device = std::move(buffer);
}

ItemListReader::~ItemListReader() = default;

void ItemListReader::open()
{
    if (!m_device) {
        // Only an ordinary file, opened without waiting: a FIFO or a device in the list's
        // place is not found, like a missing list.
        localfile::Status status = localfile::Status::Missing;
        std::unique_ptr<QFile> file = localfile::open(m_path, &status);
        if (!file)
            throw Failure(localfile::failureDescription(status));
        m_device = std::move(file);
        return;
    }
    m_device->open(QIODevice::ReadOnly);
}

bool ItemListReader::fill()
{
    if (m_pos < m_buffer.size())
        return true;
    m_buffer.resize(std::min(kChunkBytes, kMaxFileBytes - m_bytesRead));
    const qint64 got = m_buffer.isEmpty() ? 0 : m_device->read(m_buffer.data(), m_buffer.size());
    if (got < 0)  // a read error is a failure to read the list, never its end
        throw Failure(QString::fromLatin1(failure::kDeviceIOError));
    m_buffer.resize(got);
    m_bytesRead += m_buffer.size();
    m_pos = 0;
    return !m_buffer.isEmpty();
}

bool ItemListReader::atEnd()
{
    if (!m_device || !m_device->isOpen())
        throw Failure(QString::fromLatin1(failure::kInputPastEnd));
    return !fill();
}

QString ItemListReader::readLine()
{
    if (atEnd())
        throw Failure(QString::fromLatin1(failure::kInputPastEnd));
    QByteArray line;
    while (fill()) {
        const qsizetype cr = m_buffer.indexOf('\r', m_pos);
        const qsizetype end = cr < 0 ? m_buffer.size() : cr;
        const qsizetype room = kMaxLineBytes - line.size();
        line.append(m_buffer.constData() + m_pos, std::min(end - m_pos, room));
        m_pos = end;
        if (cr >= 0) {
            ++m_pos;  // the CR
            if (fill() && m_buffer.at(m_pos) == '\n')
                ++m_pos;
            break;
        }
    }
    return decodeWindows1252(line);
}
